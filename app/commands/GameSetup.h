// The backends the game runs on, wired by the binary: the player's SQLite store, the
// remote-configuration client of the operator's URL and the local analytics journal.
// Everything that happens at start-up after that (configuration, remote record,
// profile, pools) is the game's boot, run frame by frame by GameService.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "engine/net/NetworkMonitor.h"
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
    /// Whether the device can reach the network: probes the hosts of the operator's
    /// URLs, or asks for a route when none is set.
    std::unique_ptr<eng::NetworkMonitor> network;
};

/// The addresses the game asks: the remote configuration and the collector of the
/// settings, each with "{device}" replaced by `deviceId` (a back office assigns
/// experiments by it); an empty one is the back office's (`backOfficeUrl`) endpoint
/// with the device's id when that is set. `deviceId` is asked only when one is needed,
/// so a game without a back office never makes one earlier than it did.
struct ServiceUrls {
    std::string remoteConfig;
    std::string collector;
};
ServiceUrls ResolveServiceUrls(const GameSettings& settings, const std::function<std::string()>& deviceId);

/// Installs the SQLite store of `dirs`, makes the clients into `backends` and returns
/// the scene options that hand them to the game. The network is reachable when one
/// of the operator's hosts (remote configuration, collector, geolocation) answers a
/// connect, or, with none set, when the system has a route to the internet; with no
/// remote-configuration URL the boot has nothing to fetch and does not wait either
/// way (the cached or shipped configuration is used).
GameScenesOptions WireGame(const GameSettings& settings, const DataDir& dirs, GameBackends& backends);

}  // namespace gb::app
