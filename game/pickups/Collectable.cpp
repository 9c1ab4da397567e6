/*
 * Carries a pick-up through one use: its values are set and it is armed, it may drift, and then
 * either Catch or the expiry removes it. IsDestroy decides whether it can be taken, while life_
 * numbers the uses so that a delayed callback can tell whether it still belongs to the current
 * one. Both ways out meet in Destroy, which ends the life before the object goes back to its pool.
 * DisableAfter has to follow Init or InitWithEffect, because it remembers the life_ it finds and
 * those two change it.
 */
#include "game/pickups/Collectable.h"

#include "engine/core/Pool.h"
#include "engine/tween/TweenSystem.h"

namespace gb {

namespace {
constexpr float kArmDelay = 0.1f;     // real seconds before a spilt item can be taken
constexpr float kEffectDelay = 0.5f;  // real seconds before its sparkle plays
constexpr float kDriftDuration = 0.5f;
}  // namespace

namespace {
struct EnergyRemovedSignal {
    eng::Signal<> signal;
};
}  // namespace

eng::Signal<>& Collectable::EnergyRemoved(eng::Engine& engine) { return engine.Local<EnergyRemovedSignal>().signal; }

eng::tween::TweenManager& Collectable::Tweens() const { return eng::TweenSystem::Of(engine()); }

void Collectable::CancelTimers() {
    auto& tweens = Tweens();
    // Each id is zeroed after its kill, so 0 keeps meaning that nothing is pending and a second
    // call does nothing.
    for (eng::tween::TweenId* id : {&armTween_, &effectTween_, &driftTween_, &disableTween}) {
        if (*id) tweens.Kill(*id);
        *id = 0;
    }
}

void Collectable::Init(float healthValue, int pointValue, float maxHealthValue, float energyValue) {
    ++life_;
    Arm(healthValue, pointValue, maxHealthValue, energyValue);
}

void Collectable::Arm(float healthValue, int pointValue, float maxHealthValue, float energyValue) {
    HealthValue = healthValue;
    PointValue = pointValue;
    MaxHealthValue = maxHealthValue;
    EnergyValue = energyValue;
    IsDestroy = false;
}

void Collectable::InitWithEffect(float healthValue, int pointValue, float maxHealthValue, float energyValue) {
    const uint64_t life = ++life_;
    IsDestroy = true;  // not takeable until the arming below
    auto& tweens = Tweens();
    const auto alive = gameObject()->Weak();
    armTween_ = tweens.DelayedCall(
        kArmDelay,
        [this, life, healthValue, pointValue, maxHealthValue, energyValue] {
            armTween_ = 0;
            if (life != life_) return;
            Arm(healthValue, pointValue, maxHealthValue, energyValue);
        },
        true, this, alive);
    effectTween_ = tweens.DelayedCall(
        kEffectDelay,
        [this, life] {
            effectTween_ = 0;
            if (life != life_ || !effect) return;
            effect->SetActive(false);  // restart a sparkle still showing from an earlier drop
            effect->SetActive(true);
        },
        true, this, alive);
}

void Collectable::DriftTo(eng::Vec3 point) {
    auto& tweens = Tweens();
    if (driftTween_) tweens.Kill(driftTween_);
    const eng::Vec3 from = transform().Position();
    // Only x and z come from the point: an item at height 2 sent to (5, 0, -3) ends at (5, 2, -3).
    const eng::Vec3 to{point.x, from.y, point.z};
    eng::tween::TweenOptions opts;
    opts.target = this;
    opts.alive = gameObject()->Weak();
    opts.onComplete = [this] { driftTween_ = 0; };
    driftTween_ = tweens.FromTo(
        from, to, kDriftDuration, [this](eng::Vec3 p) { transform().SetPosition(p); }, opts);
}

void Collectable::DisableAfter(float time) {
    auto& tweens = Tweens();
    if (disableTween) tweens.Kill(disableTween);
    const uint64_t life = life_;
    disableTween = tweens.DelayedCall(
        time,
        [this, life] {
            // Cleared first, so that CancelTimers, reached through Destroy below, does not kill
            // the tween whose callback is still running.
            disableTween = 0;
            // Taken, or removed and reused since: this expiry is stale. An item not yet
            // armed still expires (it was never taken).
            if (life != life_) return;
            IsDestroy = true;
            Destroy();
        },
        true, this, gameObject()->Weak());
}

void Collectable::Catch(std::optional<eng::Vec3> position) {
    (void)position;
    if (IsDestroy) return;
    IsDestroy = true;
    Destroy();
}

void Collectable::Destroy() {
    // Bumped before the object is handed back, so a callback that captured the old number finds a
    // mismatch even if the pool reuses the object at once.
    ++life_;
    CancelTimers();
    eng::GameObject* object = gameObject();
    if (pools_) {
        pools_->Return(object);  // deactivates it and puts it under the pool's container
    } else {
        object->SetActive(false);
    }
    // Emitted last, so listeners find the pick-up already deactivated or returned.
    if (CollectType == TypeCollect::Energy) EnergyRemoved(engine()).Emit();
}

}  // namespace gb
