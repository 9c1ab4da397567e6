// The `replay` subcommand: plays a recording (RecordingFile.h) again.
//
// `replay FILE --headless` replays at full speed and prints the result line and the
// final state hash; it ends with status 0 when both equal the recorded ones, 1 when
// the replay ended differently (both lines are printed), and 2 when the file cannot be
// read or replayed here (a bad file, other rules or content; the reason is printed).
// Playback in the window is not built yet: without --headless the command says so and
// ends with status 2.
#pragma once

#include <CLI/CLI.hpp>

namespace gb::app {

void AddReplayCommand(CLI::App& app);

}  // namespace gb::app
