// STOPGAP drawing for the match's panel that has no screen yet: the hero trial
// (GUI_TryAndOfferHandler). It goes when its real panel is registered with the panel
// manager; the loading cover, the home panel, the revive offer and the end screen
// already are real panels, drawn by the engine's UI over everything drawn here.
//
// The panel manager opens these ids as its stand-in panels; the stopgap reads the Data
// record the match handed over (GUIManagerBase::LastData), draws a plain question with
// a row of buttons over the match and answers keys, the gamepad, clicks and taps by
// calling that record's actions, hiding the panel first as its screen will.
#pragma once

#include "engine/core/Input.h"
#include "engine/ui/Canvas2D.h"

namespace gb::app {

/// STOPGAP: draws the hero trial when it is showing over the world and handles its
/// keys. With autoplay it answers itself (no trial). Called by the window after the
/// match view, before the UI.
void DrawStopgapPanels(eng::Canvas2D& canvas, const eng::Input& input, bool autoplay);

}  // namespace gb::app
