// Input that a script gives the window as if a player had: each function pushes one
// event into SDL's own queue, which SdlApp's frame loop reads at the start of the next
// frame like any other (so a scripted key or tap goes through the same translation as
// a real one). For drivers that may not see SDL themselves (the command line's
// scripted run); a test may push its own SDL events instead.
//
// Positions: mouse events are in window coordinates (what SDL's mouse events carry),
// fingers in drawable pixels of `drawable` (converted to SDL's 0..1 range here).
// Every function returns false, with a warning line, when SDL refused the event (its
// queue full, or no video subsystem).
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng::injected {

/// The key whose SDL scancode name is `name` ("Return", "Left", "A", "F12"); false,
/// with a warning line, for a name SDL does not know.
bool Key(const std::string& name, bool down);
/// The left mouse button at `windowAt`.
bool MouseButton(Vec2 windowAt, bool down);
/// One finger (id 1) at `px`, a point in drawable pixels of a drawable of `drawable`.
bool Finger(Vec2 px, Vec2 drawable, bool down);
/// Typed text, as a keyboard's text input (UTF-8, at most 31 bytes an event: longer
/// text goes out in pieces cut at character boundaries).
bool Text(const std::string& utf8);
/// The system sending the app to the background (true) or bringing it back (false),
/// as a phone does when the player switches apps.
bool Background(bool away);
/// The window closing, as its close button does.
bool Quit();

}  // namespace eng::injected
