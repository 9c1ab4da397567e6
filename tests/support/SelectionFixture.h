// The real game booted on the virtual clock, up to its first screen, for the tests of
// the selection, settings, pause and rating panels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/panels/GUIManagerBase.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/session/GameScenes.h"
#include "tests/support/OfflineServices.h"

namespace selectiontest {

using QuietRemoteClient = gbtest::OfflineRemoteClient;
using gbtest::NullAnalytics;

class SelectionFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        gb::SetGameStore(eng::MakeMemoryStore());
        gb::ChoseFish::lastSelectFishId.clear();
        gb::ChoseFish::lastSelectBladeId.clear();
        // The rating prompt opens over the first screen when due; its own tests clear this.
        gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
    }
    void TearDown() override { engine.reset(); }

    /// A new run on the current store: boots past the scripted matches (played count
    /// 5 unless told; -1 keeps the stored one) to the first screen.
    void Boot(int playedCount = 5) {
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        gb::GameScenesOptions options;
        options.networkReachable = [] { return false; };
        options.remoteConfigClient = &remote;
        options.analyticsClient = &analyticsClient;
        options.onQuit = [this] { ++quits; };
        options.storePageUrl = storePageUrl;
        options.developerAccessCode = "135790";  // the panel is on, as in a studio build
        options.adNetwork = adNetwork.get();
        gb::RegisterGameScenes(*engine, options);
        engine->LoadScene(gb::SceneName::Initial);
        if (playedCount >= 0) profile().UserPlayedCount(playedCount);
        for (int i = 0; i < 3600 && !service().IsBootFinished(); ++i) Step();
        ASSERT_TRUE(service().IsBootFinished());
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
            engine->input().BeginFrame();
        }
    }
    void PressKey(eng::Key k) {
        engine->input().SetKey(k, true);
        Step();
        engine->input().SetKey(k, false);
        Step();
    }
    void PressPad(eng::PadButton b) {
        engine->input().SetPadButton(b, true);
        Step();
        engine->input().SetPadButton(b, false);
        Step();
    }
    template <typename R>
    void Tap(const R& ref) {
        Step();  // a panel opened this frame is laid out first
        const eng::Rect r = ref->ScreenRect();
        const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine->input().AddPointerEvent({0, at, eng::PointerPhase::Down});
        engine->input().AddPointerEvent({0, at, eng::PointerPhase::Up});
        Step();
    }

    gb::GameService& service() { return *gb::GameService::Instance(); }
    gb::UserDataService& profile() { return *gb::UserDataService::Instance(); }
    gb::GUIManagerBase& gui() { return *gb::GUIManagerBase::Instance(); }
    gb::ChoseFish& selection() { return *gui().GetGUI<gb::ChoseFish>(gb::GUIName::GUI_ChoseFishHandler); }

    QuietRemoteClient remote;
    NullAnalytics analyticsClient;
    std::unique_ptr<eng::Engine> engine;
    std::string storePageUrl;
    /// The simulated ad network the run binds; null: the manager's scripted answers.
    std::unique_ptr<gb::SimulatedAdNetwork> adNetwork;
    int quits = 0;
};

}  // namespace selectiontest
