// The window's stopgap for the match panels without a screen yet: it answers through
// the Data record of the manager's stand-in panel, by key and by a tap on its buttons.
#include <gtest/gtest.h>

#include <string>

#include "app/commands/PanelOverlays.h"
#include "engine/core/Engine.h"
#include "engine/ui/RecordingCanvas2D.h"
#include "game/boot/GameService.h"
#include "game/screens/framework/GUIManagerBase.h"

namespace {

using gb::GUIName;

class StopgapPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gb::GameService::Instance()->RemoteConfig.sessionTutorial = {};  // no scripted matches ahead
        gb::EndGameV2::Data d;
        d.OnHome = [this] { answers += "home "; };
        d.OnRetry = [this] { answers += "retry "; };
        ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {d}));
    }
    /// One frame of the stopgap with this frame's input; the buttons drawn.
    std::vector<eng::Rect> Frame() {
        canvas.Reset();
        gb::app::DrawStopgapPanels(canvas, engine.input(), false);
        engine.input().BeginFrame();
        std::vector<eng::Rect> buttons;
        for (const auto* c : canvas.OfKind(eng::RecordingCanvas2D::Kind::RoundedRect)) buttons.push_back(c->rect);
        return buttons;
    }

    eng::Engine engine;
    gb::GUIManagerBase* gui = gb::GUIManagerBase::Instance();
    eng::RecordingCanvas2D canvas{{1280, 720}};
    std::string answers;
};

TEST_F(StopgapPanelsTest, TheEndScreenAnswersATapOnHomeAndHidesItsPanel) {
    auto buttons = Frame();
    ASSERT_EQ(buttons.size(), 2u);  // play again, home
    EXPECT_EQ(answers, "");
    const eng::Rect home = buttons[1];
    const eng::Vec2 at{home.x + home.w / 2, home.y + home.h / 2};
    engine.input().AddPointerEvent({0, at, eng::PointerPhase::Down});
    engine.input().AddPointerEvent({0, at, eng::PointerPhase::Up});
    Frame();
    EXPECT_EQ(answers, "home ");
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_EndGameV2Handler));
    Frame();
    EXPECT_EQ(answers, "home ");  // answered once
}

TEST_F(StopgapPanelsTest, TheEndScreenAnswersItsKeys) {
    engine.input().SetKey(eng::Key::Space, true);
    Frame();
    EXPECT_EQ(answers, "retry ");
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_EndGameV2Handler));
}

}  // namespace
