// The in-match coaching of the HUD (see UIGamePlay.h).
#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/fish/FishBehavior.h"
#include "game/boot/MatchConfig.h"
#include "game/pickups/Collectable.h"
#include "game/screens/UIGamePlay.h"
#include "game/services/AnalyticService.h"

namespace gb {
namespace {

constexpr int kCoachedSteps = UIGamePlay::CoachedSteps;
/// How far ahead the strike target stands. Our fish's normal strike reaches 2.8 units
/// (the glove 1.3 ahead with a radius of 0.8, the target's hit box 0.7), so the target
/// stands at 2, where the one strike the step promises always lands.
constexpr float kStrikeTargetDistance = 2;
/// Where the strike target's food lands: ahead of the fish, well past the 2 units
/// within which a fish takes a pick-up (so the newcomer has to swim), and near enough
/// to stay in view beside the fish, below the coaching's card (the view is 40 units
/// high).
constexpr float kFoodDistance = 7;
constexpr float kDashTargetDistance = 15;
constexpr float kDashDistance = 15;
constexpr float kPickupSearchRadius = 100;
constexpr float kTargetDelay = 0.5f;  ///< real seconds before the strike target appears
constexpr float kFreezeSeconds = 2;   ///< real seconds the HUD stays frozen after a tap
constexpr float kCarryToPickup = 1;   ///< seconds to carry the fish to the pick-up
constexpr float kCarryDash = 0.5f;    ///< seconds to carry the fish through the dash

/// Moves `fish` in a straight line to `to` at a constant rate over `seconds` of real
/// time, keeping its physics body in step; ends quietly if the fish goes.
eng::Routine ICarry(eng::Ref<FishBehavior> fish, eng::Vec3 to, float seconds) {
    // The fish can go while the routine waits, so the Ref is resolved again after each frame and
    // the raw pointer is not reused across a wait.
    FishBehavior* f = fish.get();
    if (!f) co_return;
    const eng::Vec3 from = f->transform().Position();
    const double start = f->engine().RealtimeSinceStartup();
    for (;;) {
        co_await eng::NextFrame();
        f = fish.get();
        if (!f) co_return;
        // Progress is measured from the fixed start, not added up per frame, so a slow frame
        // changes neither the path nor the end. In a 0.5 s carry over 15 units, 0.125 s gives k =
        // 0.25, or 3.75 units. Capping k at 1 makes the last step land on `to`. Zero seconds skips
        // the division and arrives on the next frame.
        const float t = seconds > 0 ? static_cast<float>((f->engine().RealtimeSinceStartup() - start) / seconds) : 1;
        const float k = std::min(1.0f, t);
        f->TeleportFishToPos(from + (to - from) * k);
        if (k >= 1) co_return;
    }
}

}  // namespace

int UIGamePlay::StepsCoached() const {
    const CoachingProgress* progress = Coaching.get();
    return progress ? progress->CoachedSteps() : kCoachedSteps;
}

void UIGamePlay::ShowOverlay(eng::GameObject* overlay, bool shown) {
    if (overlay) overlay->SetActive(shown);
}

void UIGamePlay::FreezeHud(bool frozen) {
    // IsInteractable reads the flag set here, which is what keeps the tap handlers shut between
    // steps. With no canvas group this changes nothing and IsInteractable stays true.
    if (!UIGameCanvas) return;
    UIGameCanvas->alpha = frozen ? 0.0f : 1.0f;
    UIGameCanvas->interactable = !frozen;
}

void UIGamePlay::LogTutorialEvent(const char* what) {
    GameAnalytics::Log("tutorial_" + std::to_string(MatchStartedCount()) + "_" + what);
}

eng::Vec3 UIGamePlay::AheadOfPlayer(float distance) const {
    const FishBehavior* fish = PlayerFish.get();
    if (!fish) return {};
    const eng::Transform* body = fish->GetFishBody();
    const eng::Vec3 forward = (body ? body->Forward() : fish->transform().Forward());
    // Height is dropped before normalising, so a tilted body still gives the full distance and the
    // point stays at the fish's own height.
    const eng::Vec3 flat{forward.x, 0, forward.z};
    return fish->transform().Position() + flat.Normalized() * distance;
}

FishBehavior* UIGamePlay::SpawnTarget(float distance, std::optional<eng::Vec2> facing, bool isTutorialBot) {
    if (!SpawnTutorialTarget) return nullptr;
    return SpawnTutorialTarget(AheadOfPlayer(distance), facing, isTutorialBot);
}

void UIGamePlay::SetUpTutorial() {
    tutorialSetUp = true;
    if (StepsCoached() >= kCoachedSteps) {
        ShowOverlay(tutorialStrike, false);
        ShowOverlay(tutorialRun, false);
        ShowOverlay(tutorialDash, false);
        currentTutorialState = TutorialState::None;
        return;
    }
    ShowInputBtn(false);
    ShowOverlay(tutorialStrike, true);
    ShowOverlay(tutorialRun, false);
    ShowOverlay(tutorialDash, false);
    FreezeHud(false);
    currentTutorialState = TutorialState::Strike;
    if (FishBehavior* fish = PlayerFish.get()) fish->SetAngle({1, 0});
    eng::Ref<UIGamePlay> self(this);
    StartRoutine([](eng::Ref<UIGamePlay> hud) -> eng::Routine {
        co_await eng::WaitRealSeconds(kTargetDelay);
        UIGamePlay* h = hud.get();
        if (!h) co_return;
        if (FishBehavior* target = h->SpawnTarget(kStrikeTargetDistance, eng::Vec2{0, -1}, true))
            target->remainsDriftTo = h->AheadOfPlayer(kFoodDistance);
    }(self));
}

void UIGamePlay::OnTutorialStrikeTap() {
    if (currentTutorialState != TutorialState::Strike || !IsInteractable()) return;
    FreezeHud(true);
    ShowOverlay(tutorialStrike, false);
    // The press is the fish's to take: the coaching writes it even with another driver
    // at the controls, since the tap is the step's own.
    if (FishBehavior* fish = PlayerFish.get()) fish->Command.strike = true;
    ShowOverlay(tutorialRun, true);
    currentTutorialState = TutorialState::Run;
    if (CoachingProgress* progress = Coaching.get()) progress->StepCoached();
    LogTutorialEvent("strike");
    eng::Ref<UIGamePlay> self(this);
    StartRoutine([](eng::Ref<UIGamePlay> hud) -> eng::Routine {
        co_await eng::WaitRealSeconds(kFreezeSeconds);
        if (UIGamePlay* h = hud.get()) h->FreezeHud(false);
    }(self));
}

void UIGamePlay::OnTutorialRunTap() {
    if (currentTutorialState != TutorialState::Run || !IsInteractable()) return;
    FreezeHud(true);
    ShowOverlay(tutorialRun, false);
    if (CoachingProgress* progress = Coaching.get()) progress->StepCoached();
    FishBehavior* fish = PlayerFish.get();
    if (fish) fish->UpdateEnergy(0);

    // The nearest food: the strike target's, in view; food of the arena spawns out of
    // the camera's sight, and carrying the fish there would leave the picture.
    Collectable* pickup = nullptr;
    if (fish) {
        const eng::Vec2 centre = fish->transform().Position().XZ();
        float nearest = 0;
        eng::PhysicsSystem::Of(engine()).ForEachOverlap(
            centre, kPickupSearchRadius, 0xFFFF, true, [&](eng::Collider& c) {
                Collectable* item = c.gameObject()->GetComponent<Collectable>();
                if (!item || !c.gameObject()->activeInHierarchy()) return true;
                const float d = eng::Vec2::Distance(item->transform().Position().XZ(), centre);
                if (!pickup || d < nearest) {
                    pickup = item;
                    nearest = d;
                }
                return true;
            });
    }
    eng::Ref<UIGamePlay> self(this);
    eng::log::Info("Coaching: {}", pickup ? "swimming to the food" : "no food in reach");
    if (!pickup) {
        ShowOverlay(tutorialDash, true);
        currentTutorialState = TutorialState::Dash;
        FreezeHud(false);
        if (fish) fish->AddEnergy(1);
        SpawnTarget(kDashTargetDistance, std::nullopt, false);
        return;
    }
    const eng::Vec3 at = pickup->transform().Position();
    const eng::Vec3 to{at.x, fish->transform().Position().y, at.z};
    const eng::Vec3 d = to - fish->transform().Position();
    fish->Move(eng::Vec2{d.x, d.z}.Normalized());
    eng::Ref<FishBehavior> fishRef(fish);
    eng::Ref<Collectable> pickupRef(pickup);
    StartRoutine([](eng::Ref<UIGamePlay> hud, eng::Ref<FishBehavior> f, eng::Ref<Collectable> item,
                    eng::Vec3 target) -> eng::Routine {
        const double tapped = hud.get() ? hud->engine().RealtimeSinceStartup() : 0;
        co_await ICarry(f, target, kCarryToPickup);
        if (FishBehavior* p = f.get()) {
            p->Stop();
            p->AddEnergy(1);
        }
        if (Collectable* c = item.get()) c->Catch(target);
        UIGamePlay* h = hud.get();
        if (!h) co_return;
        // The step ends where the fish reaches its food: only then is the dash shown.
        h->ShowOverlay(h->tutorialDash, true);
        h->currentTutorialState = TutorialState::Dash;
        const double waited = h->engine().RealtimeSinceStartup() - tapped;
        if (waited < kFreezeSeconds) co_await eng::WaitRealSeconds(static_cast<float>(kFreezeSeconds - waited));
        h = hud.get();
        if (!h) co_return;
        h->FreezeHud(false);
        if (FishBehavior* p = f.get()) p->AddEnergy(1);
        h->SpawnTarget(kDashTargetDistance, std::nullopt, false);
    }(self, fishRef, pickupRef, to));
}

void UIGamePlay::OnTutorialDashTap() {
    if (currentTutorialState != TutorialState::Dash || !IsInteractable()) return;
    FreezeHud(true);
    eng::Ref<UIGamePlay> self(this);
    if (FishBehavior* fish = PlayerFish.get()) {
        fish->Command.powerStrike = true;
        StartRoutine(ICarry(eng::Ref<FishBehavior>(fish), AheadOfPlayer(kDashDistance), kCarryDash));
    }
    ShowOverlay(tutorialDash, false);
    if (CoachingProgress* progress = Coaching.get()) progress->StepCoached();
    LogTutorialEvent("dash");
    StartRoutine([](eng::Ref<UIGamePlay> hud) -> eng::Routine {
        co_await eng::WaitRealSeconds(kFreezeSeconds);
        if (UIGamePlay* h = hud.get()) {
            h->FreezeHud(false);
            h->currentTutorialState = TutorialState::None;
            h->ShowInputBtn(true);
        }
    }(self));
    if (CoachingProgress* progress = Coaching.get()) progress->SaveProgress();
}

void UIGamePlay::ReadTutorialInput() {
    if (!IsInteractable()) return;
    const eng::Input& in = engine().input();
    bool tapped = in.GetKeyDown(eng::Key::Enter) || in.GetKeyDown(eng::Key::Space) ||
                  in.GetPadButtonDown(eng::PadButton::South);
    // A tap counts on release, not on press, and its position is not looked at, so it works
    // anywhere on the screen.
    for (const eng::PointerEvent& e : in.PointerEvents()) tapped = tapped || e.phase == eng::PointerPhase::Up;
    // The state is read once per call, so one tap moves the coaching on by at most one step.
    switch (currentTutorialState) {
        case TutorialState::Strike:
            if (tapped || in.GetKeyDown(eng::Key::A)) OnTutorialStrikeTap();
            break;
        case TutorialState::Run:
            if (tapped || in.GetKeyDown(eng::Key::Up) || in.GetKeyDown(eng::Key::Down) ||
                in.GetKeyDown(eng::Key::Left) || in.GetKeyDown(eng::Key::Right))
                OnTutorialRunTap();
            break;
        case TutorialState::Dash:
            if (tapped || in.GetKeyDown(eng::Key::S) || in.GetPadButtonDown(eng::PadButton::East)) OnTutorialDashTap();
            break;
        case TutorialState::None: break;
    }
}

}  // namespace gb
