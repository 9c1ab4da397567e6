// Runs of the real game on the virtual clock, for the tests that boot it: each run is a
// new engine with the game's scenes registered and "Initial" loaded, so the start
// sequence, the services, the profile on the current store and the first screen are
// the game's own. A test changes the options of a run before starting it (the network,
// the remote configuration client, a developer match...) and reads the outcome through
// the services.
//
//   StartRun(OfflineOptions(), 5);     // a returning player, offline
//   ASSERT_TRUE(StepThroughBoot());    // the hero selection is up
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/boot/GameService.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/panels/GUIManagerBase.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/session/GameScenes.h"
#include "tests/support/OfflineServices.h"

namespace gbtest {

/// What a test of the game starts from: a new memory store, and none of an earlier
/// run's memory of the last hero and glove chosen.
inline void StartOnAFreshStore() {
    gb::SetGameStore(eng::MakeMemoryStore());
    gb::ChoseFish::lastSelectFishId.clear();
    gb::ChoseFish::lastSelectBladeId.clear();
}

class GameRunFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override { StartOnAFreshStore(); }
    void TearDown() override { engine.reset(); }

    /// The options of an offline run: no host answers, the remote configuration client
    /// initialises at once and never fetches (boot parses the cached or shipped
    /// record), analytics go nowhere, and a quit counts in `quits`.
    gb::GameScenesOptions OfflineOptions() {
        gb::GameScenesOptions options;
        options.networkReachable = [] { return false; };
        options.remoteConfigClient = &offlineRemote;
        options.analyticsClient = &analyticsClient;
        options.onQuit = [this] { ++quits; };
        return options;
    }

    /// A new run on the current store: the last run's engine goes first (its services
    /// with it), then a new engine gets the scenes registered with `options` and loads
    /// "Initial"; the start sequence begins with the next frame. `playedCount` is the
    /// profile's match count, set before that frame (0: a new player; -1: keep the
    /// stored one). `beforeLoad` runs between the registration and the load, for a test
    /// that listens to the engine's signals from the start.
    void StartRun(const gb::GameScenesOptions& options, int playedCount,
                  const std::function<void(eng::Engine&)>& beforeLoad = {}) {
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        gb::RegisterGameScenes(*engine, options);
        if (beforeLoad) beforeLoad(*engine);
        engine->LoadScene(gb::SceneName::Initial);
        if (playedCount >= 0) gb::UserDataService::Instance()->UserPlayedCount(playedCount);
    }

    /// Steps until the start sequence has reached its last step, for at most a minute;
    /// whether it did.
    bool StepThroughBoot() {
        for (int i = 0; i < 3600 && !service().IsBootFinished(); ++i) Step();
        return service().IsBootFinished();
    }

    /// One frame, then the input's per-frame state cleared, as the window does before
    /// each frame's events.
    virtual void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
            engine->input().BeginFrame();
        }
    }

    gb::GameService& service() { return *gb::GameService::Instance(); }
    gb::UserDataService& profile() { return *gb::UserDataService::Instance(); }
    gb::GUIManagerBase& gui() { return *gb::GUIManagerBase::Instance(); }

    OfflineRemoteClient offlineRemote;
    NullAnalytics analyticsClient;
    std::unique_ptr<eng::Engine> engine;
    int quits = 0;
};

}  // namespace gbtest
