// The progression track: positions and the loop, the search for the next step (skips,
// fillers and their kind order, the end of the track), wins recorded at once and the
// move-on with its reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/config/Assets.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/services/AnalyticService.h"
#include "tests/support/LogCapture.h"

namespace {

using gb::ProgressionMap;
using gb::ProgressUnlockItem;
using gb::ShopItemType;
using profiletest::ProfileFixture;

// Checks how the profile's progression record follows a track made of an ordered list of unlock
// steps and a loop behind it. A test installs a small track with Use, and
// RefreshProgressStatus(true) then chooses the first step still to win. AddFragmentToProgress on
// the profile service fills the step's heads and records the win; the next
// RefreshProgressStatus(true) reports it and moves on. The service and the track manager share one
// record, DefaultProgressionInfo, so tests read it after each call or overwrite it to fake a
// damaged profile.
constexpr ShopItemType kHero = ShopItemType::Fish;
constexpr ShopItemType kGlove = ShopItemType::Blade;
// The profile stores these kinds as text that differs from the enum names: Fish is "Hero", Blade
// is "Glove" and Map is "map" in lower case.
constexpr ShopItemType kMap = ShopItemType::Map;

ProgressUnlockItem Item(const char* id, ShopItemType type, int require = 3) { return {id, type, require}; }

class TrackFixture : public ProfileFixture {
protected:
    void SetUp() override {
        // The base call puts the store and the catalogue in place, and must come before
        // InitProfile runs the profile service's Init over them.
        ProfileFixture::SetUp();
        InitProfile();
    }
    gb::ProgressionMapManager& track() { return *gb::ProgressionMapManager::Instance(); }
    gb::ProgressionUserInfo& info() { return service().UserData.DefaultProgressionInfo; }
    gb::AnalyticService& analytics() { return *gb::AnalyticService::Instance(); }
    // Installs a track and links the service back to it. Through the callback the service can ask
    // for a refresh without knowing the manager, and its flag says whether a completed step may be
    // left.
    void Use(ProgressionMap map) {
        track().UseTrack(std::move(map));
        service().onRefreshProgressStatus = [this](bool moveOn) { track().RefreshProgressStatus(moveOn); };
    }
    /// Collects the current step's heads in one match, then the next match request.
    void WinCurrentStep() {
        // Adds the whole target, not just the missing part. Surplus heads are cut off at the
        // target, so this completes the step from any starting count.
        service().AddFragmentToProgress(info().TargetFragmentProgression);
        track().RefreshProgressStatus(true);
    }
    int EventCount(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : gb::AnalyticService::Instance()->events)
            if (e.eventName.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST(ProgressionMap, PositionsPastTheOrderedListReadTheLoopModuloItsLength) {
    ProgressionMap map;
    map.ListProgressUnlockInOrder = {Item("a", kHero), Item("b", kGlove)};
    map.ListProgressLoop = {Item("x", kHero), Item("y", kGlove), Item("z", kMap)};
    // Positions 0 and 1 read the ordered list; from 2 on, the list's length is taken off and the
    // rest wraps at 3. Position 5 gives 3 mod 3 = 0, "x"; position 3004 gives 3002 mod 3 = 2, "z".
    const struct {
        int position;
        const char* id;
    } cases[] = {{0, "a"}, {1, "b"}, {2, "x"}, {3, "y"}, {4, "z"}, {5, "x"}, {2 + 3 * 1000 + 2, "z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(map.StepAt(c.position));
        EXPECT_EQ(map.StepAt(c.position)->id, c.id);
    }
    EXPECT_FALSE(map.StepAt(-1));
    // Position 2 now lies past the list with no loop behind it, and must give no step instead of
    // dividing by a length of zero.
    map.ListProgressLoop.clear();
    EXPECT_FALSE(map.StepAt(2));
}

TEST_F(TrackFixture, ANewProfileStartsOnTheFirstStepItDoesNotHaveWithNoHeads) {
    service().UnlockBlade("Hammerhead");  // unlocked by an advert before the track ever ran
    Use({{Item("Hammerhead", kGlove, 2), Item("Barracuda", kHero, 4)}, 0, {}});
    track().RefreshProgressStatus(true);
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_EQ(info().CurrentTypeProgression, "Hero");
    // The index is a place on the track, not a number of wins: step 0 was skipped, so a new
    // profile starts at 1.
    EXPECT_EQ(info().CurrentIndexProgression, 1);
    EXPECT_EQ(info().CurrentFragmentProgression, 0);
    EXPECT_EQ(info().TargetFragmentProgression, 4);
    EXPECT_FALSE(info().IsFillterProgression);
    ASSERT_TRUE(track().CurrentProgressItem());
    EXPECT_EQ(track().CurrentProgressItem()->id, "Barracuda");
    // The new target was saved with force.
    EXPECT_NE(StoredProfile().find("\"CurrentIDProgression\":\"Barracuda\""), std::string::npos);
}

TEST_F(TrackFixture, AWinIsRecordedAtOnceButTheTrackMovesOnAndReportsOnlyOnMoveOn) {
    Use({{Item("Hammerhead", kGlove, 3), Item("Barracuda", kHero, 4)}, 0, {}});
    track().RefreshProgressStatus(true);
    // Set by hand so that the same 5 can be recognised in the level-up report, and its reset to 0
    // seen after the move-on.
    service().UserData.GameCountBetweenLevelProgress = 5;

    service().AddFragmentToProgress(10);  // more heads than needed: not carried over
    EXPECT_EQ(info().CurrentFragmentProgression, 3);
    EXPECT_TRUE(service().IsBladePassProgression("Hammerhead"));
    // The glove already counts as won, yet the position waits for a refresh that may move on.
    EXPECT_EQ(info().CurrentIndexProgression, 0);
    EXPECT_EQ(EventCount("progress_level_up"), 0);
    // With false, a completed step stays in place and nothing is sent.
    track().RefreshProgressStatus(false);
    EXPECT_EQ(EventCount("progress_level_up"), 0);

    track().RefreshProgressStatus(true);
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_EQ(info().CurrentIndexProgression, 1);
    EXPECT_EQ(info().CurrentFragmentProgression, 0);
    EXPECT_EQ(service().UserData.GameCountBetweenLevelProgress, 0);
    ASSERT_EQ(EventCount("progress_level_up"), 1);
    ASSERT_EQ(EventCount("new_level_"), 1);
    const auto& events = analytics().events;
    const auto levelUp = std::find_if(events.begin(), events.end(),
                                      [](const auto& e) { return e.eventName == "progress_level_up_1"; });
    ASSERT_NE(levelUp, events.end());
    // The level is the completed position plus one (0 + 1), the source is "Unlock_" followed by
    // the stored type text, and numbers are sent as strings.
    const gb::EventDictionary want = {{"level_id", std::string("1")},
                                      {"reward_source", std::string("Unlock_Glove")},
                                      {"game_count_last_level_up", std::string("5")}};
    EXPECT_EQ(levelUp->eventData, want);
    EXPECT_TRUE(analytics().Has("new_level_1"));
    for (const auto& e : events)
        if (e.eventName == "new_level_1") {
            EXPECT_EQ(e.type, gb::ANALYTIC_MODULE::ATTRIBUTION);
        }

    track().RefreshProgressStatus(true);  // the new step is not complete: nothing happens
    EXPECT_EQ(EventCount("progress_level_up"), 1);
    EXPECT_EQ(info().CurrentIndexProgression, 1);
}

TEST_F(TrackFixture, AWonMapIsUnlockedAndTurnsTheOceanMapOn) {
    std::vector<std::string> reported;
    track().UnlockMapEvent = [&](const std::string& id) { reported.push_back(id); };
    std::vector<int> levels;
    track().LogEventLevelUpD0 = [&](int level) { levels.push_back(level); };
    Use({{Item("Hammerhead", kGlove, 1), Item("KelpForest", kMap, 2), Item("Barracuda", kHero)}, 0, {}});
    track().RefreshProgressStatus(true);
    WinCurrentStep();
    EXPECT_EQ(info().CurrentTypeProgression, "map");
    // Reaching a map step is not enough to turn the ocean map on; the win below does that.
    EXPECT_FALSE(service().UserData.IsActiveMapOcean);
    // Adds the heads directly instead of through WinCurrentStep, so the effects of the win can be
    // checked before the track moves on.
    service().AddFragmentToProgress(2);
    EXPECT_TRUE(service().IsMapPassProgression("KelpForest"));
    EXPECT_TRUE(service().IsMapUnlocked("KelpForest"));
    EXPECT_TRUE(service().UserData.IsActiveMapOcean);
    EXPECT_EQ(reported, std::vector<std::string>{"KelpForest"});
    track().RefreshProgressStatus(true);
    EXPECT_TRUE(analytics().Has("progress_level_up_2"));
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));  // the completed position + 2
    EXPECT_EQ(reported.size(), 1u);               // reported when won, not again on move-on
}

// What a filler step gives, by its type, after some items are won.
struct FillerCase {
    const char* name;
    // Kept as an int so that a row can hold 9, which matches no kind; it is cast to the enum only
    // when the track is built.
    int stepType;
    bool allMapsWon;
    bool allHeroesWon;
    const char* id;
    const char* typeText;
};
// The rows pin the fallback between kinds: a map step with no map left gives a hero, and a hero
// step with no hero left gives a glove. A number of no kind behaves like a glove step.
const FillerCase kFillers[] = {
    {"MapFirst", 2, false, false, "KelpForest", "map"},
    {"MapWithEveryMapWonGivesAHero", 2, true, false, "Hammerhead", "Hero"},
    {"HeroFirst", 0, false, false, "Hammerhead", "Hero"},
    {"HeroWithEveryHeroWonGivesAGlove", 0, false, true, "Hammerhead", "Glove"},
    {"GloveFirst", 1, false, false, "Hammerhead", "Glove"},
    {"ANumberOfNoKindIsGloveFirst", 9, false, false, "Hammerhead", "Glove"},
};
class Filler : public TrackFixture, public testing::WithParamInterface<FillerCase> {};
INSTANTIATE_TEST_SUITE_P(KindOrder, Filler, testing::ValuesIn(kFillers),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(Filler, GivesTheFirstItemStillToWinInItsKindOrder) {
    const FillerCase& c = GetParam();
    // Winning these four is enough for the search to treat maps as used up and go on to heroes.
    if (c.allMapsWon)
        for (const char* m : {"KelpForest", "SunkenCity", "MidnightTrench", "FrozenSea"}) service().PassProgressMap(m);
    if (c.allHeroesWon)
        for (const auto& f : catalogue().FishDatas) service().PassProgressFish(f.Id);
    service().PassProgressFish("Gladiator");  // not a track hero: never given, never in the way
    // The step supplies only the kind to begin with and the target of 6 heads; the item itself is
    // picked during the refresh.
    Use({{Item("", static_cast<ShopItemType>(c.stepType), 6)}, 0, {}});
    track().RefreshProgressStatus(true);
    EXPECT_EQ(info().CurrentIDProgression, c.id);
    // The stored type follows the item given, not the step: a map step that falls back to a hero
    // stores "Hero".
    EXPECT_EQ(info().CurrentTypeProgression, c.typeText);
    EXPECT_EQ(info().TargetFragmentProgression, 6);
    EXPECT_TRUE(info().IsFillterProgression);
}

TEST_F(TrackFixture, ThePastOrderedListIsTheLoopAndAnAlreadyWonLoopStepIsSkipped) {
    Use({{Item("Hammerhead", kGlove, 1)}, 0, {Item("Hammerhead", kGlove), Item("Barracuda", kHero, 2)}});
    track().RefreshProgressStatus(true);
    // This win is what rules out loop[0]. The skipped step still uses up a position, so the index
    // goes from 0 to 2.
    WinCurrentStep();
    // Position 1 is loop[0], already won, so loop[1] at position 2.
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_EQ(info().CurrentIndexProgression, 2);
    EXPECT_FALSE(track().IsFinishProgressMap());
}

// Ways the search runs out: each must end with the track finished, the last won step
// kept, and no hang.
struct EndCase {
    const char* name;
    std::vector<ProgressUnlockItem> loop;
};
// Loop positions wrap without end, so running out of positions cannot stop the search. The second
// row repeats an item to show that a loop with nothing left to win still ends.
const EndCase kEnds[] = {
    {"EmptyLoop", {}},
    {"LoopOfItemsAlreadyWon", {Item("Hammerhead", kGlove), Item("Barracuda", kHero), Item("Hammerhead", kGlove)}},
};
class TrackEnd : public TrackFixture, public testing::WithParamInterface<EndCase> {};
INSTANTIATE_TEST_SUITE_P(Finished, TrackEnd, testing::ValuesIn(kEnds),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(TrackEnd, TheTrackIsFinishedAndTheLastWonStepStays) {
    // An unlocked hero counts as one the player has, so the search passes over Barracuda although
    // its step was never won.
    service().UnlockFish("Barracuda");  // by an advert
    Use({{Item("Hammerhead", kGlove, 1)}, 0, GetParam().loop});
    track().RefreshProgressStatus(true);
    WinCurrentStep();
    EXPECT_TRUE(track().IsFinishProgressMap());
    EXPECT_EQ(info().CurrentIDProgression, "Hammerhead");
    // With no next step the record is left on the completed one, while the level-up for it is
    // still sent once.
    EXPECT_EQ(info().CurrentIndexProgression, 0);
    EXPECT_EQ(EventCount("progress_level_up"), 1);
}

TEST_F(TrackFixture, WithEverythingWonAFillerLoopFinishesAndTheLevelUpIsNotSentTwice) {
    gbtest::ExpectErrorLogs expected;  // "Out of new content"
    gbtest::LogCapture log;
    for (const auto& f : catalogue().FishDatas) service().PassProgressFish(f.Id);
    for (const auto& b : catalogue().BladeDatas) service().PassProgressBlade(b.Id);
    // FrozenSea is held back because it is the single ordered step; winning it leaves the loop's
    // fillers with nothing to give.
    for (const auto& m : catalogue().MapDatas)
        if (m.Id != "FrozenSea") service().PassProgressMap(m.Id);
    for (const auto& v : catalogue().VariantDatas) service().PassProgressVariant(v.Id);
    Use({{Item("FrozenSea", kMap, 1)}, 0, {Item("", kHero, 8), Item("", kGlove, 8)}});
    track().RefreshProgressStatus(true);
    WinCurrentStep();
    EXPECT_TRUE(track().IsFinishProgressMap());
    EXPECT_EQ(info().CurrentIDProgression, "FrozenSea");
    // The record still shows a completed step, so this request passes through the completion path
    // again and must not repeat the report.
    track().RefreshProgressStatus(true);  // the next match request
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Out of new content"));
    EXPECT_EQ(EventCount("progress_level_up"), 1);
    EXPECT_EQ(info().CurrentIDProgression, "FrozenSea");
}

TEST_F(TrackFixture, AnUnknownTypeTextIsLoggedRecordsNothingAndStillMovesOn) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    std::vector<int> levels;
    track().LogEventLevelUpD0 = [&](int level) { levels.push_back(level); };
    Use({{Item("Hammerhead", kGlove, 1), Item("Barracuda", kHero, 2)}, 0, {}});
    // Written after Use to fake a saved step that is complete (1 of 1 heads) but has a type text
    // that matches no kind.
    info() = {"Hammerhead", "Sword", 0, 1, 1, 0, false};
    track().RefreshProgressStatus(true);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "unknow type Sword"));
    EXPECT_FALSE(service().IsBladePassProgression("Hammerhead"));
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    // The level callback still fires with position 0 + 2, although the level-up event below is
    // held back.
    EXPECT_EQ(levels, std::vector<int>{2});
    EXPECT_EQ(EventCount("progress_level_up"), 0);
}

TEST_F(TrackFixture, ADamagedNegativePositionReadsAsTheStart) {
    Use({{Item("Hammerhead", kGlove, 1), Item("Barracuda", kHero, 2)}, 0, {}});
    // A completed step saved at position -40. It is read as position 0, so the move-on lands on 1
    // and not on -39.
    info() = {"Hammerhead", "Glove", -40, 1, 1, 0, false};
    ASSERT_TRUE(track().CurrentProgressItem());
    EXPECT_EQ(track().CurrentProgressItem()->id, "Hammerhead");
    track().RefreshProgressStatus(true);
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_EQ(info().CurrentIndexProgression, 1);
}

TEST_F(TrackFixture, TheShippedTrackStartsOnItsFirstStepAndTakesTheMatchHeads) {
    EXPECT_FALSE(track().CurrentProgressItem());  // before Init: no track
    // Init also chooses the first step: the record is compared below with no refresh call in
    // between.
    track().Init();
    ASSERT_TRUE(track().Track());
    const ProgressUnlockItem first = track().Track()->ListProgressUnlockInOrder.front();
    EXPECT_EQ(info().CurrentIDProgression, first.id);
    EXPECT_EQ(info().CurrentIndexProgression, 0);
    service().AddFragmentToProgress(first.fragmentRequire);  // as the end of a match does
    // Each kind has its own record of wins. A first step that is not a glove may be a hero or a
    // map, so either record is accepted.
    EXPECT_TRUE(first.type == kGlove
                    ? service().IsBladePassProgression(first.id)
                    : service().IsFishPassProgresison(first.id) || service().IsMapPassProgression(first.id));
    // The ocean map reads each map's place on the ordered list (1-based); a map the
    // list never names answers -1.
    const auto& steps = track().Track()->ListProgressUnlockInOrder;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].type == kMap) {
            EXPECT_EQ(track().GetLevelUnlockItem(steps[i].id, kMap), static_cast<int>(i) + 1);
        }
    EXPECT_EQ(track().GetLevelUnlockItem("CoralReef", kMap), -1);
    // The lookup matches the type as well as the id, so a map's id asked for as a hero finds
    // nothing.
    EXPECT_EQ(track().GetLevelUnlockItem("KelpForest", kHero), -1);
}

TEST_F(TrackFixture, UnreadableTrackTextKeepsTheTrackHeldBefore) {
    gbtest::ExpectErrorLogs expected;
    Use({{Item("Hammerhead", kGlove, 1)}, 0, {}});
    // Well-formed JSON with a number where the id should be text; the next call passes text that
    // breaks off. Both must fail before the held track is replaced.
    EXPECT_FALSE(track().LoadTrack(R"({"ListProgressUnlockInOrder": [{"id": 3}]})"));
    EXPECT_FALSE(track().LoadTrack("{"));
    ASSERT_TRUE(track().Track());
    EXPECT_EQ(track().Track()->ListProgressUnlockInOrder.size(), 1u);
}

}  // namespace

namespace {

TEST_F(TrackFixture, TheCatalogueCheckNamesItemsTheOrderedListMissesOrShouldNotHave) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    // Dozir is an advert hero; no step names the progression glove Barracuda.
    Use({{Item("Dozir", kHero), Item("Hammerhead", kGlove)}, 0, {}});
    track().StartRoutine(track().OverviewAllData());
    // Enough frames for the routine to handle one hero or glove per frame, with two to spare.
    Step(static_cast<int>(catalogue().FishDatas.size() + catalogue().BladeDatas.size()) + 2);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "This Hero Has VideoAds and Progression, ID: Dozir"));
    // The list names Hammerhead only as a glove. The hero with the same id is still reported
    // missing, while the last glove check expects no such message for the glove.
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "This Hero didn't on Order List, ID: Hammerhead"));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "This Glove didn't on Order List, ID: Barracuda"));
    EXPECT_FALSE(log.Contains("This Glove didn't on Order List, ID: Hammerhead"));
    EXPECT_FALSE(log.Contains("Erorr, Assset Null Hero ID"));
}

}  // namespace
