// Plays whole matches headless: the real match scene with its bots, the player's fish
// flown by the Autopilot writing its command in the HUD's place, at a fixed 60
// frames per second of virtual time. Each match runs in an engine of its own with a
// fresh in-memory store, the shipped content, and a random source of its own seeded
// with seed + match index, so the same options give the same results, byte for byte.
//
// The simulated player is a new profile unless `playedBefore` says otherwise: its
// match is the first scripted one, coached (the autopilot taps through the coaching)
// and on the scripted clock (GamePlayConfig.TimeMatchTuutorial). With playedBefore at
// or past the scripted count it is an ordinary match on GamePlayConfig.TimeMatch (120 s
// shipped). The player declines the revive offer (a revive needs a rewarded video)
// and the hero trial.
// Matches are timed by default, a win when the player ranks first at the clock's end. Untimed matches end only with the player's death or the last
// bot's; since bots respawn while the field is thin, one may never end: a match that
// has not reached its end screen after `timeLimit` seconds of virtual time is cut
// there and marked so.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/match/MatchRecording.h"
#include "game/session/MatchStart.h"
#include "game/session/SimStats.h"

namespace eng {
class Engine;
}

namespace gb {
class EventJournal;
class FishBehavior;
class GamePlayManager;
class PlayerController;
class SimulatedAdNetwork;
}  // namespace gb

namespace gb {

/// The match to start (map, hero, glove, wins, timed) and how to run it.
struct SimulationOptions : MatchStartOptions {
    uint64_t seed = 1;
    int matches = 1;
    /// AI profile id of the autopilot; empty: "hunter" when the record has it, else
    /// its first profile.
    std::string pilotProfile;
    /// How well the autopilot plays: "novice", "average" or "expert" (PilotSkill.h).
    std::string pilotSkill = "average";
    /// Bots kept by the line-up (GamePlayConfig.MaxBot, -1: each map entry's own
    /// count); nothing: the shipped tuning's value.
    std::optional<int> maxBot;
    /// Seconds on the match clock (GamePlayConfig.TimeMatch, and TimeMatchTuutorial for
    /// a scripted match); nothing: the tuning's.
    std::optional<int> matchTime;
    /// The developer switch that makes the player's fish take no damage.
    bool immortal = false;
    /// Seconds of virtual time after which a match is cut.
    double timeLimit = 900;
    /// A session: when set, the matches are one player's (the store persists from
    /// match to match) and every analytics channel writes to this journal.
    EventJournal* journal = nullptr;
    /// With a session, adverts come from this network, and the autopilot watches them
    /// to their end: a rewarded video for every revive offer, the interstitials the
    /// pacing allows.
    SimulatedAdNetwork* adNetwork = nullptr;
    /// When set, each match's recording is written there as match-<n>.gbreplay (n from
    /// 1, three digits at least).
    std::string recordFolder;
};

struct MatchResult {
    int index = 0;      ///< from 0
    uint64_t seed = 0;  ///< what the match's random source was seeded with
    bool win = false;
    /// The place the end screen showed, from 1: at the clock's end the final place,
    /// after a death the place at the death (living fish with as many points ahead).
    int rank = 0;
    /// The player's place on the board in the frame of the death that ended its
    /// match; nothing when it was alive at the end. It differs from `rank` only on
    /// ties: the board keeps the dead fish where its points put it.
    std::optional<int> rankAtDeath;
    int kills = 0;
    int heads = 0;
    /// Seconds of play (state Playing) until the death that ended the match, or until
    /// the end when the player lived.
    double timeSurvived = 0;
    /// Seconds of play until the match ended (its clock, the player's last death, or
    /// the last bot's in an untimed match).
    double matchLength = 0;
    /// Bosses that came (clones not counted), and those of them the player killed.
    int bossesMet = 0;
    int bossesBeaten = 0;
    /// The player's glove level at the end (0: never upgraded).
    int gloveLevel = 0;
    /// The longest time any live fish (the player or a bot; not a coaching target)
    /// stayed within StillWatch::kStillRange of one spot during play, in seconds.
    double longestStill = 0;
    /// "survived" (no death), "zone" (the play zone dealt the killing damage), "bot",
    /// "boss" (the killing hit's dealer), or "cut" (the time limit ended it).
    std::string causeOfDeath;
    bool cut = false;
    double virtualSeconds = 0;  ///< engine time when the match ended
    double wallSeconds = 0;     ///< real time spent; never part of the printed summary
};

struct SimulationSummary {
    std::vector<MatchResult> matches;
    int wins = 0;
    /// Wilson's 95% interval of the win rate (SimStats.h).
    Interval winRate;
    double meanRank = 0;
    double meanKills = 0;
    double meanSurvival = 0;
    Quartiles kills, heads, survival, matchLength, gloveLevel;
    /// Matches in which a boss came, and in which the player beat one.
    int withBoss = 0, bossBeaten = 0;
    /// The longest stand-still of any match.
    double longestStill = 0;
    /// Deaths by their cause ("bot", "boss", "zone"), survivals and cut matches.
    int byBot = 0, byBoss = 0, byZone = 0, survived = 0, cut = 0;
};

/// Follows the player's deaths frame by frame, for the figures of the death that ended
/// the match: its place in the ranking and the play time in the frame it died, and
/// what dealt the killing damage. A revive forgets the death; a later one replaces it.
class DeathWatch {
public:
    void Frame(const PlayerController& player, const GamePlayManager& manager);
    /// Fills rankAtDeath, timeSurvived and causeOfDeath ("survived" with no death, and
    /// timeSurvived = matchLength, which must be set first).
    void Finish(MatchResult& result) const;

private:
    bool dead_ = false;
    int rank_ = 0;
    double time_ = 0;
    std::string cause_;
};

/// Finds fish that stop: sampled once a second of play, a fish that has not left a
/// circle of kStillRange around the spot where it was first seen there counts as still
/// since then. Bots come from a pool, so a bot seen at a new spot (a reused object)
/// starts afresh.
class StillWatch {
public:
    static constexpr float kStillRange = 0.5f;
    static constexpr double kSample = 1.0;

    /// `playTime`: seconds of play so far; `fish`: the live fish to look at.
    void Sample(double playTime, const std::vector<const FishBehavior*>& fish);
    double Longest() const { return longest_; }

private:
    struct Seen {
        const FishBehavior* fish;
        float x, z;
        double since;
    };
    std::vector<Seen> seen_;
    double longest_ = 0;
    double nextSample_ = 0;
};

/// The aggregate of `matches` (in the order given).
SimulationSummary Summarize(std::vector<MatchResult> matches);

/// The first problem with `options` against the shipped catalogue (unknown map,
/// hero, glove or pilot profile; matches < 1; a time limit ≤ 0), as a sentence;
/// nothing when they can be run.
std::optional<std::string> ValidateSimulationOptions(const SimulationOptions& options);

/// The ids a simulation may name, in catalogue order.
struct SimulationIds {
    std::vector<std::string> maps, heroes, gloves;
};
SimulationIds CatalogueIds();

/// Plays match `index` (0-based) of `options`. Options must be valid. With `recording`,
/// the match is recorded into it as well (the autopilot named as its player).
MatchResult SimulateMatch(const SimulationOptions& options, int index, MatchRecording* recording = nullptr);

/// A replayed recording: the result line and final state hash it ended with.
struct ReplayOutcome {
    std::string problem;  ///< why it could not be replayed; empty when it was
    std::string result;
    uint64_t finalStateHash = 0;
    /// Both equal to the recorded ones.
    bool Matches(const MatchRecording& r) const {
        return problem.empty() && result == r.result && finalStateHash == r.finalStateHash;
    }
};

/// A person at the controls of a headless match: called before each frame (0-based)
/// with the match's engine, it pushes input events into engine.input() (keys,
/// pointers, pad) as a window would; the HUD collects them into the player's command.
using InputScript = std::function<void(eng::Engine& engine, long frame)>;

/// One match stepped a frame at a time, in an engine of its own: what SimulateMatch,
/// PlayScriptedMatch and ReplayMatch run to the end, and what a viewer of a recording
/// steps at its own pace. `replay` (a recording already checked by ReplayMatch's rules),
/// `record` and `script` must outlive it. The engine becomes the thread's current one
/// when it is made.
class SteppedMatch {
public:
    SteppedMatch(const SimulationOptions& options, int index, const MatchRecording* replay, MatchRecording* record,
                 const InputScript* script);
    ~SteppedMatch();
    SteppedMatch(const SteppedMatch&) = delete;
    SteppedMatch& operator=(const SteppedMatch&) = delete;

    /// Runs the next frame; false once the match is over (its end screen up, the
    /// recorded frames or the time limit used up), and then no frame runs.
    bool Step();
    /// Frames run so far.
    long Frame() const;
    eng::Engine& engine();
    const GamePlayScene& scene() const;
    /// The figures of the match as it stands (and the recording's result, when recording).
    MatchResult Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Plays match `index` of `options` with `script` at the controls and no autopilot,
/// frames of 1/60 s until the end screen or the time limit. With `recording`, it is
/// recorded as a person's match (no pilot named).
MatchResult PlayScriptedMatch(const SimulationOptions& options, int index, const InputScript& script,
                              MatchRecording* recording = nullptr);

/// The options that set `recording`'s match up again, or why it is not replayed here
/// (ReplayMatch's refusals, below).
struct ReplaySetup {
    std::optional<SimulationOptions> options;
    std::string problem;  ///< empty when `options` is set
};
ReplaySetup ReplaySetupOf(const MatchRecording& recording);

/// Replays `recording` headless: refused under other fingerprints (RulesFingerprint.h);
/// otherwise the match is set up as recorded and stepped with the recorded frame
/// lengths: a simulated match's player flown by the recorded autopilot again, a
/// person's by its recorded commands (CommandPlayback). A person's match played during
/// the coaching is refused: the coaching's taps are not commands and are not recorded;
/// so is one whose recording names why it cannot be replayed (an advert's answer).
ReplayOutcome ReplayMatch(const MatchRecording& recording);

/// Plays all matches on this thread and aggregates them. `onMatch`, when given, sees each result as
/// it is finished (progress, timing).
SimulationSummary RunSimulation(const SimulationOptions& options, void (*onMatch)(const MatchResult&, void*) = nullptr,
                                void* context = nullptr);

/// The summary as a readable table, and as JSON (one object: "options", "matches",
/// "aggregate"). Neither holds wall-clock values.
std::string FormatSummaryTable(const SimulationOptions& options, const SimulationSummary& summary);
std::string FormatSummaryJson(const SimulationOptions& options, const SimulationSummary& summary);
/// The aggregate lines of the table: wins with their interval, medians and quartiles,
/// bosses, causes of death.
std::string FormatAggregate(const SimulationSummary& summary);

}  // namespace gb
