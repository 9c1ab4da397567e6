// Recording every match a person plays, so any of them can be watched again or
// attached to a bug report.
//
// Each match gets a seed of its own: the first one of the run the seed the game was
// started with, every later one drawn from the run's source (eng::Rng()) as the match
// is requested. The match's own random source is seeded with it, the line-up is rolled
// from it, and the match draws from it (GameService::MatchRandom, and the scene's
// builder hands the same source to the match), so the recording needs no more than the
// seed to rebuild the same line-up.
//
// What decides the match goes into the recording as the match is requested (the map,
// hero and glove, the profile's counts, skill level and coaching step, the country, the
// developer's immortal switch) and as it is built (whether it came through the
// match-making screen). While it plays the player's command is read at the seam of
// every frame, with the frame's length, and the answers given outside the command are
// kept with their frame: the pause, the revive offer declined, the hero trial taken or
// closed, the game leaving the front. When its end screen is up the result and final
// state are stored and the recording is saved (SaveRecording: atomically, the newest
// kKeptRecordings kept) into the folder.
//
// Decisions of ours:
//  - A match played during the coaching (a new player's first match, before its three
//    coached moves are done) is not recorded: its taps on the coaching are not
//    commands, and a replay of it could not follow them.
//  - A match whose answer went through an advert (a revive, a hero unlocked) or that
//    another driver flew (the autopilot of --autoplay, whose strikes land off the seam)
//    is still saved, named as such in `MatchRecording::unreplayable`: its setup is
//    what a bug report needs, and a replay refuses it rather than play it wrongly.
//  - A match left before its end (home from the pause panel) is not saved: it has no
//    result to check a replay against.
//
// The driver calls AfterFrame after every frame of the engine (the window after each
// Tick, a test after each StepFrame): a frame is whole only then, which is where a
// headless replay checks its end too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/match/MatchRecording.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchRecorder.h"

namespace gb {

class MatchPause;

class MatchTape {
public:
    /// Recordings are saved into `folder` (made when missing); the run's first match is
    /// seeded with `firstSeed`.
    MatchTape(std::string folder, uint64_t firstSeed);

    /// As a match is requested, before it is counted: its seed drawn, its source seeded,
    /// its setup read from the profile and the selection as they stand. The returned
    /// source is the match's: the line-up is rolled from it.
    eng::Random& BeginMatch();
    /// The source of the match being played (or requested).
    eng::Random& Random() { return *random_; }
    /// The "GamePlay" scene was built for the requested match: starts recording it.
    void MatchBuilt(eng::Engine& engine, GamePlayScene& scene, MatchPause* pause);
    /// After each frame of the engine (see the top).
    void AfterFrame(eng::Engine& engine);

    /// The last match recorded to its end (for "Watch replay"), and where it was saved
    /// (empty when saving failed).
    const std::optional<MatchRecording>& Last() const { return last_; }
    const std::string& LastPath() const { return lastPath_; }
    const std::string& Folder() const { return folder_; }
    /// The match being recorded can be watched again once it ends: recorded, and
    /// nothing in it went through an advert or another driver.
    bool Replayable() const { return current_ && current_->unreplayable.empty(); }

private:
    void Answer(RecordedAnswer::Kind kind);
    void Finish();

    std::string folder_;
    uint64_t firstSeed_;
    bool first_ = true;
    /// Each match's source is its own object: the match left for the next one may still
    /// draw from its source until its scene is gone (at the end of the frame that asked
    /// for the next), so the one before is kept until the one after that.
    std::unique_ptr<eng::Random> random_ = std::make_unique<eng::Random>();
    std::unique_ptr<eng::Random> previous_;
    /// The match being recorded: set between BeginMatch and its end (or its scene's end).
    std::optional<MatchRecording> current_;
    bool requested_ = false;  ///< BeginMatch ran and no scene took it yet
    GamePlayScene scene_;
    eng::Engine* engine_ = nullptr;
    eng::Ref<eng::Component> alive_;  ///< the scene's player: null once the scene is gone
    std::optional<CommandRecorder> recorder_;
    int64_t builtAtFrame_ = -1;
    bool enginePaused_ = false;
    std::optional<MatchRecording> last_;
    std::string lastPath_;
};

}  // namespace gb
