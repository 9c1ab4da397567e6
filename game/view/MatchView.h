// Draws a running match: the water, the arena's edges, walkable area and obstacles,
// the play zone with the burning water outside it (inside the walls; the sea beyond
// them is darkened), pick-ups by kind, every fish (body,
// tail, fins, eye, hero colours, size by scale, heading, glove by level, hit flash,
// shield), the skills' projectiles (ink clouds and chill rings under the fish, darts and
// the dart's shot flash over them) and slashes. Name tags, bars and floating numbers
// come from NameTags.h (tags stacked where fish crowd), the HUD over it all from
// HudView, the effects of hits, kills, growth, bosses and the zone from MatchFeel; fish
// hidden in grass are left out (FishVisibility.h). It draws the camera controller's
// drawn view (closer than the rules' camera, see CameraController.h), shaken by
// MatchFeel.
//
// It reads the match and never changes it. The world is drawn from our vector art
// (WorldArt, rasterised for the canvas's real pixels); anything whose art is missing
// or broken falls back to the plain shapes below, drawn through eng::Canvas2D, so the
// same view draws into the window, an off-screen surface or a recording canvas.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"
#include "game/view/HudView.h"
#include "game/view/MatchFeel.h"
#include "game/view/NameTags.h"
#include "game/view/WorldArt.h"

namespace gb {

class CameraController;
class FishBehavior;
class PlayZone;
struct FlagAssetConfig;

class MatchView {
public:
    explicit MatchView(eng::Engine& engine) : engine_(engine), hud_(engine), art_(engine) {}

    /// Draws one frame of the match into `canvas` (clears it first). Without a match
    /// camera, draws only the water.
    void Draw(eng::Canvas2D& canvas);

    /// The hue a hero's fish is drawn in (stable per hero id).
    static eng::Color HeroColor(const std::string& heroId);
    /// The view drawn this frame: the controller's drawn view (before any shake), or,
    /// until the controller has placed it, one over the rules' camera at the start's
    /// zoom (so the art is rasterised once, at the scale the match starts at).
    static DrawnFrame FrameOf(const CameraController& controller);
    /// The player's reduced-motion switch (off without a profile).
    static bool ReducedMotion();
    /// The effects' state (for tests and tools).
    const MatchFeel& Feel() const { return feel_; }

private:
    struct Projection;
    void DrawArena(eng::Canvas2D& c, const Projection& p);
    void DrawZone(eng::Canvas2D& c, const Projection& p);
    void DrawZoneInside(eng::Canvas2D& c, const Projection& p, const PlayZone& zone);
    /// The sea beyond the arena's walls, darkened, and the walls' rim.
    void DrawWalls(eng::Canvas2D& c, const Projection& p);
    void DrawPickups(eng::Canvas2D& c, const Projection& p);
    /// While the coaching asks the newcomer to swim to the food, a ring marks the
    /// food in view (pick-ups are small beside a fish, and the step's card dims the
    /// picture).
    void DrawCoachedFoodRing(eng::Canvas2D& c, const Projection& p);
    void DrawFish(eng::Canvas2D& c, const Projection& p, const FishBehavior& fish);
    /// Ink clouds and chill rings: patches of water under the fish.
    void DrawClouds(eng::Canvas2D& c, const Projection& p);
    /// Forward and floating darts with the forward dart's shot flash.
    void DrawDarts(eng::Canvas2D& c, const Projection& p);
    void DrawSlashes(eng::Canvas2D& c, const Projection& p);
    /// Every shown fish's tag and bars, stacked or faded where fish crowd
    /// (`tagged`: each fish with its pixels per unit for the tag).
    void DrawTags(eng::Canvas2D& c, const Projection& p,
                  const std::vector<std::pair<const FishBehavior*, float>>& tagged, const FishBehavior* player);
    /// The flag table of the loaded content (an empty one without it: grey flags).
    static const FlagAssetConfig& Flags();

    eng::Engine& engine_;
    HudView hud_;
    WorldArt art_;
    MatchFeel feel_;
    FloatingTextLook numbers_;
    std::unordered_map<const FishBehavior*, float> tagAlpha_;
    double tagClock_ = 0;
    bool hasArt_ = false;  // this frame's art is ready
    // Presentation memory only: when each fish last lost health, for the hit flash.
    struct FishMemory {
        float health = 0;
        double flashUntil = 0;
    };
    std::unordered_map<const FishBehavior*, FishMemory> memory_;
};

}  // namespace gb
