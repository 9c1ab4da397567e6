// The size a window opens at on the display it opens on: a pure rule, so it can be
// checked without a window.
//
// A size that fits the display's usable area (the screen less task bars and docks) is
// kept. A larger one (a window saved on a bigger monitor, reopened on a small one) is
// scaled down, keeping its shape, until it fits both ways, so every part of the game,
// laid out for the window's size, stays on screen and reachable. It never goes below
// kMinWindowWidth × kMinWindowHeight unless the display itself is smaller, and a size
// that is not positive (a damaged setting) opens at the largest 16:9 size that fits.
#pragma once

namespace eng {

struct WindowExtent {
    int width = 0;
    int height = 0;
    bool operator==(const WindowExtent&) const = default;
};

inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 180;

/// `wanted` fitted to `usable` (see the top of this file). An unknown display (a
/// usable area that is not positive) keeps `wanted` as it is, at least 1×1.
WindowExtent FitWindowToDisplay(WindowExtent wanted, WindowExtent usable);

}  // namespace eng
