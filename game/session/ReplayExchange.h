// Recordings handed to and taken from the player where the platform has a file
// service (the browser page; see engine/core/FileExchange.h): the end screen's "Save
// replay" offers the match just played as a download, the settings panel's "Load
// replay" takes a file and plays it in the replay viewer.
//
// Decisions of ours:
//  - A download is named "gillblade-replay-YYYYMMDD-HHMMSS.gbreplay" in UTC, so the
//    player's downloads sort by age whatever their time zone.
//  - A loaded file over kMaxLoadedReplayBytes is refused before it is read: a played
//    two-minute match stays under 40 KB, and the page should not hold megabytes of
//    whatever file the player picked by mistake.
//  - A loaded recording goes straight to the viewer, not into replays/: the folder is
//    the game's own record of what was played here, and kept to its newest matches.
//  - The refusal is said on screen in one line starting "Replay not loaded: " and
//    naming the problem the reader or the replay's setup found (other rules, other
//    content, a corrupt or truncated file).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/match/MatchRecording.h"

namespace gb {

inline constexpr std::size_t kMaxLoadedReplayBytes = 1024 * 1024;

/// The download's name for a recording saved at `when`.
std::string ReplayDownloadName(std::chrono::system_clock::time_point when);

struct LoadedReplay {
    std::optional<MatchRecording> recording;  ///< set when the file plays here
    std::string message;                      ///< the line shown on screen either way
};

/// What a picked file holds: `bytes`, or `pickProblem` when the page could not read
/// it (too big, unreadable). Refused: no recording and the reason in `message`.
LoadedReplay CheckLoadedReplay(std::string_view bytes, std::string_view pickProblem = {});

}  // namespace gb
