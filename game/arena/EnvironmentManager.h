// The arena of a match: its edges, its play zone, the first-time player's start point
// and the random-position services used to spawn food, bots and the player and to
// pick wander targets for bots.
//
// The arena is the x–z plane (points have y = 0). Obstacles carry a collider whose
// object's tag contains "Environment"; the walkable area is covered by colliders
// whose object is tagged "Boundary". Every draw comes from the source the match hands
// the arena (`random`), so a match started with the same seed picks the same points.
#pragma once

#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/core/Constants.h"
#include "game/arena/CameraBound.h"
#include "game/arena/Decoration.h"
#include "game/arena/PlayZone.h"

namespace gb {

/// Tag fragment of obstacle colliders, and tag of the walkable area's colliders.
inline constexpr const char* kEnvironmentTag = TagName::Environment;
inline constexpr const char* kBoundaryTag = TagName::Boundary;
/// The obstacle tags the arenas use: gloves break rocks and trees with their own
/// effects, bots steer round rocks and trees and hide in grass.
struct ObstacleTag {
    static constexpr const char* Rock = TagName::EnvironmentRock;
    static constexpr const char* Tree = TagName::EnvironmentTree;
    static constexpr const char* Grass = TagName::EnvironmentGrass;
};

/// How far inside the fire-free circle a fish is placed: a fully grown fish (three
/// times its size) is wholly clear of the fire and has most of a second of swimming
/// before it could reach it.
inline constexpr float kSpawnMarginFromFire = 8;

class EnvironmentManager : public eng::Copied<EnvironmentManager> {
public:
    /// The live arena: set in Awake, cleared in OnDestroy (only if it is still this one).
    /// Per thread: the arena of this thread's match.
    static thread_local EnvironmentManager* Instance;

    /// Edge markers (children of the arena): x of Left and Right, z of Bottom and Top.
    /// A missing marker counts as position 0.
    eng::GameObject* Left = nullptr;
    eng::GameObject* Right = nullptr;
    eng::GameObject* Top = nullptr;
    eng::GameObject* Bottom = nullptr;
    /// Insets from the edges, world units.
    float PaddingLeft = 0;
    float PaddingRight = 0;
    float PaddingBottom = 0;
    float PaddingTop = 0;
    /// The match camera; set by the match controller. Null: no point is "in view".
    eng::Ref<MatchCamera> GPCamera;
    /// The arena's play zone (a child). Null in an arena without one.
    PlayZone* playZone = nullptr;
    /// The source of the arena's draws (and of the food it places): the match's, handed
    /// in by the match controller when it builds the arena; it must outlive the arena.
    /// Null: a source of the arena's own (an arena built alone, by a test or a tool).
    eng::Random* random = nullptr;
    eng::Random& Random() const { return random ? *random : ownRandom; }
    /// Start point of a first-time player.
    eng::GameObject* tutorialPoint = nullptr;
    /// Decoration layers; may be null.
    EnvirParallax* Foreground1 = nullptr;
    EnvirParallax* Foreground2 = nullptr;
    std::vector<eng::GameObject*> WaterEffects;

    /// Derived bounds: Left.x + PaddingLeft, Right.x − PaddingRight, Bottom.z +
    /// PaddingBottom, Top.z − PaddingTop.
    float MinXBound() const;
    float MaxXBound() const;
    float MinZBound() const;
    float MaxZBound() const;
    /// The camera rectangle used for spawning and decoration: the camera's position x
    /// and y, width = aspect × orthographic size × 0.75, height = orthographic size ×
    /// 0.75. All zero without a camera.
    gb::CameraBound CameraBound() const;

    /// A point (x, 0, z) with x and z whole numbers drawn uniformly from
    /// [trunc(MinXBound × mapPercentage), MaxXBound × mapPercentage] and likewise for
    /// z. A point on an obstacle is drawn again, at most 21 times; the 22nd draw is
    /// kept whatever it touches, so a call always returns a point.
    eng::Vec3 RandomPoint(float mapPercentage) const;
    /// RandomPoint(1) drawn again while it is in the camera's view, at most 10 times;
    /// the last draw is kept.
    eng::Vec3 RandomPointNotInCamera() const;
    /// RandomPoint(GetPlayZoneDesiredScale()) drawn again while it is not on the
    /// walkable area (no "Boundary" collider within 1 unit) or lies beyond the circle
    /// the next round leaves (NextRadius), at most 50 times; the last draw is kept.
    /// Without a play zone the scale is 1 and no circle applies.
    eng::Vec3 RandomPointInBoundary() const;
    /// RandomPointInBoundary() repeated until the point is closer than `range` to
    /// `origin` (x–z), at most 52 draws; the last draw is kept.
    eng::Vec3 RandomPointInBoundary(eng::Vec3 origin, float range) const;

    /// Where a fish may be placed now: within SpawnRadius() of the zone's centre, on
    /// whole-number coordinates inside the bounds and off the obstacles, and, when
    /// `outOfView`, outside the camera's view. Drawn again at most 40 times; then the
    /// camera rule gives way first (the first draw clear of rocks), then the rocks (the
    /// zone's centre): never the fire. Without a zone it is RandomPointNotInCamera()
    /// or RandomPoint(1).
    eng::Vec3 RandomFishSpawnPoint(bool outOfView) const;
    /// The radius around the zone's centre that is clear of the fire now and after
    /// the running or next round: min(Radius(), NextRadius()) − kSpawnMarginFromFire,
    /// at least 1. Negative without a zone (no limit).
    float SpawnRadius() const;

    /// `point` moved the least into the padded bounds (MinXBound..MaxXBound,
    /// MinZBound..MaxZBound), so what drifts there stays inside the walls.
    eng::Vec3 ClampToBounds(eng::Vec3 point) const;

    /// True when a circle of `radius` at `point` touches an obstacle collider.
    bool IsOnObstacle(eng::Vec3 point, float radius = 0.01f) const;
    /// True when a circle of `radius` at `point` touches a walkable-area collider.
    bool IsOnBoundary(eng::Vec3 point, float radius = 1.0f) const;

    EnvironmentManager() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&EnvironmentManager::Left, &EnvironmentManager::Right, &EnvironmentManager::Top,
                               &EnvironmentManager::Bottom, &EnvironmentManager::PaddingLeft,
                               &EnvironmentManager::PaddingRight, &EnvironmentManager::PaddingBottom,
                               &EnvironmentManager::PaddingTop, &EnvironmentManager::playZone,
                               &EnvironmentManager::tutorialPoint, &EnvironmentManager::Foreground1,
                               &EnvironmentManager::Foreground2, &EnvironmentManager::WaterEffects);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    mutable eng::Random ownRandom;  // draws change it; asking for a point does not change the arena
};

}  // namespace gb
