// Match-level costs: a whole simulated match, and one frame of a match with many fish
// and pick-ups (the bot brains, the fish updates, pick-up searches, physics).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "game/bots/BotController.h"
#include "game/bots/BotManager.h"
#include "game/camera/CameraController.h"
#include "game/view/MatchView.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/arena/EnvironmentManager.h"
#include "game/match/GamePlayManager.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchSimulator.h"
#include "game/boot/GameService.h"
#include "game/boot/SharedPool.h"
#include "game/profile/UserDataService.h"

namespace {

using namespace gb;

struct QuietLog {
    QuietLog() { eng::log::SetEnabled(false); }
    ~QuietLog() { eng::log::SetEnabled(true); }
};

/// Plays match 0 of `o` per iteration and reports how much virtual time it covered.
void SimulateMatches(benchmark::State& state, const SimulationOptions& o) {
    QuietLog quiet;
    double virtualSeconds = 0;
    for (auto _ : state) {
        const MatchResult m = SimulateMatch(o, 0);
        virtualSeconds = m.virtualSeconds;
        benchmark::DoNotOptimize(m.kills);
    }
    state.counters["virtual_s"] = virtualSeconds;
}

/// One match with the default options (it ends with the player's death or the clock).
void BM_SimulateDefaultMatch(benchmark::State& state) { SimulateMatches(state, SimulationOptions{}); }
BENCHMARK(BM_SimulateDefaultMatch)->Unit(benchmark::kMillisecond);

/// A full 120-second match: the player cannot die, so the clock ends it.
void BM_SimulateFull120sMatch(benchmark::State& state) {
    SimulationOptions o;
    o.immortal = true;
    SimulateMatches(state, o);
}
BENCHMARK(BM_SimulateFull120sMatch)->Unit(benchmark::kMillisecond);

/// A match in play with `n` bots and `n` pick-ups spread over an arena grown with n
/// (constant density), bots that think but never strike (the field stays the same).
struct Crowd {
    eng::Engine engine;
    GamePlayScene scene;

    explicit Crowd(int n) {
        SetGameStore(eng::MakeMemoryStore());
        GameStore().SetInt("GameConfig_EnablePlayerImmortal", 1);
        eng::Rng().Seed(3);
        PrepareMatchServices(engine);
        auto* service = GameService::Instance();
        service->RemoteConfig.AB_Offer = false;
        service->RemoteConfig.energy_data->random_spawn_count = 0;  // the crowd's pick-ups only
        UserDataService::Instance()->UserPlayedCount(5);
        UserDataService::Instance()->UserData.TutorialStep = 3;
        GameConfigManager::Instance()->BotLevelConfig.RandomBotAppear(5, eng::Rng());
        GameConfigManager::Instance()->BotNameConfig.RandomNewBotName("US", eng::Rng());

        GamePlaySceneOptions options;
        ArenaData arena = DefaultArenaData();
        const float grow = std::sqrt(static_cast<float>(n) / 30.0f);
        arena.Left *= std::max(1.0f, grow);
        arena.Right *= std::max(1.0f, grow);
        arena.Bottom *= std::max(1.0f, grow);
        arena.Top *= std::max(1.0f, grow);
        arena.Zone.Radius = 100000;
        options.arena = arena;
        options.enableBots = false;
        scene = BuildGamePlayScene(engine, options);
        for (int i = 0; i < 30 && scene.manager->CurState() != GameState::Playing; ++i) engine.StepFrame(1.0 / 60);

        AIProfile profile = service->RemoteConfig.aiProfiles->records.front();
        profile.attackDelay = 1e9f;
        auto* env = EnvironmentManager::Instance;
        scene.bots->CurBot = n;  // the match does not end while they live
        for (int i = 0; i < n; ++i) scene.bots->CreateBot(scene.bots->botIndex++, profile, env->RandomPoint(1));
        eng::PoolManager& pools = *SharedPool::Instance()->Manager();
        for (int i = 0; i < n; ++i) {
            eng::GameObject* go = pools.Get(CollectPoolName(TypeCollect::Apple), true, true);
            go->transform().SetPosition(env->RandomPoint(1));
            go->GetComponent<Collectable>()->Init(2, 10, 0, 0.5f);
        }
        for (int i = 0; i < 120; ++i) engine.StepFrame(1.0 / 60);  // settle: first scans done
    }
};

void BM_MatchFrame(benchmark::State& state) {
    QuietLog quiet;
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.engine.StepFrame(1.0 / 60);
    state.counters["bots"] = static_cast<double>(crowd.scene.bots->botList.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchFrame)->Arg(30)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond)->Complexity();

/// One frame of the match's picture with `n` bots on a 1280x720 off-screen surface
/// (SDL's software renderer: the CPU's side of a frame, rasterising included), after
/// the art was made once.
void BM_MatchViewDraw(benchmark::State& state) {
    QuietLog quiet;
    Crowd crowd(static_cast<int>(state.range(0)));
    auto surface = eng::OffscreenCanvas::Create(1280, 720);
    if (!surface || !CameraController::Instance || !CameraController::Instance->mCamera) {
        state.SkipWithError("no surface or camera");
        return;
    }
    CameraController::Instance->mCamera->aspect = 1280.0f / 720.0f;
    MatchView view(crowd.engine);
    view.Draw(surface->canvas());
    for (auto _ : state) {
        crowd.engine.StepFrame(1.0 / 60);
        view.Draw(surface->canvas());
        surface->EndFrame();
    }
    state.counters["bots"] = static_cast<double>(crowd.scene.bots->botList.size());
}
BENCHMARK(BM_MatchViewDraw)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
