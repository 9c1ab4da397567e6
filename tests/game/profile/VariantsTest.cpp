// Colour variants in the profile and on the track: an older profile without them loads
// whole, won and worn colours survive a restart, a broken colour list costs only
// itself, wearing keeps one colour an item, the track gives variants (a playable item's
// first) and a step never lasts more than three matches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/config/ProgressionMap.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/PrefsHelper.h"
#include "tests/support/LogCapture.h"

namespace {

using gb::ShopItemType;
using gb::PrefsKeys::USER_DATA_PREF;
using profiletest::ProfileFixture;

// A profile as an older build wrote it: every member it had, none of the colour lists.
constexpr const char* kOlderProfile =
    R"({"Level":3,"LoseMatch":1,"TutorialStep":3,"WinMatch":4,"MatchStarted":9,)"
    R"("TutorialFishPlayedList":["Gladiator","Manta"],"PlayerName":"Finn","FishIdSelected":"Manta",)"
    R"("BladeIdSelected":"Gladiator","MapIdSelected":"KelpForest","IsActiveMapOcean":true,"EnableMusic":true,)"
    R"("EnableSound":false,"EnableHaptic":true,"listFishUnlocked":["Hammerhead"],)"
    R"("listFishPassProgression":["Hammerhead"],"listBladeUnlocked":[],"listBladePassProgression":["Hammerhead"],)"
    R"("listMapUnlocked":["KelpForest"],"listMapPassProgression":["KelpForest"],)"
    R"("DefaultProgressionInfo":{"CurrentIDProgression":"Barracuda","CurrentTypeProgression":"Glove",)"
    R"("CurrentIndexProgression":3,"CurrentFragmentProgression":1,"TargetFragmentProgression":3,)"
    R"("LastFragmentProgression":0,"IsFillterProgression":false},"IsConvertedOldData":false,)"
    R"("GameCountBetweenLevelProgress":2})";

using Variants = ProfileFixture;

TEST_F(Variants, AnOlderProfileWithoutTheColourListsLoadsUnchangedAndKeepsEverything) {
    gb::GameStore().SetString(USER_DATA_PREF, kOlderProfile);
    InitProfile();
    EXPECT_FALSE(service().IsNewUser());
    // The expected record is parsed from the same text without the service, so equality shows that
    // loading neither filled in nor altered anything. All the selected ids in the text are set, so
    // no catalogue default applies.
    const gb::UserData expected = [] {
        gb::UserData u;
        u.FromJson(kOlderProfile);
        return u;
    }();
    EXPECT_EQ(service().UserData, expected);
    EXPECT_EQ(service().UserData.Level, 3);
    EXPECT_EQ(service().UserData.listFishPassProgression, std::vector<std::string>{"Hammerhead"});
    EXPECT_EQ(service().UserData.DefaultProgressionInfo.CurrentIDProgression, "Barracuda");
    EXPECT_TRUE(service().UserData.listVariantPassProgression.value.empty());
    // An empty id means that the item wears its own colours.
    EXPECT_EQ(service().WornVariant(ShopItemType::Fish, "Manta"), "");
    // Saved again, the text holds everything it held and the (empty) colour lists.
    service().Save(true);
    const nlohmann::json before = nlohmann::json::parse(kOlderProfile);
    const nlohmann::json after = nlohmann::json::parse(StoredProfile());
    // Each old member is compared by its JSON value, so the order of the members and the spacing
    // may differ between the two texts.
    for (const auto& [key, value] : before.items()) EXPECT_EQ(after.at(key), value) << key;
    EXPECT_EQ(after.at("listVariantPassProgression"), nlohmann::json::array());
}

// This is a plain test without the fixture, because it needs two engines one after the other over
// the same database file. Each block stands for one run of the game.
TEST(VariantsOnDisk, WonAndWornColoursSurviveARestart) {
    profiletest::TempDir dir;
    const std::string path = dir.File("profile.db");
    {
        eng::Engine engine;
        profiletest::LoadCatalogue();
        gb::SetGameStore(eng::MakeSqliteStore(path));
        auto* profile = gb::UserDataService::Instance();
        profile->Load();
        profile->PassProgressVariant("Gladiator-Ember");
        profile->PassProgressVariant("Gladiator-Gilded");
        // Both colours are won before they are worn, as wearing one that is not won has no effect.
        // Hero and glove share the id Gladiator, so the item type has to be part of what tells
        // their worn colours apart.
        profile->WearVariant(ShopItemType::Fish, "Gladiator", "Gladiator-Ember");
        profile->WearVariant(ShopItemType::Blade, "Gladiator", "Gladiator-Gilded");
        EXPECT_TRUE(gb::PrefsHelper::ApplicationPause(engine, true));  // the game goes to the background
        // The store is taken away at the end of the run, before the second block opens the same
        // path. Anything read there must therefore come from the file and not from the first run's
        // memory.
        gb::SetGameStore(nullptr);
    }
    {
        eng::Engine engine;
        profiletest::LoadCatalogue();
        gb::SetGameStore(eng::MakeSqliteStore(path));
        auto* profile = gb::UserDataService::Instance();
        // The load reports true when it finds a stored profile, so a failure here means the first
        // run's data never reached the file, not that a colour was lost.
        EXPECT_TRUE(profile->Load());
        EXPECT_TRUE(profile->IsVariantPassProgression("Gladiator-Ember"));
        EXPECT_TRUE(profile->IsVariantPassProgression("Gladiator-Gilded"));
        EXPECT_EQ(profile->WornVariant(ShopItemType::Fish, "Gladiator"), "Gladiator-Ember");
        EXPECT_EQ(profile->WornVariant(ShopItemType::Blade, "Gladiator"), "Gladiator-Gilded");
        gb::SetGameStore(nullptr);
    }
}

struct BrokenCase {
    const char* name;
    const char* member;  // the colour list that is broken
    const char* value;   // its stored JSON
};

// The three rows break a list in different ways: an object or a plain string where an array
// belongs, and an array with one wrong element. In that last row the valid Gladiator-Ember goes
// too, since a list is taken whole or not at all.
const BrokenCase kBrokenCases[] = {
    {"AnObjectForTheWonList", "listVariantPassProgression", R"({"Gladiator-Ember": 1})"},
    {"ANumberInTheWornList", "listVariantSelected", R"(["Gladiator-Ember", 7])"},
    {"AStringForTheWonList", "listVariantPassProgression", R"("Gladiator-Ember")"},
};

class BrokenColours : public ProfileFixture, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenColours, AreLoggedAndStartEmptyWhileTheRestOfTheProfileIsKept) {
    const BrokenCase& c = GetParam();
    nlohmann::json stored = nlohmann::json::parse(kOlderProfile);
    // Both lists first get a valid entry and then one of them is replaced. The untouched one can
    // so prove that the damage does not spread to its neighbour.
    stored["listVariantPassProgression"] = {"Manta-Frost"};
    stored["listVariantSelected"] = {"Manta-Frost"};
    stored[c.member] = nlohmann::json::parse(c.value);
    gb::GameStore().SetString(USER_DATA_PREF, stored.dump());

    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    InitProfile();
    EXPECT_FALSE(service().IsNewUser());
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, std::string("'") + c.member + "' cannot be read"));
    // A broken colour list is handled inside the record, unlike text that cannot be parsed at all,
    // so the profile is neither set aside nor started anew.
    EXPECT_FALSE(gb::GameStore().HasKey("USER_DATA_PREF_UNREADABLE_1"));  // nothing else to keep aside
    const gb::UserData& u = service().UserData;
    EXPECT_EQ(u.Level, 3);
    EXPECT_EQ(u.PlayerName, "Finn");
    EXPECT_EQ(u.listMapPassProgression, std::vector<std::string>{"KelpForest"});
    // The case names its broken member as text, so the matching field is picked here by that name,
    // and the other list is taken as the sound one below.
    const auto& broken = std::string(c.member) == "listVariantSelected" ? u.listVariantSelected.value
                                                                        : u.listVariantPassProgression.value;
    EXPECT_TRUE(broken.empty());
    const auto& sound = std::string(c.member) == "listVariantSelected" ? u.listVariantPassProgression.value
                                                                       : u.listVariantSelected.value;
    EXPECT_EQ(sound, std::vector<std::string>{"Manta-Frost"});
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenColours, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST_F(Variants, AnItemWearsOneWonColourAtATimeAndCyclesBackToItsOwn) {
    InitProfile();
    // Not won yet: nothing to wear.
    service().WearVariant(ShopItemType::Fish, "Gladiator", "Gladiator-Ember");
    EXPECT_EQ(service().WornVariant(ShopItemType::Fish, "Gladiator"), "");
    // With no colour won there is nothing to cycle through, and the answer is the empty id of the
    // item's own colours.
    EXPECT_EQ(service().WearNextVariant(ShopItemType::Fish, "Gladiator"), "");

    // Abyss is won before Ember on purpose: the cycle below gives Ember first, so it follows the
    // catalogue and not the order of winning.
    service().PassProgressVariant("Gladiator-Abyss");
    service().PassProgressVariant("Gladiator-Ember");
    service().PassProgressVariant("Manta-Frost");
    // A colour of another item does not fit this one.
    service().WearVariant(ShopItemType::Fish, "Gladiator", "Manta-Frost");
    EXPECT_EQ(service().WornVariant(ShopItemType::Fish, "Gladiator"), "");
    // Catalogue order, then the item's own colours again.
    EXPECT_EQ(service().WearNextVariant(ShopItemType::Fish, "Gladiator"), "Gladiator-Ember");
    EXPECT_EQ(service().WearNextVariant(ShopItemType::Fish, "Gladiator"), "Gladiator-Abyss");
    service().WearVariant(ShopItemType::Fish, "Manta", "Manta-Frost");
    // After the last won colour the cycle returns to the item's own colours. The change to Manta
    // just before does not disturb Gladiator's place in its cycle.
    EXPECT_EQ(service().WearNextVariant(ShopItemType::Fish, "Gladiator"), "");
    EXPECT_EQ(service().WornVariant(ShopItemType::Fish, "Manta"), "Manta-Frost");  // each item its own
    // Wearing its own colours is stored as no entry at all, so Gladiator leaves the list and only
    // Manta's colour remains.
    EXPECT_EQ(service().UserData.listVariantSelected.value, std::vector<std::string>{"Manta-Frost"});
}

// Fixture that joins the profile service to the progression track, so that fragments added to the
// record can complete a step and store its prize.
class VariantTrack : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        InitProfile();
        // The service only announces a change of progress; this callback passes it to the track.
        // Without it the fragments would still be counted, but the track would not be told of
        // them.
        service().onRefreshProgressStatus = [this](bool moveOn) { track().RefreshProgressStatus(moveOn); };
    }
    gb::ProgressionMapManager& track() { return *gb::ProgressionMapManager::Instance(); }
    // The reference leads into the live record, so each call shows the current step, also after
    // the record's progress has been reset.
    gb::ProgressionUserInfo& info() { return service().UserData.DefaultProgressionInfo; }
    /// One match: its request, then its heads at its end.
    void PlayMatch(int heads) {
        // The order matters. The request settles which step the match plays for, the match is then
        // counted, and the heads come last because adding them calls the track back, which must
        // already see this match in the count.
        track().RefreshProgressStatus(true);
        service().UserData.GameCountBetweenLevelProgress += 1;
        service().AddFragmentToProgress(heads);
    }
};

TEST_F(VariantTrack, AColourStepIsWonIntoTheProfileAndThenSkipped) {
    gb::ProgressionMap map;
    // The same colour stands twice in the track, so that the second step is already won when its
    // turn comes. Each step needs two heads, which a single PlayMatch(2) supplies.
    map.ListProgressUnlockInOrder = {{"Manta-Frost", ShopItemType::Variant, 2},
                                     {"Manta-Frost", ShopItemType::Variant, 2},
                                     {"Hammerhead", ShopItemType::Blade, 2}};
    track().UseTrack(map);
    track().RefreshProgressStatus(true);
    EXPECT_EQ(info().CurrentTypeProgression, "Variant");
    PlayMatch(2);
    EXPECT_TRUE(service().IsVariantPassProgression("Manta-Frost"));
    track().RefreshProgressStatus(true);
    EXPECT_EQ(info().CurrentIDProgression, "Hammerhead");  // the second colour step is already won
    // Indexes start at 0, so 2 is the glove in the third place and the repeated colour at 1 was
    // passed over.
    EXPECT_EQ(info().CurrentIndexProgression, 2);
}

TEST_F(VariantTrack, AColourFillerGivesAColourOfAnItemThePlayerCanPlayFirst) {
    gb::ProgressionMap map;
    // An empty id marks a filler: the step fixes only the type, and the track picks the colour
    // itself.
    map.ListProgressUnlockInOrder = {{"", ShopItemType::Variant, 2}};
    track().UseTrack(map);
    // Every colour of the two starter heroes won: in catalogue order the locked Dozir's
    // come next, but a starter glove's colour can be worn today.
    for (const gb::VariantData& v : catalogue().VariantDatas)
        if (v.Of == ShopItemType::Fish && (v.BaseId == "Gladiator" || v.BaseId == "Manta"))
            service().PassProgressVariant(v.Id);
    track().RefreshProgressStatus(true);
    const gb::VariantData* pick = catalogue().GetVariantById(info().CurrentIDProgression);
    ASSERT_NE(pick, nullptr);
    // With the starter heroes' colours used up, a glove's colour is picked although Dozir's come
    // earlier in the catalogue. An item the player can use goes before catalogue order.
    EXPECT_EQ(pick->Of, ShopItemType::Blade);
    EXPECT_TRUE(pick->BaseId == "Gladiator" || pick->BaseId == "Manta") << pick->Id;

    // Unlocked, Dozir is playable, and its colour comes first in catalogue order.
    service().UserData.DefaultProgressionInfo = {};
    // The progress was cleared first, so the next request has to choose again and does not keep
    // the glove colour already in hand. Unlocking Dozir is then the only change that can alter the
    // choice.
    service().UnlockFish("Dozir");
    track().RefreshProgressStatus(true);
    pick = catalogue().GetVariantById(info().CurrentIDProgression);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->BaseId, "Dozir");
}

TEST_F(VariantTrack, AStepIsCompletedAtTheEndOfItsThirdMatchWhateverTheHeads) {
    gb::ProgressionMap map;
    // Fifty heads are far out of reach of the matches below, which bring 1 + 1 + 0 = 2, so only
    // the match limit can complete the step. Both steps use the id Hammerhead and differ in their
    // type.
    map.ListProgressUnlockInOrder = {{"Hammerhead", ShopItemType::Blade, 50}, {"Hammerhead", ShopItemType::Fish, 50}};
    track().UseTrack(map);
    track().RefreshProgressStatus(true);
    // The loop plays the matches before the limit, the first and the second, and the step must
    // stay open after each.
    for (int match = 1; match < gb::kMostMatchesOnAStep; ++match) {
        PlayMatch(1);
        EXPECT_FALSE(service().IsCompleteProgress()) << "match " << match;
    }
    // The third match brings no heads at all, and the step is still completed and its glove won
    // within the call.
    PlayMatch(0);
    EXPECT_TRUE(service().IsCompleteProgress());
    EXPECT_TRUE(service().IsBladePassProgression("Hammerhead"));
    // The next step counts its own matches from its request.
    PlayMatch(0);
    EXPECT_EQ(info().CurrentIDProgression, "Hammerhead");
    // The id is the same as before, so the type is what shows that the track moved on. A Fish step
    // is written as Hero in the record.
    EXPECT_EQ(info().CurrentTypeProgression, "Hero");
    // This is the fourth match in all but the first of the new step. If the count ran on from the
    // step before, the limit would already be passed and the hero won at once.
    EXPECT_FALSE(service().IsCompleteProgress());
}

}  // namespace
