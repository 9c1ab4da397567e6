// Replaying recorded matches headless: a recorded match replays to the same result and
// final state, a changed recording does not, and a recording made under other rules or
// other content is refused before anything is played.
#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/match/RecordingFile.h"
#include "game/session/MatchSimulator.h"
#include "game/session/RulesFingerprint.h"

namespace {

using namespace gb;

// Records short matches, one driven by the simulator's pilot and one by scripted keys, sends them
// through EncodeRecording and DecodeRecording, and compares what ReplayMatch reaches with the
// result and state hash stored in the recording. Both recordings are built on first use and shared
// by const reference, so tests that alter one take a copy. The remaining tests change commands,
// frame lengths or setup fields to show that a replay depends on them, and the last one bounds the
// encoded size.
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

// Holds the match as the pilot played it. Since it is built once, a test can compare an edited
// copy with the untouched original by calling this again.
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
    // At 60 frames a second 15 s is 900 frames; a match that broke off early would fail here
    // instead of passing as a trivially short replay.
    ASSERT_GT(recorded.frames.size(), 15u * 60);

    // Replaying the decoded copy, not the one in memory, means that a field lost or rounded by the
    // file format shows up as a different result or hash.
    const RecordingRead file = DecodeRecording(EncodeRecording(recorded));
    ASSERT_TRUE(file.recording) << file.problem;
    const ReplayOutcome replayed = ReplayMatch(*file.recording);
    EXPECT_TRUE(replayed.problem.empty()) << replayed.problem;
    EXPECT_EQ(replayed.result, recorded.result);
    EXPECT_EQ(replayed.finalStateHash, recorded.finalStateHash);
}

/// A person at the keys: swims in turns (the arrows held, two at a time), strikes
/// (A) twice a second and dashes (S) every three seconds; keys press on release.
void KeysPlayer(eng::Engine& engine, long frame) {
    eng::Input& in = engine.input();
    // Each turn lasts 90 frames and the four repeat every 360: right and down, right and up, left
    // and up, left and down. Frame 200 gives 200 / 90 = 2, so Left and Up are held.
    const long turn = frame / 90 % 4;
    in.SetKey(eng::Key::Right, turn == 0 || turn == 1);
    in.SetKey(eng::Key::Up, turn == 1 || turn == 2);
    in.SetKey(eng::Key::Left, turn == 2 || turn == 3);
    in.SetKey(eng::Key::Down, turn == 3 || turn == 0);
    // True for one frame in 30, so the key goes down on frame 0 and is let go on frame 1, which
    // completes a press.
    in.SetKey(eng::Key::A, frame % 30 == 0);
    in.SetKey(eng::Key::S, frame % 180 == 0);
}

const MatchRecording& PlayedByKeys() {
    static const MatchRecording recording = [] {
        QuietReplayLog quiet;
        MatchRecording r;
        PlayScriptedMatch(ShortMatch(), 0, KeysPlayer, &r);
        return r;
    }();
    return recording;
}

TEST(ReplayTest, AMatchPlayedThroughKeyEventsReplaysWithoutThePilotToTheSameResultAndFinalState) {
    QuietReplayLog quiet;
    const MatchRecording& played = PlayedByKeys();
    // An empty pilot skill marks a match played by a person; the coaching refusal below clears the
    // same field to get one.
    EXPECT_TRUE(played.pilotSkill.empty());
    ASSERT_GT(played.frames.size(), 15u * 60);
    auto count = [&](auto pred) { return std::count_if(played.frames.begin(), played.frames.end(), pred); };
    // The whole command went through the seam: steering, strikes and dashes.
    EXPECT_GT(count([](const RecordedFrame& f) { return f.command.steering; }), 600);
    // The bounds leave room for presses that yield no command: in the first 900 frames A goes down
    // 30 times and S 5 times.
    EXPECT_GT(count([](const RecordedFrame& f) { return f.command.strike; }), 10);
    EXPECT_GT(count([](const RecordedFrame& f) { return f.command.powerStrike; }), 2);

    const RecordingRead file = DecodeRecording(EncodeRecording(played));
    ASSERT_TRUE(file.recording) << file.problem;
    const ReplayOutcome replayed = ReplayMatch(*file.recording);
    EXPECT_TRUE(replayed.problem.empty()) << replayed.problem;
    EXPECT_EQ(replayed.result, played.result);
    EXPECT_EQ(replayed.finalStateHash, played.finalStateHash);
}

TEST(ReplayTest, AReplayOfAPersonsMatchIsDrivenByTheRecordedCommands) {
    QuietReplayLog quiet;
    MatchRecording still = PlayedByKeys();
    // The frames and their lengths stay and only the commands are blanked, so a different final
    // hash must come from the missing commands.
    for (RecordedFrame& f : still.frames) f.command = {};
    EXPECT_NE(ReplayMatch(still).finalStateHash, PlayedByKeys().finalStateHash);
}

TEST(ReplayTest, RecordingAMatchDoesNotChangeIt) {
    QuietReplayLog quiet;
    const SimulationOptions o = ShortMatch();
    MatchRecording unused;
    const MatchResult plain = SimulateMatch(o, 0);
    const MatchResult recorded = SimulateMatch(o, 0, &unused);
    // Comparing the one-match summaries as text covers every figure they print in a single check.
    EXPECT_EQ(FormatSummaryJson(o, Summarize({plain})), FormatSummaryJson(o, Summarize({recorded})));
}

TEST(ReplayTest, AReplayWithOtherFrameLengthsEndsInAnotherState) {
    QuietReplayLog quiet;
    MatchRecording changed = Recorded();
    // These 120 frames now cover 120 / 30 = 4 s of play instead of 2, while the commands in them
    // are unchanged.
    for (size_t i = 300; i < 420; ++i) changed.frames[i].dt = 1.0 / 30;  // two seconds at half the frame rate
    EXPECT_FALSE(ReplayMatch(changed).Matches(Recorded()));
}

struct Refusal {
    const char* name;
    // A plain function pointer is enough because the edits below are lambdas that capture nothing.
    void (*edit)(MatchRecording&);
    const char* problem;
};

class ReplayRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefusal, IsSaidAndNothingIsPlayed) {
    MatchRecording r = Recorded();
    GetParam().edit(r);
    const ReplayOutcome out = ReplayMatch(r);
    EXPECT_EQ(out.problem.rfind(GetParam().problem, 0), 0u) << out.problem;
    // A result is filled in by playing, so an empty one shows that the refusal came first.
    EXPECT_TRUE(out.result.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusal,
    ::testing::Values(
        Refusal{"other_rules", [](MatchRecording& r) { r.rulesFingerprint ^= 1; }, "recorded under other rules"},
        Refusal{"other_content", [](MatchRecording& r) { r.contentFingerprint ^= 1; }, "recorded with other content"},
        Refusal{"person_in_coaching",
                [](MatchRecording& r) {
                    // Both edits are needed: the shared recording has a pilot and starts past the
                    // coaching, and the refusal is for a person's match during it.
                    r.pilotSkill.clear();
                    r.tutorialStep = 0;
                },
                "a match played by a person during the coaching is not replayed"},
        Refusal{"paid_with_an_advert", [](MatchRecording& r) { r.unreplayable = "the player revived with an advert"; },
                "this match cannot be replayed: the player revived with an advert"},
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
    // 120 s at 60 frames a second is 7200 frames, so the size below is measured on a full-length
    // match.
    EXPECT_GE(r.frames.size(), 120u * 60);
    // 40 KB is 40960 bytes, or about 5.7 bytes a frame over 7200 frames; a larger frame encoding
    // fails here well before the 64 KB in the test's name.
    EXPECT_LT(bytes, 40u * 1024);
}
}  // namespace
