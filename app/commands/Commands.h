// The subcommands of the game binary. Kept in a library so tests run them in-process.
#pragma once

namespace gb::app {

/// Parses the command line and runs the chosen subcommand; returns the exit code.
int Run(int argc, char** argv);

}  // namespace gb::app
