/*
 * Draws the arena seen from above (floor, obstacles, burning water, pickups, fish and short-lived
 * particles) as textured triangles and batched sprites. BeginFrame comes first each frame: it
 * creates the picture set if needed, sets the clock now_ and step dt_, and ages the particles.
 * DrawFish then passes each fish to Remember, which compares it with its entry in fish_ and turns
 * changes into flashes, strikes and particles that DrawEffects paints. Sprites wait in the shared
 * batch sprites_, so it is flushed before anything is drawn straight to the canvas. Draw methods
 * that return bool give false when a picture they need is missing.
 */
#include "game/view/WorldArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Geometry.h"
#include "game/config/GameConfigManager.h"
#include "game/fish/Blade.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishRenderer.h"
#include "game/arena/CameraBound.h"
#include "game/arena/EnvironmentManager.h"
#include "game/pickups/Collectable.h"
#include "game/profile/UserDataService.h"
#include "game/view/FishVisibility.h"
#include "game/screens/HeroArt.h"

namespace gb {
namespace {

constexpr float kTileWorld = 8;  // a floor tile repeats every 8 world units
// The first cut is the tail and the last the nose, and positions divide by kStripCuts - 1, so at
// least 2 are needed; more cuts give a smoother bend.
constexpr int kStripCuts = 10;   // cuts along a bending body
// Tints a second copy of the object's own picture, so a shadow has the same outline as what casts
// it.
constexpr eng::Color kShadow{0.02f, 0.06f, 0.12f, 0.35f};
// One light for the whole world: from the upper left, so shadows fall to the lower right.
constexpr eng::Vec2 kShadowOffset{0.12f, 0.16f};  // world units per unit of size

using eng::Faded;
eng::Color Mix(eng::Color a, eng::Color b, float t) { return eng::Color::Lerp(a, b, t); }

// A value outside the cases falls through to the Energy picture, so the result is a usable name
// and not null.
const char* PickupName(TypeCollect t) {
    switch (t) {
        case TypeCollect::Energy: return "pickup/Energy";
        case TypeCollect::Sushi: return "pickup/Sushi";
        case TypeCollect::HealthBottle: return "pickup/HealthBottle";
        case TypeCollect::BigHealthBottle: return "pickup/BigHealthBottle";
        case TypeCollect::Apple: return "pickup/Apple";
        case TypeCollect::Bread: return "pickup/Bread";
        case TypeCollect::Ham: return "pickup/Ham";
    }
    return "pickup/Energy";
}

/// Stable small number per object, so idle motions do not move in step.
float Jitter(const void* p) { return static_cast<float>((reinterpret_cast<uintptr_t>(p) >> 4) % 628) / 100.0f; }

/// The world corners of a collider's box or circle, as a convex outline in x-z.
std::vector<eng::Vec2> ColliderOutline(const eng::Collider& col) {
    // One factor, taken from the x scale, serves offset, radius and both half extents. Its
    // absolute value keeps a mirrored object from getting a negative size.
    const float s = std::fabs(col.transform().LossyScale().x);
    const eng::Vec2 base = col.transform().Position().XZ() + col.offset * s;
    std::vector<eng::Vec2> out;
    if (col.shape == eng::ColliderDef::Shape::Circle) {
        // Forty straight edges stand in for the circle, because the floor filling needs a convex
        // polygon. At radius 10 they cut inside the true circle by at most about 0.03 units.
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            const float a = static_cast<float>(i) / n * 6.2831853f;
            out.push_back(base + eng::Vec2{std::cos(a), std::sin(a)} * (col.radius * s));
        }
        return out;
    }
    // Turns the box's own axes into the world: at yaw 0, ax is (1, 0) and az is (0, 1). The four
    // corners are returned in order round the box, since the callers treat neighbours in the list
    // as edges.
    const float yaw = col.transform().EulerAngles().y * eng::kDeg2Rad - col.angleDeg * eng::kDeg2Rad;
    const eng::Vec2 ax{std::cos(yaw), -std::sin(yaw)}, az{std::sin(yaw), std::cos(yaw)};
    const eng::Vec2 hx = ax * (col.halfExtents.x * s), hz = az * (col.halfExtents.y * s);
    return {base - hx - hz, base + hx - hz, base + hx + hz, base - hx + hz};
}

}  // namespace

// Viewport coordinates run 0 to 1 with y upward, while screen pixels run downward, hence 1 - p.y.
// On an 800 by 600 screen, viewport (0.5, 0.25) becomes (400, 450).
eng::Vec2 WorldView::ToScreen(eng::Vec3 world) const {
    const eng::Vec3 p = camera->WorldToViewportPoint(world);
    return {p.x * size.x, (1 - p.y) * size.y};
}

// Inverts ToScreen for the ground plane. It measures how many pixels one unit of x and one of z
// move a point, then solves for the world point under each screen corner. This relies on those
// steps being the same all over the view, as in a projection without perspective.
void WorldView::VisibleWorld(eng::Vec2& min, eng::Vec2& max) const {
    const eng::Vec2 o = ToScreen(eng::Vec2{0, 0}), ex = ToScreen(eng::Vec2{1, 0}) - o,
                    ez = ToScreen(eng::Vec2{0, 1}) - o;
    const float det = ex.x * ez.y - ex.y * ez.x;
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    // The ground is seen edge-on or the view has no size, so the division below is impossible. The
    // empty box returned makes the tile loops draw nothing.
    if (std::fabs(det) < 1e-9f) {
        min = max = {0, 0};
        return;
    }
    // All four corners are needed because a turned camera sees a tilted rectangle, and the result
    // is the upright box round it. With ex = (50, 0) and ez = (0, -50), det is -2500, and a corner
    // at d = (100, -50) gives world (2, 1).
    for (eng::Vec2 corner : {eng::Vec2{0, 0}, eng::Vec2{size.x, 0}, eng::Vec2{0, size.y}, size}) {
        const eng::Vec2 d = corner - o;
        const eng::Vec2 w{(d.x * ez.y - d.y * ez.x) / det, (ex.x * d.y - ex.y * d.x) / det};
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
}

// Null until BeginFrame has created the set, as well as for a picture the set does not hold, so
// callers check the result before use.
const eng::Sprite* WorldArt::Sprite(const std::string& name) const { return art_ ? art_->Find(name) : nullptr; }

// Returns whether the last build holds any sprites at all. The lists of ids are gathered only
// while art_ is empty; a variant missing from the set makes DrawFish fall back to the standard
// picture.
bool WorldArt::BeginFrame(eng::Canvas2D& c, const WorldView& v) {
    if (!art_) {
        std::vector<std::string> heroes, bosses, gloves;
        if (auto* configs = GameConfigManager::Instance()) {
            const auto& cat = configs->FishDataConfig;
            for (const auto& f : cat.FishDatas) heroes.push_back(f.Id);
            for (const auto& f : cat.BossDatas) bosses.push_back(f.Id);
            if (!cat.CloneSmallBoss.Id.empty()) bosses.push_back(cat.CloneSmallBoss.Id);
            for (const auto& b : cat.BladeDatas) gloves.push_back(b.Id);
            // The colour variants the player wears (only those: the others never show).
            if (auto* profile = UserDataService::Instance())
                for (const std::string& id : profile->UserData.listVariantSelected.value)
                    if (const VariantData* variant = cat.GetVariantById(id))
                        (variant->Of == ShopItemType::Fish ? heroes : gloves).push_back(variant->Id);
        }
        art_ = std::make_unique<ArtSet>(ArtSet::MatchPictures(heroes, bosses, gloves));
    }
    art_->Prepare(c, v.ppu);
    // Unscaled time keeps the effects moving when game time is slowed or paused. The step is held
    // to 0.1 s so that particles do not leap after a long stall, though now_ itself takes the full
    // jump.
    const double now = engine_.time().unscaledTime;
    dt_ = static_cast<float>(std::clamp(now - now_, 0.0, 0.1));
    now_ = now;
    for (Particle& p : particles_) {
        p.life += dt_;
        p.at = p.at + p.velocity * dt_;
        // Drag of 3 per second: at 60 frames a second each frame keeps 0.95 of the speed. The
        // floor of zero stops a large step from reversing the motion.
        p.velocity = p.velocity * std::max(0.0f, 1 - 3 * dt_);
        p.size += p.grow * dt_;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life >= p.maxLife; });
    // Fish gone since last frame (killed and pooled) burst where they were last seen.
    for (auto it = fish_.begin(); it != fish_.end();) {
        // Remember stamps `seen` when DrawFish draws the fish, so "gone" means not drawn for over
        // a quarter of a second. The burst uses the stored place and colour, and the key is not
        // dereferenced because the fish may no longer exist.
        if (now - it->second.seen > 0.25) {
            Burst(it->second.last, it->second.color, 10, 6, 2.5f);
            it = fish_.erase(it);
        } else {
            ++it;
        }
    }
    return art_->LastBuild().sprites > 0;
}

// DrawFish leaves its sprites in the batch, so call this after the fish and before drawing
// straight to the canvas, or the sprites land on top of what should cover them.
void WorldArt::Flush(eng::Canvas2D& c) { sprites_.Flush(c); }

bool WorldArt::DrawFloor(eng::Canvas2D& c, const WorldView& v) {
    // The tiles below go straight to the canvas, so sprites queued earlier have to be painted
    // first to keep their place underneath.
    sprites_.Flush(c);
    const eng::Sprite* water = Sprite("tile/Water");
    const eng::Sprite* floor = Sprite("tile/Floor");
    if (!water || !floor) return false;
    eng::Vec2 vmin, vmax;
    v.VisibleWorld(vmin, vmax);
    // Tiles are cut along the outline they fill and keep their place in the world as
    // the camera moves; a page holds them, so one draw fills an outline.
    auto fill = [&](const eng::Sprite& tile, std::span<const eng::Vec2> outline, eng::Color tint) {
        eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (eng::Vec2 p : outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // Cropping the outline's bounds to the view limits the loops to tiles that can be seen,
        // however large the area is.
        lo = {std::max(lo.x, vmin.x), std::max(lo.y, vmin.y)};
        hi = {std::min(hi.x, vmax.x), std::min(hi.y, vmax.y)};
        if (lo.x >= hi.x || lo.y >= hi.y) return;
        batch_.clear();
        // Starting at a multiple of the tile size pins the pattern to the world. Rounding must go
        // down, not toward zero: a left edge at -3 starts at -8, while truncation would start at 0
        // and leave a gap.
        for (float tx = std::floor(lo.x / kTileWorld) * kTileWorld; tx < hi.x; tx += kTileWorld) {
            for (float tz = std::floor(lo.y / kTileWorld) * kTileWorld; tz < hi.y; tz += kTileWorld) {
                std::vector<eng::Vec2> cell = {{tx, tz},
                                               {tx + kTileWorld, tz},
                                               {tx + kTileWorld, tz + kTileWorld},
                                               {tx, tz + kTileWorld}};
                // Clip the cell by every edge of the (convex) outline.
                const size_t n = outline.size();
                // Each edge cuts off the part of the cell beyond it, and the loop stops early once
                // fewer than three corners are left, as nothing remains to fill.
                for (size_t i = 0; i < n && cell.size() >= 3; ++i) {
                    const eng::Vec2 a = outline[i], b = outline[(i + 1) % n];
                    const eng::Vec2 d = b - a;
                    // This perpendicular may point either way, depending on which way round the
                    // outline runs. The next corner lies on the inner side of a convex outline, so
                    // it decides the sign: for a = (0, 0), b = (1, 0) and probe (1, 1), the normal
                    // (0, -1) already points outward and stays.
                    eng::Vec2 normal{d.y, -d.x};
                    // Outward normal: points away from the outline's centre side.
                    const eng::Vec2 probe = outline[(i + 2) % n];
                    if (eng::Vec2::Dot(probe - a, normal) > 0) normal = -normal;
                    cell = eng::geom::ClipConvex(cell, normal, eng::Vec2::Dot(a, normal));
                }
                if (cell.size() < 3) continue;
                auto uv = [&](eng::Vec2 w) {
                    // Measured from the whole tile's corner and not the clipped cell's, so a cut
                    // tile shows part of the picture and does not squeeze it. The second
                    // coordinate is flipped because world z runs up the screen and picture rows
                    // run down.
                    const float u = (w.x - tx) / kTileWorld, t = 1 - (w.y - tz) / kTileWorld;
                    // A pixel inside the tile's edges: its rasterised border is soft.
                    return eng::Vec2{tile.src.x + 1 + u * (tile.src.w - 2), tile.src.y + 1 + t * (tile.src.h - 2)};
                };
                // A fan from the first corner is enough because a clipped cell stays convex: 4
                // corners give 2 triangles, 6 give 4.
                for (size_t i = 1; i + 1 < cell.size(); ++i)
                    for (eng::Vec2 w : {cell[0], cell[i], cell[i + 1]}) batch_.push_back({v.ToScreen(w), uv(w), tint});
            }
        }
        c.DrawImageTriangles(tile.image, batch_);
    };
    const eng::Vec2 screen[4] = {vmin, {vmax.x, vmin.y}, vmax, {vmin.x, vmax.y}};
    std::vector<std::vector<eng::Vec2>> areas;
    for (auto* col : engine_.FindObjectsOfType<eng::Collider>())
        if (col->gameObject()->tag == "Boundary") areas.push_back(ColliderOutline(*col));
    // Open water shows only where no walkable area covers the whole view: filling the
    // screen twice costs a software renderer (and a browser's GPU) dearly.
    auto covers = [&](const std::vector<eng::Vec2>& area) {
        // An area is convex, so if it holds all four corners of the visible box it holds the whole
        // view. Two areas that cover the view only between them do not count, and water is then
        // drawn beneath both.
        for (eng::Vec2 corner : screen) {
            bool inside = true, ccw = false, known = false;
            for (size_t i = 0; i < area.size() && inside; ++i) {
                const eng::Vec2 a = area[i], b = area[(i + 1) % area.size()];
                // The sign tells which side of the edge the corner is on, and inside means the
                // same side for all edges, whichever way the outline runs. For a square from (0,
                // 0) to (10, 10), the point (12, 4) gives 40 on the bottom edge but -20 on the
                // right edge, so it is outside.
                const float cross = (b.x - a.x) * (corner.y - a.y) - (b.y - a.y) * (corner.x - a.x);
                // The corner lies exactly on the edge's line, which says nothing about sides and
                // does not rule it out.
                if (cross == 0) continue;
                if (!known) {
                    ccw = cross > 0;
                    known = true;
                } else if ((cross > 0) != ccw) {
                    inside = false;
                }
            }
            if (!inside) return false;
        }
        return true;
    };
    // With no areas at all, none_of is true and the whole view is water. The floor follows, since
    // it has to cover the water.
    if (std::none_of(areas.begin(), areas.end(), covers)) fill(*water, screen, {1, 1, 1, 1});
    for (const auto& outline : areas) fill(*floor, outline, {1, 1, 1, 1});
    return true;
}

bool WorldArt::DrawObstacles(eng::Canvas2D& c, const WorldView& v) {
    const eng::Sprite* rock = Sprite("obstacle/Rock");
    const eng::Sprite* tree = Sprite("obstacle/Tree");
    const eng::Sprite* grass = Sprite("obstacle/Grass");
    if (!rock || !tree || !grass) return false;
    struct Item {
        const eng::Sprite* sprite;
        eng::Vec2 at, size;
        float angle;
        bool shadow;
        float sway;
    };
    // Collected first and drawn in two passes, so that no obstacle's shadow falls across a
    // neighbour drawn before it.
    std::vector<Item> items;
    for (auto* col : engine_.FindObjectsOfType<eng::Collider>()) {
        const std::string& tag = col->gameObject()->tag;
        if (tag.find("Environment") == std::string::npos) continue;
        const float s = std::fabs(col->transform().LossyScale().x);
        const eng::Vec2 at = v.ToScreen(col->transform().Position() + eng::Vec3::FromXZ(col->offset * s));
        // Box-shaped grass fills its collider exactly, turned with it, so the picture shows the
        // area that counts as grass. It lies flat, so it casts no shadow and is slightly
        // transparent.
        if (tag.find("Grass") != std::string::npos && col->shape != eng::ColliderDef::Shape::Circle) {
            const float yaw = col->transform().EulerAngles().y - col->angleDeg;
            items.push_back({grass, at, col->halfExtents * (2 * s * v.ppu), yaw * eng::kDeg2Rad, false, 0});
        } else {
            // Width of the collider in world units; the picture is drawn a little larger so its
            // ragged edge overhangs. A tree of radius 1 at scale 2 has d = 4, and at 40 pixels per
            // unit is 4 * 40 * 1.25 = 200 pixels wide. Jitter gives each object a steady turn of
            // its own, close to a full circle in range.
            const float d = (col->shape == eng::ColliderDef::Shape::Circle ? col->radius : col->halfExtents.x) * 2 * s;
            const bool isTree = tag.find("Tree") != std::string::npos;
            items.push_back({isTree ? tree : rock, at, eng::Vec2{d, d} * (v.ppu * (isTree ? 1.25f : 1.1f)), Jitter(col),
                             true, isTree ? 0.05f : 0});
        }
    }
    // The offset grows with the obstacle: one 200 pixels wide throws its shadow 24 pixels right
    // and 32 down.
    for (const Item& it : items)
        if (it.shadow) sprites_.Add(c, *it.sprite, it.at + kShadowOffset * it.size.x, it.size, it.angle, kShadow);
    for (const Item& it : items) {
        // Only trees have a sway, at most 0.05 radian (about 3 degrees) either way. Their own
        // angle shifts the phase so a group does not rock together.
        const float sway = it.sway * std::sin(static_cast<float>(now_) * 1.3f + it.angle * 3);
        sprites_.Add(c, *it.sprite, it.at, it.size, it.angle + sway, {1, 1, 1, it.shadow ? 1.0f : 0.9f});
    }
    sprites_.Flush(c);
    return true;
}

bool WorldArt::DrawBurningWater(eng::Canvas2D& c, const WorldView& v, eng::Vec2 center, float radius) {
    const eng::Sprite* burn = Sprite("tile/Burn");
    const eng::Sprite* glow = Sprite("fx/Glow");
    if (!burn || !glow) return false;
    eng::Vec2 vmin, vmax;
    v.VisibleWorld(vmin, vmax);
    // Whole tiles beyond the edge glow with fire; their flicker tells it is alive.
    sprites_.Flush(c);
    // The tiles' opacity swings between 0.62 and 0.82.
    const float flicker = 0.72f + 0.1f * std::sin(static_cast<float>(now_) * 5.0f);
    batch_.clear();
    const eng::Color tint{1, 1, 1, flicker};
    for (float tx = std::floor(vmin.x / kTileWorld) * kTileWorld; tx < vmax.x; tx += kTileWorld)
        for (float tz = std::floor(vmin.y / kTileWorld) * kTileWorld; tz < vmax.y; tz += kTileWorld) {
            // The tile's nearest point to the centre must be outside the zone.
            const eng::Vec2 nearest{std::clamp(center.x, tx, tx + kTileWorld),
                                    std::clamp(center.y, tz, tz + kTileWorld)};
            // Clamping the centre into the tile gives its nearest point, or the centre itself when
            // the tile contains it. With radius 10 round the origin, a tile spanning x 8 to 16 on
            // the axis is at distance 8 and is left out, so burning tiles do not reach into the
            // zone. The flames below mark the exact edge.
            if ((nearest - center).Magnitude() < radius) continue;
            const eng::Rect s{burn->src.x + 1, burn->src.y + 1, burn->src.w - 2, burn->src.h - 2};
            // Each corner goes through ToScreen separately, so the tiles stay joined when the
            // camera is turned.
            const eng::Vec2 a = v.ToScreen(eng::Vec2{tx, tz + kTileWorld}),
                            b = v.ToScreen(eng::Vec2{tx + kTileWorld, tz + kTileWorld});
            const eng::Vec2 cc = v.ToScreen(eng::Vec2{tx + kTileWorld, tz}), d = v.ToScreen(eng::Vec2{tx, tz});
            const eng::ImageVertex q[6] = {
                {a, {s.x, s.y}, tint}, {b, {s.x + s.w, s.y}, tint},        {cc, {s.x + s.w, s.y + s.h}, tint},
                {a, {s.x, s.y}, tint}, {cc, {s.x + s.w, s.y + s.h}, tint}, {d, {s.x, s.y + s.h}, tint}};
            batch_.insert(batch_.end(), q, q + 6);
        }
    c.DrawImageTriangles(burn->image, batch_);
    // Flames licking in along the edge, so its movement reads at once.
    batch_.clear();
    // About one flame per 1.5 units of edge: radius 20 gives 83. The limits keep a tiny zone
    // ringed by at least 12, and stop the cost from growing past a radius of about 38.
    const int flames = std::clamp(static_cast<int>(radius * 6.2831853f / 1.5f), 12, 160);
    for (int i = 0; i < flames; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(flames) * 6.2831853f;
        const float lick = 0.5f + 0.5f * std::sin(static_cast<float>(now_) * 6.0f + static_cast<float>(i) * 1.7f);
        // Centred 0.6 units outside the edge, with a glow 1.6 to 2.8 units across, so each flame
        // overlaps the line on both sides.
        const eng::Vec2 w = center + eng::Vec2{std::cos(a), std::sin(a)} * (radius + 0.6f);
        const float size = (1.6f + 1.2f * lick) * v.ppu;
        sprites_.Add(c, *glow, v.ToScreen(w), {size, size}, 0, {1.0f, 0.45f + 0.3f * lick, 0.15f, 0.55f});
    }
    sprites_.Flush(c);
    return true;
}

bool WorldArt::DrawPickups(eng::Canvas2D& c, const WorldView& v) {
    // The Energy picture stands for the whole pickup set here; other kinds are checked one by one
    // and skipped if missing.
    if (!Sprite("pickup/Energy")) return false;
    const eng::Sprite* glow = Sprite("fx/Glow");
    for (auto* item : engine_.FindObjectsOfType<Collectable>()) {
        const eng::Sprite* s = Sprite(PickupName(item->CollectType));
        if (!s) continue;
        const eng::Vec2 at = v.ToScreen(item->transform().Position());
        const float bob = 1 + 0.07f * std::sin(static_cast<float>(now_) * 4 + Jitter(item));
        // The floor of 8 pixels, applied before the 7 percent bob, keeps a pickup visible when the
        // view is far out. At scale 1 and 40 pixels per unit it is about 36 pixels wide.
        const float d = std::max(8.0f, 0.9f * v.ppu * std::fabs(item->transform().LossyScale().x)) * bob;
        const float alpha = item->IsDestroy ? 0.5f : 1.0f;  // not armed yet
        if (glow && item->CollectType == TypeCollect::Energy)
            sprites_.Add(c, *glow, at, {d * 1.6f, d * 1.6f}, 0, {0.5f, 0.9f, 1.0f, 0.35f * alpha});
        sprites_.Add(c, *s, at, {d, d}, 0, {1, 1, 1, alpha});
    }
    sprites_.Flush(c);
    return true;
}

// `speed` is in world units per second and `ringSize` in world units. Zero sparks gives a ring
// alone, and a ringSize of 0 gives sparks alone.
void WorldArt::Burst(eng::Vec2 at, eng::Color color, int sparks, float speed, float ringSize) {
    for (int i = 0; i < sparks; ++i) {
        // Presentation only: its own generator, never the match's seeded one.
        const float a = static_cast<float>(i) / static_cast<float>(std::max(1, sparks)) * 6.2831853f +
                        static_cast<float>(particles_.size() % 7) * 0.4f;
        // A spark shrinks from 0.45 units to 0.18 over its 0.45 s and is turned to its direction
        // of flight.
        particles_.push_back({Particle::Kind::Spark, at, eng::Vec2{std::cos(a), std::sin(a)} * speed, 0.45f, -0.6f, 0,
                              0.45f, a, Mix(color, {1, 1, 1, 1}, 0.5f)});
    }
    if (ringSize > 0)
        particles_.push_back({Particle::Kind::Ring, at, {}, ringSize * 0.3f, ringSize * 3, 0, 0.35f, 0, color});
}

// Finds events by comparing the fish's running counters with those stored at its last drawing, so
// several hits between two frames make one burst. The stored values must be updated after the
// comparisons.
void WorldArt::Remember(const FishBehavior& fish, FishMemory& m, double now) {
    const eng::Vec2 at = fish.transform().Position().XZ();
    const FishBody* body = fish.fishRenderer ? fish.fishRenderer->GetFishBody() : nullptr;
    const eng::Color hero = HeroColor(fish.Data.FishData.Id);
    // A negative health marks a new entry. Without this step, counts the fish had built up before
    // it was first drawn would set off bursts and a strike at once.
    if (m.health < 0) {  // first sight: take the counts as they are
        m.health = fish.Health;
        if (body) {
            m.hits = body->hitEffects;
            m.levelUps = body->levelUpEffects;
            m.deaths = body->deadEffects;
            m.powerStrikes = body->leftSlashEffects;
            m.lastStrike = body->lastStrikeTime;
        }
        m.bladeLevel = fish.CurBladeLevel;
    }
    // Only a loss counts, and the 0.01 margin ignores tiny changes. Healing passes without a
    // flash.
    if (fish.Health < m.health - 0.01f) m.flashUntil = now + 0.12;
    m.health = fish.Health;
    if (body) {
        if (body->hitEffects != m.hits) Burst(at, {1, 0.9f, 0.5f, 1}, 6, 5, 0);
        // A ring without sparks, sized with the fish: 2.2 units up to scale 1, 4.4 at scale 2. A
        // fall in blade level gives no ring.
        if (body->levelUpEffects != m.levelUps || fish.CurBladeLevel > m.bladeLevel)
            Burst(at, {1, 0.82f, 0.25f, 1}, 0, 0, 2.2f * std::max(1.0f, fish.CurScale));
        if (body->deadEffects != m.deaths) Burst(at, hero, 12, 7, 2.5f);
        // DrawFish measures both the glove's swing and the slash from this moment, so a new strike
        // restarts them.
        if (body->lastStrikeTime != m.lastStrike || body->leftSlashEffects != m.powerStrikes) m.strikeStart = now;
        m.hits = body->hitEffects;
        m.levelUps = body->levelUpEffects;
        m.deaths = body->deadEffects;
        m.lastStrike = body->lastStrikeTime;
        m.powerStrikes = body->leftSlashEffects;
    }
    m.bladeLevel = fish.CurBladeLevel;
    // One position per drawn frame, oldest first, and only the last ten are kept; the dash trail
    // reads them in that order.
    m.trail.push_back(at);
    if (m.trail.size() > 10) m.trail.erase(m.trail.begin());
    m.last = at;
    m.color = hero;
    m.seen = now;
}

// Draws from the bottom up: aura, marker, trail, shadow, body, glows, glove, shield. On success
// `halfLength` receives half the body's visible length in pixels; when the picture is missing it
// is left untouched and no memory entry is made.
bool WorldArt::DrawFish(eng::Canvas2D& c, const WorldView& v, const FishBehavior& fish, float& halfLength) {
    // A worn colour variant draws in its own picture; without one, the hero's.
    std::string bodyName = "fish/" + fish.Data.FishData.Id;
    if (!fish.Data.BodyVariant.empty() && Sprite("fish/" + fish.Data.BodyVariant))
        bodyName = "fish/" + fish.Data.BodyVariant;
    const eng::Sprite* bodyArt = Sprite(bodyName);
    if (!bodyArt) return false;
    FishMemory& m = fish_[&fish];
    Remember(fish, m, now_);
    const FishBody* body = fish.fishRenderer ? fish.fishRenderer->GetFishBody() : nullptr;
    const bool dashing = fish.isRushing || (body && body->dashTrailShown);

    // The pictures leave room around the body; 1.2 makes the body as long as the fish's
    // reach (bosses a further 1.3, so they read as bosses next to a grown hero).
    const float scale = (fish.CurScale > 0 ? fish.CurScale : 1.0f) * 1.2f * (fish.Data.IsBoss ? 1.3f : 1.0f);
    // The picture's size in world units at scale 1. If it is 2.5 wide, a hero at scale 2 and 40
    // pixels per unit gives W = 2.5 * 2.4 * 40 = 240 pixels and halfLength 96.
    const eng::Vec2 world = art_->WorldSize(bodyName);
    const float W = world.x * scale * v.ppu, H = world.y * scale * v.ppu;
    halfLength = 0.4f * W;
    const eng::Vec2 at = v.ToScreen(fish.transform().Position());
    const float a = fish.CurAngle * eng::kDeg2Rad;
    // Angle 0 points up the screen, where y is negative, and 90 points right. For a fish facing
    // right, `up` is then (0, -1).
    const eng::Vec2 fwd{std::sin(a), -std::cos(a)};
    const eng::Vec2 up{fwd.y, -fwd.x};  // the picture's top edge, seen on screen
    const eng::Color hero = HeroColor(fish.Data.FishData.Id);

    // Swimming: a wave runs from head to tail, twice as fast in a dash.
    const float speed = std::clamp(fish.CurSpeed / 6.0f, 0.3f, 1.5f);
    // The phase is added up step by step rather than computed from the clock, so a change of speed
    // alters the pace without making the body jump. The lower limit of 0.3 keeps a resting fish
    // moving gently.
    m.phase += dt_ * 6.2831853f * (dashing ? 3.2f : 1.4f) * speed;
    const float amp = H * (dashing ? 0.09f : 0.06f);
    eng::Vec2 top[kStripCuts], bottom[kStripCuts], shTop[kStripCuts], shBottom[kStripCuts];
    const eng::Vec2 shadow = kShadowOffset * (0.6f * W);
    for (int i = 0; i < kStripCuts; ++i) {
        const float t = static_cast<float>(i) / (kStripCuts - 1);  // 0 tail .. 1 nose
        // The nose stays still and the swing grows toward the tail: none at t = 1, about a third
        // of amp halfway, all of it at t = 0.
        const float bend = amp * std::pow(1 - t, 1.6f) * std::sin(m.phase - t * 3.0f);
        const eng::Vec2 mid = at + fwd * ((t - 0.5f) * W) + up * bend;
        top[i] = mid + up * (H * 0.5f);
        bottom[i] = mid - up * (H * 0.5f);
        shTop[i] = top[i] + shadow;
        shBottom[i] = bottom[i] + shadow;
    }

    const eng::Sprite* aura = Sprite("fx/Aura");
    if (fish.Data.IsBoss && aura) {
        const float pulse = 1 + 0.06f * std::sin(static_cast<float>(now_) * 4);
        sprites_.Add(c, *aura, at, eng::Vec2{W, W} * (1.05f * pulse), 0, {1, 0.35f, 0.2f, 0.9f});
    }
    if (const eng::Sprite* marker = Sprite("fx/Marker"); marker && fish.isPlayer)
        sprites_.Add(c, *marker, at, eng::Vec2{W, W} * 0.85f, static_cast<float>(now_) * 0.8f, {1, 1, 1, 0.9f});
    // Dash trail: fading puffs along where the fish just was.
    if (const eng::Sprite* glow = Sprite("fx/Glow"); glow && dashing)
        for (size_t i = 0; i + 1 < m.trail.size(); ++i) {
            // Runs from faint and small at the oldest point to strong and large at the newest;
            // with ten points, 0.1 to 0.9. The last point is left out because the body itself is
            // there.
            const float k = static_cast<float>(i + 1) / static_cast<float>(m.trail.size());
            sprites_.Add(c, *glow, v.ToScreen(m.trail[i]), eng::Vec2{H, H} * (0.5f + 0.5f * k), 0,
                         Faded(Mix(hero, {1, 1, 1, 1}, 0.4f), 0.45f * k));
        }

    sprites_.AddStrip(c, *bodyArt, shTop, shBottom, kShadow);
    sprites_.AddStrip(c, *bodyArt, top, bottom);
    if (const eng::Sprite* glow = Sprite("fx/Glow"); glow && now_ < m.flashUntil)
        sprites_.Add(c, *glow, at, eng::Vec2{W, H} * 1.1f, std::atan2(fwd.y, fwd.x), {1, 1, 1, 0.85f});
    // Burning: the body glows with fire and flames lick round it, bots as the player.
    if (const eng::Sprite* glow = Sprite("fx/Glow"); glow && IsBurning(fish)) {
        // The fish's own swimming phase is added so that burning fish do not flicker together.
        const float flicker = 0.5f + 0.5f * std::sin(static_cast<float>(now_) * 9 + m.phase);
        sprites_.Add(c, *glow, at, eng::Vec2{W, H} * 1.15f, std::atan2(fwd.y, fwd.x),
                     Faded(kFishBurn, 0.8f + 0.15f * flicker));
        for (int i = 0; i < 5; ++i) {
            const float t = static_cast<float>(i) / 4.0f;  // tail to nose along the back
            const float lick = 0.5f + 0.5f * std::sin(static_cast<float>(now_) * 7 + static_cast<float>(i) * 1.9f);
            const eng::Vec2 flame = at + fwd * ((t - 0.5f) * W * 0.8f) + up * (H * (0.35f + 0.15f * lick));
            sprites_.Add(c, *glow, flame, eng::Vec2{H, H} * (0.45f + 0.25f * lick), 0,
                         {1.0f, 0.55f + 0.3f * lick, 0.15f, 0.75f});
        }
    }

    // The glove on the blade arm, swung through an arc while striking.
    const int level = std::clamp(fish.CurBladeLevel, 1, 3);
    // Glove pictures are named by blade and level, with the level held to 1 to 3. The variant's
    // picture is used only if it exists for this level.
    std::string gloveName = "glove/" + fish.Data.BladeData.Id + "_" + std::to_string(level);
    if (const std::string variant = "glove/" + fish.Data.GloveVariant + "_" + std::to_string(level);
        !fish.Data.GloveVariant.empty() && Sprite(variant))
        gloveName = variant;
    if (const eng::Sprite* glove = Sprite(gloveName)) {
        eng::Vec2 gw = art_->WorldSize(gloveName);
        // The pictures are drawn for the default hit area: stretch them to the glove's own
        // (length with the reach, thickness with the width) so what shows is what hits.
        float stretch = 1;
        if (auto* configs = GameConfigManager::Instance()) {
            const GloveShapesConfig& shapes = configs->GloveShapes;
            const GloveShape shape = shapes.ShapeOf(fish.Data.BladeData.Id, level);
            // Only the part beyond kGloveAreaStart is scaled, since the hit area begins there. If
            // that were 0.5, with a default reach of 2 and an own reach of 3.5, the stretch would
            // be 3 / 1.5 = 2. Without the config the default shape is drawn.
            stretch = (shape.reach - kGloveAreaStart) / (shapes.Default.reach - kGloveAreaStart);
            gw.x *= stretch;
            gw.y *= shape.width / shapes.Default.width;
        }
        const float gs = 0.62f * scale * v.ppu * (body && body->powerUpShown ? 1.15f : 1.0f);
        const float since = static_cast<float>(now_ - m.strikeStart);
        float swing = 0.35f;  // at rest the blade points a little outwards
        // Half a sine wave over 0.3 s: from 0.35 across the nose to -1.25 at 0.15 s and back to
        // 0.35, so the blade joins its resting angle without a jump.
        if (since < 0.3f) swing = 0.35f - 1.6f * std::sin(since / 0.3f * 3.14159f);
        const float heading = std::atan2(fwd.y, fwd.x) + swing;
        const eng::Vec2 gdir{std::cos(heading), std::sin(heading)};
        // The glove turns about this point, ahead of the middle and on the side opposite `up`. Its
        // centre is pushed out along the blade by the stretched mitt distance, which keeps the
        // mitt on the hand for any glove length.
        const eng::Vec2 hand = at + fwd * (0.18f * W) - up * (0.42f * H);
        // The picture's mitt sits 0.8 of a unit left of its centre.
        const eng::Vec2 center = hand + gdir * (0.8f * gs * stretch);
        sprites_.Add(c, *glove, center, gw * gs, heading);
        if (const eng::Sprite* slash = Sprite("fx/Slash"); slash && since < 0.22f) {
            // Runs 0 to 1 over the slash's life, growing it from 0.8 to 1.4 of its size while it
            // fades out.
            const float k = since / 0.22f;
            sprites_.Add(c, *slash, hand + gdir * (1.2f * gs), eng::Vec2{1.6f, 1.6f} * (gs * (0.8f + 0.6f * k)),
                         heading + 1.5708f, {1, 1, 1, 0.9f * (1 - k)});
        }
    }
    if (const eng::Sprite* shield = Sprite("fx/Shield"); shield && !fish.CanCatch())
        sprites_.Add(c, *shield, at, eng::Vec2{W, W} * 0.95f, 0, {1, 1, 1, 0.85f});
    return true;
}

// A particle created by Remember in this frame still has life 0 and shows at full strength.
// BeginFrame removes those that reach maxLife, so the fade stays above zero.
void WorldArt::DrawEffects(eng::Canvas2D& c, const WorldView& v) {
    const eng::Sprite* spark = Sprite("fx/Spark");
    const eng::Sprite* ring = Sprite("fx/Ring");
    for (const Particle& p : particles_) {
        const float k = p.life / p.maxLife;
        const eng::Sprite* s = p.kind == Particle::Kind::Ring ? ring : spark;
        if (!s || p.size <= 0) continue;
        const float px = p.size * v.ppu;
        sprites_.Add(c, *s, v.ToScreen(p.at), {px, px}, p.spin, Faded(p.color, 1 - k));
    }
    sprites_.Flush(c);
}

// Here `size` is in pixels, not world units. It uses no fish memory, so it can show a slash that
// belongs to no drawn fish.
bool WorldArt::DrawSlash(eng::Canvas2D& c, const WorldView& v, eng::Vec3 at, eng::Vec2 direction, float size) {
    const eng::Sprite* slash = Sprite("fx/Slash");
    if (!slash) return false;
    // The direction is in world x-z, so its second part is negated for the screen. The added
    // quarter turn leaves the picture unturned for a slash pointing up the screen: (0, 1) gives
    // -1.5708 + 1.5708 = 0.
    const float angle = std::atan2(-direction.y, direction.x) + 1.5708f;
    sprites_.Add(c, *slash, v.ToScreen(at), {size, size}, angle, {1, 1, 1, 0.9f});
    sprites_.Flush(c);
    return true;
}

}  // namespace gb
