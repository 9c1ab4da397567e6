// Draws the match HUD over the world, laid out by HudLayout for the canvas's size:
// kills, the pause button and the minimap top left; the clock, the zone's next shrink
// and the burning-water warning top centre; the rank and the ranking board top right;
// the joystick, the energy bar and the strike and power buttons along the bottom; the
// full-screen effects (a boss arrives, a win, ink) and the coaching's overlay on top.
// It reads the HUD components (UIGamePlay, UIRanking, UIMap), the zone and the player's
// fish, and computes no HUD value of its own.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"
#include "game/input/HudLayout.h"

namespace gb {

class UIGamePlay;
class UIRanking;
class UIMap;

class HudView {
public:
    explicit HudView(eng::Engine& engine) : engine_(engine) {}

    /// Draws the HUD of the match's UIGamePlay, if there is one.
    void Draw(eng::Canvas2D& c);

    /// The layout used for a canvas of `size` (the minimap's shape from the match's map).
    static HudLayout LayoutFor(eng::Vec2 size);

private:
    void DrawCounters(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l, float a);
    void DrawZoneAndDanger(eng::Canvas2D& c, const HudLayout& l, float a);
    void DrawBoard(eng::Canvas2D& c, const UIRanking& board, const HudLayout& l, float a);
    void DrawMinimap(eng::Canvas2D& c, const UIMap& map, const HudLayout& l, float a);
    void DrawControls(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l, float a);
    void DrawEffects(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l);
    /// The coaching's overlay showing, if any, faded with the HUD's group.
    void DrawTutorial(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l, float alpha);

    eng::Engine& engine_;
};

}  // namespace gb
