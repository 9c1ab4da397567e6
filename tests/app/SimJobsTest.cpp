// Matches on several threads: the same bytes as one thread, for a plain run, for the
// cells of a matrix and for the sessions of several new profiles.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/commands/MatchMatrix.h"
#include "app/commands/SimJobs.h"
#include "engine/core/Log.h"
#include "game/session/SessionFigures.h"

namespace {

using namespace gb;

/// Every figure of a result, doubles bit for bit, but the wall time (never printed).
std::string Exact(const MatchResult& m) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%d %llu %d %d %d %d %d %a %a %d %d %d %a %s %d %a", m.index,
                  static_cast<unsigned long long>(m.seed), m.win, m.rank, m.rankAtDeath.value_or(-1), m.kills, m.heads,
                  m.timeSurvived, m.matchLength, m.bossesMet, m.bossesBeaten, m.gloveLevel, m.longestStill,
                  m.causeOfDeath.c_str(), m.cut, m.virtualSeconds);
    return buf;
}

/// Short ordinary matches, so a run of many stays quick.
SimulationOptions Short(int matches) {
    SimulationOptions o;
    o.playedBefore = 10;
    o.matchTime = 6;
    o.matches = matches;
    o.seed = 3;
    return o;
}

class SimJobsTest : public testing::Test {
protected:
    void SetUp() override { eng::log::SetEnabled(false); }
    void TearDown() override { eng::log::SetEnabled(true); }
};

TEST_F(SimJobsTest, SixteenMatchesOnFourThreadsEqualOneThreadByteForByte) {
    SimulationOptions scripted = Short(16);
    scripted.playedBefore.reset();  // a new profile: the scripted, coached first match
    for (const SimulationOptions& o : {Short(16), scripted}) {
        SCOPED_TRACE(o.playedBefore ? "ordinary" : "scripted");
        const MatchRun one = RunMatches(o, 1);
        const MatchRun four = RunMatches(o, 4);
        ASSERT_FALSE(one.error.has_value());
        ASSERT_FALSE(four.error.has_value()) << *four.error;
        ASSERT_EQ(four.matches.size(), 16u);
        for (size_t m = 0; m < 16; ++m) EXPECT_EQ(Exact(four.matches[m]), Exact(one.matches[m])) << "match " << m;
        const SimulationSummary a = Summarize(one.matches), b = Summarize(four.matches);
        EXPECT_EQ(FormatSummaryJson(o, b), FormatSummaryJson(o, a));
        EXPECT_EQ(FormatSummaryTable(o, b), FormatSummaryTable(o, a));
    }
}

TEST_F(SimJobsTest, AMatrixPlayedOnThreadsPrintsTheSameTableAsOnOne) {
    const SimulationIds ids = CatalogueIds();
    ASSERT_GE(ids.maps.size(), 2u);
    ASSERT_GE(ids.heroes.size(), 2u);
    const SimulationOptions base = Short(3);
    const MatrixPlan plan = PlanMatrix(base, {{ids.heroes[0], ids.heroes[1]}, {ids.maps[0], ids.maps[1]}, {}});
    ASSERT_FALSE(plan.problem.has_value()) << *plan.problem;
    auto table = [&](int jobs) {
        std::vector<MatrixCell> cells;
        for (const SimulationOptions& cell : plan.cells) {
            MatchRun run = RunMatches(cell, jobs);
            EXPECT_FALSE(run.error.has_value());
            cells.push_back({cell.mapId, cell.heroId, cell.gloveId, Summarize(std::move(run.matches))});
        }
        return FormatMatrix(base, cells);
    };
    EXPECT_EQ(table(4), table(1));
}

TEST_F(SimJobsTest, SessionsOnThreadsPrintTheSameAsOnOneThread) {
    SessionOptions first;
    first.matches = 4;  // the coached two and two ordinary ones
    first.seed = 5;
    const SessionsRun one = RunSessions(first, 4, 1);
    const SessionsRun three = RunSessions(first, 4, 3);
    ASSERT_FALSE(one.error.has_value()) << *one.error;
    ASSERT_FALSE(three.error.has_value()) << *three.error;
    ASSERT_EQ(three.sessions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(three.sessions[i].problem.empty()) << three.sessions[i].problem;
        // Each is the session its seed plays alone.
        EXPECT_EQ(FormatSessionJson(NthSession(first, static_cast<int>(i)), three.sessions[i]),
                  FormatSessionJson(NthSession(first, static_cast<int>(i)), one.sessions[i]))
            << "session " << i;
    }
    EXPECT_EQ(FormatSessionsJson(first, three.sessions), FormatSessionsJson(first, one.sessions));
    EXPECT_EQ(FormatSessionsTable(first, three.sessions), FormatSessionsTable(first, one.sessions));
}

}  // namespace
