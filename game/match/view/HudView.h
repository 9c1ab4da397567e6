// Draws the match HUD over the world: the clock, kills and rank, the energy bar, the
// strike and power buttons, the joystick, and the coaching's overlay. It reads the HUD
// components (UIGamePlay and its parts) and computes no value of its own.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"

namespace gb {

class UIGamePlay;

class HudView {
public:
    explicit HudView(eng::Engine& engine) : engine_(engine) {}

    /// Draws the HUD of the match's UIGamePlay, if there is one.
    void Draw(eng::Canvas2D& c);

private:
    /// The coaching's overlay showing, if any, faded with the HUD's group.
    void DrawTutorial(eng::Canvas2D& c, const UIGamePlay& hud, float alpha);

    eng::Engine& engine_;
};

}  // namespace gb
