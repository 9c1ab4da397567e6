// The `simulate` subcommand: plays whole matches headless with the autopilot and
// prints each match's result and an aggregate (game/match/MatchSimulator.h).
#pragma once

#include <CLI/CLI.hpp>

namespace gb {

/// Registers `simulate [--map ID] [--hero ID] [--glove ID] [--seed N] [--matches K]
/// [--wins W] [--max-bot N] [--match-time S] [--pilot PROFILE] [--pilot-skill SKILL] [--jobs N]
/// [--matrix [--heroes A,B] [--maps X,Y] [--gloves G,H]] [--immortal] [--untimed] [--time-limit S] [--record DIR] [--json] [--timing] [--log]`.
/// --record writes each match's recording into DIR (RecordingFile.h), to replay.
/// --jobs plays the matches on N threads (SimJobs.h) with the same output as one;
/// --matrix plays the run once per hero x map (MatchMatrix.h) and prints one table.
/// Defaults: the catalogue's first map, hero and glove, seed 1, one match. The result
/// goes to standard output as a table (or JSON with --json) and depends only on the
/// options. --timing adds the wall time of each match and the peak resident memory
/// on standard error, and the run's throughput (matches per wall-clock second, speed
/// over real time). Logging is off while matches run unless --log is given.
/// Bad options print "simulate: <reason>" on standard error and end the command with
/// CLI::RuntimeError(2), which the caller's usual catch turns into exit code 2.
void AddSimulateCommand(CLI::App& app);

}  // namespace gb
