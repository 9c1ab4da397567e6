// What the window draws for the panels that have no drawing of their own yet: the
// loading bar, the home panel, and the match's revive offer, hero trial and end
// screen. Each reads the Data record its panel was opened with and answers keys,
// clicks and the gamepad by calling that record's actions. The screen framework's
// panels take these places as they land.
#pragma once

#include "engine/core/Input.h"
#include "engine/ui/Canvas2D.h"

namespace gb::app {

/// Draws the showing panels over the world and handles their input. With autoplay the
/// match's questions answer themselves (no revive, no trial, play again).
void DrawPanelOverlays(eng::Canvas2D& canvas, const eng::Input& input, bool autoplay);

}  // namespace gb::app
