/*
 * Drives the loading and home panels through a real engine, with made-up pointer, key and pad
 * input, and checks what they show and which callbacks run. The first fixture adds input helpers
 * and a ready home screen to the shared screens fixture; the second adds an offscreen surface, so
 * that tests can draw the UI and read single pixels back. Time moves only when a test steps
 * frames, so each check depends on how many frames or seconds ran before it. The callbacks given
 * to the home screen count into the fixture's `plays` and `quits`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <cstdlib>
#include <limits>

#include "tests/support/ScreensFixture.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "tests/game/panels/HomeScreen.h"
#include "game/panels/Loading.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AnalyticService.h"
#include "game/config/Assets.h"
#include "tests/support/StandIns.h"
#include "tests/support/ArtProbe.h"

namespace {

using eng::Vec2;
using gb::GUIName;

constexpr Vec2 kScreen{1280, 720};

class PanelsTest : public screenstest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        ui = &eng::UISystem::Of(engine);
        engine.input().SetScreenSize(kScreen);
    }
    // Both events are queued before a single frame runs, so the whole click is handled within that
    // frame.
    void Tap(Vec2 at) {
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Down});
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Up});
        Frames(1);
    }
    // The key is held for one frame and released for another, so that a second call with the same
    // key is seen as a new press.
    void PressKey(eng::Key k) {
        engine.input().SetKey(k, true);
        Frames(1);
        engine.input().SetKey(k, false);
        Frames(1);
    }
    void PressPad(eng::PadButton b) {
        engine.input().SetPadButton(b, true);
        Frames(1);
        engine.input().SetPadButton(b, false);
        Frames(1);
    }
    // The wait of 0.4 s outlasts the 0.35 s slide, so the buttons are at their resting places when
    // a test reads their rectangles. OnMap is left unset, which hides the Map button and takes it
    // out of the focus order. OnOpenDeveloperPanel is unset too, so pressing the title has no
    // visible result.
    gbtest::HomeScreen* ShowHome() {
        gbtest::HomeScreen::Register(*gui);
        gbtest::HomeScreen::Data d;
        d.PlayerName = "Marlin";
        d.Level = 7;
        d.PlayedCount = 12;
        d.OnPlay = [this] { ++plays; };
        d.OnQuit = [this] { ++quits; };
        EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_HomeHandler, {d}));
        Seconds(0.4);
        EXPECT_TRUE(gui->IsShowed(GUIName::GUI_HomeHandler));
        return gui->GetGUI<gbtest::HomeScreen>(GUIName::GUI_HomeHandler);
    }
    eng::UISystem* ui = nullptr;
    int plays = 0, quits = 0;
};

// The boot's first screen carries the game's art: the sea behind, the emblem over the
// title, drawn where they are, and no placeholder, at the desktop's two sizes and a
// phone's 844×390 at three pixels a point.
TEST_F(PanelsTest, LoadingShowsTheSeaAndTheEmblemOverItsTitleAtTheThreeSizes) {
    // SDL's dummy video driver needs no display, so the test can draw on a machine without a
    // screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto picture = [](const char* name) {
        return std::make_shared<const eng::VectorPicture>(eng::VectorPicture{name, gb::LoadArtFile(name).value_or("")});
    };
    gb::Loading::Register(*gui, {picture("map/Ocean"), picture("app/Icon")});
    ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_LoadingHandler, {gb::Loading::Data{[] { return 0.4f; }}}));
    Frames(1);
    auto* loading = gui->GetGUI<gb::Loading>(GUIName::GUI_LoadingHandler);
    for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}, eng::Vec2{2532, 1170}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        engine.input().SetScreenSize(size);
        Frames(1);
        auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        eng::UIPictureCache pictures;
        const auto cmds = eng::UISystem::Of(engine).BuildDrawList(size);
        eng::DrawUIList(surface->canvas(), cmds, &pictures);
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/loading-" +
                         std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                         ".png");
        const float scale = loading->gameObject()->GetComponent<eng::UICanvas>()->ScaleFactor();
        // Each find is reported as a failure of its own without ending the test, so one run lists
        // them all for every size.
        for (const std::string& s : gbtest::StandInsIn(cmds, scale, size)) ADD_FAILURE() << s;
        // The emblem is above the title and both show; the sea is drawn behind them.
        const eng::UIDrawCommand* emblem = nullptr;
        const eng::UIDrawCommand* title = nullptr;
        bool seaFirst = false;
        for (const eng::UIDrawCommand& c : cmds) {
            // The flag becomes true only if the sea's command comes while neither the emblem nor
            // the title has been met. Commands earlier in the list lie behind later ones. A second
            // sea command after either of them would turn the flag false again.
            if (c.picture && c.picture->name == "map/Ocean") seaFirst = !emblem && !title;
            if (c.picture && c.picture->name == "app/Icon") emblem = &c;
            if (c.kind == eng::UIDrawCommand::Kind::Text && c.text == "GILLBLADE") title = &c;
        }
        ASSERT_NE(emblem, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(seaFirst);
        // Screen y grows downwards, so the emblem's bottom edge must not pass the title's top
        // edge; one pixel is allowed for rounding.
        EXPECT_LE(emblem->rect.y + emblem->rect.h, title->rect.y + 1);
        // The emblem's middle is the icon's own art as the game rasterises it.
        const eng::Color mid = surface->ReadPixel(static_cast<int>(emblem->rect.Center().x),
                                                  static_cast<int>(emblem->rect.Center().y));
        // The same SVG is rasterised again at the emblem's rounded pixel size and sampled at its
        // middle, so the comparison holds at each scale without a stored colour.
        const eng::Color art = gbtest::ArtAt(surface->canvas(), emblem->picture->svg,
                                             static_cast<int>(std::lround(emblem->rect.w)),
                                             static_cast<int>(std::lround(emblem->rect.h)), 0.5f, 0.5f);
        EXPECT_NEAR(mid.r, art.r, 0.06f);
        EXPECT_NEAR(mid.g, art.g, 0.06f);
        EXPECT_NEAR(mid.b, art.b, 0.06f);
    }
}

// The panel is given a function, not a number. The lambda captures `progress` by reference, so
// changing the variable and running one frame is enough to change what is shown.
TEST_F(PanelsTest, LoadingShowsTheTruncatedPercentOfItsClampedProgress) {
    gb::Loading::Register(*gui);
    float progress = 0.5f;
    ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_LoadingHandler, {gb::Loading::Data{[&] { return progress; }}}));
    auto* loading = gui->GetGUI<gb::Loading>(GUIName::GUI_LoadingHandler);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(gui->IsShowed(GUIName::GUI_LoadingHandler));  // up within the call, at 0
    // The text is still 0% although the function would return 0.5: the progress shows only after a
    // frame has run.
    EXPECT_EQ(loading->percentText->text, "0%");

    // The text cuts the fraction off while the bar keeps it: 0.426 gives 42.6, shown as 42%, with
    // the bar at 0.426. Values outside 0 to 1 are clamped for both, so 1.7 reads 100% and -0.3
    // reads 0%. NaN must come out as 0; it compares false with everything, so an ordinary clamp
    // would let it through.
    struct Case {
        float progress;
        const char* text;
        float bar;
    } cases[] = {{0.5f, "50%", 0.5f},
                 {0.426f, "42%", 0.426f},
                 {0.999f, "99%", 0.999f},
                 {1, "100%", 1},
                 {1.7f, "100%", 1},
                 {-0.3f, "0%", 0},
                 {std::numeric_limits<float>::quiet_NaN(), "0%", 0}};
    for (const Case& c : cases) {
        progress = c.progress;
        Frames(1);
        EXPECT_EQ(loading->percentText->text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(loading->progressSlider->Value(), c.bar) << c.progress;
    }
    auto* analytics = gb::AnalyticService::Instance();
    // No frame runs between the hide and the status check, so the loading panel has to be hidden
    // within the call, without a closing motion.
    gui->HideGUI(GUIName::GUI_LoadingHandler);
    EXPECT_EQ(gui->GetHandler<gb::GUIHandlerBase>(GUIName::GUI_LoadingHandler)->Status(), gb::GUIStatus::Hidden);
    auto names = analytics->Names();
    // One show and one hide must log each event exactly once; the frames with changing progress in
    // between add none.
    EXPECT_EQ(std::count(names.begin(), names.end(), "loading_start"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "loading_finish"), 1);
}

TEST_F(PanelsTest, HomeShowsItsRecordAndEveryDeviceReachesItsButtons) {
    gbtest::HomeScreen* home = ShowHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(ui->Focused(), home->playButton.get());  // the keyboard starts on Play
    EXPECT_EQ(home->nameText->text, "Marlin");
    EXPECT_EQ(home->statsText->text, "Level 7  \xC2\xB7  12 matches played");
    EXPECT_EQ(gbtest::HomeScreen::StatsLine(1, 1), "Level 1  \xC2\xB7  1 match played");

    // ScreenRect gives the place found by the last layout, so the page is laid out at the screen's
    // size before the taps are aimed.
    ui->Layout(kScreen);
    Tap(home->playButton->ScreenRect().Center());
    EXPECT_EQ(plays, 1);
    Tap(home->quitButton->ScreenRect().Center());
    EXPECT_EQ(quits, 1);

    // A tap moves the focus to the control it hits. From there Tab goes round in a ring: Quit,
    // title, Play and Quit again. The hidden Map button is not a stop, so showing it would change
    // this sequence.
    EXPECT_EQ(ui->Focused(), home->quitButton.get());  // the last control pressed
    PressKey(eng::Key::Tab);
    EXPECT_EQ(ui->Focused(), home->titleButton.get());  // the developer panel's hidden control
    PressKey(eng::Key::Tab);
    EXPECT_EQ(ui->Focused(), home->playButton.get());
    PressKey(eng::Key::Enter);
    EXPECT_EQ(plays, 2);
    PressPad(eng::PadButton::South);
    EXPECT_EQ(plays, 3);
    PressKey(eng::Key::Tab);
    EXPECT_EQ(ui->Focused(), home->quitButton.get());
    PressKey(eng::Key::Enter);
    EXPECT_EQ(quits, 2);

    // Both back keys reach OnQuit through the panel's back handler. Quit also has the focus here,
    // but `plays` staying at 3 shows that neither key presses Play.
    PressKey(eng::Key::Escape);
    EXPECT_EQ(quits, 3);
    PressPad(eng::PadButton::Back);
    EXPECT_EQ(quits, 4);
    EXPECT_EQ(plays, 3);

    // Under the loading cover the back key is not the home screen's: the cover takes
    // it and does nothing.
    gb::Loading::Register(*gui);
    // Shown without a Data record, since only its hold on the back key matters here.
    gui->ShowGUI(GUIName::GUI_LoadingHandler);
    PressKey(eng::Key::Escape);
    EXPECT_EQ(quits, 4);
}

TEST_F(PanelsTest, HomeSlidesInFromBelowAndBackToItsPlace) {
    gbtest::HomeScreen::Register(*gui);
    auto* h = gui->GetHandler<gb::GUIHandlerBase>(GUIName::GUI_HomeHandler);
    // Init builds the panel without showing it, so Play's resting height can be read before the
    // slide moves it.
    ASSERT_TRUE(h->Init());
    eng::Transform& play = gui->GetGUI<gbtest::HomeScreen>(GUIName::GUI_HomeHandler)->playButton->transform();
    const float rest = play.LocalPosition().y;
    gui->ShowGUI(GUIName::GUI_HomeHandler, {gbtest::HomeScreen::Data{}});
    // The offset is in the canvas's own units: 1080 of them make up the height, though the window
    // here is 720 pixels high.
    EXPECT_FLOAT_EQ(play.LocalPosition().y, rest - 1080);  // a screen's height below
    // 0.15 s falls inside the 0.35 s slide, so Play must be strictly between the two ends. The
    // next 0.3 s bring the total to 0.45 s, past its end.
    Seconds(0.15);
    EXPECT_LT(play.LocalPosition().y, rest);
    EXPECT_GT(play.LocalPosition().y, rest - 1080);
    Seconds(0.3);
    EXPECT_TRUE(h->IsShowed());
    EXPECT_FLOAT_EQ(play.LocalPosition().y, rest);
    gui->HideGUI(GUIName::GUI_HomeHandler);
    // Hiding takes 0.25 s: at 0.15 s Play is still on its way down, and at 0.35 s the panel is
    // hidden.
    Seconds(0.15);
    EXPECT_LT(play.LocalPosition().y, rest);
    Seconds(0.2);
    EXPECT_EQ(h->Status(), gb::GUIStatus::Hidden);
    // The slide moves the children themselves, so they must be put back once hidden. An offset
    // left behind would be taken as the resting place by the next show.
    EXPECT_FLOAT_EQ(play.LocalPosition().y, rest);
}

// Renders the panels as the window would, checks where their colours land and keeps
// the pictures (GB_PANEL_SHOTS, or the build folder) for a look.
class PanelPictureTest : public PanelsTest {
protected:
    // The driver is chosen before the base set-up and before the surface is made, because SDL
    // reads the variable when its video part starts. If the surface can't be made, the fatal check
    // here keeps the test body from running.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PanelsTest::SetUp();
        surface = eng::OffscreenCanvas::Create(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
        ASSERT_NE(surface, nullptr);
    }
    // Clearing to opaque black first removes what an earlier render left on the shared surface.
    // The save must succeed, so the target folder has to be writable.
    void Render(const std::string& name) {
        surface->canvas().Clear({0, 0, 0, 1});
        auto cmds = ui->BuildDrawList(kScreen);
        eng::DrawUIList(surface->canvas(), cmds);
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        EXPECT_TRUE(surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + ".png"));
    }
    // Each channel may differ by less than 0.03, about 7 steps of 255, which leaves room for
    // rounding in the rasteriser. Alpha is not compared.
    static bool Near(eng::Color a, eng::Color b) {
        return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
    }
    eng::Color At(Vec2 p) { return surface->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    std::unique_ptr<eng::OffscreenCanvas> surface;
};

// The probes at 0.38 and 0.46 of the width stand on either side of the 0.42 fill edge, which pins
// the edge down without touching its blended pixels. Those at 0.2 and 0.8 check the middle of each
// part.
TEST_F(PanelPictureTest, TheLoadingBarIsFilledUpToItsProgress) {
    gb::Loading::Register(*gui);
    gui->ShowGUI(GUIName::GUI_LoadingHandler, {gb::Loading::Data{[] { return 0.42f; }}});
    Frames(1);
    Render("loading-42");
    auto* loading = gui->GetGUI<gb::Loading>(GUIName::GUI_LoadingHandler);
    eng::Rect bar = loading->progressSlider->ScreenRect();
    float midY = bar.y + bar.h / 2;
    EXPECT_TRUE(Near(At({bar.x + bar.w * 0.2f, midY}), gb::panel::Palette::Lagoon));
    EXPECT_TRUE(Near(At({bar.x + bar.w * 0.38f, midY}), gb::panel::Palette::Lagoon));
    EXPECT_TRUE(Near(At({bar.x + bar.w * 0.46f, midY}), gb::panel::Palette::Deep));
    EXPECT_TRUE(Near(At({bar.x + bar.w * 0.8f, midY}), gb::panel::Palette::Deep));
    EXPECT_TRUE(Near(At({20, 20}), gb::panel::Palette::Abyss));
}

TEST_F(PanelPictureTest, TheHomeScreenShowsItsButtonsAndTheFocusRing) {
    gbtest::HomeScreen* home = ShowHome();
    Frames(1);
    Render("home");
    eng::Rect play = home->playButton->ScreenRect();
    // The face's left end (clear of the label) is coral; the focus ring shows just
    // outside it, and the page around is the backdrop.
    EXPECT_TRUE(Near(At({play.x + play.h * 0.5f, play.y + play.h * 0.5f}), gb::panel::Palette::Coral));
    EXPECT_TRUE(Near(At({play.x + play.w * 0.5f, play.y - 3}), gb::panel::Palette::Lagoon));
    EXPECT_TRUE(Near(At({play.x - 40, play.y - 40}), gb::panel::Palette::Abyss));
    // Within the window at any size: the canvas scales with it.
    EXPECT_GT(play.x, 0);
    EXPECT_LT(play.x + play.w, kScreen.x);
    EXPECT_LT(play.y + play.h, kScreen.y);
}

TEST_F(PanelPictureTest, TheHomeScreenKeepsItsLayoutInsideWindowsOfEveryShape) {
    gbtest::HomeScreen* home = ShowHome();
    // The shapes are 4:3, 16:9, an upright 9:16 and a very wide one, so both the width and the
    // height get their turn at being the tight side.
    const Vec2 sizes[] = {{800, 600}, {1920, 1080}, {1080, 1920}, {2560, 1080}};
    for (Vec2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        // Building the draw list at this size also lays the page out for it, so the rectangles
        // read below belong to the current window and not to the one before.
        auto cmds = ui->BuildDrawList(size);
        eng::DrawUIList(surface->canvas(), cmds);
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/home-" +
                         std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                         ".png");
        // The casts to the common base give the list a single element type, which a range-for over
        // a braced list needs.
        for (eng::Selectable* b : {static_cast<eng::Selectable*>(home->playButton.get()),
                                   static_cast<eng::Selectable*>(home->quitButton.get())}) {
            eng::Rect r = b->ScreenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, size.x);
            EXPECT_LE(r.y + r.h, size.y);
        }
        eng::Rect name = home->nameText->ScreenRect();
        EXPECT_GE(name.x, 0);
        EXPECT_LE(name.x + name.w, size.x);
        // The name never sits under the Play button.
        EXPECT_LT(name.y + name.h, home->playButton->ScreenRect().y);
    }
}

}  // namespace
