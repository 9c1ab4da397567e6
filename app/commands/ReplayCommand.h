// The `replay` subcommand: plays a recording (RecordingFile.h) again.
//
// `replay FILE --headless` replays at full speed and prints the result line and the
// final state hash; it ends with status 0 when both equal the recorded ones, 1 when
// the replay ended differently (both lines are printed), and 2 when the file cannot be
// read or replayed here (a bad file, other rules or content; the reason is printed).
// Without --headless the recording is watched in a window (ReplayScreen.h: pause, speed
// 0.5x-4x, seek, leave); the command ends with status 1 when the replay ended
// differently from the recording, and 2, before any window opens, when the file cannot
// be read or replayed here. --screenshot FILE --after-frames N write the window's
// picture after N frames and leave, as `play` does.
#pragma once

#include <CLI/CLI.hpp>

namespace gb::app {

void AddReplayCommand(CLI::App& app);

}  // namespace gb::app
