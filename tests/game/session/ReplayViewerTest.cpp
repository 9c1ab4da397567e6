// Watching a recording: the frames run at the watcher's pace and speed, a seek either
// way lands on the state a straight run reaches at that frame, and the end says
// whether the match ended as recorded.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/session/MatchRecorder.h"
#include "game/session/MatchSimulator.h"
#include "game/session/ReplayViewer.h"

namespace {

using namespace gb;

struct QuietViewerLog {
    QuietViewerLog() { eng::log::SetEnabled(false); }
    ~QuietViewerLog() { eng::log::SetEnabled(true); }
};

const MatchRecording& ViewerRecording() {
    static const MatchRecording recording = [] {
        QuietViewerLog quiet;
        SimulationOptions o;
        o.playedBefore = 5;
        o.matchTime = 12;
        o.seed = 4;
        MatchRecording r;
        SimulateMatch(o, 0, &r);
        return r;
    }();
    return recording;
}

std::unique_ptr<ReplayViewer> OpenViewer() {
    std::string problem;
    auto viewer = ReplayViewer::Open(ViewerRecording(), problem);
    EXPECT_TRUE(viewer) << problem;
    return viewer;
}

TEST(ReplayViewerTest, RunsTheFramesTheWatchingTimeOwesAtItsSpeedAndNoneWhilePaused) {
    QuietViewerLog quiet;
    auto v = OpenViewer();
    v->Advance(0.1);  // six frames of 1/60 s at 1x
    EXPECT_EQ(v->Frame(), 6);
    v->Faster();
    v->Advance(0.05);  // 2x: six more
    EXPECT_EQ(v->Frame(), 12);
    v->TogglePause();
    v->Advance(1);
    EXPECT_EQ(v->Frame(), 12);
    EXPECT_EQ(v->Strip().rfind("paused  2x  0:00 / 0:1", 0), 0u) << v->Strip();
    for (int i = 0; i < 6; ++i) v->Faster();
    EXPECT_EQ(v->Speed(), 4);
    for (int i = 0; i < 6; ++i) v->Slower();
    EXPECT_EQ(v->Speed(), 0.5);
}

TEST(ReplayViewerTest, ASeekEitherWayLandsOnTheStateOfAStraightRun) {
    QuietViewerLog quiet;
    auto straight = OpenViewer();
    straight->SeekToFrame(400);
    const uint64_t at400 = FinalStateHash(straight->scene());

    auto v = OpenViewer();
    v->SeekToFrame(600);
    v->Seek(-ReplayViewer::kSeekSeconds);  // back five seconds: 300 frames, played again from the start
    v->Seek(ReplayViewer::kSeekSeconds / 5);
    EXPECT_EQ(v->Frame(), 360);
    v->SeekToFrame(400);
    EXPECT_EQ(FinalStateHash(v->scene()), at400);

    v->SeekToFrame(v->Frames() + 50);  // past the end: the last frame, and the check
    EXPECT_TRUE(v->Ended());
    ASSERT_TRUE(v->EndedAsRecorded());
    EXPECT_TRUE(*v->EndedAsRecorded());
    EXPECT_NE(v->Strip().find("ended as recorded"), std::string::npos);
}

TEST(ReplayViewerTest, ARecordingThatCannotBeReplayedIsRefusedWithItsReason) {
    QuietViewerLog quiet;
    MatchRecording other = ViewerRecording();
    other.rulesFingerprint ^= 1;
    std::string problem;
    EXPECT_FALSE(ReplayViewer::Open(other, problem));
    EXPECT_EQ(problem.rfind("recorded under other rules", 0), 0u) << problem;
}

}  // namespace
