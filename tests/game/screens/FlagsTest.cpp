// Flags come from the flag table: a country added to flags.json draws its own bands
// and emblem; a country the table lacks draws the table's fallback; an empty table
// draws a plain grey flag.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/OffscreenCanvas.h"
#include "game/config/Assets.h"
#include "game/config/BotConfigs.h"
#include "game/screens/Flags.h"
#include "tests/game/config/ConfigTestSupport.h"

namespace {

// Draws flags from a two-row table onto a small offscreen canvas and reads single pixels back to
// see which band or emblem landed there. One test loads the table from a content file, another
// parses the same string directly, and the last checks the colour parser alone. The draws within a
// test share one surface, so a pixel read shows the latest flag.
constexpr const char* kTable = R"({"FlagSprites": [
    {"Name": "US", "Layout": 0, "Bands": ["#B22234", "#FFFFFF"], "Emblem": 4, "EmblemColor": "#3C3B6E"},
    {"Name": "QX", "Layout": 1, "Bands": ["#10A040", "#F0E010", "#2040C0"], "Emblem": 2, "EmblemColor": "#E01090"}]})";

// Alpha is ignored. The 0.03 limit lets a channel differ by 7 steps of 255 (0.027) but not by 8
// (0.031).
bool Near(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

class FlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        surface = eng::OffscreenCanvas::Create(200, 100);
        ASSERT_NE(surface, nullptr);
    }
    /// Draws the flag of `code` over the whole surface (inside its frame).
    void Draw(const gb::FlagAssetConfig& flags, const char* code) {
        // Wiping to black keeps an earlier flag's pixels from satisfying a later check.
        surface->canvas().Clear({0, 0, 0, 1});
        gb::DrawFlag(surface->canvas(), {20, 10, 160, 80}, flags, code);
    }
    eng::Color At(int x, int y) { return surface->ReadPixel(x, y); }

    std::unique_ptr<eng::OffscreenCanvas> surface;
};

TEST_F(FlagsTest, ACountryAddedToTheTableDrawsItsOwnBandsAndEmblem) {
    gbtest::TempContentDir content;
    content.Write("catalogue/flags", kTable);
    const auto flags = gb::LoadRecordAsset<gb::FlagAssetConfig>("catalogue/flags");
    ASSERT_TRUE(flags.has_value());
    EXPECT_TRUE(gb::HasFlag(*flags, "QX"));

    Draw(*flags, "QX");
    // The flag spans x 20 to 180, so three equal bands are about 53 pixels wide: x 30 falls in the
    // first, 100 in the second and 170 in the third.
    EXPECT_TRUE(Near(At(30, 15), gb::FlagColor("#10A040"))) << "first band at the hoist";
    EXPECT_TRUE(Near(At(100, 85), gb::FlagColor("#F0E010"))) << "middle band, below the star";
    EXPECT_TRUE(Near(At(170, 15), gb::FlagColor("#2040C0"))) << "last band at the fly";
    EXPECT_TRUE(Near(At(100, 50), gb::FlagColor("#E01090"))) << "the star in the middle";
}

TEST_F(FlagsTest, UnknownCountriesDrawTheFallbackAndAnEmptyTableAGreyFlag) {
    gb::FlagAssetConfig flags;
    ASSERT_NO_THROW(flags = gb::json::ParseRecord<gb::FlagAssetConfig>(kTable));
    // Codes match exactly, so lower-case qx misses QX. US passes the same pixel checks as the
    // misses because its row is the fallback here.
    struct Case {
        const char* code;
        bool own;
    } cases[] = {{"US", true}, {"ZZ", false}, {"qx", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(gb::HasFlag(flags, c.code), c.own);
        Draw(flags, c.code);
        EXPECT_TRUE(Near(At(170, 15), gb::FlagColor("#B22234"))) << "the fallback's first band";
        EXPECT_TRUE(Near(At(30, 15), gb::FlagColor("#3C3B6E"))) << "the fallback's canton";
    }

    Draw(gb::FlagAssetConfig{}, "US");
    const eng::Color grey = At(100, 50);
    EXPECT_TRUE(Near(grey, At(30, 15)));
    EXPECT_NEAR(grey.r, grey.b, 0.1f);
    // Rules out the black of the cleared canvas, which would pass the two checks above.
    EXPECT_GT(grey.r, 0.3f);
}

TEST(FlagColors, ReadHashAndSixHexDigitsAndGreyForAnythingElse) {
    const eng::Color grey = gb::FlagColor("");
    EXPECT_TRUE(Near(gb::FlagColor("#FF8000"), {1, 128 / 255.0f, 0, 1}));
    EXPECT_TRUE(Near(gb::FlagColor("#ff8000"), {1, 128 / 255.0f, 0, 1}));
    // In turn: no hash, four digits, letters outside hex, seven digits.
    for (const char* bad : {"FF8000", "#FF80", "#GG8000", "#FF80001"})
        EXPECT_TRUE(Near(gb::FlagColor(bad), grey)) << bad;
}

}  // namespace
