// The decision loop of a bot: a periodic scan of the surroundings that picks a target
// (a health bottle or the nearest fish), a reaction tick that re-checks the target,
// steers towards it or towards a random point, dodges rocks and trees and strikes
// when something is in reach, and the reaction to being struck (revenge or flight).
//
// The brain only decides. It reaches the world through the physics overlap queries
// and the arena's random points, and acts through two hooks (steer, strike), which
// write the steered fish's command (FishCommand), so the same logic drives a bot's
// fish (BotController) and the player's (Autopilot).
//
// Distances are straight-line distances in the x–z plane, world units; times are
// seconds of scaled frame time. Overlap queries run only at scan times, reaction ticks
// and strike checks; a frame without either costs four subtractions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/config/Enums.h"
#include "game/config/RemoteConfigData.h"
#include "game/core/CooldownTimer.h"

namespace eng {
class Collider;
}

namespace gb {

class FishBehavior;
class Collectable;

enum class AIProcessState : int { None = 0, Chasing = 1, RandomMove = 2 };

/// What a bot chases: a fish or a health bottle (at most one is set). Held weakly: a
/// destroyed target reads as no target; a dead fish or a taken bottle stays referenced
/// until the reaction tick lets it go.
struct ChaseTarget {
    eng::Ref<FishBehavior> fish;
    eng::Ref<Collectable> bottle;

    bool IsSet() const;
    /// World position of the target; nothing when there is none.
    std::optional<eng::Vec3> Position() const;
    void Clear() {
        fish = {};
        bottle = {};
    }
};

class BotBrain {
public:
    /// Health fraction below which a bot goes for any health bottle it sees.
    static constexpr float kNeedHealthFraction = 0.2f;
    /// A bottle this close is taken whatever the bot's health.
    static constexpr float kBottleGrabRange = 5;
    /// A scan keeps the current wander point while the bot is this far from it.
    static constexpr float kKeepCourseRange = 5;
    /// A wander point this close counts as reached.
    static constexpr float kArrivedRange = 1;
    /// How far from the bot wander and flight points are drawn.
    static constexpr float kWanderRange = 20;
    /// Strike reach with a power strike ready, and without.
    static constexpr float kPowerReach = 10;
    static constexpr float kNormalReach = 3;
    /// Redraws of a flight point that still lies on the side of what is fled from.
    static constexpr int kFleeRedraws = 10;
    /// A fish that has not left a circle of kStuckRange for kStuckSeconds while it
    /// steers is pushing against something it cannot pass (a big fish looks ahead only
    /// its level's number of units, so a boss can miss the rock it is wedged on): it
    /// gives up its course for a point on the other side.
    static constexpr float kStuckRange = 0.3f;
    static constexpr float kStuckSeconds = 2;
    /// Grass hides a bot within this range, unless the player is within kSeeRange.
    static constexpr float kGrassRange = 3;
    static constexpr float kSeeRange = 15;

    AIProfile aiProfile;
    AIProcessState currentAIProcessState = AIProcessState::None;
    ChaseTarget currentChasingTarget;
    /// The point steered to; starts at the spawn position.
    eng::Vec3 nextPosition{};
    /// Seconds until the next periodic scan; 0 makes the first active frame scan.
    float timeIntervalScan = 0;
    /// The direction last given to the fish's movement, as (x, z).
    eng::Vec2 VelocityRotation{};
    CooldownTimer reactionCoolDown, attackCoolDown, dashCoolDown;
    /// Where the fish was when it last made headway, and the seconds since.
    eng::Vec3 stuckFrom{};
    float stuckTime = 0;
    /// The decision loop runs.
    bool isAIProcessing = true;
    /// Decision messages are logged (at error level, so they show in release logs).
    bool isDebug = false;

    BotBrain() = default;
    BotBrain(const BotBrain&) = default;
    BotBrain& operator=(const BotBrain&) = default;
    virtual ~BotBrain() = default;

    /// Starts the brain afresh at `position` with `profile`: no target, state None, a
    /// scan on the first frame, the reaction and attack cooldowns at the profile's
    /// reactionTime and attackDelay, and the power-strike cooldown at twice
    /// `powerStrikeCoolDown` (so power strikes come at most that often).
    void ResetBrain(const AIProfile& profile, eng::Vec3 position, float powerStrikeCoolDown);

    /// One frame of the loop (the caller checks that the fish is live and the loop
    /// on): counts `dt` off the timers, scans when due, and runs the reaction tick
    /// when its cooldown is over (letting go of the target first when it should, and
    /// turning away when it is stuck, see kStuckSeconds).
    void ThinkFrame(float dt);

    /// The periodic scan (see the file comment).
    void IntervalScan();
    /// True when the target should be let go; never while wandering.
    bool ShouldReleaseTarget();
    /// Part of the reaction tick: a new course away from the heading when the fish has
    /// made no headway for kStuckSeconds.
    void TurnAwayWhenStuck();
    /// The reaction tick: re-aim, dodge, steer, maybe strike.
    void TrackingTarget();
    /// Strikes when the target (or, without one, any live fish) is in reach. Returns
    /// whether the condition held (and so a strike was made).
    bool StrikeIfConditionMet();
    /// Wander: a random point within kWanderRange, no target.
    void RandomMove();
    /// Flight: a random point within kWanderRange away from `point` (redrawn while on
    /// its side, at most kFleeRedraws times), no target.
    void RandomMoveOppositeTo(eng::Vec3 point);
    /// The reaction to being struck by `dealer` with `source` (before the damage
    /// lands): with the profile's revenge on and a fish's strike, slash or power
    /// strike, chase the attacker or flee from it. Anything else is ignored.
    void ReactToHit(DamageSource source, FishBehavior* dealer);

    void ChaseFish(FishBehavior& fish);
    void ChaseBottle(Collectable& bottle);
    void ClearTarget() { currentChasingTarget.Clear(); }

    /// The unsigned angle between a and b in degrees, signed by n · (a × b) (zero
    /// counts as positive).
    static float SignedAngle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 n);
    /// Health below kNeedHealthFraction of the maximum.
    static bool NeedsHealth(const FishBehavior& fish);
    /// The fish a collider belongs to (its own object or an ancestor), or null.
    static FishBehavior* FishOf(const eng::Collider& collider);
    /// True when `position` has a collider tagged "EnvironmentGrass" within
    /// kGrassRange and `viewer` is more than kSeeRange away.
    static bool IsHiddenInGrass(eng::Engine& engine, eng::Vec3 position, eng::Vec3 viewer);

protected:
    /// The fish this brain steers.
    virtual FishBehavior& BrainFish() = 0;
    virtual const FishBehavior& BrainFish() const = 0;
    /// Steer along `direction` (x, z) until told otherwise.
    virtual void SteerBrainFish(eng::Vec2 direction) = 0;
    virtual void StrikeBrainFish(StrikeType type) = 0;
    /// A random free point within `range` of `origin`: the arena's when there is one,
    /// else a point of the disc around `origin`.
    virtual eng::Vec3 RandomPointNear(eng::Vec3 origin, float range);

private:
    eng::Vec3 Here() const;
    std::vector<eng::Collider*> Around(float radius) const;
    /// A live fish other than this one within `radius`.
    bool AnyLiveFishWithin(float radius) const;
    /// First collider within `radius` tagged "EnvironmentRock" or "EnvironmentTree".
    eng::Collider* ObstacleAhead(float radius) const;
    void Log(const std::string& text) const;
};

}  // namespace gb
