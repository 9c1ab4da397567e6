// Where every element of the match HUD sits for a drawable area of a given size: the
// same rectangles are drawn by the view and hit by the input side, so what a player
// sees is what responds.
//
// One unit is a pixel of a 1920 x 1080 screen, scaled by the smaller of the two ratios
// (so a narrow or short window shrinks everything alike and nothing runs off it), and
// every text size is given in units too. Corners: kills and the pause button top left
// with the minimap under them; the clock, the zone's next shrink and the danger
// warning top centre; the rank and the ranking board top right; the joystick bottom
// left, the energy bar bottom centre, the strike and power buttons bottom right. No two
// of these overlap at any size from 800 x 450 up (tested over a table of sizes).
//
// The clear frame (ClearFrame) is the part of the screen no opaque panel covers: right
// of the left column (kills, pause, minimap), left of the right column (rank, board,
// strike and power buttons), below the top middle (clock, the zone's line, the
// burning warning) and above the energy bar. The camera keeps the player's fish inside
// it. The joystick does not count: it is drawn see-through and only while held, so a
// fish may pass under it (and under its press area), never under an opaque panel.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Geometry.h"

namespace gb {

struct HudLayout {
    float unit = 1;  ///< pixels per layout unit
    eng::Rect kills, pause, minimap, clock, zoneTimer, danger, rank, board;
    /// One ranking row's height; the board holds a title and six rows (five and the player's).
    float boardRow = 0;
    eng::Vec2 joystickCenter;
    float joystickRadius = 0;
    eng::Rect joystickArea;  ///< where a press anchors the joystick (left half, lower part)
    eng::Rect energy;
    eng::Vec2 strikeCenter, powerCenter;
    float strikeRadius = 0, powerRadius = 0;
    /// The clear frame's distance from each edge, in pixels.
    float clearLeft = 0, clearRight = 0, clearTop = 0, clearBottom = 0;
    eng::Vec2 size;
    /// The coaching's card (its step's caption and keys), above the fish in the middle.
    eng::Rect coachingCard;

    /// The layout for a drawable area of `size` pixels; `mapAspect` is the arena's
    /// width over its depth (the minimap keeps it, within 1:2 and 2:1).
    static HudLayout For(eng::Vec2 size, float mapAspect = 1) {
        HudLayout l;
        const float u = std::max(1e-3f, std::min(size.x / 1920.0f, size.y / 1080.0f));
        l.unit = u;
        const float m = 28 * u;    // the margin from every edge
        const float bar = 72 * u;  // the height of the top row
        l.kills = {m, m, 250 * u, bar};
        l.pause = {m + 250 * u + 16 * u, m, bar, bar};
        const float aspect = std::clamp(mapAspect, 0.5f, 2.0f);
        const float mapH = aspect >= 1 ? 300 * u / aspect : 300 * u;
        l.minimap = {m, m + bar + 16 * u, mapH * aspect, mapH};
        l.clock = {size.x / 2 - 130 * u, m, 260 * u, bar + 8 * u};
        l.zoneTimer = {size.x / 2 - 210 * u, l.clock.y + l.clock.h + 10 * u, 420 * u, 44 * u};
        l.danger = {size.x / 2 - 300 * u, l.zoneTimer.y + l.zoneTimer.h + 12 * u, 600 * u, 60 * u};
        l.rank = {size.x - m - 400 * u, m, 400 * u, bar};
        l.boardRow = 44 * u;
        l.board = {size.x - m - 400 * u, m + bar + 16 * u, 400 * u, 7 * l.boardRow + 12 * u};

        l.joystickRadius = 130 * u;
        l.joystickCenter = {m + 60 * u + l.joystickRadius, size.y - m - 40 * u - l.joystickRadius};
        // A press anchors the joystick where it lands; the area starts low enough that
        // the joystick drawn there never covers the minimap.
        const float areaTop = std::max(size.y * 0.25f, l.minimap.y + l.minimap.h + 8 * u + l.joystickRadius);
        l.joystickArea = {0, areaTop, size.x * 0.5f, size.y - areaTop};
        l.strikeRadius = 110 * u;
        l.powerRadius = 85 * u;
        l.strikeCenter = {size.x - m - 40 * u - l.strikeRadius, size.y - m - 40 * u - l.strikeRadius};
        l.powerCenter = {l.strikeCenter.x - l.strikeRadius - 50 * u - l.powerRadius,
                         size.y - m - 20 * u - l.powerRadius};
        l.energy = {size.x / 2 - 280 * u, size.y - m - 34 * u, 560 * u, 34 * u};
        l.coachingCard = {size.x / 2 - 480 * u, size.y * 0.22f, 960 * u, 200 * u};

        // The clear frame, with a small gap to every panel.
        const float gap = 8 * u;
        l.size = size;
        l.clearLeft = std::max({l.kills.x + l.kills.w, l.pause.x + l.pause.w, l.minimap.x + l.minimap.w}) + gap;
        l.clearRight = size.x - std::min({l.rank.x, l.board.x, l.Strike().x, l.Power().x}) + gap;
        l.clearTop = std::max({l.clock.y + l.clock.h, l.zoneTimer.y + l.zoneTimer.h, l.danger.y + l.danger.h}) + gap;
        l.clearBottom = size.y - l.energy.y + gap;
        return l;
    }

    /// The clear frame in pixels.
    eng::Rect ClearFrame() const {
        return {clearLeft, clearTop, size.x - clearLeft - clearRight, size.y - clearTop - clearBottom};
    }
    /// The opaque panels the player's fish must never be under.
    std::vector<eng::Rect> OpaqueBoxes() const {
        return {kills, pause, minimap, clock, zoneTimer, danger, rank, board, energy, Strike(), Power()};
    }

    static eng::Rect Square(eng::Vec2 c, float r) { return {c.x - r, c.y - r, 2 * r, 2 * r}; }
    eng::Rect Strike() const { return Square(strikeCenter, strikeRadius); }
    eng::Rect Power() const { return Square(powerCenter, powerRadius); }
    eng::Rect Joystick() const { return Square(joystickCenter, joystickRadius); }

    bool InStrike(eng::Vec2 p) const { return (p - strikeCenter).Magnitude() <= strikeRadius; }
    bool InPower(eng::Vec2 p) const { return (p - powerCenter).Magnitude() <= powerRadius; }
    bool InPause(eng::Vec2 p) const { return pause.Contains(p); }

    /// Every element's box, for checks that none overlaps another.
    std::vector<eng::Rect> Boxes() const {
        return {kills, pause, minimap, clock, zoneTimer, danger, rank, board, Joystick(), energy, Strike(), Power()};
    }
};

}  // namespace gb
