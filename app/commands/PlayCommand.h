// The `play` subcommand: the game in a window (boot through the loading screen to the
// home panel, or straight into a given or scripted match), or, without a display, the
// same boot on the virtual clock followed by one headless match.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "engine/core/Time.h"
#include "engine/sdl/SdlApp.h"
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
    /// A play script (see PlayScript.h) to drive the window with, and the folder its
    /// shots are written into.
    std::string script;
    std::string shotDir = ".";
};

/// What drives a windowed run besides the player's own hands: a scripted walkthrough,
/// a recorded demo. Everything else of the run (the data folder, the settings, the
/// scenes, the closing writes) is the player's `play`.
struct WindowedDriver {
    /// The engine's clock; null: the steady (wall) clock. A clock the driver advances
    /// itself makes every frame the same length whatever the machine's speed.
    std::shared_ptr<eng::Clock> clock;
    /// Adjusts the window's options before it opens (the software renderer, no frame
    /// pacing).
    std::function<void(eng::SdlAppOptions&)> window;
    /// Called once a frame after the world is drawn (the UI is drawn over it after).
    std::function<void(eng::SdlApp&, eng::Engine&)> eachFrame;
};

/// The game in a window until it closes, as `play` runs it with a display. Returns the
/// exit code, or -1 when no window could be opened (nothing was started then).
int RunWindowed(const PlayOptions& opts, const DataDir& dirs, const GameSettings& settings,
                const WindowedDriver& driver = {});

/// Registers `play`; `setup` resolves the data folder once the global options are read.
void AddPlayCommand(CLI::App& app, DataDirSetup setup);

}  // namespace gb::app
