// The backends the game runs on, wired by the binary: the player's SQLite store, the
// remote-configuration client of the operator's URL and the local analytics journal.
// Everything that happens at start-up after that (configuration, remote record,
// profile, pools) is the game's boot, run frame by frame by GameService.
#pragma once

#include <memory>

#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/EventJournal.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/services/HttpRemoteConfigClient.h"
#include "game/session/GameScenes.h"

namespace gb::app {

/// The clients; they must outlive the engine that boots with them.
struct GameBackends {
    std::unique_ptr<HttpRemoteConfigClient> remote;
    std::unique_ptr<EventJournal> journal;
    /// Sends the journal to the collector of the settings (none when no URL is set).
    std::unique_ptr<AnalyticsUploader> uploader;
    std::unique_ptr<SimulatedAdNetwork> adNetwork;
};

/// Installs the SQLite store of `dirs`, makes the clients into `backends` and returns
/// the scene options that hand them to the game. The network counts as reachable
/// exactly when an operator URL is set: without one there is nothing the boot could
/// fetch, so it does not wait (the cached or shipped configuration is used).
GameScenesOptions WireGame(const GameSettings& settings, const DataDir& dirs, GameBackends& backends);

}  // namespace gb::app
