// A request from outside to end the program (SIGTERM, SIGINT), seen by long work.
//
// The frame loop notices a quit once per frame; work that runs for a while inside one
// step (making sounds before the first frame, rasterising art within a frame) asks
// StopRequested between its pieces and leaves the rest undone, so a player who closes
// the game, or a system that terminates it, is not kept waiting by a long load.
//
// The request is process-wide because the signal is: a handler can do no more than
// set a flag. Only the windowed game installs the handlers; a tool without them keeps
// the default (the signal ends it at once).
#pragma once

namespace eng {

/// SIGTERM and SIGINT set the request instead of ending the process.
void InstallStopSignalHandlers();
/// Whether a stop has been requested (by a signal or RequestStop). Thread-safe.
bool StopRequested();
/// Requests a stop as the signals do (and for tests).
void RequestStop();
/// Forgets a request (tests).
void ClearStopRequest();

}  // namespace eng
