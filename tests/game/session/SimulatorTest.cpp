// The headless match runner: whole matches with the shipped content and the
// autopilot, pinned seeds that end in a win and in a loss, the same seed giving the
// same summary, cut matches and rejected options.
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/session/MatchSimulator.h"
#include "game/session/RulesFingerprint.h"

namespace {

using namespace gb;

/// Matches log a lot; the tests only look at the results.
struct QuietLog {
    QuietLog() { eng::log::SetEnabled(false); }
    ~QuietLog() { eng::log::SetEnabled(true); }
};

TEST(SimulatorTest, AnImmortalPilotWinsItsShortMatchRankedFirst) {
    QuietLog quiet;
    SimulationOptions o;
    o.immortal = true;
    o.matchTime = 20;
    o.seed = 2;
    const MatchResult m = SimulateMatch(o, 0);
    EXPECT_TRUE(m.win);
    EXPECT_FALSE(m.cut);
    EXPECT_EQ(m.rank, 1);
    EXPECT_GE(m.kills, 1);
    EXPECT_EQ(m.causeOfDeath, "survived");
    EXPECT_NEAR(m.timeSurvived, 20, 0.05);
}

TEST(SimulatorTest, AWeakHeroAgainstTheHardestLineUpLosesToABot) {
    QuietLog quiet;
    SimulationOptions o;
    o.heroId = "Piranha";
    o.wins = 60;        // the strongest map configuration
    o.playedBefore = 10;  // an ordinary match: a new profile's first is the coached one
    o.seed = 7;
    const MatchResult m = SimulateMatch(o, 0);
    EXPECT_FALSE(m.win);
    EXPECT_FALSE(m.cut);
    EXPECT_EQ(m.causeOfDeath, "bot");
    EXPECT_GT(m.timeSurvived, 5);
    EXPECT_LT(m.timeSurvived, 120);
}

// The rules' fingerprint (game/session/RulesFingerprint.h): the summaries of a fixed
// set of matches (four per map from seed 1 for a new profile, and four per map for a
// profile ten matches in, whose line-ups bring the bosses) hashed together. Any change
// of what a match does changes it: a new profile's scripted matches meet no boss, so
// without the second set a change of a boss or its glove went unnoticed.
TEST(SimulatorTest, TheSummariesOfTheFixedSeedsMatchTheStoredFingerprint) {
    QuietLog quiet;
    uint64_t hash = Fnv1a("");
    int mapsWithABoss = 0;
    for (const int played : {0, 10}) {
        for (const char* map : {"CoralReef", "FrozenSea", "KelpForest", "MidnightTrench", "SunkenCity"}) {
            SimulationOptions o;
            o.mapId = map;
            o.seed = 1;
            o.matches = 4;
            o.playedBefore = played;
            ASSERT_FALSE(ValidateSimulationOptions(o).has_value()) << map;
            const std::string summary = FormatSummaryJson(o, RunSimulation(o));
            if (played > 0) mapsWithABoss += summary.find("\"bossesMet\": 1") != std::string::npos;
            hash = Fnv1a(summary, hash);
        }
    }
    EXPECT_GT(mapsWithABoss, 0) << "the fixed set meets no boss, so the bosses' rules go unhashed";
    char printed[19];
    std::snprintf(printed, sizeof printed, "0x%016llx", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, kRulesFingerprint) << "the rules' fingerprint is now " << printed;
}

TEST(SimulatorTest, TheSameSeedGivesTheSameSummary) {
    QuietLog quiet;
    SimulationOptions o;
    o.seed = 4;
    o.matches = 2;
    o.matchTime = 8;
    const std::string first = FormatSummaryJson(o, RunSimulation(o));
    const std::string second = FormatSummaryJson(o, RunSimulation(o));
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"aggregate\""), std::string::npos);

    o.seed = 6;
    EXPECT_NE(FormatSummaryJson(o, RunSimulation(o)), first) << "another seed plays another match";
}

// A match draws only from its own source: the process-wide one is neither read nor
// moved on, so two matches can run side by side and a stray draw elsewhere (a menu's
// music) cannot change what a match does.
TEST(SimulatorTest, AMatchDrawsFromItsOwnSourceAndLeavesTheProcessWideOneAlone) {
    QuietLog quiet;
    SimulationOptions o;
    o.seed = 4;
    o.matchTime = 8;
    eng::Rng().Seed(123);
    const std::string first = FormatSummaryJson(o, RunSimulation(o));
    eng::Random untouched(123);
    EXPECT_EQ(eng::Rng().NextU64(), untouched.NextU64()) << "the match moved the process-wide source on";

    for (int i = 0; i < 7; ++i) eng::Rng().NextU64();  // draws between the matches
    EXPECT_EQ(FormatSummaryJson(o, RunSimulation(o)), first);
}

TEST(SimulatorTest, AMatchThatDoesNotEndIsCutAtTheLimitWithANote) {
    QuietLog quiet;
    SimulationOptions o;
    o.timed = false;
    o.immortal = true;  // never dies, and bots keep coming
    o.timeLimit = 8;
    const SimulationSummary s = RunSimulation(o);
    ASSERT_EQ(s.matches.size(), 1u);
    EXPECT_TRUE(s.matches[0].cut);
    EXPECT_FALSE(s.matches[0].win);
    EXPECT_EQ(s.matches[0].causeOfDeath, "cut");
    EXPECT_NEAR(s.matches[0].virtualSeconds, 8, 0.05);
    EXPECT_NE(FormatSummaryTable(o, s).find("note: matches marked \"cut\""), std::string::npos);
}

struct BadOption {
    const char* name;
    SimulationOptions options;
    const char* message;
};

class SimulatorOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(SimulatorOptions, AreRejectedWithAClearReason) {
    const auto problem = ValidateSimulationOptions(GetParam().options);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(GetParam().message), std::string::npos) << *problem;
}

SimulationOptions With(void (*edit)(SimulationOptions&)) {
    SimulationOptions o;
    edit(o);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatorOptions,
    ::testing::Values(BadOption{"map", With([](SimulationOptions& o) { o.mapId = "Atlantis"; }),
                                "unknown map \"Atlantis\""},
                      BadOption{"hero", With([](SimulationOptions& o) { o.heroId = "Nemo"; }), "unknown hero \"Nemo\""},
                      BadOption{"glove", With([](SimulationOptions& o) { o.gloveId = "Spoon"; }), "unknown glove"},
                      BadOption{"pilot", With([](SimulationOptions& o) { o.pilotProfile = "genius"; }), "genius"},
                      BadOption{"pilot_skill", With([](SimulationOptions& o) { o.pilotSkill = "godlike"; }),
                                "unknown pilot skill \"godlike\" (skills: novice, average, expert)"},
                      BadOption{"zero_matches", With([](SimulationOptions& o) { o.matches = 0; }), "--matches"},
                      BadOption{"negative_matches", With([](SimulationOptions& o) { o.matches = -3; }), "(got -3)"},
                      BadOption{"match_time", With([](SimulationOptions& o) { o.matchTime = 0; }), "--match-time"}),
    [](const ::testing::TestParamInfo<BadOption>& p) { return std::string(p.param.name); });

TEST(SimulatorOptionsTest, TheDefaultsAreValid) { EXPECT_FALSE(ValidateSimulationOptions({}).has_value()); }

}  // namespace
