// The window's safe area: what the display's usable bounds leave of the window, and
// how window-unit insets become drawable pixels (a high-density window has twice the
// pixels of its units).
#include "engine/sdl/SafeArea.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"

namespace {

using eng::sdl::SafeInsets;

// Insets are listed left, top, right, bottom. With the dock, usable x starts at 64 and ends at
// 64+1856=1920, and y ends at 1040 of 1080, giving {64, 0, 0, 40}. Without any overlap, or with
// empty bounds, the insets are zero rather than the whole window.
TEST(SafeAreaInsets, TheUsableBoundsCutTheWindowAndNothingElse) {
    struct Case {
        const char* name;
        int wx, wy, ww, wh, ux, uy, uw, uh;
        SafeInsets expected;
    } cases[] = {
        {"window inside the usable bounds", 100, 100, 800, 600, 0, 28, 1920, 1052, {}},
        {"fullscreen under a top panel", 0, 0, 1920, 1080, 0, 28, 1920, 1052, {0, 28, 0, 0}},
        {"dock at the left and bottom", 0, 0, 1920, 1080, 64, 0, 1856, 1040, {64, 0, 0, 40}},
        {"second display to the right", 1920, 0, 1280, 720, 1920, 0, 1280, 690, {0, 0, 0, 30}},
        {"window off the usable bounds", 5000, 0, 800, 600, 0, 0, 1920, 1080, {}},
        {"no usable bounds", 0, 0, 800, 600, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::sdl::InsetsWithin(c.wx, c.wy, c.ww, c.wh, c.ux, c.uy, c.uw, c.uh), c.expected) << c.name;
}

TEST(SafeAreaInsets, InsetsBecomeDrawablePixelsAndNeverANegativeArea) {
    eng::Vec2 origin, size;
    // 1920 pixels over 960 units is a scale of 2, so the width is 1920 - 2*(10+20) = 1860 and the
    // height 1080 - 2*14 = 1052.
    eng::sdl::SafeAreaFromInsets({960, 540}, {1920, 1080}, {10, 14, 20, 0}, origin, size);
    EXPECT_EQ(origin, (eng::Vec2{20, 28}));
    EXPECT_EQ(size, (eng::Vec2{1860, 1052}));

    // Left and right insets add up to 160 of 100 units, so the width stops at 0 instead of -60,
    // while the origin keeps the left inset.
    eng::sdl::SafeAreaFromInsets({100, 100}, {100, 100}, {80, 0, 80, 0}, origin, size);
    EXPECT_EQ(origin, (eng::Vec2{80, 0}));
    EXPECT_EQ(size, (eng::Vec2{0, 100}));
}

TEST(SafeAreaInsets, TheEngineReadsTheWholeScreenUntilThePlatformGivesAnArea) {
    eng::Input input;
    input.SetScreenSize({1280, 720});
    EXPECT_EQ(input.SafeAreaSize(), (eng::Vec2{1280, 720}));
    EXPECT_EQ(input.SafeAreaOrigin(), (eng::Vec2{}));
    input.SetSafeArea({40, 0}, {1200, 720});
    EXPECT_EQ(input.SafeAreaSize(), (eng::Vec2{1200, 720}));
    EXPECT_EQ(input.SafeAreaOrigin(), (eng::Vec2{40, 0}));
}

}  // namespace
