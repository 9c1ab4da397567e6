#include "game/bots/Autopilot.h"

#include <algorithm>

#include "game/screens/EndGameV2.h"
#include "game/screens/framework/GUIManagerBase.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/match/arena/EnvironmentManager.h"
#include "game/match/input/FadingJoystick.h"
#include "game/match/GamePlayManager.h"
#include "game/match/arena/PlayZone.h"
#include "game/match/PlayerController.h"
#include "game/screens/UIGamePlay.h"

namespace gb {

/// The brain bound to the player's fish and the HUD's inputs.
class Autopilot::Pilot final : public BotBrain {
public:
    Pilot(PlayerController& player, UIGamePlay& hud, Autopilot& owner) : player(player), hud(hud), owner(owner) {}

    void ReleaseThumb() {
        if (hud.Joystick) hud.Joystick->OnPointerUp(owner.PointerId);
    }

    PlayerController& player;
    UIGamePlay& hud;
    Autopilot& owner;

protected:
    FishBehavior& BrainFish() override { return player; }
    const FishBehavior& BrainFish() const override { return player; }

    void SteerBrainFish(eng::Vec2 direction) override {
        FadingJoystick* stick = hud.Joystick;
        if (!stick) return;
        if (!stick->IsHeld()) stick->OnPointerDown(owner.PointerId, owner.ThumbAt);
        // Screen y grows downwards; the heading is y-up.
        const eng::Vec2 d = direction.Normalized() * stick->HandleRange;
        stick->OnPointerDrag(owner.PointerId, owner.ThumbAt + eng::Vec2{d.x, -d.y});
    }

    void StrikeBrainFish(StrikeType type) override {
        ++owner.strikesPressed;
        if (type == StrikeType::Power) hud.OnPowerStrikeButtonRelease();
        else hud.OnStrikeButtonRelease();
    }
};

void Autopilot::PilotDeleter::operator()(Pilot* p) const { delete p; }

const BotBrain* Autopilot::Brain() const { return pilot.get(); }

void Autopilot::OnDisable() {
    if (pilot) pilot->ReleaseThumb();
}

void Autopilot::TapCoaching(UIGamePlay& hud) {
    if (!hud.IsInteractable()) {  // frozen: nothing to read until the overlay shows
        shownStep = TutorialState::None;
        return;
    }
    if (hud.currentTutorialState != shownStep) {  // a new overlay: read it first
        shownStep = hud.currentTutorialState;
        shownSince = engine().RealtimeSinceStartup();
    }
    if (engine().RealtimeSinceStartup() - shownSince < TapDelay) return;
    switch (hud.currentTutorialState) {
        case TutorialState::Strike:
            // The strike target appears half a second into the step: wait for it.
            if (engine().RealtimeSinceStartup() - shownSince >= std::max(TapDelay, 0.6f)) hud.OnTutorialStrikeTap();
            break;
        case TutorialState::Run: hud.OnTutorialRunTap(); break;
        case TutorialState::Dash: hud.OnTutorialDashTap(); break;
        case TutorialState::None: break;
    }
}

void Autopilot::PressRetry() {
    auto* gui = GUIManagerBase::Instance();
    auto* end = gui ? gui->GetGUI<EndGameV2>(GUIName::GUI_EndGameV2Handler) : nullptr;
    if (!end || !gui->IsShowed(GUIName::GUI_EndGameV2Handler)) {
        endShownSince.reset();
        return;
    }
    const double now = engine().RealtimeSinceStartup();
    if (!endShownSince) endShownSince = now;
    if (now - *endShownSince < RetryDelay) return;
    endShownSince.reset();
    end->OnRetryClick();
}

void Autopilot::Update() {
    GamePlayManager* gm = GamePlayManager::Instance;
    PlayerController* player = gm ? gm->Player : nullptr;
    UIGamePlay* hud = gm ? gm->UIGame : nullptr;
    if (hud && hud->currentTutorialState != TutorialState::None) TapCoaching(*hud);
    PressRetry();
    const bool playing = gm && player && hud && gm->CurState() == GameState::Playing && player->isInited &&
                         !player->isDead;
    if (!playing) {
        if (wasPlaying && pilot) pilot->ReleaseThumb();
        wasPlaying = false;
        return;
    }
    if (!pilot || &pilot->player != player || &pilot->hud != hud) pilot.reset(new Pilot(*player, *hud, *this));
    if (!wasPlaying) {  // the match (re)started: a fresh mind at the fish's place
        pilot->ResetBrain(Profile, player->transform().Position(), player->Data.FishData.PowerStrikeCoolDown);
        lastHealth = player->Health;
        wasPlaying = true;
    }

    if (player->Health < lastHealth) {
        const eng::Vec3 at = player->transform().Position();
        auto* env = EnvironmentManager::Instance;
        const bool burning = env && env->playZone && env->playZone->IsOutside(at);
        if (!burning) {
            FishBehavior* attacker = nullptr;
            float best = 0;
            for (eng::Collider* c :
                 eng::PhysicsSystem::Of(engine()).OverlapCircle(at.XZ(), BotBrain::kPowerReach)) {
                FishBehavior* f = BotBrain::FishOf(*c);
                if (!f || f == player || f->isDead) continue;
                const float d = eng::Vec2::Distance(f->transform().Position().XZ(), at.XZ());
                if (!attacker || d < best) {
                    attacker = f;
                    best = d;
                }
            }
            if (attacker) pilot->ReactToHit(DamageSource::Strike, attacker);
        }
    }
    lastHealth = player->Health;
    pilot->ThinkFrame(engine().time().deltaTime);
}

}  // namespace gb
