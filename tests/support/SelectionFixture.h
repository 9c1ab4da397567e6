// The real game booted on the virtual clock, up to its first screen (tests/support/
// GameRun.h), for the tests of the selection, settings, pause and rating panels.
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
#include "tests/support/GameRun.h"

namespace selectiontest {

class SelectionFixture : public gbtest::GameRunFixture {
protected:
    void SetUp() override {
        GameRunFixture::SetUp();
        // The rating prompt opens over the first screen when due; its own tests clear this.
        gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
    }

    /// A new run on the current store: boots past the scripted matches (played count
    /// 5 unless told; -1 keeps the stored one) to the first screen.
    void Boot(int playedCount = 5) {
        gb::GameScenesOptions options = OfflineOptions();
        options.storePageUrl = storePageUrl;
        options.developerAccessCode = "135790";  // the panel is on, as in a studio build
        options.adNetwork = adNetwork.get();
        StartRun(options, playedCount);
        ASSERT_TRUE(StepThroughBoot());
        Step(2);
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

    gb::ChoseFish& selection() { return *gui().GetGUI<gb::ChoseFish>(gb::GUIName::GUI_ChoseFishHandler); }

    std::string storePageUrl;
    /// The simulated ad network the run binds; null: the manager's scripted answers.
    std::unique_ptr<gb::SimulatedAdNetwork> adNetwork;
};

}  // namespace selectiontest
