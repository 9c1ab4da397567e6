// Matches of one simulation run, or the sessions of several new profiles, side by side
// on several threads of this process.
//
// Each match runs in an engine of its own on the thread that plays it, and everything
// a match reaches belongs to that engine or that thread: the current engine, the
// services' cached instances (per engine), the seeded eng::Rng(), the game store and
// the match's published managers (per thread). Immutable content is shared. So two
// matches on two threads never see each other, and each match depends only on its
// options and index: the results, and everything printed from them, are byte for byte
// those of one thread.
//
// The threads take the matches in index order, each the next one not yet taken, so a
// thread that drew short matches plays more of them. Results are handed to `onMatch`
// on the calling thread as they are finished and returned in match order.
//
// One thread is used when N ≤ 1, for a single match, for a session (a journal: the
// matches share one store and must follow each other) and in the browser build (a page
// has one thread).
//
// Sessions (`simulate --sessions`) are independent of each other in the same way: each
// plays in an engine and an in-memory store of its own, from its own seed, so they share
// the threads as matches do; only the matches within one session follow each other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/session/MatchSimulator.h"
#include "game/session/SessionRun.h"

namespace gb {

/// The most threads a run may ask for.
inline constexpr int kMaxJobs = 256;

/// Plays the matches of `options` on up to `jobs` threads, in match order. `onMatch`
/// sees each result when it is finished (in the order they finish), on the calling
/// thread. When a match fails (an exception escaped it) the others still being played
/// are finished, no new ones are started, `error` says which failed and why, and the
/// list holds those that were finished.
struct MatchRun {
    std::vector<MatchResult> matches;
    std::optional<std::string> error;
};
MatchRun RunMatches(const SimulationOptions& options, int jobs, void (*onMatch)(const MatchResult&, void*) = nullptr,
                    void* context = nullptr);

/// `count` sessions of new profiles, the i-th seeded `first.seed + i` (NthSession),
/// on up to `jobs` threads, in seed order. When one fails (an exception escaped it)
/// no new one is started, `error` says which and why, and the list holds those that
/// were finished.
struct SessionsRun {
    std::vector<SessionResult> sessions;
    std::optional<std::string> error;
};
SessionsRun RunSessions(const SessionOptions& first, int count, int jobs);

/// The options of the session at `index` of a run that starts at `first`.
SessionOptions NthSession(const SessionOptions& first, int index);

}  // namespace gb
