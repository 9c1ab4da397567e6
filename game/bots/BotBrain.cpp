/*
 * Turns what is around a fish into a heading and strikes. Scans and hits write a shared state
 * (target, `nextPosition`, process state), and the reaction tick in `TrackingTarget` turns it into
 * calls to the steer and strike hooks. A decision made between ticks therefore changes the fish's
 * course only at the next tick. `ResetBrain` gives the cooldowns their lengths, so it has to run
 * before the first `ThinkFrame`.
 */
#include "game/bots/BotBrain.h"

#include "game/core/Constants.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/fish/FishBehavior.h"
#include "game/pickups/Collectable.h"
#include "game/arena/EnvironmentManager.h"

namespace gb {

namespace {

constexpr const char* kRockTag = TagName::EnvironmentRock;
constexpr const char* kTreeTag = TagName::EnvironmentTree;
constexpr const char* kGrassTag = TagName::EnvironmentGrass;

float PlaneDistance(eng::Vec3 a, eng::Vec3 b) { return eng::Vec2::Distance(a.XZ(), b.XZ()); }

bool IsLiveBottle(const Collectable& c) { return c.gameObject()->activeInHierarchy() && c.CanCatch(); }

}  // namespace

bool ChaseTarget::IsSet() const { return fish.get() != nullptr || bottle.get() != nullptr; }

// Both references are looked up afresh on each call, so a target destroyed since the last tick
// yields nothing here, and `ShouldReleaseTarget` then lets it go.
std::optional<eng::Vec3> ChaseTarget::Position() const {
    if (auto* f = fish.get()) return f->transform().Position();
    if (auto* b = bottle.get()) return b->transform().Position();
    return std::nullopt;
}

// --- helpers ----------------------------------------------------------------------

float BotBrain::SignedAngle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 n) {
    const float denom = a.Magnitude() * b.Magnitude();
    float unsignedAngle = 0;
    // A zero-length vector has no direction; skipping the division leaves the angle at 0, which
    // callers read as "straight ahead".
    if (denom > 1e-12f) {
        // Rounding can push the cosine of nearly parallel vectors just past 1, where the arc
        // cosine is undefined.
        const float c = std::clamp(eng::Vec3::Dot(a, b) / denom, -1.0f, 1.0f);
        unsignedAngle = eng::Acos(c) * eng::kRad2Deg;
    }
    // With n = (0, 1, 0), turning from (0, 0, 1) to (1, 0, 0) gives a cross product of (0, 1, 0)
    // and so +90; swapping the two gives -90.
    return eng::Vec3::Dot(n, eng::Vec3::Cross(a, b)) < 0 ? -unsignedAngle : unsignedAngle;
}

bool BotBrain::NeedsHealth(const FishBehavior& fish) { return fish.Health < fish.MaxHealth * kNeedHealthFraction; }

FishBehavior* BotBrain::FishOf(const eng::Collider& collider) {
    // Climbs from the collider's own object towards the root, so a collider on a child object
    // still resolves to its fish; the nearest one wins.
    for (eng::GameObject* o = collider.gameObject(); o; o = o->parent())
        if (auto* f = o->GetComponent<FishBehavior>()) return f;
    return nullptr;
}

bool BotBrain::IsHiddenInGrass(eng::Engine& engine, eng::Vec3 position, eng::Vec3 viewer) {
    // The distance test is the cheap one: a bot near the player is shown without a query.
    if (PlaneDistance(position, viewer) <= kSeeRange) return false;
    return eng::PhysicsSystem::Of(engine).AnyOverlap(position.XZ(), kGrassRange, PhysicsCategory::Grass, true,
                                                     [](eng::Collider& c) {
                                                         return c.gameObject()->CompareTag(kGrassTag);
                                                     });
}

eng::Vec3 BotBrain::Here() const { return BrainFish().transform().Position(); }

std::vector<eng::Collider*> BotBrain::Around(float radius) const {
    return eng::PhysicsSystem::Of(BrainFish().engine()).OverlapCircle(Here().XZ(), radius);
}

bool BotBrain::AnyLiveFishWithin(float radius) const {
    // The circle is centred on this fish, so its own colliders can turn up and must be left out.
    const FishBehavior* self = &BrainFish();
    return eng::PhysicsSystem::Of(self->engine())
        .AnyOverlap(Here().XZ(), radius, 0xFFFF, true, [self](eng::Collider& c) {
            const FishBehavior* f = FishOf(c);
            return f && f != self && !f->isDead;
        });
}

// The circle reaches in all directions; `TrackingTarget` tests by angle whether the hit really
// lies on the course.
eng::Collider* BotBrain::ObstacleAhead(float radius) const {
    eng::Collider* found = nullptr;
    eng::PhysicsSystem::Of(BrainFish().engine())
        .ForEachOverlap(Here().XZ(), radius, 0xFFFF, true, [&found](eng::Collider& c) {
            const eng::GameObject* o = c.gameObject();
            if (o->CompareTag(kRockTag) || o->CompareTag(kTreeTag)) found = &c;
            // Returning false after a match ends the enumeration, so a later collider can't
            // replace the first.
            return found == nullptr;
        });
    return found;
}

eng::Vec3 BotBrain::RandomPointNear(eng::Vec3 origin, float range) {
    if (auto* env = EnvironmentManager::Instance) return env->RandomPointInBoundary(origin, range);
    const eng::Vec2 d = BrainFish().Random().InsideUnitCircle() * range;
    // The disc's second axis maps to world z: origin (4, 0, 6), range 20 and a draw of (0.5,
    // -0.25) give (14, 0, 1).
    return {origin.x + d.x, 0, origin.z + d.y};
}

void BotBrain::Log(const std::string& text) const {
    if (isDebug) eng::log::Error("{}", text);
}

// --- life ---------------------------------------------------------------------------

void BotBrain::ResetBrain(const AIProfile& profile, eng::Vec3 position, float powerStrikeCoolDown) {
    aiProfile = profile;
    // With the goal at the spawn point the distance to it is below `kKeepCourseRange`, so the
    // first scan is free to pick a fish.
    nextPosition = position;
    ClearTarget();
    currentAIProcessState = AIProcessState::None;
    timeIntervalScan = 0;
    VelocityRotation = {};
    reactionCoolDown.Init(profile.reactionTime);
    attackCoolDown.Init(profile.attackDelay);
    dashCoolDown.Init(powerStrikeCoolDown * 2);
    stuckFrom = position;
    stuckTime = 0;
    isAIProcessing = true;
}

void BotBrain::ThinkFrame(float dt) {
    timeIntervalScan -= dt;
    reactionCoolDown.Update(dt);
    attackCoolDown.Update(dt);
    dashCoolDown.Update(dt);
    stuckTime += dt;
    // The scan precedes the reaction tick, so a target found now is steered to in the same frame
    // if the tick is due.
    if (timeIntervalScan <= 0) {
        IntervalScan();
        timeIntervalScan = aiProfile.scanInterval;
    }
    if (reactionCoolDown.IsCooledDown()) {
        if (ShouldReleaseTarget()) {
            ClearTarget();
            IntervalScan();
            timeIntervalScan = aiProfile.scanInterval;
        }
        // Must come before `TrackingTarget`: it reads the heading of the previous tick and
        // replaces the point that the call below steers to.
        TurnAwayWhenStuck();
        TrackingTarget();
        reactionCoolDown.ResetCoolDown();
    }
}

void BotBrain::TurnAwayWhenStuck() {
    const eng::Vec3 here = Here();
    // `stuckFrom` stays put until the fish is clear of the circle, so slow but steady movement
    // adds up and still counts as headway.
    if (PlaneDistance(here, stuckFrom) > kStuckRange) {
        stuckFrom = here;
        stuckTime = 0;
        return;
    }
    if (stuckTime < kStuckSeconds) return;
    // One unit along the last heading is enough, because the flight test compares directions and
    // not distances.
    const eng::Vec3 ahead = here + eng::Vec3{VelocityRotation.x, 0, VelocityRotation.y};
    RandomMoveOppositeTo(ahead);
    stuckFrom = here;
    stuckTime = 0;
}

// --- decisions ----------------------------------------------------------------------

void BotBrain::IntervalScan() {
    const std::vector<eng::Collider*> found = Around(aiProfile.scanRange);
    if (found.empty()) {
        RandomMove();
        return;
    }
    const eng::Vec3 here = Here();
    const FishBehavior* self = &BrainFish();

    // Fish (each once, in the order found) and the live health bottles.
    std::vector<FishBehavior*> fishes;
    Collectable* nearestBottle = nullptr;
    float bottleDistance = 0;
    for (eng::Collider* c : found) {
        if (FishBehavior* f = FishOf(*c)) {
            // A fish may own several colliders, and each of them resolves to the same
            // `FishBehavior`.
            if (std::find(fishes.begin(), fishes.end(), f) == fishes.end()) fishes.push_back(f);
            continue;
        }
        auto* bottle = c->gameObject()->GetComponent<HealthBottle>();
        if (!bottle || !IsLiveBottle(*bottle)) continue;
        const float d = PlaneDistance(here, bottle->transform().Position());
        if (!nearestBottle || d < bottleDistance) {
            nearestBottle = bottle;
            bottleDistance = d;
        }
    }
    // This may replace a fish already being chased. At 50 of 100 health a bottle 8 units away is
    // ignored; at 15 of 100 it is chased.
    if (nearestBottle && (bottleDistance <= kBottleGrabRange || NeedsHealth(*self))) ChaseBottle(*nearestBottle);

    // A target still held, including a bottle chosen just above, ends the scan here. A nearer fish
    // thus never displaces the current target; that takes a release first.
    if (PlaneDistance(here, nextPosition) >= kKeepCourseRange || currentChasingTarget.IsSet()) return;

    FishBehavior* nearest = nullptr;
    float nearestDistance = 0;
    for (FishBehavior* f : fishes) {
        if (f == self || f->isDead) continue;
        const float d = PlaneDistance(here, f->transform().Position());
        if (!nearest || d < nearestDistance) {
            nearest = f;
            nearestDistance = d;
        }
    }
    if (nearest) {
        ChaseFish(*nearest);
        Log("currentChasingTarget " + nearest->Data.Name + " " + self->Data.Name);
        return;
    }
    RandomMove();
}

bool BotBrain::ShouldReleaseTarget() {
    if (currentAIProcessState == AIProcessState::RandomMove) return false;
    const std::optional<eng::Vec3> at = currentChasingTarget.Position();
    if (!at) return true;
    if (PlaneDistance(Here(), *at) > aiProfile.rangeOfAttention) return true;
    // The chased fish counts too, so coming within `dangerRange` of it also releases it, and
    // `ThinkFrame` scans again at once.
    if (AnyLiveFishWithin(aiProfile.dangerRange)) return true;
    if (auto* f = currentChasingTarget.fish.get(); f && f->isDead) return true;
    if (auto* b = currentChasingTarget.bottle.get(); b && !IsLiveBottle(*b)) return true;
    return false;
}

void BotBrain::TrackingTarget() {
    const eng::Vec3 here = Here();
    // On arrival this tick only chooses a new goal; the fish keeps its old heading, and neither
    // steers nor strikes until the next tick.
    if (currentAIProcessState == AIProcessState::RandomMove && PlaneDistance(here, nextPosition) <= kArrivedRange) {
        IntervalScan();
        return;
    }
    if (const std::optional<eng::Vec3> at = currentChasingTarget.Position()) {
        eng::Vec3 toward = *at - here;
        toward.y = 0;
        // Aims one unit short of the target: from x = 0, a target at x = 10 gives x = 9. Closer
        // than one unit the point falls behind the fish (target at 0.5 gives -0.5), so it backs
        // off.
        nextPosition = *at - toward.Normalized() * 1.0f;
    }
    const float lookAhead = static_cast<float>(BrainFish().CurLevel);
    if (eng::Collider* obstacle = lookAhead > 0 ? ObstacleAhead(lookAhead) : nullptr) {
        const eng::Vec3 obstacleAt = obstacle->transform().Position();
        const float angle = SignedAngle(nextPosition - here, obstacleAt - here, {0, 1, 0});
        // Obstacles 90 degrees or more off the course are ignored. Dodging drops the target, and
        // the new point is steered to in this same tick.
        if (angle > -90 && angle < 90) RandomMoveOppositeTo(obstacleAt);
    }
    eng::Vec3 direction = nextPosition - here;
    direction.y = 0;
    direction = direction.Normalized();
    VelocityRotation = {direction.x, direction.z};
    SteerBrainFish(VelocityRotation);
    // The attack cooldown restarts only after a strike, so a ready bot strikes at the first tick
    // that finds something in reach.
    if (attackCoolDown.IsCooledDown() && StrikeIfConditionMet()) attackCoolDown.ResetCoolDown();
}

bool BotBrain::StrikeIfConditionMet() {
    const bool powerReady = dashCoolDown.IsCooledDown();
    const float reach = powerReady ? kPowerReach : kNormalReach;
    bool holds = false;
    // With a target set, other fish don't trigger a strike, however close. A target 7 units away
    // is struck when the power strike is ready (reach 10) but not otherwise (reach 3).
    if (const std::optional<eng::Vec3> at = currentChasingTarget.Position()) holds = PlaneDistance(Here(), *at) < reach;
    else holds = AnyLiveFishWithin(reach);
    if (!holds) return false;
    if (!powerReady) {
        StrikeBrainFish(StrikeType::Normal);
    } else {
        StrikeBrainFish(StrikeType::Power);
        dashCoolDown.ResetCoolDown();
    }
    return true;
}

void BotBrain::RandomMove() {
    nextPosition = RandomPointNear(Here(), kWanderRange);
    ClearTarget();
    // This state keeps `ShouldReleaseTarget` from treating the missing target as a lost one, which
    // would force a new scan at every tick.
    currentAIProcessState = AIProcessState::RandomMove;
}

void BotBrain::RandomMoveOppositeTo(eng::Vec3 point) {
    const eng::Vec3 here = Here();
    auto onItsSide = [&](eng::Vec3 p) {
        // Fleeing from (1, 0, 0) while at the origin, (5, 0, 3) lies about 31 degrees off and is
        // redrawn; (-5, 0, 3) lies about 149 degrees off and is kept.
        const float angle = SignedAngle(p - here, point - here, {0, 1, 0});
        return angle > -90 && angle < 90;
    };
    nextPosition = RandomPointNear(here, kWanderRange);
    // When the redraws run out the last point stands, even on the wrong side, so the loop always
    // ends.
    for (int i = 0; i < kFleeRedraws && onItsSide(nextPosition); ++i)
        nextPosition = RandomPointNear(here, kWanderRange);
    ClearTarget();
    currentAIProcessState = AIProcessState::RandomMove;
}

void BotBrain::ReactToHit(DamageSource source, FishBehavior* dealer) {
    if (!aiProfile.canRevengeOnUserAttack || !dealer || !FishBehavior::IsDamageSourceFromHero(source)) return;
    bool chase = true;
    if (aiProfile.canSkipRevengeUserOnLowHP && BrainFish().IsOnLowHP()) chase = false;
    // Tested last so that it overrides the line above: with both switches on and both fish low on
    // health, the bot chases.
    if (aiProfile.canChaseUserToDieOnUserLowHP && dealer->IsOnLowHP()) chase = true;
    if (chase) ChaseFish(*dealer);
    else RandomMoveOppositeTo(dealer->transform().Position());
}

void BotBrain::ChaseFish(FishBehavior& fish) {
    // Clearing first keeps at most one reference set; otherwise an old bottle would linger beside
    // the new fish.
    currentChasingTarget.Clear();
    currentChasingTarget.fish = &fish;
    currentAIProcessState = AIProcessState::Chasing;
}

void BotBrain::ChaseBottle(Collectable& bottle) {
    currentChasingTarget.Clear();
    currentChasingTarget.bottle = &bottle;
    currentAIProcessState = AIProcessState::Chasing;
}

}  // namespace gb
