/*
 * Keeps the values the match HUD shows and turns strike input into callbacks. Button releases and
 * the A and S keys meet in the same two handlers, which pass a strike on only while the player
 * exists and is alive.
 */
#include "game/match/seams/UIGamePlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Utils.h"
#include "game/fish/FishBehavior.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"

namespace gb {

void UIGamePlay::UpdateEnergy(float current, float max) {
    eng::log::Debug("Update Energy {} {}", current, max);
    energyCurrent = current;
    energyMax = max;
    // A maximum of 0 gives an empty bar instead of a division by zero; 30 of 120 gives 0.25.
    EnergySlider = max > 0 ? current / max : 0;
}

void UIGamePlay::UpdateTimeSurvive(float time) {
    timeTextRed = time <= 10;
    TimeSurviveText = Utils::CalTime(time);
}

void UIGamePlay::ShowInputBtn(bool isActive) {
    inputShown = isActive;
    if (UIJoystick) UIJoystick->SetActive(isActive);
}

static bool PlayerAlive() {
    auto* gm = GamePlayManager::Instance;
    return gm && gm->Player && !gm->Player->isDead;
}

void UIGamePlay::OnStrikeButtonRelease() {
    if (!PlayerAlive()) return;
    if (onStrikeAction) onStrikeAction(StrikeData{StrikeType::Normal}, nullptr);
}

void UIGamePlay::OnPowerStrikeButtonRelease() {
    if (!PlayerAlive()) return;
    if (onStrikeAction)
        onStrikeAction(StrikeData{StrikeType::Power}, [this] {
            if (onPowerUpAction) onPowerUpAction(false);
        });
}

void UIGamePlay::Update() {
    const auto& in = engine().input();
    // A key released and pressed again within one frame does not strike; the later release does.
    if (in.GetKeyUp(eng::Key::A) && !in.GetKeyDown(eng::Key::A)) OnStrikeButtonRelease();
    if (in.GetKeyUp(eng::Key::S) && !in.GetKeyDown(eng::Key::S)) OnPowerStrikeButtonRelease();
}

}  // namespace gb
