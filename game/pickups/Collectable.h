// Pick-ups: energy pellets, sushi, food and health bottles.
//
// A pick-up is unarmed (IsDestroy true) from creation until Init, or until the
// delayed arming of InitWithEffect; armed (CanCatch) until it is taken or expires;
// then inactive in its pool until reused. Only an armed pick-up can be taken, so two
// fish over one pick-up in the same frame cannot both take it.
//
// Timers (arming, sparkle, expiry, drift) are tweens of the engine's tween manager on
// real time where the rules say so. Every Init, InitWithEffect and removal starts a
// new "life" of the pick-up; a timer of an earlier life does nothing, so a pooled
// object reused before an old timer fires is never re-armed, emptied or removed by
// it, and an item taken just before its expiry is not removed twice.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Copied.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "game/config/Enums.h"

namespace eng {
class PoolManager;
}

namespace gb {

class Collectable : public eng::Copied<Collectable> {
public:
    /// Health restored when taken.
    float HealthValue = 0;
    /// Maximum health added when taken (bottles).
    float MaxHealthValue = 0;
    /// Points added when taken.
    int PointValue = 0;
    /// Energy added when taken.
    float EnergyValue = 0;
    /// True while taken or not yet armed; only a pick-up with IsDestroy false can be taken.
    bool IsDestroy = true;
    /// Sparkle played when a dropped pick-up settles: the object is activated (its own
    /// components decide what playing looks like). May be null.
    eng::GameObject* effect = nullptr;
    /// The pending expiry (0: none).
    eng::tween::TweenId disableTween = 0;
    /// Set on the template.
    TypeCollect CollectType = TypeCollect::Energy;

    /// Raised when a pick-up of kind Energy of `engine` is removed (taken or expired).
    /// The match controller connects its EngergyDestroy here (EnergyCount − 1) while it
    /// lives. One signal per engine: a match hears only its own pick-ups.
    static eng::Signal<>& EnergyRemoved(eng::Engine& engine);

    Collectable() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&Collectable::HealthValue, &Collectable::MaxHealthValue, &Collectable::PointValue,
                               &Collectable::EnergyValue, &Collectable::effect, &Collectable::CollectType);
    }

    /// Not IsDestroy.
    bool CanCatch() const { return !IsDestroy; }
    /// Sets the four values and arms the pick-up at once.
    void Init(float healthValue, int pointValue, float maxHealthValue, float energyValue);
    /// 0.1 s of real time later: sets the values and arms the pick-up; 0.5 s of real
    /// time later: plays `effect`. Until then the pick-up cannot be taken.
    virtual void InitWithEffect(float healthValue, int pointValue, float maxHealthValue, float energyValue);
    /// Moves smoothly over 0.5 s (scaled time) to (point.x, its own height, point.z).
    virtual void DriftTo(eng::Vec3 point);
    /// Cancels a pending expiry, then after `time` seconds of real time removes the
    /// pick-up if it has not been taken by then.
    void DisableAfter(float time);
    /// Takes the pick-up: if already taken, nothing; otherwise marks it taken and
    /// removes it. `position` (where the taker is) is accepted and not used.
    void Catch(std::optional<eng::Vec3> position = std::nullopt);

    /// The pool this pick-up came from and goes back to when removed (set by the
    /// spawning helpers of CollectableSpawner.h). Without one, removal only
    /// deactivates the object. The pool manager must outlive the pick-up's use.
    void SetPool(eng::PoolManager* pools) { pools_ = pools; }


private:
    /// Removal: deactivate, back under the pool's container, and the Energy notice.
    void Destroy();
    void Arm(float healthValue, int pointValue, float maxHealthValue, float energyValue);
    void CancelTimers();
    eng::tween::TweenManager& Tweens() const;

    eng::PoolManager* pools_ = nullptr;
    uint64_t life_ = 0;                 // bumped by Init, InitWithEffect and removal
    eng::tween::TweenId armTween_ = 0;  // InitWithEffect's arming
    eng::tween::TweenId effectTween_ = 0;
    eng::tween::TweenId driftTween_ = 0;
};

/// Ham and health bottles are their own component types (templates and bots look
/// for them by type); they add nothing to Collectable.
class Ham : public eng::Copied<Ham, Collectable> {};
class HealthBottle : public eng::Copied<HealthBottle, Collectable> {};

}  // namespace gb
