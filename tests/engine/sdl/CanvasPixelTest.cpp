/*
 * Draws shapes and text on an off-screen surface and reads pixels back to check where the ink
 * lands. Shapes come from a table pairing a draw call with probe points, while text is checked by
 * counting lit pixels in a region, so no glyph shape is fixed. The remaining tests create their
 * own surfaces to cover a missing font, PNG saving and refused input. Drawing has to come before
 * reading, and a clear separates drawings whose pixels must not mix.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::Color;
using eng::Vec2;

constexpr Color kBg{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// Gives each test a new 320x240 surface cleared to opaque black. The fatal assertion in SetUp
// keeps a test body from running with a null surface.
class CanvasPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = eng::OffscreenCanvas::Create(320, 240);
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear(kBg);
    }
    eng::Canvas2D& c() { return surface->canvas(); }
    Color At(float x, float y) { return surface->ReadPixel(static_cast<int>(x), static_cast<int>(y)); }
    std::unique_ptr<eng::OffscreenCanvas> surface;
};

// A point to read back: inside expects the drawn colour, otherwise the background must still be
// there.
struct Probe {
    Vec2 at;
    bool inside;
};
struct PrimitiveCase {
    const char* name;
    std::function<void(eng::Canvas2D&, Color)> draw;
    std::vector<Probe> probes;
};

TEST_F(CanvasPixelTest, PrimitivesCoverWhatTheyShouldAndNothingElse) {
    const PrimitiveCase cases[] = {
        {"circle",
         [](eng::Canvas2D& k, Color col) {
             // (33,33) lies in the circle's bounding square but 17*sqrt(2), about 24, from the
             // centre, so a filled square would fail here.
             k.FillCircle({50, 50}, 20, col);
         },
         {{{50, 50}, true}, {{50, 67}, true}, {{75, 50}, false}, {{33, 33}, false}}},
        {"rect",
         [](eng::Canvas2D& k, Color col) {
             k.FillRect({100, 10, 40, 30}, col);
         },
         {{{120, 25}, true}, {{101, 11}, true}, {{95, 25}, false}, {{120, 45}, false}}},
        {"rounded rect",
         [](eng::Canvas2D& k, Color col) {
             // The corner arc is centred at (30,120). (12,102) is about 25.5 away from it, beyond
             // the radius of 20, while (12,130) sits on the straight part of the left side.
             k.FillRoundedRect({10, 100, 80, 60}, 20, col);
         },
         {{{50, 130}, true}, {{12, 130}, true}, {{12, 102}, false}, {{88, 158}, false}}},
        {"ellipse",
         [](eng::Canvas2D& k, Color col) {
             k.FillEllipse({150, 130}, {40, 10}, col);
         },
         {{{150, 130}, true}, {{185, 130}, true}, {{150, 138}, true}, {{150, 143}, false}, {{195, 130}, false}}},
        {"ring",
         [](eng::Canvas2D& k, Color col) {
             // Distance 28 from the centre must be lit, but 20 and the centre itself must not,
             // which tells a ring from a disc.
             k.StrokeCircle({250, 50}, 30, 4, col);
         },
         {{{250, 50}, false}, {{278, 50}, true}, {{250, 22}, true}, {{270, 50}, false}}},
        {"outlined rect",
         [](eng::Canvas2D& k, Color col) {
             k.StrokeRect({200, 150, 60, 40}, 3, col);
         },
         {{{201, 170}, true}, {{230, 151}, true}, {{230, 170}, false}}},
        {"triangle",
         [](eng::Canvas2D& k, Color col) {
             // At y=135 the left edge has moved in to x=235, so (205,135) is in the bounding box
             // but outside the triangle.
             const Vec2 tri[] = {{200, 100}, {280, 100}, {240, 140}};
             k.FillPolygon(tri, col);
         },
         {{{240, 110}, true}, {{205, 135}, false}}},
        {"outlined triangle",
         [](eng::Canvas2D& k, Color col) {
             // (35,200) is the midpoint of the left edge, and (50,190) lies in the hollow middle.
             const Vec2 tri[] = {{20, 170}, {80, 170}, {50, 230}};
             k.StrokePolygon(tri, 4, col);
         },
         {{{50, 170}, true}, {{50, 190}, false}, {{35, 200}, true}}},
        {"thick line",
         [](eng::Canvas2D& k, Color col) {
             // Width 6 covers about y 197 to 203, and (195,200) checks that the line does not run
             // 5 pixels past its end.
             k.DrawLine({10, 200}, {190, 200}, 6, col);
         },
         {{{100, 201}, true}, {{100, 198}, true}, {{100, 206}, false}, {{195, 200}, false}}},
    };
    for (const auto& pc : cases) {
        // The cases share one surface, so without this clear a probe could hit an earlier shape.
        c().Clear(kBg);
        pc.draw(c(), kRed);
        for (const auto& p : pc.probes) {
            Color got = At(p.at.x, p.at.y);
            EXPECT_TRUE(sdltest::Near(got, p.inside ? kRed : kBg))
                << pc.name << " at " << p.at.x << "," << p.at.y << " got " << got.r << " " << got.g << " " << got.b;
        }
    }
}

TEST_F(CanvasPixelTest, AlphaBlendsAndClipLimitsDrawing) {
    // Half-transparent white over black gives 0.5*1 + 0.5*0 = 0.5 per channel.
    c().FillRect({0, 0, 100, 100}, {1, 1, 1, 0.5f});
    EXPECT_TRUE(sdltest::Near(At(50, 50), {0.5f, 0.5f, 0.5f, 1}, 0.03f));

    c().SetClipRect(eng::Rect{150, 0, 50, 50});
    // The fill covers x 100 to 300 and y 0 to 100, but the clip leaves x 150 to 200 and y 0 to 50.
    // (120,20) and (160,70) are in the fill and outside the clip.
    c().FillRect({100, 0, 200, 100}, kRed);
    c().SetClipRect(std::nullopt);
    EXPECT_TRUE(sdltest::Near(At(160, 20), kRed));
    EXPECT_TRUE(sdltest::Near(At(120, 20), kBg));
    EXPECT_TRUE(sdltest::Near(At(160, 70), kBg));
}

// Counts pixels whose red channel exceeds one half, so it suits white ink on black, and faint
// antialiased edges do not count. The right and bottom edges are exclusive, so two adjoining rects
// share no pixel.
int CountLit(eng::OffscreenCanvas& s, const eng::Rect& r) {
    int lit = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            if (s.ReadPixel(x, y).r > 0.5f) ++lit;
    return lit;
}

TEST_F(CanvasPixelTest, TextDrawsInsideItsBoxAndMeasuresByContent) {
    eng::Rect box{20, 20, 200, 60};
    c().DrawText("Hello", box, 32, {1, 1, 1, 1});
    int inBox = CountLit(*surface, box);
    EXPECT_GT(inBox, 100);
    EXPECT_EQ(CountLit(*surface, {0, 100, 320, 140}), 0);  // nothing spills below

    Vec2 one = c().MeasureText("Hello", 32);
    Vec2 longer = c().MeasureText("Hello, world", 32);
    Vec2 twoLines = c().MeasureText("Hello\nworld", 32);
    EXPECT_GT(one.x, 40);
    EXPECT_GT(longer.x, one.x);
    EXPECT_NEAR(twoLines.y, 2 * one.y, 1);
    // Twice the font size should give about twice the width; 1.8 leaves room for glyph rounding.
    EXPECT_GT(c().MeasureText("Hello", 64).x, one.x * 1.8f);

    // Right alignment moves the ink to the box's right half.
    c().Clear(kBg);
    c().DrawText("Hi", box, 32, {1, 1, 1, 1}, {eng::HAlign::Right, eng::VAlign::Top});
    EXPECT_EQ(CountLit(*surface, {box.x, box.y, box.w / 2, box.h}), 0);
    EXPECT_GT(CountLit(*surface, {box.x + box.w / 2, box.y, box.w / 2, box.h}), 20);
}

TEST(OffscreenCanvasTest, MissingFontLogsAndFallsBackToAnEstimate) {
    const gbtest::ExpectErrorLogs errorsExpected;
    // The capture must exist before Create, because the font error is logged there.
    gbtest::LogCapture logs;
    auto s = eng::OffscreenCanvas::Create(64, 64, "/nonexistent/font.ttf");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(logs.Contains("Font could not be opened"));
    s->canvas().Clear({0, 0, 0, 1});
    s->canvas().DrawText("Hello", {0, 0, 64, 64}, 20, {1, 1, 1, 1});
    EXPECT_EQ(CountLit(*s, {0, 0, 64, 64}), 0);
    EXPECT_EQ(s->canvas().MeasureText("Hello", 20), eng::EstimateTextSize("Hello", 20));
}

TEST(OffscreenCanvasTest, SavedPngHasTheCanvasSizeAndPixels) {
    const gbtest::ExpectErrorLogs errorsExpected;
    auto s = eng::OffscreenCanvas::Create(97, 41);
    ASSERT_NE(s, nullptr);
    s->canvas().Clear({0, 0, 1, 1});
    std::string path = sdltest::TempPath("offscreen/blue.png");
    // A picture left by an earlier run could otherwise be loaded in place of the new one.
    std::filesystem::remove(path);
    ASSERT_TRUE(s->SavePng(path));
    auto pic = sdltest::Picture::Load(path);
    ASSERT_EQ(pic.w, 97);
    ASSERT_EQ(pic.h, 41);
    EXPECT_TRUE(sdltest::Near(pic.At(50, 20), {0, 0, 1, 1}));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    gbtest::LogCapture logs;
    EXPECT_FALSE(eng::OffscreenCanvas::Create(0, 10));
    EXPECT_FALSE(s->SavePng("/proc/forbidden/shot.png"));
    EXPECT_TRUE(logs.Contains("Screenshot not written"));
}

}  // namespace
