// Packing art into atlas pages, and what a missing or unreadable picture leaves behind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/ImageAtlas.h"
#include "engine/ui/RecordingCanvas2D.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::AtlasPacker;
using eng::Vec2;

// The comparisons are strict, so boxes that share only an edge do not overlap: one at x 0 and 10
// wide ends at 10, and a box starting at 10 passes. Boxes on different pages never overlap.
bool Overlap(const AtlasPacker::Placement& a, Vec2 sa, const AtlasPacker::Placement& b, Vec2 sb) {
    return a.page == b.page && a.x < b.x + sb.x && b.x < a.x + sa.x && a.y < b.y + sb.y && b.y < a.y + sa.y;
}

TEST(AtlasPackerTest, EdgeCases) {
    struct Case {
        const char* name;
        std::vector<Vec2> sizes;
        int pageSize, padding;
        std::vector<int> pages;  // page of each item, -1 refused
        int pageCount;
    };
    // Padding counts on both sides: 60 + 2 * 2 is exactly 64 and fits, 61 + 4 is 65 and is
    // refused. Two 40s need 80 either way, so the second opens a page, while three 20s take 60 of
    // one row. Refused items open no page.
    const Case cases[] = {
        {"nothing to pack", {}, 64, 2, {}, 0},
        {"an empty picture is refused", {{0, 10}, {10, 0}}, 64, 2, {-1, -1}, 0},
        {"exactly a page with its padding", {{60, 60}}, 64, 2, {0}, 1},
        {"one pixel too wide once padded", {{61, 10}}, 64, 2, {-1}, 0},
        {"what does not fit spills to a second page", {{40, 40}, {40, 40}}, 64, 0, {0, 1}, 2},
        {"small ones share a shelf", {{20, 20}, {20, 20}, {20, 20}}, 64, 0, {0, 0, 0}, 1},
        {"a refused one does not stop the rest", {{100, 10}, {10, 10}}, 64, 1, {-1, 0}, 1},
    };
    for (const Case& c : cases) {
        AtlasPacker packer;
        const auto placed = packer.Pack(c.sizes, c.pageSize, c.padding);
        // Every input needs its own slot, refused or not. The check is fatal because the loop
        // below indexes the expected pages by the same count.
        ASSERT_EQ(placed.size(), c.sizes.size()) << c.name;
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i].page, c.pages[i]) << c.name << " item " << i;
        EXPECT_EQ(packer.PageCount(), c.pageCount) << c.name;
    }
}

TEST(AtlasPackerTest, ManyPicturesNeverOverlapAndStayInsideTheirPage) {
    std::vector<Vec2> sizes;
    // Fixed steps give the same mix on every run: widths from 8 to 97 and heights from 6 to 75.
    // Even the widest needs only 101 of the 256 pixels with its padding, so nothing may be
    // refused.
    for (int i = 0; i < 200; ++i)
        sizes.push_back({static_cast<float>(8 + (i * 37) % 90), static_cast<float>(6 + (i * 53) % 70)});
    AtlasPacker packer;
    const int page = 256, pad = 2;
    const auto placed = packer.Pack(sizes, page, pad);
    EXPECT_GT(packer.PageCount(), 1);
    for (size_t i = 0; i < placed.size(); ++i) {
        // Fatal, because a refused item's page of -1 must not reach PageHeight below.
        ASSERT_GE(placed[i].page, 0);
        EXPECT_GE(placed[i].x, pad);
        EXPECT_GE(placed[i].y, pad);
        EXPECT_LE(placed[i].x + sizes[i].x + pad, page);
        // Pages are cut down to what they hold.
        EXPECT_LE(placed[i].y + sizes[i].y + pad, packer.PageHeight(placed[i].page));
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // Padded boxes must not touch either, so filtering never samples a neighbour.
            Vec2 pi = sizes[i] + Vec2{2.0f * pad, 2.0f * pad}, pj = sizes[j] + Vec2{2.0f * pad, 2.0f * pad};
            AtlasPacker::Placement a = placed[i], b = placed[j];
            // Moving each box back by the padding matches the sizes grown by twice the padding: a
            // picture at x 2, 10 wide, becomes 0 to 14. Padded boxes may share an edge, which
            // still leaves 4 pixels between the pictures.
            a.x -= pad, a.y -= pad, b.x -= pad, b.y -= pad;
            EXPECT_FALSE(Overlap(a, pi, b, pj)) << i << " and " << j;
        }
    }
}

TEST(ImageAtlasTest, MissingOrUnreadableArtIsLeftOutWithItsNameLogged) {
    // The capture has to exist before Build, which logs the warnings checked below.
    gbtest::LogCapture log;
    eng::RecordingCanvas2D canvas;
    eng::ImageAtlas atlas;
    const eng::VectorArtSource sources[] = {
        {"fish/Good", "<svg width=\"10\" height=\"10\"></svg>", {40, 20}},
        {"fish/Missing", "", {40, 20}},
        {"fish/NotSvg", "just some text", {40, 20}},
        {"fish/NoSize", "<svg/>", {0, 20}},
    };
    const auto stats = atlas.Build(canvas, sources);
    EXPECT_EQ(stats.sprites, 1);
    EXPECT_EQ(stats.failed, 3);
    ASSERT_NE(atlas.Find("fish/Good"), nullptr);
    // The width is the 40 asked for in the source entry, not the 10 written in the SVG.
    EXPECT_EQ(atlas.Find("fish/Good")->src.w, 40);
    for (const char* name : {"fish/Missing", "fish/NotSvg", "fish/NoSize"}) {
        EXPECT_EQ(atlas.Find(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(eng::log::Level::Warn, std::string("'") + name + "'")) << name;
    }
    EXPECT_EQ(canvas.ImageCount(), 1u);
}

TEST(ImageAtlasTest, RebuildingGivesTheOldPagesBackAndACanvasThatWentFirstIsLeftAlone) {
    const eng::VectorArtSource one[] = {{"a", "<svg/>", {30, 30}}};
    auto canvas = std::make_unique<eng::RecordingCanvas2D>();
    eng::ImageAtlas atlas;
    atlas.Build(*canvas, one);
    // Building again without a Release in between must not pile up pages; a kept first page would
    // make the count 2.
    atlas.Build(*canvas, one);
    EXPECT_EQ(canvas->ImageCount(), 1u) << "the first build's page was given back";
    atlas.Release();
    EXPECT_EQ(canvas->ImageCount(), 0u);

    atlas.Build(*canvas, one);
    EXPECT_TRUE(atlas.BuiltOn(*canvas));
    canvas.reset();   // the window went before the art did
    atlas.Release();  // must not call the dead canvas (the sanitizers would catch it)
    EXPECT_EQ(atlas.Find("a"), nullptr);
}

TEST(ImageAtlasTest, SpritesAndStripsRecordWhereTheyLandAndWhereTheySample) {
    eng::RecordingCanvas2D canvas;
    eng::ImageAtlas atlas;
    const eng::VectorArtSource one[] = {{"a", "<svg/>", {40, 20}}};
    atlas.Build(canvas, one);
    const eng::Sprite s = *atlas.Find("a");
    canvas.Reset();
    // The corner starts at (-20, -10) from the centre. With y pointing down, a clockwise quarter
    // turn takes (x, y) to (-y, x), here (10, -20), so it lands at (110, 30).
    canvas.DrawSprite(s, {100, 50}, {40, 20}, 3.14159265f / 2);  // a quarter turn clockwise
    auto draws = canvas.OfKind(eng::RecordingCanvas2D::Kind::Image);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0]->points.size(), 6u);
    // The sprite's top-left corner samples its source's top-left (half a pixel in, so
    // no neighbour bleeds in) and, turned a quarter clockwise, lands at the upper right
    // of the centre.
    EXPECT_NEAR(draws[0]->points[0].x, 110, 0.01f);
    EXPECT_NEAR(draws[0]->points[0].y, 30, 0.01f);
    EXPECT_EQ(draws[0]->uvs[0].x, s.src.x + 0.5f);
    EXPECT_EQ(draws[0]->uvs[0].y, s.src.y + 0.5f);

    canvas.Reset();
    // Three cuts make two segments of two triangles each, hence the 12 points expected below.
    const Vec2 top[] = {{0, 0}, {10, 2}, {20, 0}}, bottom[] = {{0, 10}, {10, 12}, {20, 10}};
    canvas.DrawSpriteStrip(s, top, bottom);
    draws = canvas.OfKind(eng::RecordingCanvas2D::Kind::Image);
    ASSERT_EQ(draws.size(), 1u) << "a whole strip is one draw";
    EXPECT_EQ(draws[0]->points.size(), 12u);
    // The middle cut samples the middle of the source.
    EXPECT_NEAR(draws[0]->uvs[1].x, s.src.x + s.src.w / 2, 0.01f);
    EXPECT_EQ(draws[0]->points[1].y, 2);

    // A batch keeps sprites of one image in one draw, and the order when images change.
    const eng::VectorArtSource other[] = {{"b", "<svg/>", {10, 10}}};
    // A second atlas on the same canvas supplies a sprite with a different image.
    eng::ImageAtlas second;
    second.Build(canvas, other);
    canvas.Reset();
    eng::SpriteBatch batch;
    batch.Add(canvas, s, {10, 10}, {4, 4});
    batch.Add(canvas, s, {20, 10}, {4, 4});
    batch.Add(canvas, *second.Find("b"), {30, 10}, {4, 4});
    // This sprite may not join the first two, since that would move it ahead of the other image.
    // The runs are therefore two, one and one sprites.
    batch.Add(canvas, s, {40, 10}, {4, 4});
    batch.Flush(canvas);
    draws = canvas.OfKind(eng::RecordingCanvas2D::Kind::Image);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->points.size(), 12u);
    EXPECT_EQ(draws[1]->image, second.Find("b")->image);
    // The last draw holds only the sprite centred at 40, whose left edge is 40 - 4 / 2.
    EXPECT_EQ(draws[2]->points[0].x, 38);
}

}  // namespace
