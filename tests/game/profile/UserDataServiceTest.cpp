// The profile service: first run and loading, the operations of the record, autosave,
// the pause save and the values under keys of their own.
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "ProfileTestSupport.h"
#include "game/core/Constants.h"
#include "game/profile/PrefsHelper.h"

namespace {

using namespace std::chrono_literals;
using gb::PrefsKeys::USER_DATA_PREF;
using profiletest::ProfileFixture;

// With no stored text the load fills the record with defaults: level 1, an empty name and the
// first hero, glove and map of the catalogue. Loading by itself must leave the store untouched, so
// the key is still absent until a save is asked for.
TEST_F(ProfileFixture, AFirstRunMakesANewProfileAndStoresNothingUntilTheFirstSave) {
    InitProfile();
    const gb::UserData& u = service().UserData;
    EXPECT_TRUE(service().IsNewUser());
    EXPECT_EQ(u.Level, 1);
    EXPECT_EQ(u.PlayerName, "");
    EXPECT_EQ(u.FishIdSelected, catalogue().FishDatas.front().Id);
    EXPECT_EQ(u.BladeIdSelected, catalogue().BladeDatas.front().Id);
    EXPECT_EQ(u.MapIdSelected, catalogue().MapDatas.front().Id);
    EXPECT_TRUE(u.EnableMusic && u.EnableSound && u.EnableHaptic);
    EXPECT_FALSE(gb::GameStore().HasKey(USER_DATA_PREF));

    gbtest::LogCapture log;
    service().Save(true);
    // u is a reference to the live record, so this compares the stored text with the record as it
    // stands after the save, not with a copy taken earlier.
    EXPECT_EQ(StoredProfile(), u.ToJSonString());
    EXPECT_TRUE(log.Contains("-----> save! " + u.ToJSonString()));
}

// Loading is split over a frame: Init is a routine that has to be started, and the record counts
// as loaded only once the engine has stepped. Code that reads the record in the same frame as the
// start has to check IsInited first.
TEST_F(ProfileFixture, InitLoadsTheStoredProfileAtTheEndOfTheFrame) {
    gb::UserData stored;
    stored.Level = 5;
    stored.FishIdSelected = "Manta";
    stored.BladeIdSelected = "";  // an older profile without a glove: the first one is taken
    stored.MapIdSelected = "SunkenCity";
    stored.listMapUnlocked = {"m"};
    gb::GameStore().SetString(USER_DATA_PREF, stored.ToJSonString());

    service().StartRoutine(service().Init());
    EXPECT_FALSE(service().IsInited());  // the routine waits for the end of the frame
    Step();
    ASSERT_TRUE(service().IsInited());
    EXPECT_FALSE(service().IsNewUser());
    // The expected record is amended only in the glove, so the comparison of whole records shows
    // that filling the empty id changed nothing else.
    stored.BladeIdSelected = catalogue().BladeDatas.front().Id;
    EXPECT_EQ(service().UserData, stored);
}

// A save before loading would replace the player's stored record with defaults. The test tries
// three ways in: a forced save, a level change and the pause event. The level in memory is 1 and
// the stored one 9, so a stray write by any of them would show.
TEST_F(ProfileFixture, NothingIsSavedBeforeTheProfileIsLoaded) {
    gb::GameStore().SetString(USER_DATA_PREF, R"({"Level": 9})");
    service().UserData.Level = 1;
    service().Save(true);
    service().AddLevel(1, true);
    engine.applicationPause.Emit(true);
    EXPECT_EQ(StoredProfile(), R"({"Level": 9})");
}

TEST_F(ProfileFixture, AnUnreadableProfileIsKeptAsideAndANewOneStarts) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    gb::GameStore().SetString(USER_DATA_PREF, "{\"Level\": 12, \"PlayerName\": \"Fin");  // cut short
    InitProfile();
    EXPECT_TRUE(service().IsNewUser());
    EXPECT_EQ(service().UserData.Level, 1);
    // This save overwrites the main key with the new profile. It comes before the checks so that
    // they show the damaged text outlives it under its own key, where a numbered suffix starts at
    // 1.
    service().Save(true);
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_1", ""), "{\"Level\": 12, \"PlayerName\": \"Fin");
    EXPECT_EQ(StoredProfile(), service().UserData.ToJSonString());
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "kept under 'USER_DATA_PREF_UNREADABLE_1'"));
}

// The skill level after a sequence of matches (true: a good match).
struct LevelCase {
    const char* name;
    std::vector<bool> matches;
    // Expected level after the whole sequence, counted from the 1 of a new profile.
    int level;
    // Expected count of weak matches still standing at the end. Lowering the level sets it back to
    // 0, while at level 0 it goes on rising.
    int loseMatch;
};
// Traced for the fifth row: the first two weak matches take level 1 to 0 and clear the count, the
// next two bring the count to 2, the good match raises the level to 1 and leaves the count, and
// the last weak match makes it 3, which is past the limit of two, so the level drops to 0 and the
// count is cleared again.
const LevelCase kLevels[] = {
    {"OneWeakMatchKeepsTheLevel", {false}, 1, 1},
    {"TwoWeakMatchesLowerIt", {false, false}, 0, 0},
    {"AtZeroItStaysWhileWeakMatchesCount", {false, false, false, false, false}, 0, 3},
    {"AGoodMatchRaisesItBack", {false, false, false, false, true}, 1, 2},
    {"AfterComingBackTheNextWeakMatchLowersIt", {false, false, false, false, true, false}, 0, 0},
    {"WinsDoNotResetTheWeakCount", {false, true, false}, 1, 0},
    {"GoodMatchesAddUp", {true, true, true}, 4, 0},
};
class AddLevel : public ProfileFixture, public testing::WithParamInterface<LevelCase> {};
// The case name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Sequences, AddLevel, testing::ValuesIn(kLevels),
                         [](const auto& c) { return std::string(c.param.name); });

// The first argument is the size of the step and stays 1 here; the second tells whether the match
// was good. A weak match passes the same 1, and the rule decides whether the level moves at all.
TEST_P(AddLevel, FollowsTheWeakMatchRule) {
    InitProfile();
    for (bool good : GetParam().matches) service().AddLevel(1, good);
    EXPECT_EQ(service().UserData.Level, GetParam().level);
    EXPECT_EQ(service().UserData.LoseMatch, GetParam().loseMatch);
    // Each call marks the record and writes it (no flush: that is the store's business).
    EXPECT_FALSE(service().IsDirty());
    // No save is called in this test, so a matching stored text can come only from AddLevel
    // itself.
    EXPECT_EQ(StoredProfile(), service().UserData.ToJSonString());
}

TEST_F(ProfileFixture, FragmentsStayWithinZeroAndTheTarget) {
    InitProfile();
    std::vector<bool> refreshes;
    service().onRefreshProgressStatus = [&](bool moveOn) { refreshes.push_back(moveOn); };
    // A reference into the live record: the setup below writes straight into it, and the checks in
    // the loop read what the service has just changed.
    auto& p = service().UserData.DefaultProgressionInfo;
    p.TargetFragmentProgression = 10;
    p.CurrentFragmentProgression = 5;
    // This local type hides the fixture's Step() for the rest of the test, so a frame cannot be
    // stepped by that plain name here.
    struct Step {
        int add, current, last;
    };
    // The steps build on each other, starting from 5 of 10. Adding 3 gives 8, taking 3 gives 5,
    // adding 100 stops at 10 and taking 25 stops at 0. The last value is the amount before each
    // call, so adding 0 at 0 sets it to 0 as well. The final step adds the largest int to 0 and
    // still stops at the target.
    for (const Step s :
         {Step{3, 8, 5}, Step{-3, 5, 8}, Step{100, 10, 5}, Step{-25, 0, 10}, Step{0, 0, 0}, Step{2147483647, 10, 0}}) {
        service().AddFragmentToProgress(s.add);
        EXPECT_EQ(p.CurrentFragmentProgression, s.current) << "adding " << s.add;
        EXPECT_EQ(p.LastFragmentProgression, s.last) << "adding " << s.add;
    }
    EXPECT_TRUE(service().IsCompleteProgress());
    // One refresh for each of the six calls, even the one that adds 0, and always with false:
    // adding fragments reports progress but does not ask to move on to the next step.
    EXPECT_EQ(refreshes, std::vector<bool>(6, false));
}

// A save without force depends on the dirty mark alone. The first call finds a freshly loaded,
// clean record and writes nothing; the same call after SetDirty writes.
TEST_F(ProfileFixture, ASaveWithoutForceOfACleanRecordWritesNothing) {
    InitProfile();
    service().Save(false);
    EXPECT_FALSE(gb::GameStore().HasKey(USER_DATA_PREF));
    service().SetDirty();
    service().Save(false);
    EXPECT_TRUE(gb::GameStore().HasKey(USER_DATA_PREF));
}

TEST_F(ProfileFixture, AutosaveWritesADirtyRecordWithinFiveSecondsOutsideAMatch) {
    InitProfile();
    service().UserData.EnableMusic = false;
    service().SetDirty();
    // The two waits make 5.5 seconds in all. Nothing may be written at 4.5, and the write has to
    // have happened by the end, which places it around the five second mark without relying on an
    // exact frame.
    StepSeconds(4.5);
    EXPECT_FALSE(gb::GameStore().HasKey(USER_DATA_PREF));
    StepSeconds(1);
    EXPECT_EQ(StoredProfile(), service().UserData.ToJSonString());
}

TEST_F(ProfileFixture, NoAutosaveWhileAMatchSceneIsLoadedEvenWithADirtyRecord) {
    // Both scenes are registered with empty builders, since the test needs only to change which
    // scene is loaded.
    engine.RegisterScene(gb::SceneName::GamePlay, [](eng::Engine&, eng::Scene&) {});
    engine.RegisterScene(gb::SceneName::Main, [](eng::Engine&, eng::Scene&) {});
    InitProfile();
    engine.LoadScene(gb::SceneName::GamePlay);
    ASSERT_TRUE(service().GamePlayIsPlaying());
    service().SetDirty();
    // Twenty seconds is about four autosave periods, so a write that was merely late would show as
    // well.
    StepSeconds(20);
    EXPECT_FALSE(gb::GameStore().HasKey(USER_DATA_PREF));
    // The mark has to survive the match, or the change would no longer be due for saving
    // afterwards.
    EXPECT_TRUE(service().IsDirty());

    // Explicit saves still write during a match.
    service().Save(true);
    EXPECT_TRUE(gb::GameStore().HasKey(USER_DATA_PREF));
    // Removing the key makes the last check meaningful: after this, only an autosave in the main
    // scene can bring it back.
    gb::GameStore().DeleteKey(USER_DATA_PREF);

    engine.LoadScene(gb::SceneName::Main);
    EXPECT_FALSE(service().GamePlayIsPlaying());
    service().SetDirty();
    StepSeconds(5.5);
    EXPECT_TRUE(gb::GameStore().HasKey(USER_DATA_PREF));
}

TEST_F(ProfileFixture, AutosaveCountsRealTimeSoAStoppedGameClockDoesNotHoldItBack) {
    InitProfile();
    service().SetDirty();
    // With the time scale at 0 game time stands still, so a timer fed by scaled time would never
    // reach five seconds in a paused game.
    engine.SetTimeScale(0);
    StepSeconds(5.5);
    EXPECT_TRUE(gb::GameStore().HasKey(USER_DATA_PREF));
}

// The second argument is true when the game goes to the background. Only that direction writes the
// dirty record and flushes the store, exactly once; the call reports success in both directions.
TEST_F(ProfileFixture, GoingToTheBackgroundWritesTheRecordAndFlushesComingBackDoesNothing) {
    InitProfile();
    service().UserData.EnableHaptic = false;
    service().SetDirty();
    EXPECT_TRUE(gb::PrefsHelper::ApplicationPause(engine, false));
    EXPECT_FALSE(gb::GameStore().HasKey(USER_DATA_PREF));
    EXPECT_EQ(store->flushes, 0);

    EXPECT_TRUE(gb::PrefsHelper::ApplicationPause(engine, true));
    EXPECT_EQ(StoredProfile(), service().UserData.ToJSonString());
    EXPECT_EQ(store->flushes, 1);
}

TEST_F(ProfileFixture, UserPlayedCountIsReadOnFirstUseAndFlushedOnEveryChange) {
    gb::GameStore().SetInt(gb::PrefsKeys::USER_PLAYED_COUNT, 7);
    EXPECT_EQ(service().UserPlayedCount(), 7);
    // The store is changed behind the service's back. The old 7 coming back shows that the value
    // is read once and then held in memory, so writing the key directly does not reach a running
    // service.
    gb::GameStore().SetInt(gb::PrefsKeys::USER_PLAYED_COUNT, 100);
    EXPECT_EQ(service().UserPlayedCount(), 7);  // cached
    service().UserPlayedCount(8);
    EXPECT_EQ(gb::GameStore().GetInt(gb::PrefsKeys::USER_PLAYED_COUNT, 0), 8);
    // The two reads flushed nothing, so this single flush belongs to the setter.
    EXPECT_EQ(store->flushes, 1);
}

// A stored count no play can reach (negative, or past the cap) is damage: its value is
// kept aside as the profile keeps a record it cannot read, and the count starts from 0,
// so the next match is the first again (and not -5 + 1).
TEST_F(ProfileFixture, AStoredPlayedCountOutOfRangeIsKeptAsideAndCountsFromZero) {
    struct Case {
        const char* name;
        int stored;
        int read;
        // True when the stored value is damage: its text then has to be found under the aside key
        // and an error logged. False also demands that neither happens.
        bool keptAside;
    };
    // The rows sit on both sides of each limit: 0 and the cap are accepted as they are, while the
    // cap plus one and a negative number are refused and read as 0.
    const Case cases[] = {
        {"negative", -5, 0, true},
        {"the largest int", 2147483647, 0, true},
        {"just past the cap", gb::UserDataService::kMaxPlayedCount + 1, 0, true},
        {"the cap", gb::UserDataService::kMaxPlayedCount, gb::UserDataService::kMaxPlayedCount, false},
        {"zero", 0, 0, false},
        {"a few matches", 7, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error expectation is made only for the damaged rows and ends with the pass of the
        // loop, so it does not cover the rows that should log no error.
        std::unique_ptr<gbtest::ExpectErrorLogs> expected;
        if (c.keptAside) expected = std::make_unique<gbtest::ExpectErrorLogs>();
        gbtest::LogCapture log;
        // Clearing everything also removes the aside key of the previous row, so each damaged
        // value is looked for under the suffix 1 again.
        gb::GameStore().DeleteAll();
        gb::GameStore().SetInt(gb::PrefsKeys::USER_PLAYED_COUNT, c.stored);
        gb::UserDataService& profile = service();  // a new one: it reads the count on first use
        EXPECT_EQ(profile.UserPlayedCount(), c.read);
        EXPECT_EQ(gb::GameStore().GetString("USER_PLAYED_COUNT_UNREADABLE_1", "<none>"),
                  c.keptAside ? std::to_string(c.stored) : "<none>");
        EXPECT_EQ(log.Contains(eng::log::Level::Error, "'USER_PLAYED_COUNT' cannot be read"), c.keptAside);
        if (c.keptAside) {
            profile.UserPlayedCount(profile.UserPlayedCount() + 1);  // the next match
            EXPECT_EQ(gb::GameStore().GetInt(gb::PrefsKeys::USER_PLAYED_COUNT, -1), 1);
        }
        // The service caches its count, so it has to be gone before the next row; otherwise
        // service() would hand back the same one and its old value. The flush carries out the
        // destruction now instead of leaving it pending.
        engine.Destroy(profile.gameObject());
        engine.FlushDestroyed();
    }
}

// The list is one text with colons between the ids. The double colon and the one at the end give
// empty parts, which are dropped on reading. Of the four additions only the first Gladiator
// changes the list, hence the single flush, and that write also tidies the separators.
TEST_F(ProfileFixture, AnOfferedHeroIsStoredOnceAndEmptyIdsNever) {
    gb::GameStore().SetString(gb::PrefsKeys::FISH_OFFERED, "Manta::Dozir:");
    EXPECT_EQ(service().FishOffered(), (std::vector<std::string>{"Manta", "Dozir"}));
    service().AddFishOffer("Gladiator");
    service().AddFishOffer("Gladiator");
    service().AddFishOffer("Manta");
    service().AddFishOffer("");
    EXPECT_EQ(service().FishOffered(), (std::vector<std::string>{"Manta", "Dozir", "Gladiator"}));
    EXPECT_EQ(gb::GameStore().GetString(gb::PrefsKeys::FISH_OFFERED, ""), "Manta:Dozir:Gladiator");
    EXPECT_EQ(store->flushes, 1);
}

// Nothing reads the list before the addition. If AddFishOffer worked on an unloaded, empty list,
// the write would leave only Dozir and lose the stored Manta.
TEST_F(ProfileFixture, AddFishOfferLoadsTheStoredListFirst) {
    gb::GameStore().SetString(gb::PrefsKeys::FISH_OFFERED, "Manta");
    service().AddFishOffer("Dozir");
    EXPECT_EQ(gb::GameStore().GetString(gb::PrefsKeys::FISH_OFFERED, ""), "Manta:Dozir");
}

// A UTC instant from its calendar parts.
std::chrono::system_clock::time_point Utc(int y, unsigned m, unsigned d, int hours = 0) {
    // The date is midnight UTC and the hours are added to it, so Utc(2026, 3, 1, 18) is 18:00 on 1
    // March. Tests use this in place of the real clock to get exact fractions of a day.
    return std::chrono::sys_days{std::chrono::year{y} / m / d} + std::chrono::hours{hours};
}

TEST_F(ProfileFixture, DayUserPlayedCountsFromTheFirstMomentInTheFirstRun) {
    auto now = Utc(2026, 3, 1, 18);
    // The clock captures now by reference, so adding to the variable further down moves the
    // service's time forward.
    service().utcNow = [&] { return now; };
    gbtest::LogCapture log;
    EXPECT_DOUBLE_EQ(service().DayUserPlayed(), 0.0);
    EXPECT_EQ(gb::GameStore().GetString(gb::PrefsKeys::DAY_USER_PLAYED, ""), "2026-03-01");
    EXPECT_EQ(store->flushes, 1);
    EXPECT_TRUE(log.Contains("====> DayUserPlayed:: 0"));

    now += 12h;
    // Twelve hours after the first call is half a day. Counting from midnight of the stored day
    // would give 1.25 here, so the first run must be using the moment it remembers and not the
    // date it wrote.
    EXPECT_DOUBLE_EQ(service().DayUserPlayed(), 0.5);
    EXPECT_EQ(gb::GameStore().GetString(gb::PrefsKeys::DAY_USER_PLAYED, ""), "2026-03-01");  // not rewritten
    EXPECT_EQ(store->flushes, 1);
}

TEST_F(ProfileFixture, DayUserPlayedCountsFromMidnightOfTheStoredDayInLaterRuns) {
    gb::GameStore().SetString(gb::PrefsKeys::DAY_USER_PLAYED, "2026-02-27");
    service().utcNow = [] { return Utc(2026, 3, 1, 18); };  // across the end of February
    // From midnight of 27 February to midnight of 1 March is two days, as 2026 is no leap year,
    // and 18 hours add 0.75. Only the date is stored, so a later run cannot know the hour of the
    // first one.
    EXPECT_DOUBLE_EQ(service().DayUserPlayed(), 2.75);
    EXPECT_EQ(store->flushes, 0);
}

TEST_F(ProfileFixture, AStoredDayThatIsNoDateCountsAsToday) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    for (const char* bad : {"27/02/2026", "2026-02-30", "", "2026-02-27x"}) {
        // Each text needs a service that has not worked out its first day yet, and a new engine
        // provides one. It is declared inside the loop so that it ends before the next text is
        // tried.
        eng::Engine fresh;  // a new run each time
        gb::GameStore().SetString(gb::PrefsKeys::DAY_USER_PLAYED, bad);
        auto* s = gb::UserDataService::Instance();
        s->utcNow = [] { return Utc(2026, 3, 1, 6); };
        // Counting from midnight of the current day, 06:00 is a quarter of a day. The stored text
        // is left as it was, even though it could not be used.
        EXPECT_DOUBLE_EQ(s->DayUserPlayed(), 0.25) << bad;
        EXPECT_EQ(gb::GameStore().GetString(gb::PrefsKeys::DAY_USER_PLAYED, ""), bad);
    }
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "not a date"));
}

TEST(ShortDate, ReadsBackWhatItWrites) {
    // The instants cover the last hour of a year, the first day of one and a leap day. The text
    // carries no time of day, so reading it back gives the instant rounded down to its day.
    for (auto t : {Utc(1999, 12, 31, 23), Utc(2026, 1, 1), Utc(2096, 2, 29, 12)}) {
        const std::string text = gb::ShortDateText(t);
        EXPECT_EQ(gb::ParseShortDate(text), std::chrono::floor<std::chrono::days>(t)) << text;
    }
    EXPECT_EQ(gb::ShortDateText(Utc(2026, 7, 4, 5)), "2026-07-04");
}

TEST_F(ProfileFixture, SpeedRatiosFollowTheLevelUpToTheMaximum) {
    auto& rc = gb::GameService::Instance()->RemoteConfig;
    rc.GamePlayMinScaleSpeed = 0.6f;
    rc.GamePlayStepScaleSpeed = 0.1f;
    rc.GamePlayMaxScaleSpeed = 1.0f;
    auto& gameplay = gb::GameConfigManager::Instance()->GamePlayConfig;
    gameplay.SpeedRatio = 1.5f;
    gameplay.RushRatio = 2;
    struct Case {
        int level;
        float scale;
    };
    // The scale is the minimum plus one step for each level, held at the maximum: level 3 gives
    // 0.6 + 3 * 0.1 = 0.9, and level 9 would give 1.5 but stays at 1.0. The tolerance is needed
    // because these float sums need not match the literals exactly.
    for (const Case c : {Case{0, 0.6f}, Case{1, 0.7f}, Case{3, 0.9f}, Case{4, 1.0f}, Case{9, 1.0f}}) {
        service().UserData.Level = c.level;
        EXPECT_NEAR(service().GetScaleSpeed(), c.scale, 1e-6) << "level " << c.level;
        EXPECT_NEAR(service().GetSpeedRation(), 1.5f * c.scale, 1e-6) << "level " << c.level;
        EXPECT_NEAR(service().GetRushRation(), 2 * c.scale, 1e-6) << "level " << c.level;
    }
}

TEST_F(ProfileFixture, UnlockListsHoldEachIdOnceAndSaveAsTheirOperationsSay) {
    InitProfile();
    gbtest::LogCapture log;
    service().UnlockFish("Manta");
    service().UnlockFish("Manta");
    EXPECT_EQ(log.Count("-----> save! "), 1);  // a forced save only when the id was added
    EXPECT_EQ(service().UserData.listFishUnlocked, (std::vector<std::string>{"Manta"}));
    EXPECT_TRUE(service().IsFishUnlocked("Manta"));

    service().UnlockBlade("Saw");
    service().UnlockMap("Reef");
    service().UnlockMap("Reef");
    EXPECT_EQ(log.Count("-----> save! "), 1);  // these do not save
    EXPECT_TRUE(service().IsBladeUnlocked("Saw"));
    EXPECT_TRUE(service().IsMapUnlocked("Reef"));
    EXPECT_EQ(service().UserData.listMapUnlocked.size(), 1u);

    service().PassProgressFish("Dozir");
    service().PassProgressBlade("Saw");
    service().PassProgressMap("Reef");
    service().PassProgressMap("Reef");
    // One save from UnlockFish and one each for the hero, the glove and the first Reef. The second
    // Reef adds nothing and so saves nothing.
    EXPECT_EQ(log.Count("-----> save! "), 4);
    EXPECT_TRUE(service().IsFishPassProgresison("Dozir"));
    EXPECT_TRUE(service().IsBladePassProgression("Saw"));
    EXPECT_TRUE(service().IsMapPassProgression("Reef"));
    // Winning an item on the track and unlocking it are kept in separate lists, so passing Dozir
    // does not unlock it.
    EXPECT_FALSE(service().IsFishUnlocked("Dozir"));
    EXPECT_FALSE(service().IsMapPassProgression("Manta"));
}

TEST_F(ProfileFixture, SetUserNameNeedsARecord) {
    service().SetUserName("Early");
    EXPECT_EQ(service().UserData.PlayerName, "");
    InitProfile();
    service().SetUserName("Finn");
    EXPECT_EQ(service().UserData.PlayerName, "Finn");
    // The new name leaves no dirty mark behind, so the autosave is not what this change waits for.
    EXPECT_FALSE(service().IsDirty());
}

TEST_F(ProfileFixture, CheckNewDataFindsEveryItemTheTrackHasNotGiven) {
    InitProfile();
    auto& u = service().UserData;
    int heroes = 0, maps = 0;
    // The won lists are filled from the catalogue by the same conditions the track uses for its
    // items. A map counts when it belongs to the default event and is not free; heroes and gloves
    // count by their unlock type.
    for (const auto& f : catalogue().FishDatas)
        if (f.ShopData && f.ShopData->UnlockType == gb::FishUnlockType::Progression) {
            u.listFishPassProgression.push_back(f.Id);
            ++heroes;
        }
    for (const auto& b : catalogue().BladeDatas)
        if (b.ShopData && b.ShopData->UnlockType == gb::BladeUnlockType::Progression)
            u.listBladePassProgression.push_back(b.Id);
    for (const auto& m : catalogue().MapDatas)
        if (m.ShopData.MapEvent == gb::MapEvent::Default && m.ShopData.UnlockType != gb::MapUnlockType::Free) {
            u.listMapPassProgression.push_back(m.Id);
            ++maps;
        }
    // At least two heroes are needed, because the list is later cut to heroes - 2 entries. At
    // least one map keeps the later count from passing on zero messages.
    ASSERT_GT(heroes, 1);
    ASSERT_GT(maps, 0);
    EXPECT_TRUE(service().CheckNewData()) << "the colour variants are still to win";
    for (const auto& v : catalogue().VariantDatas) u.listVariantPassProgression.value.push_back(v.Id);
    EXPECT_FALSE(service().CheckNewData());

    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    // Dropping the last two heroes and all the maps must give one message for each missing item,
    // so the check may not stop at the first thing it finds.
    u.listFishPassProgression.resize(heroes - 2);
    u.listMapPassProgression.clear();
    EXPECT_TRUE(service().CheckNewData());
    EXPECT_EQ(log.Count("Found New Fish"), 2);  // every walk runs to its end
    EXPECT_EQ(log.Count("Found New Map"), maps);
}

// Only an empty id falls back to the catalogue. An id the catalogue may not know is returned
// unchanged, so callers cannot take the result as proof that such a map exists.
TEST_F(ProfileFixture, TheSelectedMapFallsBackToTheCataloguesFirst) {
    service().UserData.MapIdSelected = "";
    EXPECT_EQ(service().GetMapIdSelected(), catalogue().MapDatas.front().Id);
    service().UserData.MapIdSelected = "Elsewhere";
    EXPECT_EQ(service().GetMapIdSelected(), "Elsewhere");
}

}  // namespace
