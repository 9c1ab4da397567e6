// Matches on several worker processes: the same bytes as one process, and a result
// line that survives the trip between processes exactly.
#include <gtest/gtest.h>

#include "app/commands/SimJobs.h"
#include "engine/core/Log.h"

namespace {

using namespace gb;

TEST(SimJobsTest, SeveralProcessesPrintTheSameBytesAsOne) {
    eng::log::SetEnabled(false);
    SimulationOptions o;
    o.playedBefore = 10;  // ordinary matches
    o.matchTime = 6;
    o.matches = 5;  // not a multiple of the workers: one gets fewer
    o.seed = 3;
    const MatchRun one = RunMatches(o, 1);
    const MatchRun three = RunMatches(o, 3);
    eng::log::SetEnabled(true);
    ASSERT_FALSE(one.error.has_value());
    ASSERT_FALSE(three.error.has_value()) << *three.error;
    ASSERT_EQ(three.matches.size(), 5u);
    const SimulationSummary a = Summarize(one.matches), b = Summarize(three.matches);
    EXPECT_EQ(FormatSummaryJson(o, a), FormatSummaryJson(o, b));
    EXPECT_EQ(FormatSummaryTable(o, a), FormatSummaryTable(o, b));
    for (size_t i = 0; i < three.matches.size(); ++i) EXPECT_EQ(three.matches[i].index, static_cast<int>(i));
}

TEST(SimJobsTest, AResultLineRoundTripsExactlyAndABrokenOneIsRefused) {
    MatchResult m;
    m.index = 41;
    m.seed = 18446744073709551615ull;
    m.win = true;
    m.rank = 1;
    m.rankAtDeath = 3;
    m.kills = 7;
    m.heads = 6;
    m.timeSurvived = 0.1 + 0.2;  // not a short decimal: must come back bit for bit
    m.matchLength = 119.98333333333333;
    m.bossesMet = 2;
    m.bossesBeaten = 1;
    m.gloveLevel = 2;
    m.causeOfDeath = "boss";
    m.virtualSeconds = 131.5;
    m.wallSeconds = 0.0421;
    const auto back = DecodeMatchResult(EncodeMatchResult(m));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->seed, m.seed);
    EXPECT_EQ(back->rankAtDeath, 3);
    EXPECT_EQ(back->timeSurvived, m.timeSurvived);
    EXPECT_EQ(back->matchLength, m.matchLength);
    EXPECT_EQ(back->causeOfDeath, "boss");
    EXPECT_EQ(EncodeMatchResult(*back), EncodeMatchResult(m));

    m.rankAtDeath.reset();  // a survivor has no place at death
    EXPECT_FALSE(DecodeMatchResult(EncodeMatchResult(m))->rankAtDeath.has_value());

    const std::string line = EncodeMatchResult(m);
    for (const std::string& broken : {std::string(), line.substr(0, line.size() / 2), line + " extra",
                                      std::string("1 2 3 x")})
        EXPECT_FALSE(DecodeMatchResult(broken).has_value()) << broken;
}

}  // namespace
