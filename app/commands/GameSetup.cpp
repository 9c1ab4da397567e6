#include "app/commands/GameSetup.h"

#include "engine/kv/DeviceStore.h"
#include "game/core/Components.h"
#include "game/core/Store.h"

namespace gb::app {

GameScenesOptions WireGame(const GameSettings& settings, const DataDir& dirs, GameBackends& backends) {
    SetGameStore(eng::MakeDeviceStore(dirs.storeFile));
    HttpRemoteConfigOptions remoteOptions;
    remoteOptions.allowCrossHostRedirects = settings.allowCrossHostRedirects;
    remoteOptions.throttleStore = &GameStore();  // a server's 429 wait outlives this run
    backends.remote = std::make_unique<HttpRemoteConfigClient>(
        settings.remoteConfigUrl, [](std::function<void()> f) { DoOnMainThread::QueueOnMainThread(std::move(f)); },
        HttpRemoteConfigClient::Clock::now, remoteOptions);
    backends.journal = std::make_unique<EventJournal>(dirs.root + "/analytics.jsonl");
    GameScenesOptions options;
    options.remoteConfigClient = backends.remote.get();
    options.analyticsClient = backends.journal.get();
    options.networkReachable = [online = !settings.remoteConfigUrl.empty()] { return online; };
    options.developerAccessCode = settings.developerAccessCode;
    return options;
}

}  // namespace gb::app
