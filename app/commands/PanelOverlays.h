// STOPGAP drawing for the match's panels that have no screen yet: the revive offer
// (GUI_ReviveHandler), the hero trial (GUI_TryAndOfferHandler) and the end of a match
// (GUI_EndGameV2Handler). Each goes when its real panel is registered with the panel
// manager; the loading cover and the home panel already are real panels, drawn by the
// engine's UI over everything drawn here.
//
// The panel manager opens these ids as its stand-in panels; the stopgap reads the Data
// record the match handed over (GUIManagerBase::LastData), draws a plain question with
// a row of buttons over the match and answers keys, the gamepad, clicks and taps by
// calling that record's actions, hiding the panel first as its screen will.
#pragma once

#include "engine/core/Input.h"
#include "engine/ui/Canvas2D.h"

namespace gb::app {

/// STOPGAP: draws whichever of the three panels is showing over the world and handles
/// its keys. With autoplay the match's questions answer themselves (no revive, no
/// trial, play again). Called by the window after the match view, before the UI.
void DrawStopgapPanels(eng::Canvas2D& canvas, const eng::Input& input, bool autoplay);

}  // namespace gb::app
