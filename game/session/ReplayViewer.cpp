/*
 * Plays a recorded match by stepping a simulation of it, with pause, speeds and seeking. Real time
 * is added to a debt, and recorded frames run while the debt covers their length, so the display's
 * rate does not change the steps. Seeking back rebuilds the match and runs it forward again. Once
 * the run has ended, its result and state hash are compared with the recorded ones, and the strip
 * shows the verdict.
 */
#include "game/session/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "game/core/Store.h"
#include "game/session/MatchRecorder.h"

namespace gb {

namespace {

std::string Clock(double seconds) {
    const int whole = static_cast<int>(std::max(0.0, seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

std::string SpeedText(double speed) {
    char text[16];
    std::snprintf(text, sizeof text, speed < 1 ? "%.1fx" : "%.0fx", speed);
    return text;
}

}  // namespace

std::unique_ptr<ReplayViewer> ReplayViewer::Open(MatchRecording recording, std::string& problem) {
    ReplaySetup setup = ReplaySetupOf(recording);
    if (!setup.options) {
        problem = setup.problem;
        return nullptr;
    }
    if (recording.frames.empty()) {
        problem = "the recording holds no frame";
        return nullptr;
    }
    problem.clear();
    return std::unique_ptr<ReplayViewer>(new ReplayViewer(std::move(recording), std::move(*setup.options)));
}

ReplayViewer::ReplayViewer(MatchRecording recording, SimulationOptions options)
    : recording_(std::move(recording)), options_(std::move(options)) {
    for (const RecordedFrame& f : recording_.frames) length_ += f.dt;
    Build();
}

ReplayViewer::~ReplayViewer() = default;

// Puts the match back at its start and forgets the verdict; the speed, the pause and the owed time
// are left as they are.
void ReplayViewer::Build() {
    run_.reset();  // the old engine goes first: its teardown writes nothing into the new one's store
    run_ = std::make_unique<SteppedMatch>(options_, 0, &recording_, nullptr, nullptr);
    endedAsRecorded_.reset();
    stopped_ = false;
}

long ReplayViewer::Frame() const { return run_->Frame(); }

// Adds up the recorded lengths of the frames already run, so the cost grows with the position in
// the match.
double ReplayViewer::Seconds() const {
    double t = 0;
    const long n = std::min(Frame(), Frames());
    for (long i = 0; i < n; ++i) t += recording_.frames[static_cast<size_t>(i)].dt;
    return t;
}

// A step that returns false sets stopped_, which ends the loop short of the target and holds until
// the next Build.
void ReplayViewer::RunTo(long frame) {
    while (run_->Frame() < frame && !stopped_) stopped_ = !run_->Step();
    CheckEnd();
}

void ReplayViewer::CheckEnd() {
    if (endedAsRecorded_ || !Ended()) return;
    const GamePlayScene& s = run_->scene();
    endedAsRecorded_ = ResultLine(s) == recording_.result && FinalStateHash(s) == recording_.finalStateHash;
}

void ReplayViewer::Advance(double realSeconds) {
    if (paused_ || Ended()) return;
    // The clamp keeps a long stall from becoming a jump: at double speed a two-second gap adds 0.5
    // s, not 4 s.
    owed_ += std::clamp(realSeconds, 0.0, 0.25) * Speed();
    for (int n = 0; n < kMaxFramesPerAdvance && !Ended(); ++n) {
        const double dt = recording_.frames[static_cast<size_t>(Frame())].dt;
        // The remainder waits for the next call: with 1/60 s frames, 0.02 s owed runs one frame
        // and leaves about 0.0033 s.
        if (owed_ < dt) break;
        owed_ -= dt;
        if (!run_->Step()) {
            stopped_ = true;
            break;
        }
    }
    if (owed_ > 0.25) owed_ = 0;  // behind by more than a moment: catch up no further
    CheckEnd();
}

void ReplayViewer::Faster() { speed_ = std::min(speed_ + 1, static_cast<int>(std::size(kSpeeds)) - 1); }
void ReplayViewer::Slower() { speed_ = std::max(speed_ - 1, 0); }

void ReplayViewer::Seek(double seconds) {
    // Frames are as long as recorded: walk the recording to the frame that far away (a
    // nanosecond short counts as there, or sums of 1/60 s would stop a frame late).
    long frame = Frame();
    double left = std::abs(seconds);
    const long step = seconds < 0 ? -1 : 1;
    while (left > 1e-9 && frame + step >= 0 && frame + step <= Frames()) {
        // Going back spends the frame just played, going forward the one about to be. With 0.1 s
        // frames, a seek of 0.25 s leaves 0.15, 0.05, then -0.05, so it moves three frames.
        left -= recording_.frames[static_cast<size_t>(step < 0 ? frame - 1 : frame)].dt;
        frame += step;
    }
    SeekToFrame(frame);
}

void ReplayViewer::SeekToFrame(long frame) {
    frame = std::clamp(frame, 0L, Frames());
    if (frame < Frame()) Build();  // no step runs backwards: the match is played again from its start
    // Time owed from before the jump would otherwise run frames past the target.
    owed_ = 0;
    RunTo(frame);
}

std::string ReplayViewer::Strip() const {
    std::string s = (paused_ ? "paused  " : "") + SpeedText(Speed()) + "  " + Clock(Seconds()) + " / " + Clock(length_);
    if (endedAsRecorded_) s += *endedAsRecorded_ ? "  ended as recorded" : "  ENDED DIFFERENTLY from the recording";
    return s;
}

eng::Engine& ReplayViewer::engine() { return run_->engine(); }
const GamePlayScene& ReplayViewer::scene() const { return run_->scene(); }

// Holds the game's store for as long as this object lives; its destructor puts the store back and
// makes the game's engine current again, so that engine must still exist then.
WatchingAside::WatchingAside(eng::Engine& game) : game_(game), store_(TakeGameStore()) {}

WatchingAside::~WatchingAside() {
    SetGameStore(std::move(store_));
    game_.MakeCurrent();
}

}  // namespace gb
