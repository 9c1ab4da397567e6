// The one-line text field's placeholder and caret (typing itself: FocusTest).
#include <gtest/gtest.h>

#include <string>

#include "UITestSupport.h"

namespace {

// Builds a field the way the tests need it: one object holds the Image and the InputField, and two
// child boxes hold the value text and the placeholder, which the field shows or hides by enabling
// them.
class InputFieldTest : public uitest::UIFixture {
protected:
    eng::InputField* MakeField(eng::GameObject* canvas, eng::Vec2 pos) {
        eng::GameObject* o = MakeBox(canvas, {400, 80}, pos);
        o->AddComponent<eng::Image>();
        auto* f = o->AddComponent<eng::InputField>();
        eng::GameObject* t = MakeBox(o, {380, 60});
        f->textComponent = t->AddComponent<eng::Text>();
        eng::GameObject* p = MakeBox(o, {380, 60});
        f->placeholder = p->AddComponent<eng::Text>();
        return f;
    }
};

TEST_F(InputFieldTest, ThePlaceholderShowsWhileEmptyAndTheCaretWhileFocused) {
    eng::GameObject* canvas = MakeCanvas();
    canvas->GetComponent<eng::UICanvas>()->navigation = true;
    eng::InputField* f = MakeField(canvas, {});
    eng::UISystem& ui = eng::UISystem::Of(engine);
    engine.StepFrame(1.0 / 60);
    // The canvas is navigable, so the frame before this may already have focused the field;
    // clearing the focus afterwards gives a known start.
    ui.SetFocus(nullptr);
    f->SetText("");
    // The texts are checked only after a new draw list, so each change of focus or value is
    // followed by a build.
    ui.BuildDrawList({1280, 720});
    EXPECT_TRUE(f->placeholder->enabled());
    EXPECT_FALSE(f->textComponent->enabled());
    ui.SetFocus(f);
    ui.BuildDrawList({1280, 720});
    EXPECT_FALSE(f->placeholder->enabled());  // editing an empty field: only the caret
    EXPECT_EQ(f->textComponent->text, "|");
    f->SetText("Orca");
    ui.SetFocus(nullptr);
    ui.BuildDrawList({1280, 720});
    EXPECT_FALSE(f->placeholder->enabled());
    EXPECT_EQ(f->textComponent->text, "Orca");
}

}  // namespace
