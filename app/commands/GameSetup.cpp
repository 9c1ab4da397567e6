#include "app/commands/GameSetup.h"

#include "engine/kv/KeyValueStore.h"
#include "game/core/Components.h"
#include "game/core/Store.h"

namespace gb::app {

GameScenesOptions WireGame(const GameSettings& settings, const DataDir& dirs, GameBackends& backends) {
    SetGameStore(eng::MakeSqliteStore(dirs.storeFile));
    backends.remote = std::make_unique<HttpRemoteConfigClient>(
        settings.remoteConfigUrl, [](std::function<void()> f) { DoOnMainThread::QueueOnMainThread(std::move(f)); });
    backends.journal = std::make_unique<EventJournal>(dirs.root + "/analytics.jsonl");
    GameScenesOptions options;
    options.remoteConfigClient = backends.remote.get();
    options.analyticsClient = backends.journal.get();
    options.networkReachable = [online = !settings.remoteConfigUrl.empty()] { return online; };
    options.storePageUrl = settings.storePageUrl;
    return options;
}

}  // namespace gb::app
