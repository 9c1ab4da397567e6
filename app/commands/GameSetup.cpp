#include "app/commands/GameSetup.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/kv/DeviceStore.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Components.h"
#include "game/core/Store.h"
#include "game/boot/GameService.h"
#include "game/services/EventJournal.h"
#include "game/services/HttpRemoteConfigClient.h"

namespace gb::app {
namespace {

// The clients live as long as the process: the persistent service keeps pointers.
struct Clients {
    std::unique_ptr<HttpRemoteConfigClient> remote;
    std::unique_ptr<EventJournal> journal;
};
Clients& TheClients() {
    static Clients c;
    return c;
}

}  // namespace

void StartGame(eng::Engine& engine, const GameSettings& settings, const DataDir& dirs) {
    SetGameStore(eng::MakeDeviceStore(dirs.storeFile));
    engine.CreateObject("DoOnMainThread")->AddComponent<DoOnMainThread>();
    GameConfigManager::Instance()->Load();

    Clients& clients = TheClients();
    clients.remote = std::make_unique<HttpRemoteConfigClient>(
        settings.remoteConfigUrl, [](std::function<void()> f) { DoOnMainThread::QueueOnMainThread(std::move(f)); });
    clients.journal = std::make_unique<EventJournal>(dirs.root + "/analytics.jsonl");
    auto* remote = RemoteConfigManager::Instance();
    remote->Bind(*clients.remote, *clients.journal);
    remote->Init();

    // Pump the main-thread queue until the fetch has an outcome, 5 s at the most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        DoOnMainThread::HandleTasks();
        if (remote->IsRemoteConfigFetchComplete()) break;
        if (remote->IsInitialized() && clients.remote->LastFetch().status != LastFetchStatus::Pending &&
            DoOnMainThread::PendingCount() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DoOnMainThread::HandleTasks();
    GameService::Instance()->RemoteConfig = remote->ParseConfig();
    GameStore().Flush();
    (void)engine;
}

}  // namespace gb::app
