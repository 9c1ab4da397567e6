// The window's stopgap for the match panel without a screen yet (the hero trial): it
// answers through the Data record of the manager's stand-in panel, by key and by a tap
// on its buttons.
#include <gtest/gtest.h>

#include <string>

#include "app/commands/PanelOverlays.h"
#include "engine/core/Engine.h"
#include "engine/ui/RecordingCanvas2D.h"
#include "game/screens/framework/GUIManagerBase.h"

namespace {

using gb::GUIName;

class StopgapPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gb::TryAndOffer::Data d;
        d.PopupType = gb::TryAndOffer::PopupType::Try;
        d.FishId = "Manta";
        d.OnClose = [this] { answers += "close "; };
        d.OnTry = [this] { answers += "try "; };
        ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_TryAndOfferHandler, {d}));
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

TEST_F(StopgapPanelsTest, TheTrialAnswersATapOnTryAndHidesItsPanel) {
    auto buttons = Frame();
    ASSERT_EQ(buttons.size(), 2u);  // no thanks, try it
    EXPECT_EQ(answers, "");
    const eng::Rect tryIt = buttons[1];
    const eng::Vec2 at{tryIt.x + tryIt.w / 2, tryIt.y + tryIt.h / 2};
    engine.input().AddPointerEvent({0, at, eng::PointerPhase::Down});
    engine.input().AddPointerEvent({0, at, eng::PointerPhase::Up});
    Frame();
    EXPECT_EQ(answers, "try ");
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_TryAndOfferHandler));
    Frame();
    EXPECT_EQ(answers, "try ");  // answered once
}

TEST_F(StopgapPanelsTest, TheTrialAnswersItsKeys) {
    engine.input().SetKey(eng::Key::Escape, true);
    Frame();
    EXPECT_EQ(answers, "close ");
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_TryAndOfferHandler));
}

}  // namespace
