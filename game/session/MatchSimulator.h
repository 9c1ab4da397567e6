// Plays whole matches headless: the real match scene with its bots, the player's fish
// flown by the Autopilot through the joystick and strike buttons, at a fixed 60
// frames per second of virtual time. Each match runs in an engine of its own with a
// fresh in-memory store, the shipped content, and eng::Rng() seeded with
// seed + match index, so the same options give the same results, byte for byte.
//
// The simulated player has finished the scripted first matches and declines the
// revive offer (a revive needs a rewarded video). Matches are timed by default: the
// match clock (GamePlayConfig.TimeMatch, 120 s shipped) ends them, a win when the
// player ranks first. Untimed matches end only with the player's death or the last
// bot's; since bots respawn while the field is thin, one may never end: a match that
// has not reached its end screen after `timeLimit` seconds of virtual time is cut
// there and marked so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/session/MatchStart.h"

namespace gb {
class EventJournal;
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
    /// Bots kept by the line-up (GamePlayConfig.MaxBot, -1: each map entry's own
    /// count); nothing: the shipped tuning's value.
    std::optional<int> maxBot;
    /// Seconds on the match clock (GamePlayConfig.TimeMatch); nothing: the tuning's.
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
};

struct MatchResult {
    int index = 0;        ///< from 0
    uint64_t seed = 0;    ///< what eng::Rng() was seeded with
    bool win = false;
    int rank = 0;         ///< the player's place at the end, from 1
    int kills = 0;
    int heads = 0;
    double timeSurvived = 0;  ///< seconds of play (state Playing)
    /// "survived" (no death), "zone" (burnt outside the play zone), "bot", "boss",
    /// or "cut" (the time limit ended it).
    std::string causeOfDeath;
    bool cut = false;
    double virtualSeconds = 0;  ///< engine time when the match ended
    double wallSeconds = 0;     ///< real time spent; never part of the printed summary
};

struct SimulationSummary {
    std::vector<MatchResult> matches;
    int wins = 0;
    double meanRank = 0;
    double meanKills = 0;
    double meanSurvival = 0;
};

/// The first problem with `options` against the shipped catalogue (unknown map,
/// hero, glove or pilot profile; matches < 1; a time limit ≤ 0), as a sentence;
/// nothing when they can be run.
std::optional<std::string> ValidateSimulationOptions(const SimulationOptions& options);

/// Plays match `index` (0-based) of `options`. Options must be valid.
MatchResult SimulateMatch(const SimulationOptions& options, int index);

/// Plays all matches and aggregates them. `onMatch`, when given, sees each result as
/// it is finished (progress, timing).
SimulationSummary RunSimulation(const SimulationOptions& options,
                                void (*onMatch)(const MatchResult&, void*) = nullptr, void* context = nullptr);

/// The summary as a readable table, and as JSON (one object: "options", "matches",
/// "aggregate"). Neither holds wall-clock values.
std::string FormatSummaryTable(const SimulationOptions& options, const SimulationSummary& summary);
std::string FormatSummaryJson(const SimulationOptions& options, const SimulationSummary& summary);

}  // namespace gb
