// The art set read from a content folder: rasterised for the pixels it is shown at,
// rebuilt when they change, and a missing or broken file named in the log and left out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/OffscreenCanvas.h"
#include "game/config/Assets.h"
#include "game/fish/ArtSet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using gb::ArtSet;

// Each test gets its own content folder, holding one good picture and three broken ones, and a 64
// by 64 canvas to build the atlas on. The content folder is a global setting, so a test must not
// leave it pointing at the temporary one.
class ArtSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the redirect below, or TearDown would restore the temporary folder instead
        // of the original.
        previous = gb::ContentDir();
        gb::SetContentDir(dir.path.string());
        // An ofstream doesn't create folders, so this has to come before the first Write.
        std::filesystem::create_directories(dir.path / "art" / "fish");
        Write(
            "art/fish/Good.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\"><rect width=\"200\" height=\"100\" "
            "fill=\"#f08a24\"/></svg>");
        Write("art/fish/Garbage.svg", "this is not a picture");
        // Well formed and with a valid size, but nothing to draw, which has to count as a failure
        // too.
        Write("art/fish/Empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\"></svg>");
        Write("art/fish/Cut.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\"><rect wid");
        surface = eng::OffscreenCanvas::Create(64, 64);
        ASSERT_NE(surface, nullptr);
    }
    // Runs even when the ASSERT in SetUp fails, and before dir is destroyed, so the setting is put
    // back in either case.
    void TearDown() override { gb::SetContentDir(previous); }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; }

    gbtest::TempDir dir;
    std::string previous;
    std::unique_ptr<eng::OffscreenCanvas> surface;
};

TEST_F(ArtSetTest, MissingAndBrokenFilesAreNamedInTheLogAndLeftOut) {
    gbtest::LogCapture log;
    ArtSet art({{"fish/Good"}, {"fish/Missing"}, {"fish/Garbage"}, {"fish/Empty"}, {"fish/Cut"}});
    // Prepare reports that the atlas was rebuilt, so it returns true although four of the five
    // pictures fail.
    ASSERT_TRUE(art.Prepare(surface->canvas(), 50));
    EXPECT_NE(art.Find("fish/Good"), nullptr);
    for (const char* name : {"fish/Missing", "fish/Garbage", "fish/Empty", "fish/Cut"}) {
        EXPECT_EQ(art.Find(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(eng::log::Level::Warn, std::string("Art '") + name + "'")) << name;
    }
    EXPECT_EQ(art.LastBuild().failed, 4);
}

/// A picture of `elements` elements in all, `stops` of them gradient stops, padded
/// with a comment to `bytes` (when larger than what it holds).
std::string Heavy(std::size_t elements, std::size_t stops, std::size_t bytes = 0) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\"><linearGradient id=\"g\">";
    for (std::size_t i = 0; i < stops; ++i) svg += "<stop offset=\"1\" stop-color=\"#f08a24\"/>";
    svg += "</linearGradient>";
    // Starts at 3 + stops because the svg root, the gradient and the closing rect count as well:
    // Heavy(140, 128) adds 9 rects here, and 3 + 128 + 9 = 140. With fewer elements than 3 + stops
    // the loop adds none.
    for (std::size_t i = 3 + stops; i < elements; ++i) svg += "<rect width=\"200\" height=\"100\" fill=\"url(#g)\"/>";
    svg += "<rect width=\"200\" height=\"100\" fill=\"#f08a24\"/>";
    const std::string end = "</svg>";
    // The 7 is the length of the comment's own opening and closing marks. The test also keeps the
    // unsigned subtraction below from wrapping when the picture is already larger than bytes.
    if (bytes > svg.size() + end.size() + 7)
        svg += "<!--" + std::string(bytes - svg.size() - end.size() - 7, 'x') + "-->";
    return svg + end;
}

TEST_F(ArtSetTest, PicturesOverTheArtLimitsAreRefusedUnrasterisedAndLeftToTheirShapes) {
    struct Case {
        const char* name;
        std::string svg;
        bool taken;
    };
    // Pairs sit on either side of each limit: 128 stops, 1024 elements, 65536 bytes. The first
    // picture past a limit stays within the other two, so its refusal can only come from that one.
    const Case cases[] = {
        {"fish/Stops128", Heavy(140, 128), true},        {"fish/Stops129", Heavy(140, 129), false},
        {"fish/Stops50000", Heavy(50010, 50000), false}, {"fish/Elements1024", Heavy(1024, 3), true},
        {"fish/Elements1025", Heavy(1025, 3), false},    {"fish/Bytes65536", Heavy(10, 3, 65536), true},
        {"fish/Bytes65537", Heavy(10, 3, 65537), false},
    };
    std::vector<ArtSet::Picture> pictures;
    for (const Case& c : cases) {
        Write(std::string("art/") + c.name + ".svg", c.svg);
        pictures.push_back({c.name});
    }
    // Proves that the padding lands on the exact byte, without which the two byte cases would not
    // test the boundary.
    ASSERT_EQ(Heavy(10, 3, 65537).size(), 65537u);
    gbtest::LogCapture log;
    ArtSet art(pictures);
    ASSERT_TRUE(art.Prepare(surface->canvas(), 20));
    for (const Case& c : cases) {
        EXPECT_EQ(art.Find(c.name) != nullptr, c.taken) << c.name;
        const std::string refusal = std::string("Art '") + c.name + "' (art/" + c.name + ".svg) is refused";
        // Checked both ways: a refused picture must be named with its path, and an accepted one
        // must not be.
        EXPECT_EQ(log.Contains(eng::log::Level::Warn, refusal), !c.taken) << c.name;
    }
}

TEST_F(ArtSetTest, ArtIsRasterisedForThePixelsItIsShownAtAndRebuiltWhenTheyChange) {
    ArtSet art({{"fish/Good", 1.5f}});
    // 200 SVG units are 2 world units; at 50 px a unit and up to 1.5 times its size.
    ASSERT_TRUE(art.Prepare(surface->canvas(), 50));
    EXPECT_EQ(art.WorldSize("fish/Good").x, 2);
    // 2 world units x 50 px x 1.5 = 150 pixels wide.
    EXPECT_EQ(art.Find("fish/Good")->src.w, 150);
    // From 50 to 50.5 is a change of 1 %.
    EXPECT_FALSE(art.Prepare(surface->canvas(), 50.5f)) << "a change under 2 % keeps the atlas";
    EXPECT_TRUE(art.Prepare(surface->canvas(), 100)) << "a window twice as large";
    EXPECT_EQ(art.Find("fish/Good")->src.w, 300);

    // The scale stays at 100 from here on, so only the change of canvas can cause the rebuild. The
    // second call on the same canvas then finds nothing to do.
    auto other = eng::OffscreenCanvas::Create(32, 32);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(art.Prepare(other->canvas(), 100)) << "another canvas holds none of these images";
    EXPECT_FALSE(art.Prepare(other->canvas(), 100));
}

TEST(SvgSizeTest, ReadsTheRootElementsSize) {
    EXPECT_EQ(gb::SvgSize("<svg width=\"300\" height=\"120.5\">").x, 300);
    EXPECT_EQ(gb::SvgSize("<svg width=\"300\" height=\"120.5\">").y, 120.5f);
    EXPECT_EQ(gb::SvgSize("<svg viewBox=\"0 0 1 1\"><rect width=\"5\"/></svg>").x, 0) << "only the root's own";
    // A negative width reads as 0, the same as a missing one.
    EXPECT_EQ(gb::SvgSize("<svg width=\"-4\" height=\"x\">").x, 0);
    EXPECT_EQ(gb::SvgSize("no svg").y, 0);
}

}  // namespace
