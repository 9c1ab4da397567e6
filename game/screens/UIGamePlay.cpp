#include "game/screens/UIGamePlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Utils.h"
#include "game/fish/FishBehavior.h"
#include "game/match/input/MatchControls.h"

namespace gb {

void UIGamePlay::UpdateEnergy(float current, float max) {
    eng::log::Debug("Update Energy {} {}", current, max);
    energyCurrent = current;
    energyMax = max;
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

bool UIGamePlay::PlayerAlive() const {
    const FishBehavior* player = PlayerFish.get();
    return player && !player->isDead;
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
    if (currentTutorialState != TutorialState::None) {
        ReadTutorialInput();  // the coaching's overlays take the input
        return;
    }
    const auto& in = engine().input();
    if (in.GetKeyUp(eng::Key::A) && !in.GetKeyDown(eng::Key::A)) OnStrikeButtonRelease();
    if (in.GetKeyUp(eng::Key::S) && !in.GetKeyDown(eng::Key::S)) OnPowerStrikeButtonRelease();
    if (in.GetPadButtonUp(eng::PadButton::South)) OnStrikeButtonRelease();
    if (in.GetPadButtonUp(eng::PadButton::East)) OnPowerStrikeButtonRelease();

    // On-screen buttons act on release, and only for the pointer that pressed them
    // and lifts inside them (a finger sliding off cancels, as on a phone).
    const eng::Vec2 screen = in.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const MatchControlsLayout layout = MatchControlsLayout::For(screen);
    if (Joystick) {
        Joystick->areaOrigin = layout.joystickArea.Min();
        Joystick->areaSize = layout.joystickArea.Size();
    }
    if (!inputShown) return;
    for (const eng::PointerEvent& e : in.PointerEvents()) {
        if (e.phase == eng::PointerPhase::Down) {
            if (layout.InStrike(e.position)) pressedButtons[e.id] = StrikeType::Normal;
            else if (layout.InPower(e.position)) pressedButtons[e.id] = StrikeType::Power;
        } else if (e.phase == eng::PointerPhase::Up) {
            auto it = pressedButtons.find(e.id);
            if (it == pressedButtons.end()) continue;
            StrikeType t = it->second;
            pressedButtons.erase(it);
            if (t == StrikeType::Normal && layout.InStrike(e.position)) OnStrikeButtonRelease();
            if (t == StrikeType::Power && layout.InPower(e.position)) OnPowerStrikeButtonRelease();
        }
    }
}

}  // namespace gb
