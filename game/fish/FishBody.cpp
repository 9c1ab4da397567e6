/*
 * Runs the visible side of a fish: animator triggers, the strike sequence and its timed steps, the
 * blade's collider and glow, and the return to the pool. Strike starts a hit and schedules the
 * delayed calls that close the blade's collider and, after a power strike, unlock movement input.
 * The next strike or ReturnToPool cancels those pending calls. ReturnToPool also sets isDestroy,
 * which mutes unforced state changes and trigger contacts until Init clears it.
 */
#include "game/fish/FishBody.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"
#include "game/fish/Blade.h"
#include "game/fish/StrikeSlash.h"
#include "game/boot/SharedPool.h"

namespace gb {

void FishBody::Awake() { FindAnimator(); }

// A found animator is kept, so the search repeats only until it first succeeds.
bool FishBody::FindAnimator() {
    if (animator) return true;
    animator = gameObject()->GetComponentInChildren<eng::Animator>(true);
    return animator != nullptr;
}

void FishBody::Init() {
    // Set directly, without a trigger: an unforced SetState(Idle) straight after Init does
    // nothing.
    curState = FishState::Idle;
    isDestroy = false;
    PlayPowerUpEffect(false);
}

void FishBody::SetState(FishState state, bool force) {
    // `force` passes both guards, so it can replay the current state.
    if (isDestroy && !force) return;
    if (state == curState && !force) return;
    curState = state;
    if (!animator && !FindAnimator()) {
        eng::log::Error("Can't found animator of {}", gameObject()->name);
        return;
    }
    switch (state) {
        case FishState::Idle: animator->SetTrigger(IsIdle); break;
        case FishState::Move: animator->SetTrigger(IsMove); break;
        case FishState::Hitted: animator->SetTrigger(IsHit); break;
        case FishState::Dead:
            animator->SetTrigger(IsDead);
            ++deadEffects;
            break;
    }
}

void FishBody::CancelPending() {
    auto& tweens = eng::TweenSystem::Of(engine());
    tweens.Kill(endStrikeTween);
    tweens.Kill(lockDirectionTween);
    endStrikeTween = lockDirectionTween = 0;
}

void FishBody::Strike(StrikeType strikeType, eng::Random& rng) {
    if (!animator) {
        eng::log::Error("Can't found animator of {}", gameObject()->name);
        if (!FindAnimator()) return;
    }
    CancelPending();
    dashTrailShown = false;
    // One hash per strike: the blade and the delayed slash of a power strike carry the same one.
    const int32_t hash = rng.Range(0, 2147483647);
    if (blade) blade->Strike(strikeType, hash);
    auto& tweens = eng::TweenSystem::Of(engine());
    auto alive = gameObject()->Weak();
    // Captured by value, so the delayed call closes the blade that struck even if the field has
    // changed since.
    Blade* b = blade;
    if (strikeType == StrikeType::Power) {
        animator->SetTrigger(curState != FishState::Idle ? IsPowerStrike : IsIdlePowerStrike);
        lockMovementInput = true;
        dashTrailShown = true;
        ++leftSlashEffects;
        if (gb::StrikeSlash* s = StrikeSlash)
            tweens.DelayedCall(
                0.4f * powerStrikeDuration, [s, hash] { s->Fire(hash); }, true, this, alive);
        // Later than the slash: with a duration of 1 s the slash fires at 0.4 s and the collider
        // closes at 0.75 s.
        endStrikeTween = tweens.DelayedCall(
            0.75f * powerStrikeDuration,
            [this, b] {
                if (b) b->DisableCollider();
                dashTrailShown = false;
            },
            true, this, alive);
        lockDirectionTween = tweens.DelayedCall(
            link.Remote().input_disable_dash_strike, [this] { lockMovementInput = false; }, true, this, alive);
        return;
    }
    const double now = engine().RealtimeSinceStartup();
    // Strikes at most 1 s of real time apart cycle 1, 2, 3, 1 (3 % 3 + 1 = 1); a longer gap
    // restarts at 1. Power strikes returned above, so they neither advance the sequence nor
    // refresh its time.
    if (now - lastStrikeTime > 1.0) currentStrikeSequence = 1;
    else currentStrikeSequence = currentStrikeSequence % 3 + 1;
    lastStrikeTime = now;
    animator->SetInteger(curState != FishState::Idle ? StrikeSequence : IdleStrikeSequence, currentStrikeSequence);
    rightSlashEffect = currentStrikeSequence;
    endStrikeTween = tweens.DelayedCall(
        0.75f * strikeDuration,
        [b] {
            if (b) b->DisableCollider();
        },
        true, this, alive);
}

void FishBody::PlayPowerUpEffect(bool enable) {
    powerUpShown = enable;
    if (blade) blade->Glow(enable);
}

void FishBody::StopAll() {
    dashTrailShown = false;
    PlayPowerUpEffect(false);
    ShowBody(true);
}

// Reaches only the blade and slash attached at the time of the call.
void FishBody::SetLink(const FishLink& fishLink) {
    link = fishLink;
    if (blade) blade->link = fishLink;
    if (StrikeSlash) StrikeSlash->link = fishLink;
}

void FishBody::ReturnToPool() {
    TriggerEnterEvent = nullptr;
    isDestroy = true;
    CancelPending();
    if (blade) blade->DisableCollider();
    if (StrikeSlash) StrikeSlash->Recall();
    if (BladeParent) BladeParent->SetActive(true);
    if (SharedPool* pools = link.Pools()) pools->Return(gameObject());
}

void FishBody::OnTriggerEnter(eng::Collider& other) {
    if (isDestroy) return;
    if (TriggerEnterEvent) TriggerEnterEvent(other);
}

}  // namespace gb
