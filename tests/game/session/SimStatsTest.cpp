// The simulator's figures: Wilson's interval against published values, quartiles by
// interpolation, and the aggregate of a handful of hand-made match results.
#include <gtest/gtest.h>

#include "game/session/MatchSimulator.h"
#include "game/session/SimStats.h"

namespace {

using namespace gb;

TEST(SimStatsTest, WilsonIntervalMatchesKnownValues) {
    struct Case {
        long wins, matches;
        double low, high;
    };
    const Case cases[] = {
        {0, 10, 0.0, 0.2775},      // no wins: the interval starts at 0, not below
        {5, 10, 0.2366, 0.7634},   // symmetric about one half
        {10, 10, 0.7225, 1.0},     // all wins: ends at 1, not above
        {1, 100, 0.0018, 0.0545},  // near 0 the interval is lopsided (Wald's would go negative)
        {30, 100, 0.2189, 0.3958}, {334, 1000, 0.3055, 0.3638}, {0, 0, 0.0, 1.0},  // nothing played: nothing known
    };
    for (const Case& c : cases) {
        const Interval i = WilsonInterval(c.wins, c.matches);
        EXPECT_NEAR(i.low, c.low, 5e-5) << c.wins << "/" << c.matches;
        EXPECT_NEAR(i.high, c.high, 5e-5) << c.wins << "/" << c.matches;
    }
}

TEST(SimStatsTest, QuartilesInterpolateBetweenSortedValues) {
    struct Case {
        std::vector<double> values;
        double q1, median, q3;
    };
    const Case cases[] = {
        {{4, 1, 3, 2}, 1.75, 2.5, 3.25},  // unsorted input; an even count takes the mean of the middle two
        {{7}, 7, 7, 7},
        {{1, 2, 3, 4, 100}, 2, 3, 4},  // one outlier moves no quartile
        {{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Quartiles q = QuartilesOf(c.values);
        EXPECT_DOUBLE_EQ(q.q1, c.q1);
        EXPECT_DOUBLE_EQ(q.median, c.median);
        EXPECT_DOUBLE_EQ(q.q3, c.q3);
    }
}

TEST(SimStatsTest, TheAggregateCountsCausesBossesAndWins) {
    auto match = [](bool win, const char* cause, int kills, double length, int bossesMet, int bossesBeaten) {
        MatchResult m;
        m.win = win;
        m.rank = win ? 1 : 3;
        m.causeOfDeath = cause;
        m.cut = std::string(cause) == "cut";
        m.kills = kills;
        m.matchLength = m.timeSurvived = length;
        m.bossesMet = bossesMet;
        m.bossesBeaten = bossesBeaten;
        return m;
    };
    const SimulationSummary s = Summarize({match(true, "survived", 8, 120, 1, 1), match(false, "bot", 2, 40, 0, 0),
                                           match(false, "boss", 6, 80, 2, 0), match(false, "zone", 4, 100, 0, 0),
                                           match(false, "survived", 3, 120, 0, 0)});
    EXPECT_EQ(s.wins, 1);
    EXPECT_EQ(s.withBoss, 2);  // matches with a boss, not bosses
    EXPECT_EQ(s.bossBeaten, 1);
    EXPECT_EQ(s.byBot, 1);
    EXPECT_EQ(s.byBoss, 1);
    EXPECT_EQ(s.byZone, 1);
    EXPECT_EQ(s.survived, 2);
    EXPECT_DOUBLE_EQ(s.kills.median, 4);
    EXPECT_DOUBLE_EQ(s.matchLength.median, 100);
    EXPECT_DOUBLE_EQ(s.meanRank, (1 + 3 * 4) / 5.0);
    EXPECT_NEAR(s.winRate.low, WilsonInterval(1, 5).low, 1e-12);
}

}  // namespace
