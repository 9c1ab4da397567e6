#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace {

using eng::Key;
using eng::PadButton;
using eng::Vec2;

// A 3-control menu laid out as
//      [top]
//   [left] [right]
class FocusTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        ui = &eng::UISystem::Of(engine);
        menu = MakeCanvas(10);
        menu->GetComponent<eng::UICanvas>()->navigation = true;
        top = Counted(MakeButton(menu, {300, 100}, {0, 200}));
        left = Counted(MakeButton(menu, {300, 100}, {-250, -100}));
        right = Counted(MakeButton(menu, {300, 100}, {250, -100}));
    }
    eng::Button* Counted(eng::Button* b) {
        b->onClick.Connect([this, b] { clicks.push_back(b); });
        return b;
    }
    void Key(eng::Key k) {
        engine.input().SetKey(k, true);
        Frame();
        engine.input().SetKey(k, false);
        Frame();
    }
    void Tap(Vec2 at) {
        Press(at, eng::PointerPhase::Down);
        Press(at, eng::PointerPhase::Up);
        Frame();
    }
    void Pad(PadButton b) {
        engine.input().SetPadButton(b, true);
        Frame();
        engine.input().SetPadButton(b, false);
        Frame();
    }
    eng::UISystem* ui = nullptr;
    eng::GameObject* menu = nullptr;
    eng::Button *top = nullptr, *left = nullptr, *right = nullptr;
    std::vector<eng::Button*> clicks;
};

TEST_F(FocusTest, TheFocusArrivesOnTheFirstControlAndTabWalksInReadingOrder) {
    Frame();
    EXPECT_EQ(ui->Focused(), top);
    EXPECT_TRUE(top->HasFocus());
    Key(Key::Tab);
    EXPECT_EQ(ui->Focused(), left);
    Key(Key::Tab);
    EXPECT_EQ(ui->Focused(), right);
    Key(Key::Tab);
    EXPECT_EQ(ui->Focused(), top);  // wraps
    ui->FocusNext(true);
    EXPECT_EQ(ui->Focused(), right);
    EXPECT_FALSE(top->HasFocus());
}

TEST_F(FocusTest, ArrowsDpadAndStickMoveToTheNearestControlThatWay) {
    menu->GetComponent<eng::UICanvas>()->firstSelected = right;
    Frame();
    EXPECT_EQ(ui->Focused(), right);
    Key(Key::Left);
    EXPECT_EQ(ui->Focused(), left);
    Key(Key::Left);  // nothing further left: stays
    EXPECT_EQ(ui->Focused(), left);
    Pad(PadButton::DpadUp);
    EXPECT_EQ(ui->Focused(), top);
    // The stick moves once per push past half way, not every frame it is held.
    engine.input().SetPadStick({0, -0.9f});
    Frame();
    Frame();
    EXPECT_TRUE(ui->Focused() == left || ui->Focused() == right);
    eng::Selectable* after = ui->Focused();
    Frame();
    EXPECT_EQ(ui->Focused(), after);
}

TEST_F(FocusTest, EnterAndThePadsSouthButtonPressTheFocusedControlOnly) {
    Frame();
    Key(Key::Enter);
    Key(Key::Tab);
    Pad(PadButton::South);
    EXPECT_EQ(clicks, (std::vector<eng::Button*>{top, left}));
    left->interactable = false;
    EXPECT_FALSE(ui->SubmitFocused());
    Frame();
    EXPECT_NE(ui->Focused(), left);  // an idle control loses the focus
}

TEST_F(FocusTest, OnlyTheTopNavigableCanvasHoldsTheFocusAndAFocusRingFollowsIt) {
    auto* ring = MakeBox(top->gameObject(), {320, 120})->AddComponent<eng::Image>();
    top->focusGraphic = ring;
    Frame();
    ui->BuildDrawList({1280, 720});
    EXPECT_TRUE(ring->enabled());

    // A HUD above without navigation does not take the focus (its arrows steer).
    auto* hud = MakeCanvas(50);
    auto* strike = MakeButton(hud, {100, 100}, {500, 0});
    Frame();
    EXPECT_EQ(ui->Focused(), top);
    EXPECT_FALSE(strike->HasFocus());

    // A navigable popup above takes it; closing it gives it back to the menu.
    auto* popup = MakeCanvas(20);
    popup->GetComponent<eng::UICanvas>()->navigation = true;
    auto* ok = MakeButton(popup, {200, 100});
    Frame();
    EXPECT_EQ(ui->Focused(), ok);
    ui->BuildDrawList({1280, 720});
    EXPECT_FALSE(ring->enabled());
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(ui->Focused(), top);

    menu->SetActive(false);
    Frame();
    EXPECT_EQ(ui->Focused(), nullptr);
    Key(Key::Enter);
    EXPECT_TRUE(clicks.empty());
}

// The ring tells a keyboard or pad where Enter goes; a touch screen shows none, while
// the focus itself stays (a pad plugged in later still has somewhere to start).
TEST_F(FocusTest, ATouchScreenShowsNoFocusRing) {
    auto* ring = MakeBox(top->gameObject(), {320, 120})->AddComponent<eng::Image>();
    top->focusGraphic = ring;
    for (const bool touch : {false, true, false}) {
        engine.input().SetTouchScreen(touch);
        Frame();
        ui->BuildDrawList({1280, 720});
        EXPECT_EQ(ui->Focused(), top);
        EXPECT_EQ(ring->enabled(), !touch) << (touch ? "touch" : "keyboard");
    }
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRightAndAClickMovesTheFocus) {
    eng::GameObject* o = MakeBox(menu, {400, 40}, {0, -300});
    o->AddComponent<eng::Image>();
    auto* slider = o->AddComponent<eng::Slider>();
    slider->SetRange(0, 1);
    Frame();
    Tap(slider->ScreenRect().Center());
    EXPECT_EQ(ui->Focused(), slider);
    float v = slider->Value();
    Key(Key::Right);
    EXPECT_NEAR(slider->Value(), v + 0.1f, 1e-5);
    EXPECT_EQ(ui->Focused(), slider);
    Key(Key::Up);  // not the slider's: the focus moves
    EXPECT_NE(ui->Focused(), slider);
}

// A text field takes the typed text only while it has the focus, keeps whole UTF-8
// characters within its limit, and shows dots and a caret instead of a masked value.
TEST_F(FocusTest, ATextFieldTakesTypingOnlyWhileFocused) {
    eng::GameObject* o = MakeBox(menu, {300, 80}, {0, -300});
    o->AddComponent<eng::Image>();
    eng::GameObject* label = MakeBox(o, {300, 80});
    auto* text = label->AddComponent<eng::Text>();
    auto* field = o->AddComponent<eng::InputField>();
    field->textComponent = text;
    field->characterLimit = 4;
    int selects = 0;
    field->onSelect.Connect([&] { ++selects; });
    Frame();
    ASSERT_EQ(ui->Focused(), top);
    engine.input().AddText("12");
    Frame();
    EXPECT_EQ(field->GetText(), "");  // not focused: the typing is not its

    Tap(field->ScreenRect().Center());
    EXPECT_EQ(ui->Focused(), field);
    EXPECT_EQ(selects, 1);
    engine.input().AddText("7\xC3\xA9");  // "7é"
    Frame();
    engine.input().AddText("89x");
    Frame();
    EXPECT_EQ(field->GetText(),
              "7\xC3\xA9"
              "89");  // four characters, the rest dropped
    Key(Key::Backspace);
    Key(Key::Backspace);
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "7");  // the two-byte character went whole
    EXPECT_EQ(text->text, "7|");       // the caret while focused

    field->masked = true;
    field->SetText("4242");
    Key(Key::Tab);  // away: no caret
    EXPECT_EQ(text->text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
}

}  // namespace

namespace {

/// A text field below the menu, with a label for what it shows.
struct FieldUnderTest {
    eng::InputField* field = nullptr;
    eng::Text* shown = nullptr;
    std::vector<std::string> ended;
};

class TextFieldTest : public FocusTest {
protected:
    FieldUnderTest MakeField() {
        FieldUnderTest f;
        eng::GameObject* o = MakeBox(menu, {300, 80}, {0, -300});
        o->AddComponent<eng::Image>();
        f.shown = MakeBox(o, {300, 80})->AddComponent<eng::Text>();
        f.field = o->AddComponent<eng::InputField>();
        f.field->textComponent = f.shown;
        return f;
    }
};

// Editing at the caret: Left and Right walk whole characters, typing goes in at the
// caret and Backspace takes the character before it, a two-byte one whole.
TEST_F(TextFieldTest, TypingAndBackspaceWorkAtTheCaretOnWholeCharacters) {
    struct Case {
        const char* name;
        const char* start;
        int lefts;
        const char* typed;
        int backspaces;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"backspace before a two-byte character", "N\xC3\xA9mo", 2, "", 1, "Nmo", "N|mo"},
        {"backspace at the end", "N\xC3\xA9mo", 0, "", 1, "N\xC3\xA9m", "N\xC3\xA9m|"},
        {"backspace at the start does nothing", "Koi", 3, "", 1, "Koi", "|Koi"},
        {"typing in the middle", "Ko", 1, "\xC3\xAF", 0, "K\xC3\xAFo", "K\xC3\xAF|o"},
        {"lefts past the start stop there", "ab", 5, "x", 0, "xab", "x|ab"},
    };
    FieldUnderTest f = MakeField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.field->SetText(c.start);
        ui->SetFocus(nullptr);
        Frame();  // laid out
        Tap(f.field->ScreenRect().Center());
        ASSERT_TRUE(f.field->IsEditing());
        for (int i = 0; i < c.lefts; ++i) Key(Key::Left);
        EXPECT_EQ(ui->Focused(), f.field) << "Left moves the caret, not the focus";
        engine.input().AddText(c.typed);
        Frame();
        for (int i = 0; i < c.backspaces; ++i) Key(Key::Backspace);
        EXPECT_EQ(f.field->GetText(), c.value);
        Frame();  // drawn
        EXPECT_EQ(f.shown->text, c.shown);
    }
}

// An edit ends, with its value reported once, on Enter, on a press anywhere but the
// field, on the focus moving on and on EndEditing; the caret goes and typing no longer
// lands. Enter or a click on the field edits again.
TEST_F(TextFieldTest, AnEditEndsOnEnterAPressElsewhereOrTheFocusLeaving) {
    FieldUnderTest f = MakeField();
    f.field->onEndEdit.Connect([&f](const std::string& v) { f.ended.push_back(v); });
    struct Case {
        const char* name;
        std::function<void()> end;
        bool keepsFocus;
    };
    const Case cases[] = {
        {"Enter", [this] { Key(Key::Enter); }, true},
        {"a press on no control",
         [this] {
             Tap({20, 20});
         },
         true},
        {"a press on another control", [this] { Tap(left->ScreenRect().Center()); }, false},
        {"Tab", [this] { Key(Key::Tab); }, false},
        {"EndEditing", [this] { ui->EndEditing(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.ended.clear();
        f.field->SetText("");
        ui->SetFocus(nullptr);
        Frame();
        Tap(f.field->ScreenRect().Center());
        engine.input().AddText("Orca");
        Frame();
        c.end();
        EXPECT_EQ(f.ended, std::vector<std::string>{"Orca"});
        EXPECT_FALSE(f.field->IsEditing());
        EXPECT_EQ(ui->Focused() == f.field, c.keepsFocus);
        Frame();
        EXPECT_EQ(f.shown->text, "Orca");  // no caret
        engine.input().AddText("x");
        Frame();
        EXPECT_EQ(f.field->GetText(), "Orca");
    }
    // Still focused after its edit: Enter edits again, and so does a click.
    ASSERT_EQ(ui->Focused(), f.field);
    Key(Key::Enter);
    EXPECT_TRUE(f.field->IsEditing());
    Key(Key::Enter);
    ASSERT_FALSE(f.field->IsEditing());
    Tap(f.field->ScreenRect().Center());
    EXPECT_TRUE(f.field->IsEditing());
}

}  // namespace
