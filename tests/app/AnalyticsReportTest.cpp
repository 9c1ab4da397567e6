// The operator's summary of a journal: counts from the event-analytics channel only.
#include "app/commands/AnalyticsCommand.h"

#include <gtest/gtest.h>

namespace {

// The time is derived from the number, so entry 11 carries t 11000 and a list written in seq order
// is in time order too. Params default to an empty object, not null.
gb::JournalEntry E(uint64_t seq, const char* ch, const char* name, nlohmann::json params = nlohmann::json::object()) {
    return {seq, ch, static_cast<int64_t>(seq) * 1000, name, std::move(params)};
}

TEST(AnalyticsReport, CountsTheFunnelMatchesFirstDayAndAdvertsOnce) {
    const nlohmann::json inter{{"ad_format", "interstitial"}, {"value", 0.25}};
    const nlohmann::json video{{"ad_format", "video_reward"}, {"value", 0.5}};
    // Entries 12 and 16 are the decoys: an impression repeated on attribution and a win on engine.
    // They belong in the header's total of 16 but in none of the figures below it.
    const std::vector<gb::JournalEntry> entries = {
        E(1, "events", "tutorial_1_strike"),
        E(2, "events", "tutorial_1_run"),
        E(3, "events", "battle_1_start"),
        E(4, "events", "battle_1_win"),
        E(5, "events", "First_game_win_on_D0"),
        E(6, "events", "d0_first_kill"),
        E(7, "events", "battle_2_start"),
        E(8, "events", "battle_2_lose"),
        E(9, "events", "battle_3_start"),
        E(10, "events", "battle_3_win"),
        E(11, "events", "ad_impression", inter),
        E(12, "attribution", "ad_impression", inter),
        E(13, "events", "ad_impression", video),
        E(14, "events", "ad_impression", video),
        E(15, "events", "ad_impression_threshold", video),
        E(16, "engine", "battle_9_win"),
    };
    const std::string out = gb::app::FormatAnalyticsReport(entries, 2);
    EXPECT_NE(out.find("16 events (1 engine, 14 event analytics, 1 attribution), 2 unreadable lines skipped"),
              std::string::npos)
        << out;
    // One run against one strike is 100%. No dash entry exists, and its row must still be printed,
    // with 0.
    EXPECT_NE(out.find("run              1  100.0% of strike"), std::string::npos) << out;
    EXPECT_NE(out.find("dash             0  0.0% of strike"), std::string::npos) << out;
    // Battles 1 and 3 are won and 2 is lost, so 2 / 3 prints as 66.7%. Counting battle_9_win would
    // give 3 won.
    EXPECT_NE(out.find("started 3, won 2, lost 1, win rate 66.7%"), std::string::npos) << out;
    EXPECT_NE(out.find("First_game_win_on_D0"), std::string::npos);
    EXPECT_NE(out.find("interstitial       1 impressions  $0.2500  (0 threshold reports)"), std::string::npos) << out;
    // Two impressions at 0.5 make $1.0000. The threshold entry also carries 0.5 but is only
    // counted, otherwise the sum would be $1.5000.
    EXPECT_NE(out.find("video_reward       2 impressions  $1.0000  (1 threshold reports)"), std::string::npos) << out;
}

TEST(AnalyticsReport, AnEmptyJournalSaysSo) {
    const std::string out = gb::app::FormatAnalyticsReport({}, 0);
    EXPECT_NE(out.find("0 events"), std::string::npos);
    EXPECT_NE(out.find("(no impressions)"), std::string::npos);
    // With no match finished there is nothing to divide by, so a dash stands in for the
    // percentage.
    EXPECT_NE(out.find("win rate -"), std::string::npos);
}

}  // namespace
