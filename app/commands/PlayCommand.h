// The `play` subcommand: the game in a window, or a headless match when there is no
// display.
#pragma once

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "game/session/MatchSimulator.h"

namespace gb::app {

struct PlayOptions {
    SimulationOptions match;
    bool autoplay = false;
    bool headless = false;
    std::string screenshot;
    int afterFrames = 0;
};

/// Registers `play`; `setup` resolves the data folder once the global options are read.
void AddPlayCommand(CLI::App& app, std::function<DataDir()> setup);

}  // namespace gb::app
