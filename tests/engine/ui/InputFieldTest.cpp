// The one-line text field: typing reaches only the focused field, erases take whole
// characters, the limit and control characters, the caret and the placeholder.
#include <gtest/gtest.h>

#include <string>

#include "UITestSupport.h"

namespace {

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
    void Frame(const std::string& typed, int erases = 0) {
        for (int i = 0; i < erases; ++i) engine.input().AddBackspace();
        engine.input().AddText(typed);
        engine.StepFrame(1.0 / 60);
        engine.input().BeginFrame();
    }
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldOnly) {
    eng::GameObject* canvas = MakeCanvas();
    canvas->GetComponent<eng::UICanvas>()->navigation = true;
    eng::InputField* a = MakeField(canvas, {0, -100});
    eng::InputField* b = MakeField(canvas, {0, 100});
    eng::UISystem& ui = eng::UISystem::Of(engine);
    std::string changed, ended;
    a->onValueChanged.Connect([&](const std::string& v) { changed = v; });
    a->onEndEdit.Connect([&](const std::string& v) { ended = v; });
    Frame("");
    ui.SetFocus(a);
    Frame("Koi");
    EXPECT_EQ(a->GetText(), "Koi");
    EXPECT_EQ(changed, "Koi");
    EXPECT_EQ(b->GetText(), "");
    Frame("", 1);
    EXPECT_EQ(a->GetText(), "Ko");
    engine.input().SetKey(eng::Key::Enter, true);
    Frame("");
    engine.input().SetKey(eng::Key::Enter, false);
    EXPECT_EQ(ended, "Ko");
    ui.SetFocus(b);
    Frame("x");
    EXPECT_EQ(a->GetText(), "Ko");
    EXPECT_EQ(b->GetText(), "x");
}

TEST_F(InputFieldTest, EditsKeepWholeCharactersWithinTheLimit) {
    struct Case {
        const char* name;
        std::string start, typed;
        int erases, limit;
        std::string expected;
    } cases[] = {
        {"an erase takes a whole UTF-8 character", "N\xC3\xA9", "", 1, 0, "N"},
        {"erases before typing", "Old", "New", 3, 0, "New"},
        {"more erases than characters", "ab", "", 5, 0, ""},
        {"the limit cuts typed text", "abc", "defg", 0, 5, "abcde"},
        {"the limit counts characters, not bytes", "", "\xC3\xA9\xC3\xA9\xC3\xA9", 0, 2, "\xC3\xA9\xC3\xA9"},
        {"control characters are dropped", "a", "\tb\n\x7F" "c", 0, 0, "abc"},
    };
    eng::InputField* f = MakeField(MakeCanvas(), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->characterLimit = 0;
        f->SetText(c.start, false);
        f->characterLimit = c.limit;
        f->ApplyTyping(c.typed, c.erases);
        EXPECT_EQ(f->GetText(), c.expected);
    }
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileEmptyAndTheCaretWhileFocused) {
    eng::GameObject* canvas = MakeCanvas();
    canvas->GetComponent<eng::UICanvas>()->navigation = true;
    eng::InputField* f = MakeField(canvas, {});
    eng::UISystem& ui = eng::UISystem::Of(engine);
    Frame("");
    ui.SetFocus(nullptr);
    f->SetText("");
    eng::UISystem::Of(engine).BuildDrawList({1280, 720});
    EXPECT_TRUE(f->placeholder->enabled());
    EXPECT_FALSE(f->textComponent->enabled());
    f->SetText("Orca");
    ui.SetFocus(f);
    eng::UISystem::Of(engine).BuildDrawList({1280, 720});
    EXPECT_FALSE(f->placeholder->enabled());
    EXPECT_EQ(f->textComponent->text, "Orca|");
}

}  // namespace
