// Replaying recorded matches headless: a recorded match replays to the same result and
// final state, a changed recording does not, and a recording made under other rules or
// other content is refused before anything is played.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/match/RecordingFile.h"
#include "game/session/MatchSimulator.h"
#include "game/session/RulesFingerprint.h"

namespace {

using namespace gb;

struct QuietReplayLog {
    QuietReplayLog() { eng::log::SetEnabled(false); }
    ~QuietReplayLog() { eng::log::SetEnabled(true); }
};

SimulationOptions ShortMatch() {
    SimulationOptions o;
    o.playedBefore = 5;  // past the coaching: the ordinary match with its line-up
    o.matchTime = 15;
    o.seed = 3;
    return o;
}

const MatchRecording& Recorded() {
    static const MatchRecording recording = [] {
        QuietReplayLog quiet;
        MatchRecording r;
        SimulateMatch(ShortMatch(), 0, &r);
        return r;
    }();
    return recording;
}

TEST(ReplayTest, ARecordedMatchReplaysFromItsFileToTheSameResultAndFinalState) {
    QuietReplayLog quiet;
    const MatchRecording& recorded = Recorded();
    EXPECT_EQ(recorded.rulesFingerprint, kRulesFingerprint);
    EXPECT_TRUE(recorded.result.rfind("win, rank", 0) == 0 || recorded.result.rfind("loss, rank", 0) == 0)
        << recorded.result;
    ASSERT_GT(recorded.frames.size(), 15u * 60);

    const RecordingRead file = DecodeRecording(EncodeRecording(recorded));
    ASSERT_TRUE(file.recording) << file.problem;
    const ReplayOutcome replayed = ReplayMatch(*file.recording);
    EXPECT_TRUE(replayed.problem.empty()) << replayed.problem;
    EXPECT_EQ(replayed.result, recorded.result);
    EXPECT_EQ(replayed.finalStateHash, recorded.finalStateHash);
}

TEST(ReplayTest, RecordingAMatchDoesNotChangeIt) {
    QuietReplayLog quiet;
    const SimulationOptions o = ShortMatch();
    MatchRecording unused;
    const MatchResult plain = SimulateMatch(o, 0);
    const MatchResult recorded = SimulateMatch(o, 0, &unused);
    EXPECT_EQ(FormatSummaryJson(o, Summarize({plain})), FormatSummaryJson(o, Summarize({recorded})));
}

TEST(ReplayTest, AReplayWithOtherFrameLengthsEndsInAnotherState) {
    QuietReplayLog quiet;
    MatchRecording changed = Recorded();
    for (size_t i = 300; i < 420; ++i) changed.frames[i].dt = 1.0 / 30;  // two seconds at half the frame rate
    EXPECT_FALSE(ReplayMatch(changed).Matches(Recorded()));
}

struct Refusal {
    const char* name;
    void (*edit)(MatchRecording&);
    const char* problem;
};

class ReplayRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefusal, IsSaidAndNothingIsPlayed) {
    MatchRecording r = Recorded();
    GetParam().edit(r);
    const ReplayOutcome out = ReplayMatch(r);
    EXPECT_EQ(out.problem.rfind(GetParam().problem, 0), 0u) << out.problem;
    EXPECT_TRUE(out.result.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusal,
    ::testing::Values(
        Refusal{"other_rules", [](MatchRecording& r) { r.rulesFingerprint ^= 1; }, "recorded under other rules"},
        Refusal{"other_content", [](MatchRecording& r) { r.contentFingerprint ^= 1; }, "recorded with other content"},
        Refusal{"unknown_map", [](MatchRecording& r) { r.mapId = "Atlantis"; },
                "the recording's setup is not playable here: unknown map \"Atlantis\""}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

}  // namespace
namespace {
TEST(ReplaySizeTest, ATwoMinuteSimulatedMatchIsWellUnder64KB) {
    QuietReplayLog quiet;
    gb::SimulationOptions o;
    o.playedBefore = 5;
    o.seed = 1;
    o.immortal = true;  // lives to the clock's end: the whole two minutes
    gb::MatchRecording r;
    gb::SimulateMatch(o, 0, &r);
    const size_t bytes = gb::EncodeRecording(r).size();
    std::printf("a simulated match of %.1f s (%zu frames): %zu bytes recorded\n", r.frames.size() / 60.0,
                r.frames.size(), bytes);
    RecordProperty("bytes", static_cast<int>(bytes));
    EXPECT_GE(r.frames.size(), 120u * 60);
    EXPECT_LT(bytes, 40u * 1024);
}
}  // namespace
