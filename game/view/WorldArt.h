// The world of a match drawn from our vector art (ArtSet): the water and the arena's
// floor as tiles fixed to the world, rocks, kelp and sea grass over their colliders
// with one shadow direction, the burning water outside the play zone, pick-ups by
// kind, and every fish as its hero's body bent by a travelling wave (faster while it
// dashes) with its glove at its level, a boss's aura, the player's ring, dash trails,
// strike arcs, hit flashes and sparks, and short level-up and death bursts.
//
// It only reads the match. Its memory (swim phases, trails, particles) is
// presentation state. Whatever has no art (a missing or broken file) is answered
// with false, and the caller draws its plain shape.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"
#include "game/camera/CameraController.h"
#include "game/fish/ArtSet.h"

namespace gb {

class FishBehavior;

/// The drawn view's mapping of the arena onto the canvas: top-down, +z up on screen.
struct WorldView {
    DrawnFrame camera;
    eng::Vec2 size;
    float ppu = 1;  // pixels per world unit
    eng::Vec2 ToScreen(eng::Vec3 world) const;
    eng::Vec2 ToScreen(eng::Vec2 xz) const { return ToScreen(eng::Vec3::FromXZ(xz)); }
    /// The world x-z rectangle the canvas shows (min corner, max corner).
    void VisibleWorld(eng::Vec2& min, eng::Vec2& max) const;
};

class WorldArt {
public:
    explicit WorldArt(eng::Engine& engine) : engine_(engine) {}

    /// Readies the art for this canvas and scale and advances the effects to `clock`
    /// (the view's clock, which a hit-stop holds); call once a frame before drawing.
    /// False when there is no art at all (every call below then answers false).
    bool BeginFrame(eng::Canvas2D& c, const WorldView& v, double clock);
    /// The scale the pictures are rasterised at for a view of `pixelsPerUnit`: the next
    /// step up of a ladder 15% apart, so a zoom that eases with growth never redraws the
    /// atlas every frame. BeginFrame keeps the atlas it has while the view needs its
    /// pictures no larger and at least 1/1.6 of that (a match's whole widening).
    static float RasterScale(float pixelsPerUnit);
    /// No white hit glow (the player's reduced-motion switch).
    bool reducedMotion = false;
    ArtSet* Art() { return art_.get(); }

    /// Open water over the whole canvas and the floor over the walkable areas.
    bool DrawFloor(eng::Canvas2D& c, const WorldView& v);
    /// Rocks, kelp and grass over their colliders, shadows first.
    bool DrawObstacles(eng::Canvas2D& c, const WorldView& v);
    /// The burning water outside the zone (fire tiles, flickering flames at the edge).
    bool DrawBurningWater(eng::Canvas2D& c, const WorldView& v, eng::Vec2 zoneCenter, float zoneRadius);
    bool DrawPickups(eng::Canvas2D& c, const WorldView& v);
    /// One fish with its glove and effects; `halfLength` gets its body's half length
    /// in pixels (for the name tag above it). False: no body art for it. Fish are
    /// collected into one batch: Flush before drawing anything else over them.
    bool DrawFish(eng::Canvas2D& c, const WorldView& v, const FishBehavior& fish, float& halfLength);
    /// Draws the fish collected so far.
    void Flush(eng::Canvas2D& c);
    /// Sparks, rings and bursts of the effects started so far (over the fish).
    void DrawEffects(eng::Canvas2D& c, const WorldView& v);
    /// A flying slash as its crescent, turned along `direction` (x-z).
    bool DrawSlash(eng::Canvas2D& c, const WorldView& v, eng::Vec3 at, eng::Vec2 direction, float size);

private:
    struct FishMemory {
        float phase = 0;
        float health = -1;
        double flashUntil = 0;
        int hits = 0, levelUps = 0, deaths = 0, powerStrikes = 0, bladeLevel = 0;
        double lastStrike = -1e9, strikeStart = -1e9;
        std::vector<eng::Vec2> trail;  // recent x-z positions, newest last
        eng::Vec2 last;
        eng::Color color;
        double seen = 0;
    };
    struct Particle {
        enum class Kind { Spark, Ring, Glow } kind = Kind::Spark;
        eng::Vec2 at, velocity;       // x-z, units and units per second
        float size = 0.3f, grow = 0;  // world units, per second
        float life = 0, maxLife = 0.4f;
        float spin = 0;
        eng::Color color;
    };
    const eng::Sprite* Sprite(const std::string& name) const;
    void Burst(eng::Vec2 at, eng::Color color, int sparks, float speed, float ringSize);
    void Remember(const FishBehavior& fish, FishMemory& m, double now);

    eng::Engine& engine_;
    std::unique_ptr<ArtSet> art_;
    double now_ = 0;
    float dt_ = 0;
    float rasterPpu_ = 0;  // the scale the atlas was last asked for
    std::unordered_map<const FishBehavior*, FishMemory> fish_;
    std::vector<Particle> particles_;
    std::vector<eng::ImageVertex> batch_;
    eng::SpriteBatch sprites_;
};

}  // namespace gb
