// The safe circle of a match: it shrinks in rounds and burns every fish outside it.
//
// Rounds: when the zone is enabled its clock starts at 0 and its current scale is the
// full size. Every `shrinkInterval` seconds of play (the clock advances only through
// UpdatePlayZone, which the match controller calls in state Playing) a round starts
// and scales the zone, at a constant rate over `shrinkInterval` seconds, to
// 1 − min(scaleReductionPerRound × round, 0.99) of the full size. With the defaults
// the rounds start 10, 20, … 100 s into play and aim at 0.9, 0.8, … 0.1, 0.01.
// The shrink itself is also driven by UpdatePlayZone (not by a free-running tween),
// so the zone stands still whenever the match is not being played (pause, the death
// pause with its revive offer), and a revive in the middle of a round continues the
// round where it stopped.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/physics/Physics.h"
#include "game/config/Enums.h"

namespace gb {

class PlayZone : public eng::Copied<PlayZone> {
public:
    /// The zone's circle (a trigger on the zone's object): its radius times the
    /// object's x scale is the zone's radius. When unset, the first Collider on the
    /// zone's object is taken at Awake.
    eng::Collider* boundCollider = nullptr;
    /// The edge smoke; "playing" is its object being active. Stopped (deactivated) by
    /// the last round. May be null.
    eng::GameObject* smokeEffect = nullptr;
    /// Seconds counted by the zone (scaled time, only while UpdatePlayZone is called).
    float eslapedTime = 0;
    /// Scale of the full zone, taken from the object when the zone is enabled.
    eng::Vec3 originalScale{1, 1, 1};
    /// Seconds between rounds, and the length of each shrink.
    float shrinkInterval = 10;
    /// Scale taken off per round, as a fraction of the full size.
    float scaleReductionPerRound = 0.1f;
    int shrinkRounds = 10;
    /// The next round to start (from 1).
    int currentShrinkRound = 1;
    /// Damage per second of scaled time to a fish outside.
    float damagePerSec = 5;

    /// Raised by every UpdatePlayZone with the zone's current size as a fraction of
    /// the full size (scale x / originalScale x). The minimap listens while shown.
    eng::Signal<float> PlayZoneSizeChanged;

    PlayZone() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&PlayZone::boundCollider, &PlayZone::smokeEffect, &PlayZone::shrinkInterval,
                               &PlayZone::scaleReductionPerRound, &PlayZone::shrinkRounds, &PlayZone::damagePerSec);
    }

    /// One frame of the zone's clock (the match controller's update in Playing):
    /// starts the next round when due, then reports the size.
    void UpdatePlayZone();
    /// Burns `fish` for this frame when it is outside; a null or dead fish is skipped.
    /// Outside means strictly farther from the centre than the radius: a fish exactly
    /// on the edge is inside. Outside: damage damagePerSec × scaled frame time from
    /// DamageSource::Boundary with no dealer, a fatal hit kills it with no killer, and
    /// its burning effect is on; inside: the burning effect is off.
    ///
    /// The arena sits below the fish, so the zone burns whatever the match hands it:
    /// `Fish` is the match's fish type (isDead, transform(), TakeDamage, Killed,
    /// PlayBurningEffect), known only where the match calls this.
    template <typename Fish>
    void CheckPlayZone(Fish* fish) {
        if (!fish || fish->isDead) return;
        if (IsOutside(fish->transform().Position())) {
            const float damage = damagePerSec * engine().time().deltaTime;
            if (fish->TakeDamage(damage, DamageSource::Boundary, nullptr)) fish->Killed(nullptr, false);
            fish->PlayBurningEffect(true);
        } else {
            fish->PlayBurningEffect(false);
        }
    }
    void CheckPlayZone(std::nullptr_t) {}
    /// CheckPlayZone for each fish of the list (the bots).
    template <typename Fish>
    void CheckPlayZone(const std::vector<Fish*>& fishes) {
        for (Fish* fish : fishes) CheckPlayZone(fish);
    }
    /// The scale factor the next round aims at: 1 − min(scaleReductionPerRound ×
    /// currentShrinkRound, 0.99).
    float GetPlayZoneDesiredScale() const;

    /// The zone's centre on the plane (its object's world position, y = 0).
    eng::Vec3 Center() const;
    /// The zone's current radius in world units (collider radius × scale x).
    float Radius() const;
    /// The radius the next round aims at (full radius × GetPlayZoneDesiredScale()):
    /// while a round runs, the one after it, so never more than the zone will keep.
    float NextRadius() const;
    /// The edge rule alone: distance from `position` (x–z) to the centre > Radius().
    bool IsOutside(eng::Vec3 position) const;
    /// True while a shrink is running.
    bool IsShrinking() const;
    /// Seconds of play until the next round starts; negative when no round is left.
    float SecondsToNextShrink() const;


protected:
    void Awake() override;
    void OnEnable() override;

private:
    void StartShrinkRound();
    void StepShrink(float dt);

    bool shrinking_ = false;
    eng::Vec3 shrinkFrom_{1, 1, 1};
    eng::Vec3 shrinkTo_{1, 1, 1};
    float shrinkElapsed_ = 0;
};

}  // namespace gb
