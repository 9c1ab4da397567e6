// Boot to the first screen with no network, on the virtual clock: the wall time of a
// run is our own work alone (configuration, profile, pools, the frames in between),
// while the loading screen's two designed one-second pauses pass in virtual time and
// are reported as a counter. Goal: our own work under 0.5 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/kv/KeyValueStore.h"
#include "game/boot/GameService.h"
#include "game/core/Components.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/profile/UserDataService.h"
#include "game/services/EventJournal.h"
#include "game/services/HttpRemoteConfigClient.h"
#include "game/session/GameScenes.h"

namespace {

using namespace gb;

void BM_BootToFirstScreenWithoutNetwork(benchmark::State& state) {
    eng::log::SetEnabled(false);
    const std::string journalPath = (std::filesystem::temp_directory_path() / "gb_boot_bench.jsonl").string();
    double virtualSeconds = 0, pauses = 0;
    for (auto _ : state) {
        SetGameStore(eng::MakeMemoryStore());
        // The desktop's own clients, as the binary wires them without an operator URL.
        HttpRemoteConfigClient remote("",
                                      [](std::function<void()> f) { DoOnMainThread::QueueOnMainThread(std::move(f)); });
        EventJournal journal(journalPath);
        {
            eng::Engine engine;
            GameScenesOptions options;
            options.remoteConfigClient = &remote;
            options.analyticsClient = &journal;
            options.networkReachable = [] { return false; };
            RegisterGameScenes(engine, options);
            engine.LoadScene(SceneName::Initial);
            auto* service = GameService::Instance();
            UserDataService::Instance()->UserPlayedCount(5);  // past the scripted matches: boot ends on a screen
            for (int i = 0; i < 3600 && !service->IsBootFinished(); ++i) engine.StepFrame(1.0 / 60);
            if (!service->IsBootFinished()) state.SkipWithError("boot did not finish");
            virtualSeconds = engine.time().unscaledTime;
            pauses = service->Timing.designedWaits;
        }
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["designed_pauses_s"] = pauses;
    std::filesystem::remove(journalPath);
    eng::log::SetEnabled(true);
}
BENCHMARK(BM_BootToFirstScreenWithoutNetwork)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
