// Watching a recording: the recorded match played again in an engine of its own, at
// the watcher's pace, for a window to draw.
//
// The match is the one ReplayMatch plays headless (SteppedMatch: the same setup, the
// recorded commands at the seam, the recorded answers), so what is watched is what the
// headless check checks; the HUD collects no input, and nothing of it reaches a
// player's profile: the match runs on a store of its own (the caller keeps the
// player's store aside while a viewer is open; see WatchingAside).
//
// The watcher pauses, changes the speed (0.5x, 1x, 2x, 4x) and seeks. A frame is only
// ever the recorded one: Advance runs as many recorded frames as the real time at the
// speed owes, never a partial one; a seek backwards builds the match again from its
// start and runs it headless up to the target, a seek forwards runs on to it. At the
// end (the recorded frames used up) the viewer stands on the last frame and says
// whether the match ended as it was recorded.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/match/MatchRecording.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchSimulator.h"

namespace gb {

class ReplayViewer {
public:
    static constexpr double kSpeeds[] = {0.5, 1, 2, 4};
    /// A seek's step, in seconds of the match.
    static constexpr double kSeekSeconds = 5;
    /// The most recorded frames one Advance runs (a long stall does not freeze the window).
    static constexpr int kMaxFramesPerAdvance = 16;

    /// The viewer of `recording`, built at its first frame; nothing, with `problem`
    /// set, when it cannot be replayed here (ReplaySetupOf's refusals).
    static std::unique_ptr<ReplayViewer> Open(MatchRecording recording, std::string& problem);
    ~ReplayViewer();

    /// Runs the recorded frames `realSeconds` of watching owe at the speed (none while
    /// paused or at the end).
    void Advance(double realSeconds);
    void TogglePause() { paused_ = !paused_; }
    /// One speed up or down, within kSpeeds.
    void Faster();
    void Slower();
    /// Moves by `seconds` of the match (negative: back), within the recording.
    void Seek(double seconds);
    /// Goes to frame `frame` (clamped to the recording).
    void SeekToFrame(long frame);

    bool Paused() const { return paused_; }
    double Speed() const { return kSpeeds[speed_]; }
    long Frame() const;
    long Frames() const { return static_cast<long>(recording_.frames.size()); }
    /// Seconds of the recording watched so far, and its length.
    double Seconds() const;
    double Length() const { return length_; }
    /// The recorded frames are used up, or the match came to its end before them.
    bool Ended() const { return stopped_ || Frame() >= Frames(); }
    /// At the end: whether the match ended with the recorded result and final state.
    std::optional<bool> EndedAsRecorded() const { return endedAsRecorded_; }
    /// The on-screen strip: "paused  1x  0:12 / 1:58" (at the end, how it ended).
    std::string Strip() const;

    /// The replay's engine and match, for drawing. The engine changes on a seek back.
    eng::Engine& engine();
    const GamePlayScene& scene() const;

private:
    ReplayViewer(MatchRecording recording, SimulationOptions options);
    void Build();
    void RunTo(long frame);
    void CheckEnd();

    MatchRecording recording_;
    SimulationOptions options_;
    std::unique_ptr<SteppedMatch> run_;
    bool paused_ = false;
    int speed_ = 1;
    bool stopped_ = false;
    double owed_ = 0;  ///< watching time not yet spent on a frame
    double length_ = 0;
    std::optional<bool> endedAsRecorded_;
};

/// While a viewer runs inside the game: the player's store is taken aside (a replay's
/// match writes only to its own), and given back, with the game's engine current
/// again, when this goes.
class WatchingAside {
public:
    explicit WatchingAside(eng::Engine& game);
    ~WatchingAside();
    WatchingAside(const WatchingAside&) = delete;
    WatchingAside& operator=(const WatchingAside&) = delete;

private:
    eng::Engine& game_;
    std::unique_ptr<eng::KeyValueStore> store_;
};

}  // namespace gb
