// The session report's arithmetic on small hand-made sessions: which matches count,
// the streaks, the blocks, the gaps between track rewards, the track running out, and
// the quartiles over sessions with a track that never ran out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "game/session/SessionFigures.h"

namespace {

using namespace gb;

/// A session written one match a word: its first letter c (a coached match, lost), W
/// or L; then any of r (won an item on the track), f (the track is empty after it), k
/// (alive when the clock ran out), b (a boss came), B (a boss came and was killed).
std::vector<SessionMatchRow> Session(const std::string& words) {
    std::vector<SessionMatchRow> rows;
    std::istringstream in(words);
    for (std::string w; in >> w;) {
        SessionMatchRow r;
        r.match = static_cast<int>(rows.size()) + 1;
        r.scripted = w[0] == 'c';
        r.win = w[0] == 'W';
        for (char m : w.substr(1)) {
            if (m == 'r') r.won.push_back("Hero x");
            if (m == 'f') r.finished = true;
            if (m == 'k') r.clockEnded = true;
            if (m == 'b' || m == 'B') r.bossesMet += 1;
            if (m == 'B') r.bossesBeaten += 1;
        }
        rows.push_back(r);
    }
    return rows;
}

TEST(SessionFigures, StreaksGapsAndTheTrackRunningOut) {
    struct Case {
        const char* session;
        int counted, wins, winStreak, lossStreak;
        std::vector<int> gaps;
        bool lastOpen;
        std::optional<int> trackOut;
    };
    const Case cases[] = {
        // The coached matches neither count nor break a streak nor start a gap.
        {"c c W W L L L W", 6, 3, 2, 3, {6}, true, {}},
        {"c c Wr L L Lr L", 5, 1, 1, 4, {1, 3, 1}, true, {}},
        // A reward on the session's last match leaves no open gap.
        {"L Lr L Lr", 4, 0, 0, 4, {2, 2}, false, {}},
        // Once the track is empty nothing is waited for: no gap after it.
        {"W Wrf L L L", 5, 2, 2, 3, {2}, false, 2},
        {"c Lr Lr Lrf W", 4, 1, 1, 3, {1, 1, 1}, false, 4},
        {"c c", 0, 0, 0, 0, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        const SessionFigures f = FigureSession(Session(c.session));
        EXPECT_EQ(f.counted, c.counted);
        EXPECT_EQ(f.wins, c.wins);
        EXPECT_EQ(f.longestWinStreak, c.winStreak);
        EXPECT_EQ(f.longestLossStreak, c.lossStreak);
        EXPECT_EQ(f.rewardGaps, c.gaps);
        EXPECT_EQ(f.lastGapOpen, c.lastOpen);
        EXPECT_EQ(f.trackOut, c.trackOut);
    }
    const SessionFigures f = FigureSession(Session("c c Wr L L Lr L"));
    EXPECT_DOUBLE_EQ(f.MeanRewardGap(), 5.0 / 3);
    EXPECT_EQ(f.MaxRewardGap(), 3);
}

TEST(SessionFigures, BlocksKeepToTheSessionsNumberingAndShowACutLastBlock) {
    // Matches 1-10 hold 8 ordinary matches after the coached two; 11-12 are cut short.
    const auto rows = Session("c c W L W W L L W W W L");
    const std::vector<WinBlock> per10 = WinBlocks(rows, 10);
    ASSERT_EQ(per10.size(), 2u);
    EXPECT_EQ(per10[0].first, 1);
    EXPECT_EQ(per10[0].last, 10);
    EXPECT_EQ(per10[0].counted, 8);
    EXPECT_EQ(per10[0].wins, 5);
    EXPECT_EQ(per10[1].first, 11);
    EXPECT_EQ(per10[1].last, 12);
    EXPECT_EQ(per10[1].counted, 2);
    EXPECT_EQ(per10[1].wins, 1);
    const std::vector<WinBlock> per25 = WinBlocks(rows, 25);
    ASSERT_EQ(per25.size(), 1u);
    EXPECT_EQ(per25[0].last, 12);
    EXPECT_EQ(per25[0].wins, 6);
    // Exactly one block's worth is one block, one more match opens the next.
    EXPECT_EQ(WinBlocks(Session("W W W W W W W W W W"), 10).size(), 1u);
    EXPECT_EQ(WinBlocks(Session("W W W W W W W W W W L"), 10).size(), 2u);
}

TEST(SessionFigures, TheClockAndTheBossesCountOnlyOrdinaryMatches) {
    const SessionFigures f = FigureSession(Session("ckB Wk Lk Lb WkBB L"));
    EXPECT_EQ(f.survivedToClock, 3);
    EXPECT_EQ(f.firstAtClock, 2);
    EXPECT_EQ(f.bossMatches, 2);
    EXPECT_EQ(f.bossKilledMatches, 1);
    EXPECT_EQ(f.bossesMet, 3);
    EXPECT_EQ(f.bossesKilled, 2);
}

TEST(SessionFigures, SpreadInterpolatesAndReadsNotReachedPastTheLastFigure) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> values;
        int count;
        double min, q1, median, q3, max;
    };
    const Case cases[] = {
        {{4, 1, 3, 2}, 4, 1, 1.75, 2.5, 3.25, 4},
        {{5}, 1, 5, 5, 5, 5, 5},
        // A quartile between a figure and a track that never ran out is "not reached";
        // one that falls exactly on a figure keeps it.
        {{20, inf, 10, inf}, 4, 10, 17.5, inf, inf, inf},
        {{10, 20, 30, 40, inf}, 5, 10, 20, 30, 40, inf},
        {{inf, inf}, 2, inf, inf, inf, inf, inf},
        // A session without the figure is left out.
        {{nan, 3}, 1, 3, 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        const Spread s = SpreadOf(c.values);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.min, c.min);
        EXPECT_EQ(s.q1, c.q1);
        EXPECT_EQ(s.median, c.median);
        EXPECT_EQ(s.q3, c.q3);
        EXPECT_EQ(s.max, c.max);
    }
    EXPECT_EQ(SpreadOf({}).count, 0);
    EXPECT_EQ(SpreadOf({nan}).count, 0);
}

TEST(SessionFigures, TheSummaryOverSessionsTakesEachBlockFromTheSessionsThatReachedIt) {
    std::vector<SessionResult> sessions(3);
    sessions[0].rows = Session("c W W W W W W W W W W W");  // 11 ordinary, 11 won
    sessions[1].rows = Session("c L L L L L L L L L L Lrf");
    sessions[2].rows = Session("c W L");  // stopped early
    sessions[2].problem = "stuck";
    std::vector<SessionFigures> figures;
    for (const SessionResult& s : sessions) figures.push_back(FigureSession(s.rows));
    const std::vector<SummaryFigure> summary = SummarizeSessions(figures);
    auto find = [&](const std::string& key) -> const Spread& {
        for (const SummaryFigure& s : summary)
            if (s.key == key) return s.spread;
        ADD_FAILURE() << "no figure " << key;
        static const Spread none;
        return none;
    };
    EXPECT_EQ(find("winRate").median, 0.5);
    EXPECT_EQ(find("winsIn1-10").count, 3);
    EXPECT_EQ(find("winsIn1-10").median, 1);
    EXPECT_EQ(find("winsIn11-12").count, 2);
    EXPECT_EQ(find("winsIn11-12").max, 2);
    EXPECT_EQ(find("trackRunsOutAt").min, 12);
    EXPECT_TRUE(std::isinf(find("trackRunsOutAt").median));

    SessionOptions first;
    first.matches = 12;
    first.seed = 7;
    const std::string table = FormatSessionsTable(first, sessions);
    EXPECT_NE(table.find("not reached"), std::string::npos) << table;
    EXPECT_NE(table.find("stopped: seed 9: stuck"), std::string::npos) << table;
    const auto json = nlohmann::json::parse(FormatSessionsJson(first, sessions));
    EXPECT_EQ(json["sessions"].size(), 3u);
    EXPECT_EQ(json["sessions"][1]["figures"]["trackRunsOutAt"], 12);
    EXPECT_TRUE(json["summary"]["trackRunsOutAt"]["median"].is_null());
}

}  // namespace
