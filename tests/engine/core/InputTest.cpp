// Keys and pad buttons between frames: a tap shorter than a frame is not lost.
#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/Input.h"

namespace {

TEST(InputTest, APressAndReleaseWithinOneFrameReadsAsAPressThenARelease) {
    struct Step {
        bool down, up, held;
    };
    eng::Input in;
    in.BeginFrame();
    in.SetKey(eng::Key::A, true);
    in.SetKey(eng::Key::A, false);
    in.SetPadButton(eng::PadButton::South, true);
    in.SetPadButton(eng::PadButton::South, false);
    const Step frames[] = {{true, false, true}, {false, true, false}, {false, false, false}};
    for (size_t f = 0; f < std::size(frames); ++f) {
        if (f > 0) in.BeginFrame();
        EXPECT_EQ(in.GetKeyDown(eng::Key::A), frames[f].down) << "frame " << f;
        EXPECT_EQ(in.GetKeyUp(eng::Key::A), frames[f].up) << "frame " << f;
        EXPECT_EQ(in.GetKey(eng::Key::A), frames[f].held) << "frame " << f;
        EXPECT_EQ(in.GetPadButtonDown(eng::PadButton::South), frames[f].down) << "frame " << f;
        EXPECT_EQ(in.GetPadButtonUp(eng::PadButton::South), frames[f].up) << "frame " << f;
    }
    // Pressed again before that release arrives: simply held, nothing released.
    in.BeginFrame();
    in.SetKey(eng::Key::S, true);
    in.SetKey(eng::Key::S, false);
    in.SetKey(eng::Key::S, true);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(eng::Key::S));
    EXPECT_TRUE(in.GetKey(eng::Key::S));
}

}  // namespace
