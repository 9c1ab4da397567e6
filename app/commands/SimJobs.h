// Matches of one simulation run side by side on several processes.
//
// Processes, not threads: a match runs in an engine of its own but reads and writes
// process-wide state (the seeded eng::Rng(), the game store, the scene-bound managers),
// so two matches in one process would disturb each other. A forked worker has all of
// it to itself. Worker w of N plays matches w, w + N, w + 2N, ... (neighbouring seeds
// cost about the same, so the work stays even) and sends each result back as one line
// of text with exact (hexadecimal) floating-point values; the parent puts them in
// match order. Each match depends only on its options and index, so the results, and
// everything printed from them, are byte for byte those of one process.
//
// One process is used when N ≤ 1, for a single match, for a session (a journal: the
// matches share one store and must follow each other) and in the browser build (no
// processes there).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/session/MatchSimulator.h"

namespace gb {

/// The most worker processes a run may ask for.
inline constexpr int kMaxJobs = 256;

/// Plays the matches of `options` on up to `jobs` processes, in match order. `onMatch`
/// sees each result when it arrives (in arrival order). On a worker's failure the
/// matches are not all there: `error` says why and the list holds what arrived.
struct MatchRun {
    std::vector<MatchResult> matches;
    std::optional<std::string> error;
};
MatchRun RunMatches(const SimulationOptions& options, int jobs,
                    void (*onMatch)(const MatchResult&, void*) = nullptr, void* context = nullptr);

/// One result as a line of text, and back (nothing for a malformed line).
std::string EncodeMatchResult(const MatchResult& m);
std::optional<MatchResult> DecodeMatchResult(const std::string& line);

}  // namespace gb
