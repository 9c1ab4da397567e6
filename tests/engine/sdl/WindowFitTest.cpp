// The window's opening size against the display it opens on.
#include <gtest/gtest.h>

#include "engine/sdl/WindowFit.h"

namespace {

using eng::WindowExtent;

// When a size must shrink, one scale applies to both sides: 1280x1000 in a height of 800 scales by
// 0.8 to 1024x800. Results are rounded, so 1920*1040/1080 = 1848.9 opens as 1849. The shape is not
// kept for the tiny size, where 2:1 becomes 320x180.
TEST(WindowFit, ASavedSizeLargerThanTheDisplayShrinksToFitKeepingItsShape) {
    struct Case {
        const char* name;
        WindowExtent wanted, usable, opened;
    };
    const Case cases[] = {
        {"fits: kept", {1280, 720}, {1920, 1040}, {1280, 720}},
        {"exactly the display: kept", {800, 450}, {800, 450}, {800, 450}},
        {"a big monitor's window on a small screen", {2560, 1440}, {800, 450}, {800, 450}},
        {"too tall only: the height decides", {1280, 1000}, {1920, 800}, {1024, 800}},
        {"too wide only: the width decides", {3000, 600}, {1500, 1000}, {1500, 300}},
        {"a task bar takes height", {1920, 1080}, {1920, 1040}, {1849, 1040}},
        {"tiny: raised to the least size", {100, 50}, {1920, 1080}, {320, 180}},
        {"a display smaller than the least size: all of it", {1280, 720}, {300, 160}, {300, 160}},
        {"a damaged size: the largest 16:9 that fits", {0, -5}, {1366, 728}, {1294, 728}},
        {"an unknown display: as wanted", {2560, 1440}, {0, 0}, {2560, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowExtent got = eng::FitWindowToDisplay(c.wanted, c.usable);
        EXPECT_EQ(got.width, c.opened.width);
        EXPECT_EQ(got.height, c.opened.height);
        // With an unknown display the usable size is 0, so the result is compared with itself and
        // the bound does not apply.
        EXPECT_LE(got.width, c.usable.width > 0 ? c.usable.width : got.width);
        EXPECT_LE(got.height, c.usable.height > 0 ? c.usable.height : got.height);
    }
}

}  // namespace
