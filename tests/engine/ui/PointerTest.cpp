/*
 * Checks how pointer positions and queued pointer events find their control and what that control
 * then does. Direct queries lay the canvases out first and then ask what lies under a point,
 * either as the graphic hit or as the control that would respond. Event tests queue presses with
 * Press and let Frame deliver them, so what shares a frame depends on where Frame is called. At
 * 1280×720 the default canvas scale is 2/3, which turns layout units into the pixels that pointer
 * positions use.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace {

using eng::PointerPhase;
using eng::Vec2;

// Holds the UI system of the fixture's engine, fetched anew for each test.
class PointerTest : public uitest::UIFixture {
protected:
    void SetUp() override { ui = &eng::UISystem::Of(engine); }
    eng::UISystem* ui = nullptr;
    // Centre of a 1280×720 screen, where the boxes below sit.
    static constexpr Vec2 kCentre{640, 360};
    // Clear of the centred boxes: a 300-unit box is 200 pixels wide here and spans x 540 to 740.
    static constexpr Vec2 kOutside{50, 50};
};

TEST_F(PointerTest, TopmostTargetWinsBySiblingOrderAndCanvasOrder) {
    auto* low = MakeCanvas(0);
    auto* first = MakeButton(low, {300, 300});
    auto* second = MakeButton(low, {300, 300});  // later sibling: drawn on top
    // Hit tests work on laid-out rectangles, so new objects need a layout before the first query.
    ui->Layout({1280, 720});
    EXPECT_EQ(ui->HitTest(kCentre), second);

    // A higher canvas with a plain background (no control) shields both buttons.
    auto* high = MakeCanvas(5);
    auto* cover = MakeBox(high, {200, 200})->AddComponent<eng::Image>();
    ui->Layout({1280, 720});
    // Raycast gives the topmost graphic even if it does nothing, while HitTest gives the control
    // behind it. A plain image therefore blocks the pointer and yields no control.
    EXPECT_EQ(ui->Raycast(kCentre), cover);
    EXPECT_EQ(ui->HitTest(kCentre), nullptr);
    EXPECT_TRUE(ui->IsPointerOverUI(kCentre));

    // Lowering its order below the buttons' canvas lets them through again;
    // deactivating the top button hands the pointer to the one below.
    high->GetComponent<eng::UICanvas>()->sortingOrder = -1;
    // No layout runs after the order change or the deactivation below, so both must take effect at
    // the next query.
    EXPECT_EQ(ui->HitTest(kCentre), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(ui->HitTest(kCentre), first);
    EXPECT_FALSE(ui->IsPointerOverUI(kOutside));
}

TEST_F(PointerTest, LabelsDoNotCatchThePointerButTheirButtonDoes) {
    auto* canvas = MakeCanvas();
    auto* button = MakeButton(canvas, {300, 100});
    // Without a RectTransform the label fills the button, so it does lie under the centre and is
    // skipped only because it is no raycast target.
    auto* label = engine.CreateObject("Label", button->gameObject())->AddComponent<eng::Text>();
    label->text = "Play";
    ui->Layout({1280, 720});
    EXPECT_EQ(ui->HitTest(kCentre), button);
    // A clickable label bubbles up to its button.
    label->raycastTarget = true;
    EXPECT_EQ(ui->Raycast(kCentre), label);
    EXPECT_EQ(ui->HitTest(kCentre), button);
}

TEST_F(PointerTest, CanvasGroupFlagsDecideWhatCatchesAndWhatResponds) {
    auto* canvas = MakeCanvas();
    auto* under = MakeButton(canvas, {300, 300});
    auto* popup = MakeBox(canvas, {300, 300});
    popup->AddComponent<eng::Image>();
    auto* over = MakeButton(popup, {100, 100});
    auto* group = popup->AddComponent<eng::CanvasGroup>();
    ui->Layout({1280, 720});
    ASSERT_EQ(ui->HitTest(kCentre), over);

    group->interactable = false;  // still shields, but nothing responds
    // Null rather than the button underneath: a group that is not interactable still stops the
    // pointer.
    EXPECT_EQ(ui->HitTest(kCentre), nullptr);
    EXPECT_FALSE(over->IsInteractable());
    EXPECT_EQ(over->CurrentTint(), over->colors.disabledColor);

    group->interactable = true;
    group->blocksRaycasts = false;  // the pointer falls through to the button under it
    EXPECT_EQ(ui->HitTest(kCentre), under);

    over->interactable = false;
    group->blocksRaycasts = true;
    // Disabling only the control has the same shielding effect, as the group blocks raycasts
    // again.
    EXPECT_EQ(ui->HitTest(kCentre), nullptr);
}

TEST_F(PointerTest, PressAndReleaseInsideIsAClickAndNothingElseIs) {
    auto* canvas = MakeCanvas();
    auto* button = MakeButton(canvas, {300, 300});
    int clicks = 0;
    button->onClick.Connect([&] { ++clicks; });

    struct Case {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"inside, inside", kCentre, kCentre + Vec2{40, 40}, 1},
        {"inside, outside", kCentre, kOutside, 0},
        {"outside, inside", kOutside, kCentre, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        Press(c.down, PointerPhase::Down);
        Frame();
        // Only a press that began on the button holds it; sliding on from outside does not.
        EXPECT_EQ(button->IsPressed(), c.down == kCentre) << c.name;
        Press(c.up, PointerPhase::Up);
        Frame();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_FALSE(button->IsPressed()) << c.name;
    }

    // Press and release in the same frame still clicks; a button made
    // non-interactable while held does not.
    clicks = 0;
    // Both events wait in the queue for a single frame, so the press must not be lost to the
    // release.
    Press(kCentre, PointerPhase::Down);
    Press(kCentre, PointerPhase::Up);
    Frame();
    EXPECT_EQ(clicks, 1);
    Press(kCentre, PointerPhase::Down);
    Frame();
    button->interactable = false;
    Press(kCentre, PointerPhase::Up);
    Frame();
    // Still the one click from the same-frame press above; the counter was not reset in between.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TwoPointersAreRoutedApart) {
    auto* canvas = MakeCanvas();
    auto* left = MakeButton(canvas, {200, 200}, {-400, 0});
    auto* right = MakeButton(canvas, {200, 200}, {400, 0});
    int leftClicks = 0, rightClicks = 0;
    left->onClick.Connect([&] { ++leftClicks; });
    right->onClick.Connect([&] { ++rightClicks; });
    // The button centres read next exist only after a layout.
    ui->Layout({1280, 720});
    Vec2 l = left->ScreenRect().Center(), r = right->ScreenRect().Center();
    Press(l, PointerPhase::Down, 1);
    Press(r, PointerPhase::Down, 2);
    // Finger 1 is still holding the left button here, so press state shared between pointers could
    // count this release as its click.
    Press(l, PointerPhase::Up, 2);  // finger 2 slides onto the other button: no click
    Press(l, PointerPhase::Up, 1);
    Frame();
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(PointerTest, ButtonDestroyedWhileHeldIsForgotten) {
    auto* canvas = MakeCanvas();
    auto* button = MakeButton(canvas, {300, 300});
    int clicks = 0;
    button->onClick.Connect([&] { ++clicks; });
    Press(kCentre, PointerPhase::Down);
    Frame();
    engine.Destroy(button->gameObject());
    // This frame passes between the destruction and the release, so the held button is gone when
    // the Up arrives. The test does not touch its pointer again.
    Frame();
    Press(kCentre, PointerPhase::Up);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ToggleFlipsOnClickAndSliderFollowsTheDrag) {
    auto* canvas = MakeCanvas();
    auto* toggleObj = MakeBox(canvas, {200, 200}, {-400, 0});
    toggleObj->AddComponent<eng::Image>();
    auto* toggle = toggleObj->AddComponent<eng::Toggle>();
    auto* check = engine.CreateObject("Check", toggleObj)->AddComponent<eng::Image>();
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.Connect([&](bool on) { changes.push_back(on); });

    auto* sliderObj = MakeBox(canvas, {600, 60}, {300, 0});
    sliderObj->AddComponent<eng::Image>();
    auto* slider = sliderObj->AddComponent<eng::Slider>();
    slider->SetRange(0, 10);
    auto* fill = MakeBox(sliderObj, {0, 0})->GetComponent<eng::RectTransform>();
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.Connect([&](float v) { values.push_back(v); });
    ui->Layout({1280, 720});

    Vec2 t = toggle->ScreenRect().Center();
    const eng::Rect& s = slider->ScreenRect();
    Press(t, PointerPhase::Down);
    Press(t, PointerPhase::Up);
    // Pressing the bar sets the value at once, before any move: a quarter of the way along 0 to 10
    // is 2.5.
    Press({s.x + s.w * 0.25f, s.Center().y}, PointerPhase::Down, 3);
    Press({s.x + s.w * 0.75f, 0}, PointerPhase::Move, 3);  // dragging off the bar still slides
    Press({s.x + s.w * 2, 0}, PointerPhase::Move, 3);      // clamped at the end
    Press({s.x + s.w * 2, 0}, PointerPhase::Up, 3);
    Frame();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(changes, std::vector<bool>{true});
    // One notification each for the press and the two moves. The release at the clamped end
    // changes nothing and adds none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 2.5f, 1e-4f);
    EXPECT_NEAR(values[1], 7.5f, 1e-4f);
    EXPECT_EQ(values[2], 10.0f);

    // The fill's right anchor follows the value at the next layout.
    slider->SetValue(4);
    ui->Layout({1280, 720});
    // 4 on a range of 0 to 10 puts the anchor at 0.4, so the fill covers that share of the bar's
    // width.
    EXPECT_NEAR(fill->anchorMax.x, 0.4f, 1e-6f);
    EXPECT_NEAR(fill->ScreenRect().w, s.w * 0.4f, 1e-3f);

    // Setting the same state again does not notify; a silent set does not either.
    toggle->SetIsOn(true);
    // The second argument turns off the notification only; the check mark still has to follow the
    // state.
    toggle->SetIsOn(false, false);
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_FALSE(check->enabled());
}

TEST_F(PointerTest, SliderRangeAndValueAreKeptSane) {
    auto* slider = MakeBox(MakeCanvas(), {100, 10})->AddComponent<eng::Slider>();
    slider->SetRange(5, -5);  // swapped
    EXPECT_EQ(slider->MinValue(), -5);
    EXPECT_EQ(slider->MaxValue(), 5);
    slider->SetValue(std::nanf(""));
    // NaN falls back to the minimum, so it never reaches the stored value.
    EXPECT_EQ(slider->Value(), -5);
    slider->wholeNumbers = true;
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->Value(), 3);
    // 2.6 was rounded to 3, which lies 8 units into the 10-unit range from -5 to 5.
    EXPECT_NEAR(slider->NormalizedValue(), 0.8f, 1e-6f);
    slider->SetRange(1, 1);
    // A range of no width would divide by zero, so the position is given as 0.
    EXPECT_EQ(slider->NormalizedValue(), 0);
}

}  // namespace
