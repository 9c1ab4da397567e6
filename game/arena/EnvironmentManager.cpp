/*
 * Answers where things may be placed in the arena. The edge markers and paddings give the bounds;
 * whole-number points are drawn inside them and tested with physics overlaps against obstacles and
 * the walkable area, and the play zone narrows the choice further. Every random search has a fixed
 * number of draws, so it returns a point even when none met its conditions. Awake publishes the
 * manager as Instance, through which the decoration finds the camera and edges.
 */
#include "game/arena/EnvironmentManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/arena/Decoration.h"
#include "game/arena/PlayZone.h"

namespace gb {

// Each thread has its own Instance, so a manager that woke on one thread is not seen from another.
thread_local EnvironmentManager* EnvironmentManager::Instance = nullptr;

namespace {

// Retry bounds of the random-point draws: beyond them the last draw is kept, so a
// crowded arena still yields a point instead of stalling the frame.
constexpr int kObstacleRetries = 21;
constexpr int kCameraRetries = 10;
constexpr int kBoundaryRetries = 50;
// These limits nest: one ranged search makes up to 52 boundary searches of up to 51 points, each
// of up to 22 obstacle draws, 58344 draws at worst. Raise them with that product in mind.
constexpr int kRangeDraws = 52;
constexpr int kSpawnDraws = 40;

// A missing marker counts as 0, so the bounds can still be computed without it.
float MarkerX(const eng::GameObject* marker) { return marker ? marker->transform().Position().x : 0.0f; }
float MarkerZ(const eng::GameObject* marker) { return marker ? marker->transform().Position().z : 0.0f; }

// A whole number drawn uniformly from trunc(lo) to hi, both included.
float DrawWhole(eng::Random& rng, float lo, float hi) {
    // Truncation goes towards zero: -36.5 starts at -36, but 3.7 starts at 3, below lo. A caller
    // that must not go under a positive lo rounds it up first, as RandomFishSpawnPoint does.
    const int first = static_cast<int>(std::trunc(lo));
    const int last = static_cast<int>(std::floor(hi));
    return static_cast<float>(rng.Range(first, last + 1));
}

}  // namespace

void EnvironmentManager::Awake() { Instance = this; }

void EnvironmentManager::OnDestroy() {
    // A newer manager may have taken over Instance before this one is destroyed; it must keep its
    // place.
    if (Instance == this) Instance = nullptr;
}

float EnvironmentManager::MinXBound() const { return MarkerX(Left) + PaddingLeft; }
float EnvironmentManager::MaxXBound() const { return MarkerX(Right) - PaddingRight; }
float EnvironmentManager::MinZBound() const { return MarkerZ(Bottom) + PaddingBottom; }
float EnvironmentManager::MaxZBound() const { return MarkerZ(Top) - PaddingTop; }

gb::CameraBound EnvironmentManager::CameraBound() const {
    const MatchCamera* cam = GPCamera.get();
    if (!cam) return {};
    // Three quarters of the view: spawning just beyond that still stays off screen
    // on most of the frame while not drifting far from the action.
    gb::CameraBound b = cam->Bound();
    b.width *= 0.75f;
    b.height *= 0.75f;
    return b;
}

bool EnvironmentManager::IsOnObstacle(eng::Vec3 point, float radius) const {
    constexpr uint16_t mask = PhysicsCategory::Obstacle | PhysicsCategory::Grass;
    return eng::PhysicsSystem::Of(engine()).AnyOverlap(point.XZ(), radius, mask, true, [](eng::Collider& c) {
        // The tag is matched as a substring, so each obstacle shape can carry its own variant,
        // whereas IsOnBoundary wants the exact tag.
        return c.gameObject()->tag.find(kEnvironmentTag) != std::string::npos;
    });
}

bool EnvironmentManager::IsOnBoundary(eng::Vec3 point, float radius) const {
    constexpr uint16_t mask = PhysicsCategory::Boundary;
    return eng::PhysicsSystem::Of(engine()).AnyOverlap(point.XZ(), radius, mask, true, [](eng::Collider& c) {
        return c.gameObject()->tag == kBoundaryTag;
    });
}

eng::Vec3 EnvironmentManager::RandomPoint(float mapPercentage) const {
    // Scales the coordinates towards the world origin: bounds of -37 to 37 at 0.5 become -18.5 to
    // 18.5, giving whole numbers from -18 to 18.
    const float minX = MinXBound() * mapPercentage, maxX = MaxXBound() * mapPercentage;
    const float minZ = MinZBound() * mapPercentage, maxZ = MaxZBound() * mapPercentage;
    eng::Vec3 point;
    for (int draw = 0; draw <= kObstacleRetries; ++draw) {
        const float x = DrawWhole(Random(), minX, maxX);
        const float z = DrawWhole(Random(), minZ, maxZ);
        point = {x, 0, z};
        if (!IsOnObstacle(point)) break;
    }
    return point;
}

eng::Vec3 EnvironmentManager::RandomPointNotInCamera() const {
    const MatchCamera* cam = GPCamera.get();
    eng::Vec3 point = RandomPoint(1);
    // Without a camera the first point stands. After ten retries the last point is returned even
    // if it is in view.
    for (int retry = 0; cam && retry < kCameraRetries && cam->IsInView(point); ++retry) point = RandomPoint(1);
    return point;
}

eng::Vec3 EnvironmentManager::ClampToBounds(eng::Vec3 point) const {
    // std::clamp needs its low bound not above its high one, and paddings wider than the arena
    // would reverse them, hence the min and max.
    point.x = std::clamp(point.x, std::min(MinXBound(), MaxXBound()), std::max(MinXBound(), MaxXBound()));
    point.z = std::clamp(point.z, std::min(MinZBound(), MaxZBound()), std::max(MinZBound(), MaxZBound()));
    return point;
}

float EnvironmentManager::SpawnRadius() const {
    // A negative radius tells RandomFishSpawnPoint that there is no zone circle to respect.
    if (!playZone || !playZone->boundCollider) return -1;
    // Taking the smaller of the current and next radius keeps a spawn inside the circle after the
    // coming shrink too. The floor of 1 keeps a tiny zone from looking like the -1 above.
    return std::max(1.0f, std::min(playZone->Radius(), playZone->NextRadius()) - kSpawnMarginFromFire);
}

eng::Vec3 EnvironmentManager::RandomFishSpawnPoint(bool outOfView) const {
    const float radius = SpawnRadius();
    if (radius < 0) return outOfView ? RandomPointNotInCamera() : RandomPoint(1);
    const eng::Vec3 centre = playZone->Center();
    // Whole-number candidates of the bounds that fall in the circle's square.
    const float minX = std::max(MinXBound(), centre.x - radius), maxX = std::min(MaxXBound(), centre.x + radius);
    const float minZ = std::max(MinZBound(), centre.z - radius), maxZ = std::min(MaxZBound(), centre.z + radius);
    // With no whole number between the limits, such as 3.2 to 3.8, DrawWhole would have an empty
    // range.
    if (std::ceil(minX) > std::floor(maxX) || std::ceil(minZ) > std::floor(maxZ)) return centre;
    const MatchCamera* cam = outOfView ? GPCamera.get() : nullptr;
    std::optional<eng::Vec3> clearOfRocks;
    for (int draw = 0; draw < kSpawnDraws; ++draw) {
        const eng::Vec3 point{DrawWhole(Random(), std::ceil(minX), maxX), 0,
                              DrawWhole(Random(), std::ceil(minZ), maxZ)};
        if (eng::Vec2::Distance(point.XZ(), centre.XZ()) > radius || IsOnObstacle(point)) continue;
        if (!cam || !cam->IsInView(point)) return point;
        // Keeps the first clear point that was in view, as a fallback for when no draw lands off
        // screen. The centre is returned only if no draw was clear, and it is not itself tested
        // for obstacles.
        if (!clearOfRocks) clearOfRocks = point;
    }
    return clearOfRocks.value_or(centre);
}

eng::Vec3 EnvironmentManager::RandomPointInBoundary() const {
    const float scale = playZone ? playZone->GetPlayZoneDesiredScale() : 1.0f;
    // The scaled bounds are a square round the zone; its corners lie beyond a circle
    // that starts inside the walls, so a point there is drawn again like one off the
    // walkable area.
    auto inNextZone = [this](eng::Vec3 p) {
        return !playZone || !playZone->boundCollider ||
               eng::Vec2::Distance(p.XZ(), playZone->Center().XZ()) <= playZone->NextRadius();
    };
    eng::Vec3 point = RandomPoint(scale);
    // Both tests must pass in the same draw; after the last retry the point is returned untested.
    for (int retry = 0; retry < kBoundaryRetries && !(IsOnBoundary(point) && inNextZone(point)); ++retry)
        point = RandomPoint(scale);
    return point;
}

eng::Vec3 EnvironmentManager::RandomPointInBoundary(eng::Vec3 origin, float range) const {
    eng::Vec3 point;
    for (int draw = 0; draw < kRangeDraws; ++draw) {
        point = RandomPointInBoundary();
        // The distance must be strictly below range. If no draw comes that close, the last one is
        // returned, so callers cannot count on the range.
        if (eng::Vec2::Distance(point.XZ(), origin.XZ()) < range) break;
    }
    return point;
}

}  // namespace gb
