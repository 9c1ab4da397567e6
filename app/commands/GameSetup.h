// What the binary does before any match: the player's store, the main-thread queue,
// the catalogue with its developer overrides, and the remote configuration (cached,
// shipped, or fetched from the operator's URL within the boot's 5-second window).
#pragma once

#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "engine/core/Engine.h"

namespace gb::app {

/// Installs the SQLite store of `dirs`, loads the configuration and puts the remote
/// record in force for this run. Waits for a fetch only while one is under way, at
/// most 5 seconds of real time.
void StartGame(eng::Engine& engine, const GameSettings& settings, const DataDir& dirs);

}  // namespace gb::app
