/*
 * Turns an arena's JSON record into the scene objects of a match: edge markers, the shrinking play
 * zone, walls, obstacles, walkable areas and decoration. Control runs from LoadArena through
 * LoadArenaData, which reads the text, and ParseArenaData, which parses and validates it, to
 * BuildArena, which creates the objects. A failure while reading, parsing or validating is logged
 * and replaced by the default arena as a whole, so a record is never used in part. BuildArena
 * checks nothing itself and relies on the rules ValidateArenaData enforces. A new field that can
 * break the build therefore needs its check there.
 */
#include "game/arena/ArenaLoader.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/config/Assets.h"
#include "game/arena/Decoration.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"

namespace gb {

namespace {

constexpr int kMaxTiles = 64;         // per decoration row; more is a typo, not a design
constexpr float kWallThickness = 20;  // beyond each edge; thick enough that no dash tunnels through

// Joins the member's path and the reason into the text that ends up in the log, such as
// "Zone.Radius: must be positive".
std::string Member(const std::string& path, const char* reason) { return path + ": " + reason; }

// Used only for an obstacle whose Tag is empty. Anything but "tree" and "grass" becomes a rock,
// which is exact after validation because "rock" is then the only other shape.
std::string DefaultObstacleTag(const std::string& shape) {
    if (shape == "tree") return ObstacleTag::Tree;
    if (shape == "grass") return ObstacleTag::Grass;
    return ObstacleTag::Rock;
}

// Tests a single point, with the edges counted as inside. It knows nothing of sizes, so a caller
// that cares about an extent must check that separately. A NaN coordinate fails the comparisons
// and counts as outside.
bool Inside(float x, float z, const ArenaData& d) { return x >= d.Left && x <= d.Right && z >= d.Bottom && z <= d.Top; }

// A Count of 0 is a valid empty row, and its ElementLength is then not looked at. The 64 in the
// message is written out by hand and has to change together with kMaxTiles.
std::optional<std::string> ValidateRow(const ArenaTileRow& row, const std::string& path) {
    if (row.Count < 0 || row.Count > kMaxTiles) return Member(path + ".Count", "must be 0 to 64");
    if (row.Count > 0 && !(row.ElementLength > 0)) return Member(path + ".ElementLength", "must be positive");
    return std::nullopt;
}

// The position is local to the parent and lies in the y = 0 plane.
eng::GameObject* Child(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float x, float z) {
    eng::GameObject* g = engine.CreateObject(name, parent);
    g->transform().SetLocalPosition({x, 0, z});
    return g;
}

// Gives a static circle. Callers that set the category or mask afterwards call Refresh a second
// time, because the one in here ran with the earlier values.
eng::Collider* AddCircle(eng::GameObject* g, float radius, bool trigger) {
    auto* c = g->AddComponent<eng::Collider>();
    c->shape = eng::ColliderDef::Shape::Circle;
    c->radius = radius;
    c->isTrigger = trigger;
    c->isStatic = true;
    c->Refresh();
    return c;
}

// Takes half sizes, so the box measures 2 * halfX by 2 * halfZ before it is turned by the angle in
// degrees. Refresh follows the same rule as in AddCircle.
eng::Collider* AddBox(eng::GameObject* g, float halfX, float halfZ, float angle, bool trigger) {
    auto* c = g->AddComponent<eng::Collider>();
    c->shape = eng::ColliderDef::Shape::Box;
    c->halfExtents = {halfX, halfZ};
    c->angleDeg = angle;
    c->isTrigger = trigger;
    c->isStatic = true;
    c->Refresh();
    return c;
}

EnvirParallax* BuildRow(eng::Engine& engine, eng::GameObject* root, const char* name, const ArenaTileRow& row) {
    eng::GameObject* layer = Child(engine, root, name, 0, row.z);
    auto* parallax = layer->AddComponent<EnvirParallax>();
    parallax->moveSpeed = row.moveSpeed;
    parallax->ElementLength = row.ElementLength;
    parallax->LockY = row.LockY;
    // Tiles centred on the arena's middle, side by side.
    const float first = -0.5f * row.ElementLength * static_cast<float>(row.Count - 1);
    // With Count 3 and ElementLength 10 the first tile is at -10 and the others at 0 and 10; with
    // Count 4 they are at -15, -5, 5 and 15. With Count 0 the loop does not run and Elements stays
    // empty.
    for (int i = 0; i < row.Count; ++i)
        parallax->Elements.push_back(
            Child(engine, layer, "Tile_" + std::to_string(i), first + row.ElementLength * static_cast<float>(i), 0));
    return parallax;
}

}  // namespace

// Adds one walkable area with half the distance between the edges as its half sizes, since an
// arena needs at least one. ParseArenaData and LoadArenaData return this record without validating
// it, so the defaults have to satisfy the rules by themselves.
ArenaData DefaultArenaData() {
    ArenaData d;
    d.Boundary.push_back({0, 0, 0, (d.Right - d.Left) / 2, (d.Top - d.Bottom) / 2, 0});
    return d;
}

// Returns the first problem found, or nullopt for a usable record. The edges come first because
// the later Inside checks depend on them. Many conditions are written as a negated comparison,
// such as !(a < b), so that NaN is refused too: every ordered comparison with NaN is false.
std::optional<std::string> ValidateArenaData(const ArenaData& d) {
    if (!(d.Left < d.Right)) return Member("Left", "must be less than Right");
    if (!(d.Bottom < d.Top)) return Member("Bottom", "must be less than Top");
    for (auto [value, name] : {std::pair{d.PaddingLeft, "PaddingLeft"}, std::pair{d.PaddingRight, "PaddingRight"},
                               std::pair{d.PaddingBottom, "PaddingBottom"}, std::pair{d.PaddingTop, "PaddingTop"}})
        if (!(value >= 0)) return Member(name, "must not be negative");
    // The space left between the paddings must be more than zero. With edges at -50 and 50 and
    // both paddings at 50, the test is 0 < 0 and the record is refused. The message names
    // PaddingLeft although either side may be the one to change.
    if (!(d.Left + d.PaddingLeft < d.Right - d.PaddingRight)) return Member("PaddingLeft", "leaves no room in x");
    if (!(d.Bottom + d.PaddingBottom < d.Top - d.PaddingTop)) return Member("PaddingBottom", "leaves no room in z");
    if (!Inside(d.TutorialPoint.x, d.TutorialPoint.z, d)) return Member("TutorialPoint", "lies outside the edges");

    const ArenaZone& z = d.Zone;
    if (!(z.Radius > 0)) return Member("Zone.Radius", "must be positive");
    if (!Inside(z.x, z.z, d)) return Member("Zone", "centre lies outside the edges");
    // The circle starts inside the walls, so its whole edge is on the map from the
    // first second; the water between it and the walls is the burning band.
    if (z.x - z.Radius < d.Left || z.x + z.Radius > d.Right || z.z - z.Radius < d.Bottom || z.z + z.Radius > d.Top)
        return Member("Zone.Radius", "reaches past the edges: the circle must start inside the arena");
    // The point must be at least kSpawnMarginFromFire inside the circle's edge. If the radius is
    // smaller than that margin the limit is negative, and since a distance is never below 0, every
    // point is refused.
    if (std::hypot(d.TutorialPoint.x - z.x, d.TutorialPoint.z - z.z) > z.Radius - kSpawnMarginFromFire)
        return Member("TutorialPoint", "lies in or beside the burning water");
    if (!(z.shrinkInterval >= 0)) return Member("Zone.shrinkInterval", "must not be negative");
    if (!(z.scaleReductionPerRound >= 0 && z.scaleReductionPerRound <= 1))
        return Member("Zone.scaleReductionPerRound", "must be 0 to 1");
    if (z.shrinkRounds < 0) return Member("Zone.shrinkRounds", "must not be negative");
    if (!(z.damagePerSec >= 0)) return Member("Zone.damagePerSec", "must not be negative");

    for (size_t i = 0; i < d.Obstacles.size(); ++i) {
        const ArenaObstacle& o = d.Obstacles[i];
        const std::string path = "Obstacles[" + std::to_string(i) + "]";
        // The shape has to be known before the size check below, which treats everything but grass
        // as a circle, as BuildArena does.
        if (o.Shape != "rock" && o.Shape != "tree" && o.Shape != "grass")
            return Member(path + ".Shape", "must be \"rock\", \"tree\" or \"grass\"");
        // An empty tag is accepted here and filled in from the shape when the arena is built.
        if (!o.Tag.empty() && o.Tag.find(kEnvironmentTag) == std::string::npos)
            return Member(path + ".Tag", "must contain \"Environment\"");
        // Only the centre is tested, so a wide obstacle near an edge may reach past it.
        if (!Inside(o.x, o.z, d)) return Member(path, "lies outside the edges");
        // Grass is a box and needs both half sizes; a rock or tree is a circle and needs a radius.
        // Grass with only a Radius is refused.
        if (o.Shape == "grass" ? !(o.HalfX > 0 && o.HalfZ > 0) : !(o.Radius > 0)) return Member(path, "has no size");
    }
    if (d.Boundary.empty()) return Member("Boundary", "needs at least one walkable area");
    for (size_t i = 0; i < d.Boundary.size(); ++i) {
        const ArenaArea& a = d.Boundary[i];
        const std::string path = "Boundary[" + std::to_string(i) + "]";
        // Either a radius or a full pair of half sizes is enough. When both are given, BuildArena
        // uses the circle.
        if (!(a.Radius > 0) && !(a.HalfX > 0 && a.HalfZ > 0)) return Member(path, "has no size");
        if (!Inside(a.x, a.z, d)) return Member(path, "lies outside the edges");
    }
    if (auto e = ValidateRow(d.Decoration.Foreground1, "Decoration.Foreground1")) return e;
    if (auto e = ValidateRow(d.Decoration.Foreground2, "Decoration.Foreground2")) return e;
    // Decoration is checked for size only. The positions of drifters, sparkles and water effects
    // are not compared with the edges, so they may lie outside the arena.
    for (size_t i = 0; i < d.Decoration.Drifters.size(); ++i)
        if (!(d.Decoration.Drifters[i].SizeX > 0 && d.Decoration.Drifters[i].SizeZ > 0))
            return Member("Decoration.Drifters[" + std::to_string(i) + "]", "has no size");
    for (size_t i = 0; i < d.Decoration.Sparkles.size(); ++i)
        if (!(d.Decoration.Sparkles[i].Radius > 0))
            return Member("Decoration.Sparkles[" + std::to_string(i) + "].Radius", "must be positive");
    return std::nullopt;
}

// The name has no content folder and no extension: the id "reef" gives "arenas/reef".
std::string ArenaAssetName(std::string_view arenaId) { return "arenas/" + std::string(arenaId); }

// Handles bad text and bad values alike: one error in the log, then the default arena. A
// RecordError does not leave this function, and fileName serves the log messages only.
ArenaData ParseArenaData(std::string_view text, std::string_view fileName) {
    ArenaData data;
    try {
        data = json::ParseRecord<ArenaData>(text);
    } catch (const json::RecordError& e) {
        eng::log::Error("Arena file {} is unusable, the default arena stands in: {}", fileName, e.what());
        return DefaultArenaData();
    }
    if (auto problem = ValidateArenaData(data)) {
        eng::log::Error("Arena file {} is unusable, the default arena stands in: {}", fileName, *problem);
        return DefaultArenaData();
    }
    return data;
}

// The text is read by asset name; the full file name is put together just for the log. Text that
// was read but is empty goes on to the parser and is not reported as missing.
ArenaData LoadArenaData(std::string_view arenaId) {
    const std::string asset = ArenaAssetName(arenaId);
    const std::string fileName = ContentDir() + "/" + asset + ".json";
    const std::optional<std::string> text = LoadTextAsset(asset);
    if (!text) {
        eng::log::Error("Arena file {} is missing or unreadable, the default arena stands in", fileName);
        return DefaultArenaData();
    }
    return ParseArenaData(*text, fileName);
}

// Expects a record that passed ValidateArenaData. Everything is created below one root object
// under the given parent, and the returned component sits on that root.
EnvironmentManager* BuildArena(eng::Engine& engine, const ArenaData& d, eng::GameObject* parent) {
    eng::GameObject* root = engine.CreateObject("Environment_" + d.Id, parent);
    // At the origin with unit scale, the root leaves the record's coordinates unchanged in the
    // parent's space.
    root->transform().SetLocalPosition({0, 0, 0});
    root->transform().SetLocalScale(eng::Vec3::One());

    auto* env = root->AddComponent<EnvironmentManager>();
    // Each marker carries its edge in one coordinate and 0 in the other: Left stands at (d.Left,
    // 0) and Top at (0, d.Top).
    env->Left = Child(engine, root, "Left", d.Left, 0);
    env->Right = Child(engine, root, "Right", d.Right, 0);
    env->Bottom = Child(engine, root, "Bottom", 0, d.Bottom);
    env->Top = Child(engine, root, "Top", 0, d.Top);
    env->PaddingLeft = d.PaddingLeft;
    env->PaddingRight = d.PaddingRight;
    env->PaddingBottom = d.PaddingBottom;
    env->PaddingTop = d.PaddingTop;
    env->tutorialPoint = Child(engine, root, "TutorialPoint", d.TutorialPoint.x, d.TutorialPoint.z);

    // The zone's settings go in before its object is enabled; the full scale is read then.
    eng::GameObject* zoneObject = engine.CreateObject("PlayZone", root);
    zoneObject->SetActive(false);
    zoneObject->transform().SetLocalPosition({d.Zone.x, 0, d.Zone.z});
    eng::Collider* zoneCircle = AddCircle(zoneObject, d.Zone.Radius, true);
    // The zone's circle only carries its radius (fish are judged by distance): it
    // pairs with nothing, or it would touch every fish part in the arena every step.
    zoneCircle->mask = PhysicsMask::QueryOnly;
    zoneCircle->Refresh();
    // A child of the zone object, so its transform follows the zone's.
    eng::GameObject* smoke = Child(engine, zoneObject, "Smoke", 0, 0);
    auto* zone = zoneObject->AddComponent<PlayZone>();
    zone->boundCollider = zoneCircle;
    zone->smokeEffect = smoke;
    zone->shrinkInterval = d.Zone.shrinkInterval;
    zone->scaleReductionPerRound = d.Zone.scaleReductionPerRound;
    zone->shrinkRounds = d.Zone.shrinkRounds;
    zone->damagePerSec = d.Zone.damagePerSec;
    zoneObject->SetActive(true);
    env->playZone = zone;

    // The walls: a solid slab beyond each edge, long enough to close the corners, so
    // no fish swims out of the arena. They stop fish bodies and nothing else.
    eng::GameObject* walls = Child(engine, root, "Walls", 0, 0);
    const float midX = (d.Left + d.Right) / 2, midZ = (d.Bottom + d.Top) / 2;
    const float halfW = (d.Right - d.Left) / 2, halfH = (d.Top - d.Bottom) / 2, t = kWallThickness;
    // With edges at x -50 to 50 and z -30 to 30 and t = 20, the left slab is centred at x -60 and
    // covers x -70 to -50 and z -50 to 50. The bottom slab is centred at z -40 and covers x -70 to
    // 70. The slabs overlap in the corner squares, which leaves no gap there, and their inner
    // faces lie exactly on the edges.
    const struct {
        const char* name;
        float x, z, hx, hz;
    } slabs[] = {{"Left", d.Left - t / 2, midZ, t / 2, halfH + t},
                 {"Right", d.Right + t / 2, midZ, t / 2, halfH + t},
                 {"Bottom", midX, d.Bottom - t / 2, halfW + t, t / 2},
                 {"Top", midX, d.Top + t / 2, halfW + t, t / 2}};
    for (const auto& w : slabs) {
        eng::GameObject* g = Child(engine, walls, std::string("Wall_") + w.name, w.x, w.z);
        g->tag = TagName::Wall;
        eng::Collider* c = AddBox(g, w.hx, w.hz, 0, false);
        c->category = PhysicsCategory::Wall;
        c->mask = PhysicsMask::Wall;
        c->Refresh();
    }

    eng::GameObject* obstacles = Child(engine, root, "Obstacles", 0, 0);
    for (size_t i = 0; i < d.Obstacles.size(); ++i) {
        const ArenaObstacle& o = d.Obstacles[i];
        // The number is the index in d.Obstacles across all shapes, so it matches the
        // "Obstacles[i]" path of a validation message.
        eng::GameObject* g = Child(engine, obstacles, o.Shape + "_" + std::to_string(i), o.x, o.z);
        g->tag = o.Tag.empty() ? DefaultObstacleTag(o.Shape) : o.Tag;
        // Grass hides fish but does not stop them; rocks and tree trunks do.
        eng::Collider* c = o.Shape == "grass" ? AddBox(g, o.HalfX, o.HalfZ, o.Angle, true)
                                              : AddCircle(g, o.Radius, false);
        c->category = o.Shape == "grass" ? PhysicsCategory::Grass : PhysicsCategory::Obstacle;
        c->Refresh();
    }

    eng::GameObject* walkable = Child(engine, root, "Walkable", 0, 0);
    for (size_t i = 0; i < d.Boundary.size(); ++i) {
        const ArenaArea& a = d.Boundary[i];
        eng::GameObject* g = Child(engine, walkable, "Area_" + std::to_string(i), a.x, a.z);
        g->tag = kBoundaryTag;
        eng::Collider* c = a.Radius > 0 ? AddCircle(g, a.Radius, true) : AddBox(g, a.HalfX, a.HalfZ, a.Angle, true);
        c->category = PhysicsCategory::Boundary;
        // Found by queries only: no trigger pairs with every fish part, every step.
        c->mask = 0;
        c->Refresh();
    }

    eng::GameObject* decoration = Child(engine, root, "Decoration", 0, 0);
    // A row with Count 0 still gets its layer and component, so both foreground pointers are set
    // for an empty row too.
    env->Foreground1 = BuildRow(engine, decoration, "Foreground1", d.Decoration.Foreground1);
    env->Foreground2 = BuildRow(engine, decoration, "Foreground2", d.Decoration.Foreground2);
    for (size_t i = 0; i < d.Decoration.Drifters.size(); ++i) {
        const ArenaDrifter& m = d.Decoration.Drifters[i];
        auto* drifter =
            Child(engine, decoration, "Drifter_" + std::to_string(i), m.x, m.z)->AddComponent<EnvirMoving>();
        drifter->Size = {m.SizeX, m.SizeZ};
        drifter->Speed = m.Speed;
        // Direction and speed are passed on as the record gives them; the direction is not
        // normalised here.
        drifter->Direction = {m.DirX, 0, m.DirZ};
    }
    for (size_t i = 0; i < d.Decoration.Sparkles.size(); ++i) {
        const ArenaSparkle& s = d.Decoration.Sparkles[i];
        eng::GameObject* g = Child(engine, decoration, "Sparkle_" + std::to_string(i), s.x, s.z);
        eng::Collider* c = AddCircle(g, s.Radius, true);
        c->mask = PhysicsCategory::Strike;  // only a passing glove sets it off
        c->Refresh();
        // The effect is a separate child, so it can start inactive while the trigger circle on the
        // sparkle's own object stays active.
        eng::GameObject* effect = Child(engine, g, "Effect", 0, 0);
        effect->SetActive(false);
        auto* sparkle = g->AddComponent<EnvironmentInteractible>();
        sparkle->effect = effect;
        sparkle->coolDown = s.coolDown;
    }
    for (size_t i = 0; i < d.Decoration.WaterEffects.size(); ++i) {
        // Plain positioned objects without components, kept in the record's order.
        const ArenaPoint& p = d.Decoration.WaterEffects[i];
        env->WaterEffects.push_back(Child(engine, decoration, "WaterEffect_" + std::to_string(i), p.x, p.z));
    }
    return env;
}

// A caller learns of an unusable arena file only from the log, because the default arena is built
// in its place.
EnvironmentManager* LoadArena(eng::Engine& engine, std::string_view arenaId, eng::GameObject* parent) {
    return BuildArena(engine, LoadArenaData(arenaId), parent);
}

}  // namespace gb
