// The channel table, the name rules per channel, the attribution gate and the
// first-day, unlock and revenue events, read back from the journal they end in.
#include "game/services/AnalyticService.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/core/Store.h"
#include "game/services/EventJournal.h"

namespace {

namespace fs = std::filesystem;
using gb::ANALYTIC_MODULE;
using gb::AnalyticService;
using Channels = AnalyticService::Channels;

// Drives AnalyticService and reads the outcome back from a journal file on disk or from the
// service's own event list. The fixture gives a test an empty in-memory store, a fresh folder and
// a service component wired to the journal, a settable day count and a fixed revenue rule. Tests
// steer the service by changing `days` or its function members before the call. The user property
// test at the end shares the same journal and game store with a tracker component.
class AnalyticServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaced before the service is created, so first-day flags and revenue totals left by an
        // earlier test cannot reach this one.
        gb::SetGameStore(eng::MakeMemoryStore());
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the path, which is why it is emptied first.
        dir = fs::temp_directory_path() / ("gb-analytics-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);  // a journal's folder is not made for it
        journal = std::make_unique<gb::EventJournal>((dir / "analytics.jsonl").string());
        service = engine.CreateObject("AnalyticService")->AddComponent<AnalyticService>();
        service->journal = journal.get();
        // Reads the member at call time, so a test can move to another day by assigning `days`
        // after setup.
        service->DaysSinceFirstPlay = [this] { return days; };
        // Both limits are 1: the threshold tests below rely on a total of 0.8 staying under it and
        // 1.1 passing it, and on one day as the time limit.
        service->RevenueRules = [] { return AnalyticService::RevenueRule{1, 1}; };
    }
    void TearDown() override {
        // The service still holds the raw pointer, so nothing may be logged through it after this.
        journal.reset();
        fs::remove_all(dir);
    }
    /// "channel:name" of every journal line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // Parses the file anew on each call, so a test sees only what has really been written.
        for (const auto& e : gb::ReadJournalFile(journal->Path())) out.push_back(e.channel + ":" + e.event);
        return out;
    }
    std::vector<gb::JournalEntry> Entries() const { return gb::ReadJournalFile(journal->Path()); }

    eng::Engine engine;
    fs::path dir;
    std::unique_ptr<gb::EventJournal> journal;
    // Borrowed from the engine object it was added to; the fixture does not delete it.
    AnalyticService* service = nullptr;
    int days = 0;
};

TEST(AnalyticChannels, EachSelectorReachesItsChannels) {
    const Channels E{true, false, false}, V{false, true, false}, A{false, false, true}, all{true, true, true}, none{};
    // -1 and 99 lie outside the run from 0 to 13 and still reach all three channels, so an
    // unexpected selector does not silence an event. Only 7 reaches none.
    const std::pair<int, Channels> table[] = {{0, all},
                                              {1, E},
                                              {2, V},
                                              {3, A},
                                              {4, all},
                                              {5, {true, true, false}},
                                              {6, {true, false, true}},
                                              {7, none},
                                              {8, all},
                                              {9, {true, false, true}},
                                              {10, {true, true, false}},
                                              {11, {true, true, false}},
                                              {12, {false, true, true}},
                                              {13, all},
                                              {-1, all},
                                              {99, all}};
    for (const auto& [value, expected] : table)
        EXPECT_EQ(AnalyticService::ChannelsOf(static_cast<ANALYTIC_MODULE>(value)), expected) << value;
}

TEST_F(AnalyticServiceTest, ChannelsGoInOrderAndKeepTheirOwnNameRules) {
    // Opens the attribution gate; without it both attribution lines expected below would be
    // missing.
    service->isInitAttributionSuccess = true;
    // One call makes three lines. Only the events channel turns the space and the hyphen into
    // underscores.
    service->LogEvent("boss fight-won", {{"hp", 3}}, ANALYTIC_MODULE::ALL);
    service->LogEvent("plain", {}, ANALYTIC_MODULE::ATTRIBUTION);
    // This selector reaches no channel, so the event is absent from the journal, yet Names() still
    // lists it: the service records the call apart from its delivery.
    service->LogEvent("nowhere", {}, ANALYTIC_MODULE::ENGINE_SOCIAL);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"engine:boss fight-won", "events:boss_fight_won",
                                                 "attribution:boss fight-won", "attribution:plain"}));
    const auto entries = Entries();
    EXPECT_EQ(entries[0].params["hp"], 3);    // the engine keeps values as they are
    EXPECT_EQ(entries[2].params["hp"], "3");  // attribution sends text
    // An attribution event without parameters is given this filler pair.
    EXPECT_EQ(entries[3].params, (nlohmann::json{{"test", "test"}}));
    EXPECT_EQ(service->Names(), (std::vector<std::string>{"boss fight-won", "plain", "nowhere"}));
}

TEST_F(AnalyticServiceTest, AttributionWaitsUntilItIsStarted) {
    // The attribution half is dropped, not queued: setting the flag afterwards does not bring
    // "early" back.
    service->LogEvent("early", {}, ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
    service->isInitAttributionSuccess = true;
    service->LogEvent("late", {}, ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"events:early", "events:late", "attribution:late"}));
}

TEST_F(AnalyticServiceTest, FirstDayEventsAreSentOnceAndOnlyOnTheFirstDay) {
    service->LogEventGameResult(true);
    // The first win stored Day0FirstWin, so this one is silent. A loss has its own flag and is
    // still reported.
    service->LogEventGameResult(true);
    service->LogEventGameResult(false);
    service->LogEventLevelUpD0(3);
    // Still day 0, but level 11 is not reported while level 3 is, so the day alone does not
    // decide.
    service->LogEventLevelUpD0(11);
    days = 1;
    service->LogEventLevelUpD0(4);
    service->LogEventGameResult(false);  // Day0FirstLose is already set; the day is past anyway
    EXPECT_EQ(service->Names(),
              (std::vector<std::string>{"First_game_win_on_D0", "First_game_lose_on_D0", "Progression_leve3_on_D0"}));
    EXPECT_EQ(gb::GameStore().GetInt("Day0FirstWin"), 1);
}

TEST_F(AnalyticServiceTest, AMapUnlockCarriesTheDayAndADayNamedEventBeforeDayFour) {
    service->isInitAttributionSuccess = true;
    // Order 0 stands for a map without a place in the order; "Third" gets it and logs nothing.
    service->MapUnlockOrder = [](const std::string& id) { return id == "First" ? 1 : id == "Second" ? 2 : 0; };
    // Day 2 gives the plain event and the one named after the day; day 5 gives only the plain one.
    days = 2;
    service->UnlockMapEvent("First");
    days = 5;
    service->UnlockMapEvent("Second");
    service->UnlockMapEvent("Third");
    EXPECT_EQ(service->Names(), (std::vector<std::string>{"Unlock_map1", "unlock_map1_d2", "Unlock_map2"}));
    EXPECT_EQ(Entries()[0].params["day"], 2.0);
}

TEST_F(AnalyticServiceTest, RevenueIsReportedEachTimeAndInThresholdsOfItsTotal) {
    gb::ImpressionData im{"US", "GillbladeSim", "unit", "Revive", 0.4, "interstitial"};
    // The running total goes 0.4, 0.8, 1.1, so only the third impression reaches the limit of 1,
    // while each one sends its own ad_impression.
    for (double r : {0.4, 0.4, 0.3}) {
        im.Revenue = r;
        service->SendEventRealtime(im);
        service->SendEventThreshold(im, gb::AdFormat::interstitial);
    }
    const auto names = service->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_impression"), 3);
    ASSERT_EQ(std::count(names.begin(), names.end(), "ad_impression_threshold"), 1);
    EXPECT_EQ(names.back(), "ad_impression_threshold");
    const auto& params = service->events.back().eventData;
    ASSERT_EQ(params.size(), 8u);
    EXPECT_EQ(params[0].first, "ad_platform");
    EXPECT_EQ(params[4].first, "value");
    // The value is the collected total of 1.1, not the last impression's 0.3. The tolerance allows
    // for the total being kept as a float.
    EXPECT_NEAR(std::get<double>(params[4].second), 1.1, 1e-6);
    // Sending clears the stored total, so the next threshold starts counting from zero.
    EXPECT_EQ(gb::GameStore().GetFloat("revenueAdinterstitial"), 0.0f);
}

TEST_F(AnalyticServiceTest, TheThresholdIsAlsoDueAfterTheDaysOrWhenTheStoredTimeIsBroken) {
    using namespace std::chrono;
    const auto now = sys_days{2026y / 12 / 24} + 15h;
    service->Now = [now] { return now; };
    // Three impressions of 0.01 come to 0.03 at most, far below 1, so only the time can make the
    // event due.
    gb::ImpressionData im{"US", "GillbladeSim", "unit", "Revive", 0.01, "video_reward"};
    struct Case {
        const char* stored;
        bool sent;
    };
    // Only the stored date counts: from 23 December 00:00 to 24 December 15:00 is 39 hours, over
    // one day, though 23:00 itself is just 16 hours back. The second row is 15 hours from its
    // midnight. Text that cannot be read as a time counts as due.
    const Case cases[] = {{"2026-12-23 23:00:00", true},  // 1.6 days since that midnight
                          {"2026-12-24 01:00:00", false},
                          {"yesterday-ish", true}};
    for (const auto& c : cases) {
        // Has() looks through the whole list, so an event left from the previous row would hide a
        // missing one.
        service->events.clear();
        gb::GameStore().SetString("time_login_check_revvideo_rewarded", c.stored);
        service->SendEventThreshold(im, gb::AdFormat::video_rewarded);
        EXPECT_EQ(service->Has("ad_impression_threshold"), c.sent) << c.stored;
    }
}

TEST_F(AnalyticServiceTest, RewardedVideoEventsCarryThePlacement) {
    service->isInitAttributionSuccess = true;
    service->CurrentPlacement = "Revive";
    service->OnVideoAds_Click();
    // One click has a different name on each of the two channels.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"events:videoads_click", "attribution:event_video_reward_clicked"}));
    EXPECT_EQ(Entries()[0].params["reward_source"], "Revive");
}

}  // namespace

#include "game/services/UserPropertiesTracker.h"
#include "tests/support/LogCapture.h"

namespace {

TEST_F(AnalyticServiceTest, UserPropertiesMapTheirKeysCountAndSumTheTimeInTheApp) {
    auto* tracker = engine.CreateObject("Tracker")->AddComponent<gb::UserPropertiesTracker>();
    tracker->journal = journal.get();
    // Two short keys are translated; a key without a translation comes back unchanged.
    EXPECT_EQ(gb::UserPropertiesTracker::PropertyName("ccol"), "song_end");
    EXPECT_EQ(gb::UserPropertiesTracker::PropertyName("sown"), "play_time");
    EXPECT_EQ(gb::UserPropertiesTracker::PropertyName("lvl"), "lvl");
    {
        // The error is expected only inside this scope. The call adds no journal line, as the
        // count of four below shows.
        gbtest::ExpectErrorLogs expected;
        tracker->SetUserProperty("coins", "3");
    }
    tracker->TrackSession();
    tracker->TrackSession();
    tracker->OnApplicationPause(true);  // the first pause only records the time
    tracker->OnApplicationPause(false);
    engine.StepFrame(2.5);
    tracker->OnApplicationPause(true);
    auto entries = Entries();
    // Two sessions, counted 1 and 2, then one total_time for each of the two pauses.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].event, "session");
    EXPECT_EQ(entries[1].params["value"], "2");
    EXPECT_EQ(entries[2].params["value"], "0");
    EXPECT_EQ(entries[3].event, "total_time");
    // The 2.5 seconds are the frame stepped between resuming and the second pause.
    EXPECT_NEAR(gb::GameStore().GetFloat("total_time"), 2.5f, 1e-3);
    // Not sent while the event-analytics client is not ready.
    tracker->AnalyticsReady = [] { return false; };
    tracker->TrackSession();
    EXPECT_EQ(Entries().size(), 4u);
    // A second tracker removes itself.
    auto* second = engine.CreateObject("Tracker2")->AddComponent<gb::UserPropertiesTracker>();
    (void)second;
    engine.StepFrame(0.1);
    EXPECT_EQ(gb::UserPropertiesTracker::Instance(), tracker);
}

}  // namespace
