// The `play` subcommand: the game in a window (boot through the loading screen to the
// home panel, or straight into a given or scripted match), or, without a display, the
// same boot on the virtual clock followed by one headless match.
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
    /// Print the boot's figure (time to the first screen, split into our own work and
    /// the design's pauses).
    bool timing = false;
    std::string screenshot;
    int afterFrames = 0;
    /// "interstitial" or "rewarded": once the boot is done (and the advert had time to
    /// load), request one, as a screen would (a developer's preview of the adverts).
    std::string previewAdvert;
    /// Show the hardware score's overlay (frames a second, score, warnings, device).
    bool hardwareOverlay = false;
};

/// Registers `play`; `setup` resolves the data folder once the global options are read.
void AddPlayCommand(CLI::App& app, DataDirSetup setup);

}  // namespace gb::app
