// The figures a designer reads off a simulated session (`simulate --session`), and
// their spread over the sessions of many new profiles (`simulate --sessions`).
//
// Which matches count: the ordinary ones. The coached first matches of a new profile
// are scripted (the coaching decides them, their heads do not count), so they are left
// out of every figure below; they still have their match numbers, so the blocks keep
// to the session's own numbering (the first block of 10 holds 8 ordinary matches after
// two coached ones). Bosses come inside ordinary matches (one on every sixth kill of
// the player); those matches count like any other, and the bosses are told apart: in
// how many matches one came, and in how many the player killed one.
//
// - wins per block: the session's matches 1-10, 11-20, ... (and 1-25, 26-50, ...), the
//   wins among the block's ordinary matches; a last block cut by the session's end is
//   shown with the matches it holds.
// - streaks: the longest runs of ordinary matches won, and lost, in a row.
// - survived to the clock: ordinary matches the player was alive at when the match
//   clock ran out; "first at the clock" are those of them it won, first on the board.
// - matches between track rewards: ordinary matches from one match that won an item
//   on the track to the next (the first gap from the coached matches on), counting the
//   rewarding match. After the last reward, the matches to the session's end make an
//   open gap that counts too, so a session ending in a long drought shows it; once the
//   track runs out there is nothing left to wait for, and the count stops.
// - the track runs out: the first match after which nothing is left on the track.
//
// Over many sessions each figure is summed up by its minimum, quartiles and maximum
// (SimStats' rule: linear interpolation at (n − 1) × p of the sorted values). A figure a
// session does not have (a rate with no matches under it) leaves that session out of
// that figure's spread; a track that never ran out counts as later than every match,
// so a quartile that falls on such a session reads "not reached" (null in the JSON).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/session/SessionRun.h"

namespace gb {

struct WinBlock {
    int first = 0, last = 0;  ///< the session's match numbers it spans, from 1
    int counted = 0;          ///< ordinary matches in it
    int wins = 0;
};

struct SessionFigures {
    int coached = 0;  ///< the scripted matches left out
    int counted = 0;  ///< the ordinary matches
    int wins = 0;
    std::vector<WinBlock> per10, per25;
    int longestWinStreak = 0, longestLossStreak = 0;
    int survivedToClock = 0;
    int firstAtClock = 0;
    /// Matches between track rewards (see the top), in session order.
    std::vector<int> rewardGaps;
    bool lastGapOpen = false;     ///< the last gap ran to the session's end without a reward
    std::optional<int> trackOut;  ///< the match number after which the track was empty
    int bossMatches = 0;          ///< ordinary matches in which a boss came
    int bossKilledMatches = 0;    ///< ordinary matches in which the player killed one
    int bossesMet = 0, bossesKilled = 0;

    double MeanRewardGap() const;
    int MaxRewardGap() const;
};

/// The rows of the session's matches in order, blocks of `size` matches.
std::vector<WinBlock> WinBlocks(const std::vector<SessionMatchRow>& rows, int size);
SessionFigures FigureSession(const std::vector<SessionMatchRow>& rows);

/// The figures as lines under the session's table, and as a JSON object.
std::string FormatSessionFigures(const SessionFigures& f);
nlohmann::ordered_json SessionFiguresJson(const SessionFigures& f);

/// The spread of one figure over sessions; `count` values went in. An infinite value
/// stands for "not reached" and sorts after every other.
struct Spread {
    int count = 0;
    double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
};
Spread SpreadOf(std::vector<double> values);

/// One figure summed up over sessions.
struct SummaryFigure {
    std::string key;       ///< the JSON name
    std::string label;     ///< the table's
    bool percent = false;  ///< a fraction, printed as a percentage
    Spread spread;
};
std::vector<SummaryFigure> SummarizeSessions(const std::vector<SessionFigures>& sessions);

/// `simulate --sessions`: a line per session and the summary, as a table and as JSON
/// (each session's figures, then the summary). `first` is the first session's options;
/// session i was seeded first.seed + i.
std::string FormatSessionsTable(const SessionOptions& first, const std::vector<SessionResult>& sessions);
std::string FormatSessionsJson(const SessionOptions& first, const std::vector<SessionResult>& sessions);

}  // namespace gb
