#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UITestSupport.h"

namespace {

using eng::Rect;
using eng::Vec2;

class LayoutTest : public uitest::UIFixture {};

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

TEST_F(LayoutTest, ScaleFactorFollowsTheMatchBetweenWidthAndHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.0f, 2.0f / 3.0f},
        {{2560, 1440}, 1.0f, 4.0f / 3.0f},
        {{960, 1080}, 0.0f, 0.5f},         // narrow window, width kept
        {{960, 1080}, 1.0f, 1.0f},         // narrow window, height kept
        {{960, 1080}, 0.5f, 0.70710678f},  // the geometric blend
        {{0, 0}, 0.5f, 1.0f},              // no screen yet: reference size
    };
    for (const auto& c : cases) {
        auto* canvas = MakeCanvas(0, c.match)->GetComponent<eng::UICanvas>();
        EXPECT_NEAR(canvas->Layout(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " m" << c.match;
    }
}

// A button kept 40 units in from the bottom-right corner keeps its place and its
// share of the window at every common window size.
TEST_F(LayoutTest, CornerAnchoredButtonFollowsTheWindowSize) {
    auto* canvasObj = MakeCanvas();
    auto* button = MakeButton(canvasObj, {200, 80}, {-40, 40}, {1, 0});
    struct Case {
        Vec2 screen;
        Rect want;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920 - 240, 1080 - 120, 200, 80}},
        {{1280, 720}, {(1920 - 240) * 2 / 3.0f, (1080 - 120) * 2 / 3.0f, 200 * 2 / 3.0f, 80 * 2 / 3.0f}},
        {{2560, 1440}, {(1920 - 240) * 4 / 3.0f, (1080 - 120) * 4 / 3.0f, 200 * 4 / 3.0f, 80 * 4 / 3.0f}},
    };
    for (const auto& c : cases) {
        canvasObj->GetComponent<eng::UICanvas>()->Layout(c.screen);
        SCOPED_TRACE(c.screen.x);
        ExpectRect(button->ScreenRect(), c.want);
        ExpectRect(button->rect().ScreenRect(), c.want);
    }
}

TEST_F(LayoutTest, StretchedPanelWithMarginsAndCentredChild) {
    auto* canvasObj = MakeCanvas();
    auto* panel = engine.CreateObject("Panel", canvasObj);
    auto* prt = panel->AddComponent<eng::RectTransform>();
    prt->Stretch(100);
    // Top-centre child: pivot at its top edge, 20 units below the panel's top.
    auto* child = MakeBox(panel, {300, 50}, {0, -20}, {0.5f, 1});
    auto* childImage = child->AddComponent<eng::Image>();
    canvasObj->GetComponent<eng::UICanvas>()->Layout({1920, 1080});
    ExpectRect(prt->ScreenRect(), {100, 100, 1720, 880});
    ExpectRect(childImage->ScreenRect(), {960 - 150, 100 + 20, 300, 50});

    // An object without a RectTransform fills its parent.
    auto* filler = engine.CreateObject("Filler", panel)->AddComponent<eng::Image>();
    canvasObj->GetComponent<eng::UICanvas>()->Layout({1280, 720});
    ExpectRect(filler->ScreenRect(), prt->ScreenRect());
}

// A notch on the left (100 px) and a bar at the bottom (50 px): covers (a background
// and what stretches over it) still fill the screen, anything placed keeps inside the
// safe area at any depth below covers, and its own children lay out inside it as usual.
TEST_F(LayoutTest, PlacedElementsKeepInsideTheSafeAreaWhileCoversFillTheScreen) {
    auto* canvasObj = MakeCanvas();
    auto* background = engine.CreateObject("Background", canvasObj);
    background->AddComponent<eng::RectTransform>()->Stretch(0);
    auto* frame = engine.CreateObject("Frame", background);  // a cover over a cover
    frame->AddComponent<eng::RectTransform>()->Stretch(0);
    auto* corner = MakeButton(frame, {200, 80}, {-40, 40}, {1, 0});
    auto* topLeft = MakeBox(background, {100, 100}, {20, -20}, {0, 1});
    auto* inner = engine.CreateObject("Inner", topLeft)->AddComponent<eng::Image>();
    auto* margins = engine.CreateObject("Margins", canvasObj)->AddComponent<eng::RectTransform>();
    margins->Stretch(100);
    const auto* backgroundRect = background->GetComponent<eng::RectTransform>();
    const auto* topLeftRect = topLeft->GetComponent<eng::RectTransform>();
    struct Case {
        const char* what;
        std::function<Rect()> rect;
        Rect withSafeArea, without;
    };
    const Case cases[] = {
        {"background", [&] { return backgroundRect->ScreenRect(); }, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {"corner button under two covers",
         [&] { return corner->ScreenRect(); },
         {1920 - 240, 1030 - 120, 200, 80},
         {1920 - 240, 1080 - 120, 200, 80}},
        {"top-left box", [&] { return topLeftRect->ScreenRect(); }, {100 + 20, 20, 100, 100}, {20, 20, 100, 100}},
        {"the box's filling child", [&] { return inner->ScreenRect(); }, {100 + 20, 20, 100, 100}, {20, 20, 100, 100}},
        {"a panel with margins", [&] { return margins->ScreenRect(); }, {200, 100, 1620, 830}, {100, 100, 1720, 880}},
    };
    auto* canvas = canvasObj->GetComponent<eng::UICanvas>();
    for (const bool safe : {true, false}) {
        canvas->Layout({1920, 1080}, safe ? Rect{100, 0, 1820, 1030} : Rect{});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (safe ? " (safe area)" : " (none)"));
            ExpectRect(c.rect(), safe ? c.withSafeArea : c.without);
        }
    }
}

// The UI system lays out within the input's safe area, and only when that area is
// the one of the screen size being laid out (a draw list for a resized window comes
// before the input learns the new size).
TEST_F(LayoutTest, TheSystemUsesTheInputsSafeAreaOfTheSameScreenSize) {
    auto* canvasObj = MakeCanvas();
    auto* button = MakeButton(canvasObj, {200, 80}, {40, -40}, {0, 1});
    engine.input().SetScreenSize({1920, 1080});
    engine.input().SetSafeArea({150, 0}, {1770, 1080});
    auto& ui = eng::UISystem::Of(engine);
    ui.BuildDrawList({1920, 1080});
    ExpectRect(button->ScreenRect(), {150 + 40, 40, 200, 80});
    ui.BuildDrawList({1080, 1920});  // another size: no safe area of its own yet
    EXPECT_NEAR(button->ScreenRect().x, 40 * canvasObj->GetComponent<eng::UICanvas>()->ScaleFactor(), 1e-3f);
}

TEST_F(LayoutTest, ScaleAndFlipTurnShrinkAroundThePivotAndCarryChildren) {
    auto* canvasObj = MakeCanvas();
    auto* panel = MakeBox(canvasObj, {400, 200});
    auto* child = MakeBox(panel, {100, 100}, {100, 0});
    auto* canvas = canvasObj->GetComponent<eng::UICanvas>();

    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    canvas->Layout({1920, 1080});
    ExpectRect(panel->GetComponent<eng::RectTransform>()->ScreenRect(), {960 - 100, 540 - 50, 200, 100});
    // The child's offset and size shrink with its parent.
    ExpectRect(child->GetComponent<eng::RectTransform>()->ScreenRect(), {960 + 50 - 25, 540 - 25, 50, 50});

    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({90, 0, 0});  // flipped edge-on: no height
    canvas->Layout({1920, 1080});
    EXPECT_NEAR(panel->GetComponent<eng::RectTransform>()->ScreenRect().h, 0, 0.5f);
    EXPECT_NEAR(panel->GetComponent<eng::RectTransform>()->ScreenRect().w, 400, 1e-2f);
}

TEST_F(LayoutTest, ScreenToLocalInvertsTheLayout) {
    auto* canvasObj = MakeCanvas();
    auto* box = MakeBox(canvasObj, {200, 200}, {-300, 100});
    canvasObj->GetComponent<eng::UICanvas>()->Layout({1280, 720});
    auto* rt = box->GetComponent<eng::RectTransform>();
    // 30 px right of and 15 px above the pivot on a 2/3 scale screen.
    Vec2 local = rt->ScreenToLocal(rt->ScreenPivot() + Vec2{30, -15});
    EXPECT_NEAR(local.x, 45, 1e-3f);
    EXPECT_NEAR(local.y, 22.5f, 1e-3f);
}

TEST_F(LayoutTest, SetOffsetsMatchesEdgesForAnyPivot) {
    auto* canvasObj = MakeCanvas();
    auto* box = engine.CreateObject("b", canvasObj);
    auto* rt = box->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {0.5f, 1});
    rt->pivot = {0.2f, 0.9f};
    rt->SetOffsets({10, 20}, {-30, -40});
    canvasObj->GetComponent<eng::UICanvas>()->Layout({1920, 1080});
    // Left 10 from the left edge, right 30 short of the middle, bottom 20 up, top 40 down.
    ExpectRect(rt->ScreenRect(), {10, 40, 960 - 30 - 10, 1080 - 40 - 20});
}

}  // namespace
