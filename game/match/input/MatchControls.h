// Where the match's on-screen controls sit: the same rectangles are drawn by the view
// and hit by the input side, so what a player sees is what responds.
#pragma once

#include "engine/ui/Geometry.h"

namespace gb {

struct MatchControlsLayout {
    eng::Rect joystickArea;   // where a press anchors the joystick (left half, lower part)
    eng::Vec2 strikeCenter;   // the normal strike button
    eng::Vec2 powerCenter;    // the power strike button
    float buttonRadius = 0;   // the strike button's radius; the power button is 0.8 of it

    /// The layout for a drawable area of `size` pixels (scales with the height).
    static MatchControlsLayout For(eng::Vec2 size) {
        MatchControlsLayout l;
        float unit = size.y / 1080.0f;
        l.buttonRadius = 95 * unit;
        l.joystickArea = {0, size.y * 0.25f, size.x * 0.5f, size.y * 0.75f};
        l.strikeCenter = {size.x - 180 * unit, size.y - 170 * unit};
        l.powerCenter = {size.x - 400 * unit, size.y - 110 * unit};
        return l;
    }
    bool InStrike(eng::Vec2 p) const { return (p - strikeCenter).Magnitude() <= buttonRadius; }
    bool InPower(eng::Vec2 p) const { return (p - powerCenter).Magnitude() <= buttonRadius * 0.8f; }
};

}  // namespace gb
