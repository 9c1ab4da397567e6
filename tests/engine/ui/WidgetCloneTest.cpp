/*
 * Builds a template panel whose slider, toggle and canvas refer to parts inside it, instantiates
 * it, and looks up each part by name in the copy. Every reference in the copy must lead to the
 * part found there.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace {

// A copy of a template must drive its own parts, not the template's: a slider that
// filled the prototype's bar would show nothing on screen.
TEST(WidgetClone, CopiedControlsPointIntoTheirOwnCopy) {
    eng::Engine engine;
    eng::GameObject* proto = engine.CreateTemplate("Panel");
    auto* canvas = proto->AddComponent<eng::UICanvas>();
    eng::GameObject* sliderGo = engine.CreateObject("Slider", proto);
    auto* track = sliderGo->AddComponent<eng::Image>();
    auto* slider = sliderGo->AddComponent<eng::Slider>();
    eng::GameObject* fill = engine.CreateObject("Fill", sliderGo);
    slider->fillRect = fill->AddComponent<eng::RectTransform>();
    slider->handleRect = engine.CreateObject("Handle", sliderGo)->AddComponent<eng::RectTransform>();
    slider->targetGraphic = track;
    // The fill object is referred to twice, through its RectTransform and its Image, so a
    // reference must find the right component as well as the right object.
    slider->focusGraphic = fill->AddComponent<eng::Image>();
    eng::GameObject* toggleGo = engine.CreateObject("Toggle", proto);
    auto* toggle = toggleGo->AddComponent<eng::Toggle>();
    toggle->graphic = engine.CreateObject("Check", toggleGo)->AddComponent<eng::Image>();
    // This one points down from the root to a control on a descendant, unlike the slider's, which
    // stay on its own object or its children.
    canvas->firstSelected = toggle;

    eng::GameObject* copy = engine.Instantiate(*proto);
    auto* cSlider = copy->FindChild("Slider")->GetComponent<eng::Slider>();
    auto* cToggle = copy->FindChild("Toggle")->GetComponent<eng::Toggle>();
    EXPECT_EQ(cSlider->fillRect.get(),
              copy->FindChild("Slider")->FindChild("Fill")->GetComponent<eng::RectTransform>());
    EXPECT_EQ(cSlider->handleRect->gameObject(), copy->FindChild("Slider")->FindChild("Handle"));
    EXPECT_EQ(cSlider->targetGraphic->gameObject(), copy->FindChild("Slider"));
    EXPECT_EQ(cSlider->focusGraphic->gameObject(), copy->FindChild("Slider")->FindChild("Fill"));
    EXPECT_EQ(cToggle->graphic->gameObject(), copy->FindChild("Toggle")->FindChild("Check"));
    EXPECT_EQ(copy->GetComponent<eng::UICanvas>()->firstSelected.get(), cToggle);
}

}  // namespace
