// GameConfigManager: content, developer overrides, and the catalogue lookups.
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

using eng::log::Level;

// Runs stored text and content files through the config manager, then checks the lookups its
// records offer. Each fixture test gets a temporary content folder holding a gameplay file and a
// fish file, and a counting store that the manager is built on, so the store has to be declared
// before the manager. Override text must be in the store before Load is called; a usable stored
// record then takes the place of the shipped one as a whole, and an unusable one leaves the
// shipped one standing. The plain tests after the fixture ones work on a catalogue built in code.
class GameConfigManagerTest : public testing::Test {
protected:
    GameConfigManagerTest() {
        content.Write("catalogue/gameplay", R"({"CameraSpeed": 11, "TimeMatch": 90})");
        content.Write("catalogue/fish", R"({"FishDatas": [{"Id": "Shipped", "HP": 1}]})");
    }
    gbtest::TempContentDir content;
    gbtest::CountingStore store;
    GameConfigManager manager{store};
};

TEST_F(GameConfigManagerTest, LoadReadsContentAndMissingFilesKeepDefaults) {
    gbtest::LogCapture log;
    manager.Load();
    EXPECT_EQ(manager.GamePlayConfig.CameraSpeed, 11.0f);
    // The code default is 120, so 90 shows that the file was read.
    EXPECT_EQ(manager.GamePlayConfig.TimeMatch, 90);
    ASSERT_EQ(manager.FishDataConfig.FishDatas.size(), 1u);
    EXPECT_TRUE(manager.FlagAssetsConfig.FlagSprites.empty());
    // The fixture writes no flags file. That is a warning naming the asset, not an error, and the
    // record stays at its defaults.
    EXPECT_TRUE(log.Contains(Level::Warn, "catalogue/flags"));
}

TEST_F(GameConfigManagerTest, OverrideReplacesShippedRecordAndLeftOutMembersTakeCodeDefaults) {
    store.SetString("GamePlayConfigKey", R"({"CameraSpeed": 40})");
    // The glove and map entries are needed: an override lacking either is refused, and FishDatas
    // would then still hold "Shipped".
    store.SetString("FishDataConfigKey", R"({"FishDatas": [{"Id": "Dev"}], "BladeDatas": [{"Id": "G"}],)"
                                         R"( "MapDatas": [{"Id": "M"}]})");
    gbtest::LogCapture log;
    manager.Load();
    EXPECT_EQ(manager.GamePlayConfig.CameraSpeed, 40.0f);
    // The override is not merged onto the shipped file. The file says 90, the override leaves
    // TimeMatch out, and the result is 120.
    EXPECT_EQ(manager.GamePlayConfig.TimeMatch, 120) << "the code default, not the shipped 90";
    EXPECT_EQ(manager.FishDataConfig.FishDatas.at(0).Id, "Dev");
    EXPECT_TRUE(log.Contains(Level::Info, R"(LoadGamePlayConfig:: {"CameraSpeed": 40})"));
    EXPECT_TRUE(log.Contains(Level::Info, "LoadFishDataConfig:: "));
}

TEST_F(GameConfigManagerTest, CorruptOverrideIsLoggedAndTheShippedRecordStays) {
    const gbtest::ExpectErrorLogs errorsExpected;
    // Two different failures: this text is valid JSON with a wrongly typed member, while the next
    // one does not parse at all.
    store.SetString("GamePlayConfigKey", R"({"CameraSpeed": "x"})");
    store.SetString("FishDataConfigKey", "{not json");
    gbtest::LogCapture log;
    manager.Load();
    EXPECT_EQ(manager.GamePlayConfig.CameraSpeed, 11.0f);
    EXPECT_EQ(manager.FishDataConfig.FishDatas.at(0).Id, "Shipped");
    EXPECT_TRUE(log.Contains(Level::Error, "GamePlayConfigKey"));
    // For a wrongly typed member the log has to name the member as well as the store key, so the
    // developer can find it in a long text.
    EXPECT_TRUE(log.Contains(Level::Error, "CameraSpeed"));
    EXPECT_TRUE(log.Contains(Level::Error, "FishDataConfigKey"));
    EXPECT_TRUE(store.HasKey("FishDataConfigKey")) << "the developer's text is not thrown away";
}

TEST_F(GameConfigManagerTest, SaveStoresFlushesAndLoadsBack) {
    manager.GamePlayConfig.MaxBot = 7;
    // One hero, one glove and one map are the least a stored catalogue needs to be accepted when
    // it is loaded back below.
    manager.FishDataConfig.FishDatas.push_back({.Id = "H"});
    manager.FishDataConfig.BladeDatas.push_back({.Id = "G"});
    manager.FishDataConfig.MapDatas.push_back({.Id = "M"});
    gbtest::LogCapture log;
    manager.SaveGamePlayConfig();
    manager.SaveFishDataConfig();
    // One flush for each of the two saves.
    EXPECT_EQ(store.flushes, 2);
    EXPECT_TRUE(log.Contains("SaveGamePlayConfig:: {"));
    EXPECT_TRUE(log.Contains("SaveFishDataConfig:: {"));

    // A second manager on the same store shares no records with the first, so what it shows has
    // passed through the stored text.
    GameConfigManager fresh{store};
    fresh.LoadGamePlayConfig();
    fresh.LoadFishDataConfig();
    EXPECT_EQ(fresh.GamePlayConfig.MaxBot, 7);
    EXPECT_EQ(fresh.FishDataConfig.BladeDatas.at(0).Id, "G");
}

// A stored catalogue with empty lists used to reach the match set-up, which then
// dereferenced a pool manager that was never made, on every boot.
TEST_F(GameConfigManagerTest, AnOverrideThatCannotStartAMatchIsRefusedAndTheShippedCatalogueStays) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The first row has every list empty, and the hero message is the one looked for. The other
    // two rows each leave out a single list, which reads as empty and is refused just the same.
    const Case cases[] = {
        {R"({"FishDatas": [], "BossDatas": [], "BladeDatas": [], "MapDatas": []})", "lists no hero"},
        {R"({"FishDatas": [{"Id": "H"}], "MapDatas": [{"Id": "M"}]})", "lists no glove"},
        {R"({"FishDatas": [{"Id": "H"}], "BladeDatas": [{"Id": "G"}]})", "lists no map"},
    };
    // One manager serves all the rows, so each Load must bring back the shipped catalogue whatever
    // the row before left in place.
    for (const Case& c : cases) {
        store.SetString("FishDataConfigKey", c.text);
        gbtest::ExpectErrorLogs expected;
        // A new capture for each row keeps a message logged for an earlier row from satisfying
        // this one.
        gbtest::LogCapture log;
        manager.Load();
        // This one is an ASSERT because the next line indexes the first element.
        ASSERT_EQ(manager.FishDataConfig.FishDatas.size(), 1u) << c.text;
        EXPECT_EQ(manager.FishDataConfig.FishDatas[0].Id, "Shipped");
        EXPECT_TRUE(log.Contains(Level::Error, std::string("\"FishDataConfigKey\" is refused")));
        EXPECT_TRUE(log.Contains(Level::Error, c.why)) << c.text;
    }
}

// A number beyond a double used to escape the reader as std::out_of_range and abort
// every boot; beyond a float or an int it was silently mangled.
TEST_F(GameConfigManagerTest, AnOverrideWithANumberOutOfRangeIsRefused) {
    // Each number breaks a different limit: 1e400 is too large for a double, 1e39 fits a double
    // but not a float (about 3.4e38 at most), and 2147483648 is one above the largest 32-bit int.
    for (const char* text : {R"({"TimeMatch": 1e400})", R"({"CameraSpeed": 1e39})", R"({"TimeMatch": 2147483648})"}) {
        store.SetString("GamePlayConfigKey", text);
        gbtest::ExpectErrorLogs expected;
        gbtest::LogCapture log;
        manager.Load();
        // Both members are checked for each text, because one bad number refuses the whole
        // override and the member it does not mention must keep its shipped value too.
        EXPECT_EQ(manager.GamePlayConfig.TimeMatch, 90) << text;
        EXPECT_EQ(manager.GamePlayConfig.CameraSpeed, 11.0f) << text;
        EXPECT_TRUE(log.Contains(Level::Error, "out of range")) << text;
    }
}

TEST_F(GameConfigManagerTest, ARecordWithoutAJsonFormIsNotSavedOverTheStoredOne) {
    store.SetString("GamePlayConfigKey", R"({"CameraSpeed": 40})");
    // JSON has no way to write infinity, so the save must fail before it touches the store.
    manager.GamePlayConfig.CameraSpeed = std::numeric_limits<float>::infinity();
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    manager.SaveGamePlayConfig();
    EXPECT_EQ(store.GetString("GamePlayConfigKey", ""), R"({"CameraSpeed": 40})") << "never written back as null";
    EXPECT_TRUE(log.Contains(Level::Error, "CameraSpeed"));
}

TEST(GameConfigManagerStore, DefaultManagerUsesTheGameStore) {
    // The game store is global, so it is set before a manager without a store argument is made and
    // used.
    SetGameStore(eng::MakeMemoryStore());
    GameStore().SetString("GamePlayConfigKey", R"({"MaxBot": 3})");
    GameConfigManager m;
    m.LoadGamePlayConfig();
    EXPECT_EQ(m.GamePlayConfig.MaxBot, 3);
    // An empty store is left behind so that the MaxBot override does not reach later tests in the
    // same process.
    SetGameStore(eng::MakeMemoryStore());
}

// ---- lookups -----------------------------------------------------------------------

FishDataConfig Catalogue() {
    // "A" is listed twice with HP 10 and 99, so a lookup that took the last match would show. The
    // first "A" also has its unlock fields set, which lets the copy test see them cleared.
    FishDataConfig c;
    c.FishDatas = {{.Id = "A",
                    .UnlockBy = UnlockType::VideoReward,
                    .NumberFragment = 3,
                    .HP = 10,
                    .StrikeDamage = 1,
                    .PowerStrikeDamage = 2,
                    .PowerStrikeCoolDown = 3,
                    .MoveSpeed = 4,
                    .RushSpeed = 5,
                    .MaxEnergy = 6,
                    .Skills = {SkillEnum::RushSpawnDart, SkillEnum::Immortal10s}},
                   {.Id = "B"},
                   {.Id = "A", .HP = 99}};
    c.BossDatas = {{.Id = "Boss1", .HP = 500}};
    c.BladeDatas = {{.Id = "G1"}, {.Id = "G2"}};
    c.MapDatas = {{.Id = "M1"}, {.Id = "M2"}};
    return c;
}

TEST(FishDataConfigLookup, HitsMissesAndIndexes) {
    const gbtest::ExpectErrorLogs errorsExpected;
    FishDataConfig c = Catalogue();
    EXPECT_EQ(c.GetFishById("A")->HP, 10.0f) << "the first match in list order";
    EXPECT_FALSE(c.GetFishById("a")) << "ids are case-sensitive";
    EXPECT_EQ(c.GetFishIndexById("B"), 1);
    EXPECT_EQ(c.GetFishIndexById("Z"), -1);
    // The shop lookup returns the address of the catalogue's own entry, not a copy, so the pointer
    // is good only while the list stays unchanged.
    EXPECT_EQ(c.GetFishShopById("B"), &c.FishDatas[1]);
    EXPECT_EQ(c.GetFishShopById("Z"), nullptr);
    EXPECT_EQ(c.GetBossById("Boss1")->HP, 500.0f);
    EXPECT_FALSE(c.GetBossById("A"));
    EXPECT_EQ(c.GetBladeById("G2")->Id, "G2");
    EXPECT_FALSE(c.GetBladeById("G3"));
    EXPECT_EQ(c.GetBladeShopById("G1"), &c.BladeDatas[0]);
    EXPECT_EQ(c.GetBladeIndexById("G2"), 1);
    EXPECT_EQ(c.GetBladeIndexById("G3"), -1);

    gbtest::LogCapture log;
    EXPECT_EQ(c.GetMapById("M2"), &c.MapDatas[1]);
    // This must come before the missed lookup below, since one capture collects the lines of both.
    EXPECT_FALSE(log.Contains("Didn't found"));
    // Unlike the other lookups, an unknown map id gives the first map and logs an error. Null
    // comes back only when there is no map to fall back on.
    EXPECT_EQ(c.GetMapById("Nowhere"), &c.MapDatas[0]);
    EXPECT_TRUE(log.Contains(Level::Error, "Didn't found this map, id: Nowhere"));
    EXPECT_EQ(FishDataConfig{}.GetMapById("M1"), nullptr);
}

TEST(FishDataConfigLookup, CopiesAreIndependentOfEachOtherAndOfTheCatalogue) {
    const FishDataConfig c = Catalogue();
    FishData a1 = *c.GetFishById("A");
    FishData a2 = *c.GetFishById("A");
    EXPECT_EQ(a1.Skills, c.FishDatas[0].Skills);
    EXPECT_EQ(a1.RushSpeed, 5.0f);
    EXPECT_EQ(a1.MaxEnergy, 6.0f);
    // The copy carries the play values but not the shop side: VideoReward becomes None, the
    // fragment count 3 becomes 0, and ShopData is empty.
    EXPECT_EQ(a1.UnlockBy, UnlockType::None);
    EXPECT_EQ(a1.NumberFragment, 0);
    EXPECT_FALSE(a1.ShopData);
    // Changing one copy, its skill list included, must reach neither the other copy nor the
    // catalogue.
    a1.HP = 1;
    a1.Skills.push_back(SkillEnum::FishClonePassive);
    EXPECT_EQ(a2.HP, 10.0f);
    EXPECT_EQ(a2.Skills.size(), 2u);
    EXPECT_EQ(c.FishDatas[0].Skills.size(), 2u);
    EXPECT_EQ(c.FishDatas[0].HP, 10.0f);
    EXPECT_FALSE(c.GetBladeById("G1")->ShopData);
}

TEST(FishDataConfigLookup, RandomBladeDrawsEveryGloveAndNothingFromAnEmptyList) {
    const FishDataConfig c = Catalogue();
    // The fixed seed makes the draws repeatable. With 64 even draws from two gloves, missing one
    // of them would be vanishingly unlikely.
    eng::Random rng(7);
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) seen.insert(c.RandomBlade(rng)->Id);
    EXPECT_EQ(seen, (std::set<std::string>{"G1", "G2"}));
    EXPECT_FALSE(FishDataConfig{}.RandomBlade(rng));
}

TEST(GamePlayConfigPoints, FirstStepAtOrAboveTheKillCount) {
    GamePlayConfig g;
    EXPECT_EQ(g.GetFishPoint(0), 0);
    g.ListFishLevelUp = {{1, 10}, {3, 30}, {5, 50}};
    // The first step whose kill count is at least the given one wins: 2 kills pass over step 1 and
    // take step 3, giving 30. With 6 kills no step is high enough, so the result is 0 and not the
    // last step's 50.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 10}, {2, 30}, {5, 50}, {6, 0}};
    for (auto [kills, points] : cases) EXPECT_EQ(g.GetFishPoint(kills), points) << kills;
}

TEST(FishAssetsLookup, FirstEntryWithTheIdOrNull) {
    FishAssetsConfig a;
    a.FishAssets = {{.Id = "A", .DisplayName = "first"}, {.Id = "A", .DisplayName = "second"}};
    a.BossAssets = {{.Id = "B"}};
    a.BladeAssets = {{.Id = "G"}};
    a.MapAssets = {{.Id = "M"}};
    EXPECT_EQ(a.FindFishAssetById("A")->DisplayName, "first");
    EXPECT_EQ(a.FindBossAssetById("B"), &a.BossAssets[0]);
    EXPECT_EQ(a.FindBladeAssetById("G"), &a.BladeAssets[0]);
    EXPECT_EQ(a.FindMapAssetById("M"), &a.MapAssets[0]);
    // Each kind has its own list, so the boss id "B" is not found among the fish.
    EXPECT_EQ(a.FindFishAssetById("B"), nullptr);
    EXPECT_EQ(a.FindMapAssetById("m"), nullptr);
}

}  // namespace
}  // namespace gb
