// Images through the SDL canvas: SVG text rasterised by SDL_image, atlas sprites drawn
// turned and bent, probed in the pixels of an off-screen surface.
#include <gtest/gtest.h>

#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/ImageAtlas.h"

namespace {

using eng::Color;
using eng::Vec2;

bool Near(Color a, Color b, float tol = 0.06f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Left half red, right half blue: which way a sprite faces shows in its pixels.
constexpr const char* kTwoTone =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
    "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
    "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";

class ImagePixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = eng::OffscreenCanvas::Create(200, 120);
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
    }
    Color At(int x, int y) { return surface->ReadPixel(x, y); }
    std::unique_ptr<eng::OffscreenCanvas> surface;
};

TEST_F(ImagePixelTest, SvgIsRasterisedToFitTheSizeAskedForKeepingItsAspect) {
    eng::RgbaImage img;
    ASSERT_TRUE(surface->canvas().RasteriseSvg(kTwoTone, 80, 80, img));
    EXPECT_EQ(img.w, 80);
    EXPECT_EQ(img.h, 40);
    auto px = [&](int x, int y) { return &img.pixels[(static_cast<size_t>(y) * 80 + static_cast<size_t>(x)) * 4]; };
    EXPECT_EQ(px(10, 20)[0], 255);
    EXPECT_EQ(px(70, 20)[2], 255);
    EXPECT_EQ(px(70, 20)[0], 0);

    const char* unreadable[] = {"", "not a picture", "<html><body/></html>"};
    for (const char* text : unreadable) {
        eng::RgbaImage none;
        EXPECT_FALSE(surface->canvas().RasteriseSvg(text, 32, 32, none)) << text;
        EXPECT_EQ(none.w, 0) << text;
    }
}

TEST_F(ImagePixelTest, ASpriteLandsWhereItIsDrawnTurnedAndTinted) {
    eng::ImageAtlas atlas;
    const eng::VectorArtSource src[] = {{"two", kTwoTone, {40, 20}}};
    ASSERT_EQ(atlas.Build(surface->canvas(), src).sprites, 1);
    const eng::Sprite s = *atlas.Find("two");

    surface->canvas().DrawSprite(s, {50, 30}, {40, 20});
    EXPECT_TRUE(Near(At(40, 30), {1, 0, 0, 1})) << "red half on the left";
    EXPECT_TRUE(Near(At(60, 30), {0, 0, 1, 1})) << "blue half on the right";
    EXPECT_TRUE(Near(At(50, 45), {0, 0, 0, 1})) << "nothing below it";

    // Half a turn: the blue half comes to the left. A tint multiplies the colour.
    surface->canvas().DrawSprite(s, {140, 30}, {40, 20}, 3.14159265f, {0.5f, 1, 1, 1});
    EXPECT_TRUE(Near(At(130, 30), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(At(150, 30), {0.5f, 0, 0, 1}));

    // A strip bent downwards in its middle carries the picture along the bend.
    const Vec2 top[] = {{20, 80}, {60, 95}, {100, 80}}, bottom[] = {{20, 90}, {60, 105}, {100, 90}};
    surface->canvas().DrawSpriteStrip(s, top, bottom);
    EXPECT_TRUE(Near(At(58, 100), {1, 0, 0, 1})) << "the bend, red just left of the middle";
    EXPECT_TRUE(Near(At(60, 84), {0, 0, 0, 1})) << "above the bend stays empty";
    EXPECT_TRUE(Near(At(95, 87), {0, 0, 1, 1}));
}

}  // namespace
