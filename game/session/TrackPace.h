// The designer's view of the progression pace: a new profile's walk along the shipped
// progression track, fed the heads of a run of matches (the simulator's autopilot
// matches, say), one row per match. Nothing here touches a player's stored profile:
// the walk runs on an engine and a memory store of its own.
#pragma once

#include <string>
#include <vector>

namespace gb {

struct TrackPaceRow {
    int match = 0;                 ///< from 1
    int heads = 0;                 ///< collected in the match
    int position = 0;              ///< track position the match's heads went to
    std::string target;            ///< "Glove Hammerhead" (kind text and id) of that position
    int fragments = 0;             ///< heads on the step after the match (clamped at the target)
    int required = 0;              ///< the step's requirement
    std::vector<std::string> won;  ///< items completed by this match ("Glove Hammerhead")
    bool finished = false;         ///< the track had nothing left after the match
};

/// Walks the shipped track from a new profile: each match adds its heads (as the end
/// of a match does) and the next match request moves the track on.
std::vector<TrackPaceRow> WalkTrackPace(const std::vector<int>& headsPerMatch);

/// The rows as a fixed-width table with a header.
std::string FormatTrackPace(const std::vector<TrackPaceRow>& rows);

}  // namespace gb
