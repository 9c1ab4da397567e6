// Arenas as content: one JSON description per map environment under
// content/arenas/<id>.json (the id is the map asset's EnvTemplate), read with the
// replace rule of the records, checked, and built into the arena objects of a match.
//
// The edges are walls: BuildArena puts a solid slab beyond each, so everywhere a fish
// can swim lies inside them. The zone's circle starts inside the edges, and the
// first-time player's start point lies at least kSpawnMarginFromFire inside it.
//
// A description that is missing, does not parse, holds a value of the wrong form, or
// describes an arena that cannot be played (edges out of order, no room inside the
// paddings, no walkable area, a zone without radius or reaching past the edges, a
// start point in or beside the burning water, points outside the edges) is
// logged as an error naming the file and the position or member, and the built-in
// default arena stands in for it, so a match always has an arena.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/JsonRecord.h"

namespace gb {

class EnvironmentManager;

/// A point on the arena plane.
struct ArenaPoint {
    float x = 0;
    float z = 0;
};
GB_JSON_RECORD(ArenaPoint, x, z)

/// An obstacle. Shape "rock" and "tree" are solid circles of `Radius` (a tree's
/// collider is its trunk); "grass" is a box of half size HalfX × HalfZ turned by
/// `Angle` degrees that fish swim through (a trigger) but spawning avoids. An empty
/// Tag takes the shape's default ("EnvironmentRock", "EnvironmentTree",
/// "EnvironmentGrass"); any tag must contain "Environment".
struct ArenaObstacle {
    std::string Shape = "rock";
    std::string Tag;
    float x = 0;
    float z = 0;
    float Radius = 2;
    float HalfX = 2;
    float HalfZ = 2;
    float Angle = 0;
};
GB_JSON_RECORD(ArenaObstacle, Shape, Tag, x, z, Radius, HalfX, HalfZ, Angle)

/// A piece of the walkable area (a "Boundary" trigger): a circle when Radius > 0,
/// else a box of half size HalfX × HalfZ turned by Angle degrees.
struct ArenaArea {
    float x = 0;
    float z = 0;
    float Radius = 0;
    float HalfX = 0;
    float HalfZ = 0;
    float Angle = 0;
};
GB_JSON_RECORD(ArenaArea, x, z, Radius, HalfX, HalfZ, Angle)

/// The play zone: centre, full radius and its round settings. The full circle must
/// lie inside the arena's edges.
struct ArenaZone {
    float x = 0;
    float z = 0;
    float Radius = 30;
    float shrinkInterval = 10;
    float scaleReductionPerRound = 0.1f;
    int shrinkRounds = 10;
    float damagePerSec = 5;
};
GB_JSON_RECORD(ArenaZone, x, z, Radius, shrinkInterval, scaleReductionPerRound, shrinkRounds, damagePerSec)

/// A row of decoration tiles (a parallax layer when moveSpeed ≠ 0).
struct ArenaTileRow {
    float z = 0;
    int Count = 0;
    float ElementLength = 20;
    float moveSpeed = 0;
    bool LockY = true;
};
GB_JSON_RECORD(ArenaTileRow, z, Count, ElementLength, moveSpeed, LockY)

/// A drifting prop (a shoal, a jellyfish) that wraps across the arena.
struct ArenaDrifter {
    float x = 0;
    float z = 0;
    float SizeX = 4;
    float SizeZ = 4;
    float Speed = 1;
    float DirX = 1;
    float DirZ = 0;
};
GB_JSON_RECORD(ArenaDrifter, x, z, SizeX, SizeZ, Speed, DirX, DirZ)

/// A prop that sparkles when a blade brushes it.
struct ArenaSparkle {
    float x = 0;
    float z = 0;
    float Radius = 1.5f;
    float coolDown = 1;
};
GB_JSON_RECORD(ArenaSparkle, x, z, Radius, coolDown)

struct ArenaDecoration {
    ArenaTileRow Foreground1;
    ArenaTileRow Foreground2;
    std::vector<ArenaDrifter> Drifters;
    std::vector<ArenaSparkle> Sparkles;
    std::vector<ArenaPoint> WaterEffects;
};
GB_JSON_RECORD(ArenaDecoration, Foreground1, Foreground2, Drifters, Sparkles, WaterEffects)

/// One arena. Edges give x of Left and Right and z of Bottom and Top.
struct ArenaData {
    std::string Id = "Default";
    float Left = -40;
    float Right = 40;
    float Bottom = -30;
    float Top = 30;
    float PaddingLeft = 3;
    float PaddingRight = 3;
    float PaddingBottom = 3;
    float PaddingTop = 3;
    ArenaPoint TutorialPoint;
    ArenaZone Zone;
    std::vector<ArenaObstacle> Obstacles;
    std::vector<ArenaArea> Boundary;
    ArenaDecoration Decoration;
};
GB_JSON_RECORD(ArenaData, Id, Left, Right, Bottom, Top, PaddingLeft, PaddingRight, PaddingBottom, PaddingTop,
               TutorialPoint, Zone, Obstacles, Boundary, Decoration)

/// The built-in arena: 80 × 60, open water, walkable everywhere, a zone of radius 30.
ArenaData DefaultArenaData();

/// The first problem that makes `data` unplayable, as "member: reason"; nothing when
/// it can be played.
std::optional<std::string> ValidateArenaData(const ArenaData& data);

/// Name of the content asset of an arena id: "arenas/<id>".
std::string ArenaAssetName(std::string_view arenaId);

/// The arena described by content/arenas/<arenaId>.json, or DefaultArenaData() (with
/// an error log naming the file and the position or member) when it is missing,
/// unreadable or unplayable.
ArenaData LoadArenaData(std::string_view arenaId);
/// The same for a description given as text; `fileName` names it in the log.
ArenaData ParseArenaData(std::string_view text, std::string_view fileName);

/// Builds the arena objects under `parent` (null: the active scene's root) at local
/// position 0 and scale 1: the root "Environment_<Id>" with its EnvironmentManager,
/// edge markers, tutorial point, play zone, obstacles, walkable area and decoration.
/// Returns the arena's EnvironmentManager (Instance points to it once it is awake).
EnvironmentManager* BuildArena(eng::Engine& engine, const ArenaData& data, eng::GameObject* parent = nullptr);

/// LoadArenaData then BuildArena.
EnvironmentManager* LoadArena(eng::Engine& engine, std::string_view arenaId, eng::GameObject* parent = nullptr);

}  // namespace gb
