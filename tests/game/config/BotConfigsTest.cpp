// Bot records: hero appearance roll, name roll and flag lookup.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "game/config/BotConfigs.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

// Checks how bot heroes, bot names and flags are picked, using small tables built in the tests, so
// no content file is read. Every roll takes an eng::Random with a fixed seed, which makes a
// failing roll repeatable. A roll leaves its result in the config's own list, and the tests then
// read that list or call the getter that follows the roll. Names builds numbered pools such as u0
// to u19, so the first letter of a rolled name tells which pool it came from.
std::vector<std::string> Names(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

TEST(BotAppear, PlayedCountGatesHeroesAndRatioWeightsThem) {
    BotLevelConfig c;
    c.BotAppears = {{"A", 0, 3}, {"B", 5, 1}};
    eng::Random rng(1);
    // With 4 matches played, B's threshold of 5 keeps it out, and A's ratio of 3 puts it in the
    // list three times.
    c.RandomBotAppear(4, rng);
    EXPECT_EQ(c.botList, (std::vector<std::string>{"A", "A", "A"}));
    // The threshold is inclusive, so B joins at 5. The roll also replaces the old list: adding to
    // it would give seven entries, not four.
    c.RandomBotAppear(5, rng);
    std::vector<std::string> sorted = c.botList;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "A", "A", "B"}));
    EXPECT_TRUE(c.RandomBotId(rng));
}

TEST(BotAppear, AtMostTenEntriesArePicked) {
    BotLevelConfig c;
    for (int i = 0; i < 15; ++i) c.BotAppears.push_back({"H" + std::to_string(i), 0, 1});
    eng::Random rng(3);
    c.RandomBotAppear(0, rng);
    // Fifteen heroes qualify with one entry each. The size checks the cap, and the set of the same
    // size shows that no hero was taken twice.
    EXPECT_EQ(c.botList.size(), 10u);
    EXPECT_EQ(std::set<std::string>(c.botList.begin(), c.botList.end()).size(), 10u);
}

TEST(BotAppear, EmptyRollGivesNoHeroWithAnError) {
    const gbtest::ExpectErrorLogs errorsExpected;
    BotLevelConfig c;
    c.BotAppears = {{"A", 9, 1}};
    eng::Random rng(1);
    c.RandomBotAppear(0, rng);
    // Capturing starts after the roll, so the error found below comes from the RandomBotId call.
    gbtest::LogCapture log;
    EXPECT_FALSE(c.RandomBotId(rng));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "RandomBotId"));
}

TEST(BotNames, RollsTwentyDistinctNamesInCountryPairs) {
    BotNameConfig c;
    c.BotNameList = {{"us", Names("u", 20)}, {"vn", Names("v", 20)}};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random rng(seed);
        c.RandomNewBotName("VN", rng);
        ASSERT_EQ(c.botNameList.size(), 20u);
        std::set<std::string> names;
        for (std::size_t i = 0; i < 20; ++i) {
            const NameInfo& n = c.botNameList[i];
            names.insert(n.Name);
            EXPECT_TRUE(n.Country == "US" || n.Country == "VN") << n.Country;
            // The equality works both ways: a VN record must have a v name, and a US record must
            // not.
            EXPECT_EQ(n.Name[0] == 'v', n.Country == "VN") << "a name comes from its country's pool";
            if (i % 2 == 1) {
                EXPECT_EQ(n.Country, c.botNameList[i - 1].Country);
            }
        }
        EXPECT_EQ(names.size(), 20u);
        const auto shown = c.GetDistinctBotName();
        ASSERT_EQ(shown.size(), 10u);
        // One name is shown per pair, the first of it, so shown entry 3 is rolled entry 2 * 3 = 6.
        EXPECT_EQ(shown[3].Name, c.botNameList[6].Name);
    }
}

TEST(BotNames, PlayerCountryWithoutPoolUsesUsNamesUnderThePlayersCode) {
    BotNameConfig c;
    c.BotNameList = {{"US", Names("u", 20)}};
    bool sawFr = false;
    // The player's own code turns up only by chance, so seeds are tried until one FR record
    // appears.
    for (uint64_t seed = 1; seed <= 20 && !sawFr; ++seed) {
        eng::Random rng(seed);
        c.RandomNewBotName("fr", rng);
        for (const auto& n : c.botNameList) {
            EXPECT_EQ(n.Name[0], 'u');
            EXPECT_TRUE(n.Country == "US" || n.Country == "FR");
            sawFr = sawFr || n.Country == "FR";
        }
    }
    EXPECT_TRUE(sawFr) << "the 20 % case never came up in 20 seeds";
}

TEST(BotNames, SmallPoolsRepeatNamesAndNoPoolsStopWithAnError) {
    const gbtest::ExpectErrorLogs errorsExpected;
    BotNameConfig c;
    c.BotNameList = {{"us", {"Ann", "Bob"}}};
    eng::Random rng(5);
    c.RandomNewBotName("us", rng);
    // Two names cannot fill twenty slots without repeats, so only the length is checked.
    EXPECT_EQ(c.botNameList.size(), 20u);

    BotNameConfig none;
    gbtest::LogCapture log;
    none.RandomNewBotName("us", rng);
    EXPECT_TRUE(none.botNameList.empty());
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "RandomNewBotName"));
}

TEST(Flags, ExactCodeThenDefaultThenNothing) {
    FlagAssetConfig f;
    f.FlagSprites = {{.Name = "US"}, {.Name = "VN"}};
    // The result is compared by address: the lookup returns a pointer into FlagSprites, not to a
    // copy.
    EXPECT_EQ(f.GetSpriteByCountryCode("VN", "US"), &f.FlagSprites[1]);
    EXPECT_EQ(f.GetSpriteByCountryCode("vn", "US"), &f.FlagSprites[0]) << "codes match exactly";
    EXPECT_EQ(f.GetSpriteByCountryCode("", "US"), &f.FlagSprites[0]);
    EXPECT_EQ(f.GetSpriteByCountryCode("FR", "JP"), nullptr);
}

}  // namespace
}  // namespace gb
