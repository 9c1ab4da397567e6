// The window's safe area: the part of its drawable area that nothing of the system
// covers. The window reads it when it opens and after every window event (moved,
// resized, another display) and hands it to Input::SetSafeArea each frame.
//
// Where it comes from:
//  - desktop (SafeAreaDesktop.cpp): a fullscreen window's rectangle cut by the usable
//    bounds of its display (SDL_GetDisplayUsableBounds: the display less its panels,
//    docks and task bars); a windowed window has none. SDL 2.26 has no notch query of
//    its own; a desktop window has no notch, but a fullscreen window under a panel
//    does lose that band.
//  - browser page (engine/web/SafeArea.cpp): the page's CSS safe-area insets
//    (env(safe-area-inset-*)), which a phone's browser sets around its notch.
#pragma once

#include "engine/core/Math.h"

struct SDL_Window;

namespace eng::sdl {

/// How far each edge of the window is covered, in window units (what SDL measures a
/// window's size in; CSS pixels in a page).
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

/// The insets that the usable rectangle (ux, uy, uw, uh) leaves on the window
/// rectangle (wx, wy, ww, wh), both in display coordinates; a window entirely outside
/// the usable bounds, or usable bounds that are empty, count as uncovered.
SafeInsets InsetsWithin(int wx, int wy, int ww, int wh, int ux, int uy, int uw, int uh);

/// The safe area in drawable pixels for `insets` of a window `windowSize` units large
/// whose drawable area is `drawableSize` pixels: its origin and size. Insets larger
/// than the window leave an empty area, never a negative one.
void SafeAreaFromInsets(Vec2 windowSize, Vec2 drawableSize, const SafeInsets& insets, Vec2& origin, Vec2& size);

/// The platform's insets for `window` now (desktop or page, see the top of this file).
SafeInsets ReadSafeInsets(SDL_Window* window);

/// Whether the device's main pointer is a finger, the other fact of the screen that
/// only the platform knows: never on a desktop (a touch panel beside a mouse counts
/// once it is touched, see Input::TouchScreen); a page's coarse pointer (a phone's or
/// tablet's browser).
bool MainPointerIsTouch();

}  // namespace eng::sdl
