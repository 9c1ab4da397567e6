// The two panels that close a match: the revive offer's count-down, its video and its
// skip, and the end screen's headings, buttons and events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/ScreensFixture.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/profile/UserDataService.h"
#include "game/screens/EndGameV2.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/screens/MapOcean.h"
#include "game/screens/OfferProgressionPopup.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/TryAndOffer.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/panels/PanelStyle.h"
#include "game/screens/HeroArt.h"
#include "tests/support/StandIns.h"

namespace screenstest {
namespace {

using gb::GUIName;

class EndOfMatchPanels : public ScreensFixture {
protected:
    void SetUp() override {
        // The memory store goes in before the base set-up, so whatever the base starts already
        // finds it and no test depends on a save left on disk.
        gb::SetGameStore(eng::MakeMemoryStore());
        ScreensFixture::SetUp();
        engine.input().SetScreenSize({1280, 720});
        eng::UISystem::Of(engine);
        gb::RevivePopup::Register(*gui);
        gb::EndGameV2::Register(*gui);
        gb::OfferProgressionPopup::Register(*gui);
        gb::TryAndOffer::Register(*gui);
        // Loaded before the test body runs, so values a test later writes through tuning() are not
        // overwritten by the loaded ones.
        gb::GameConfigManager::Instance()->Load();
        service().RemoteConfig.sessionTutorial.FishId = {"Gladiator", "Hammerhead"};
        profile().UserPlayedCount(5);  // past the scripted matches
        // The number comes back in the event names: with 7 here, the retry test looks for
        // battle_7_retry and battle_7_newgame.
        profile().UserData.MatchStarted = 7;
    }

    // The accessors down to tuning() return references into the single shared instances, so a test
    // changes the very objects the panels use. Set the values before showing a panel, as the tests
    // here do.
    gb::GameService& service() { return *gb::GameService::Instance(); }
    gb::UserDataService& profile() { return *gb::UserDataService::Instance(); }
    gb::AdsMediationManager& ads() { return *gb::AdsMediationManager::Instance(); }
    gb::GamePlayConfig& tuning() { return gb::GameConfigManager::Instance()->GamePlayConfig; }
    // Returns a copy of the names sent so far. It does not grow afterwards, so take a new one
    // after each action that should send something.
    std::vector<std::string> events() { return gb::AnalyticService::Instance()->Names(); }

    // Opens the offer with callbacks that append a word to answers. The check is an EXPECT because
    // gtest's ASSERT macros need a function that returns void. The popup stays with gui, so fetch
    // the reference again after each showing, as the video test does.
    gb::RevivePopup& ShowRevive() {
        gb::RevivePopup::Data d;
        d.OnSkip = [this] { answers += "skip "; };
        d.OnRevive = [this] { answers += "revive "; };
        EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_ReviveHandler, {d}));
        return *gui->GetGUI<gb::RevivePopup>(GUIName::GUI_ReviveHandler);
    }
    // The end screen's counterpart of ShowRevive. It sets only the result and the three callbacks;
    // tests that need an ending, a cause or a player fill their own Data.
    gb::EndGameV2& ShowEnd(bool isWin) {
        gb::EndGameV2::Data d;
        d.IsWin = isWin;
        d.OnHome = [this] { answers += "home "; };
        d.OnRetry = [this] { answers += "retry "; };
        d.OnShop = [this] { answers += "shop "; };
        EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {d}));
        return *gui->GetGUI<gb::EndGameV2>(GUIName::GUI_EndGameV2Handler);
    }
    // A null component counts as not shown. Only the object's own active flag is read, so a hidden
    // parent does not make this false.
    static bool Shown(const eng::Component* c) { return c && c->gameObject()->activeSelf(); }
    // Holds the key for one frame and then runs a second frame with it released, so a later Press
    // of the same key is a new press and not a continued hold. Each call therefore moves panel
    // time on by two frames.
    void Press(eng::Key key) {
        engine.input().SetKey(key, true);
        Frames(1);
        engine.input().SetKey(key, false);
        Frames(1);
    }
    // Presses and releases at the centre of the button within one frame. The component passed in
    // must sit on an object that has an eng::Button, since the result of the lookup is used
    // unchecked.
    void Click(const eng::Component& c) {
        // The list itself is dropped; the call is made so that the canvas is laid out at 1280 by
        // 720, the size given to the input in SetUp, before ScreenRect is read. A rectangle from
        // another size would put the click in the wrong place.
        eng::UISystem::Of(engine).BuildDrawList({1280, 720});
        const eng::Rect r = c.gameObject()->GetComponent<eng::Button>()->ScreenRect();
        const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Down});
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Up});
        Frames(1);
    }

    // Callback log in call order, each word followed by a space. A callback that ran twice would
    // read "skip skip ", so comparing the whole string checks the count as well as the choice.
    // Tests with several rounds clear it in between.
    std::string answers;
};

TEST_F(EndOfMatchPanels, AFiveSecondOfferShowsItsSkipAfterTwoSecondsAndSkipsItselfAtFive) {
    tuning().TimeoutRevive = 5;
    tuning().TimetoSkipRevive = 2;
    gb::RevivePopup& p = ShowRevive();
    EXPECT_TRUE(Shown(p.btnRevive.get()));
    EXPECT_FALSE(Shown(p.btnSkip.get()));
    // The waits add up: 1.95 s is just before the skip at 2, 2.05 s just after it, 4.85 s still
    // before the end at 5, and 5.05 s past it. The last second lets the popup close and would
    // reveal a second skip.
    Seconds(1.95);
    EXPECT_FALSE(Shown(p.btnSkip.get()));
    Seconds(0.1);
    EXPECT_TRUE(Shown(p.btnSkip.get()));
    Seconds(2.8);
    EXPECT_EQ(answers, "");
    Seconds(0.2);
    EXPECT_EQ(answers, "skip ");
    EXPECT_FLOAT_EQ(p.sliderCountdown->Value(), 0);
    Seconds(1);
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_ReviveHandler));
    EXPECT_EQ(answers, "skip ");  // once
}

TEST_F(EndOfMatchPanels, AnEightSecondOfferCountsFromFiveIntoNegativeNumbersOverItsWholeSlider) {
    tuning().TimeoutRevive = 8;
    tuning().TimetoSkipRevive = 3;
    gb::RevivePopup& p = ShowRevive();
    // The field at is the time since the offer opened, not the length of a step. The text follows
    // 5 minus the whole seconds elapsed: 4.5 s gives 5 - 4 = 1 and 7.9 s gives 5 - 7 = -2. The
    // slider instead runs over the full eight seconds, so 4.5 s leaves 1 - 4.5/8 = 0.4375.
    struct Case {
        double at;
        const char* text;
        float slider;
    };
    double now = 0;
    for (const Case& c : {Case{0.5, "5", 1 - 0.5f / 8}, Case{0.95, "5", 1 - 0.95f / 8}, Case{4.5, "1", 1 - 4.5f / 8},
                          Case{5.5, "0", 1 - 5.5f / 8}, Case{6.5, "-1", 1 - 6.5f / 8}, Case{7.9, "-2", 1 - 7.9f / 8}}) {
        // Only the difference from the previous case is run, 0.45 s between the first two, rounded
        // to the nearest whole frame by adding a half before the cast. The slider tolerance of
        // 0.01 equals 0.08 s of an eight-second offer and absorbs that rounding.
        Frames(static_cast<int>((c.at - now) / kFrame + 0.5));
        now = c.at;
        EXPECT_EQ(p.txtCountdown->text, c.text) << c.at;
        EXPECT_NEAR(p.sliderCountdown->Value(), c.slider, 0.01f) << c.at;
    }
    // At 7.9 s, well past the displayed zero, the offer is still open. The next 0.2 s carries it
    // over the eight-second limit, so the timeout ends it and not the number on screen.
    EXPECT_EQ(answers, "");
    Seconds(0.2);
    EXPECT_EQ(answers, "skip ");
    EXPECT_EQ(gb::RevivePopup::CountdownNumber(0), 5);
}

TEST_F(EndOfMatchPanels, TheVideoDecidesTheOfferAndACountDownPausedForItNeverResumes) {
    tuning().TimeoutRevive = 5;
    tuning().TimetoSkipRevive = 2;
    // A failed video (no network, no fill) ends the offer as a skip.
    ads().rewardResult = false;
    // A pointer rather than a reference, because the popup is shown three times and p has to be
    // set anew each time.
    gb::RevivePopup* p = &ShowRevive();
    Frames(10);
    p->Revive();
    EXPECT_EQ(answers, "skip ");
    EXPECT_EQ(ads().rewardRequests, (std::vector<std::string>{"Revive"}));
    // Gives the first popup time to close before the next round opens it again.
    Seconds(1);

    // A video still loading: the skip button shows, the count-down stands still.
    answers.clear();
    ads().rewardResult = true;
    // From here on a request stays open until AnswerPending is called. The setting also holds for
    // the third round below, which relies on it.
    ads().answerImmediately = false;
    p = &ShowRevive();
    Frames(10);
    Click(*p->btnRevive.get());
    EXPECT_TRUE(Shown(p->btnSkip.get()));
    const float elapsed = p->curCountdown;
    // Ten seconds is twice the whole timeout, so a count-down that was still running would have
    // skipped by now.
    Seconds(10);
    EXPECT_EQ(answers, "");
    EXPECT_FLOAT_EQ(p->curCountdown, elapsed);
    ads().AnswerPending();
    EXPECT_EQ(answers, "revive ");
    Seconds(1);
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_ReviveHandler));

    // Skipped while the video loads: its late success changes nothing.
    answers.clear();
    p = &ShowRevive();
    Frames(10);
    p->Revive();
    Click(*p->btnSkip.get());
    // rewardResult is still true, so this delivers a success to an offer already skipped. If the
    // popup passed it on, answers would read "skip revive ".
    ads().AnswerPending();
    EXPECT_EQ(answers, "skip ");
}

TEST_F(EndOfMatchPanels, TheBackKeySkipsOnlyOnceTheSkipButtonShows) {
    tuning().TimeoutRevive = 5;
    tuning().TimetoSkipRevive = 2;
    gb::RevivePopup& p = ShowRevive();
    Seconds(0.5);
    Press(eng::Key::Escape);
    EXPECT_EQ(answers, "");
    // Together with the first half second this reaches about 2.5 s, after the skip appears at 2
    // and before the offer ends by itself at 5. The skip that follows can therefore only come from
    // the key.
    Seconds(2);
    ASSERT_TRUE(Shown(p.btnSkip.get()));
    Press(eng::Key::Escape);
    EXPECT_EQ(answers, "skip ");
}

TEST_F(EndOfMatchPanels, TheEndScreenShowsWhatTheMatchAndTheProfileAllow) {
    struct Case {
        bool win, scripted, oceanMap;
        const char* retry;
    };
    // The cases vary the three inputs so that each visible part follows just one of them: the
    // heading and the retry text follow the result, home and shop follow the scripted state, and
    // the map button follows the ocean map flag.
    for (const Case& c : {Case{true, false, false, "NEW GAME"}, Case{false, false, true, "RETRY"},
                          Case{false, true, false, "RETRY"}, Case{true, true, true, "NEW GAME"}}) {
        // A played count of 1 is still among the scripted matches, while 5 is past them, as in
        // SetUp.
        profile().UserPlayedCount(c.scripted ? 1 : 5);
        profile().UserData.IsActiveMapOcean = c.oceanMap;
        gb::EndGameV2& e = ShowEnd(c.win);
        Seconds(0.5);
        const std::string name = std::string(c.win ? "win" : "loss") + (c.scripted ? " scripted" : "");
        EXPECT_EQ(e.winGo->activeSelf(), c.win) << name;
        EXPECT_EQ(e.gameoverGo->activeSelf(), !c.win) << name;
        EXPECT_EQ(e.retryTxt->text, c.retry) << name;
        EXPECT_EQ(e.homeGo->activeSelf(), !c.scripted) << name;
        EXPECT_EQ(e.shopGo->activeSelf(), !c.scripted) << name;
        EXPECT_EQ(e.mapButton->activeSelf(), c.oceanMap) << name;
        EXPECT_NE(e.ContentProgression, nullptr);
        // The back key is home where home is offered, and nothing where it is not.
        Press(eng::Key::Escape);
        EXPECT_EQ(answers, c.scripted ? "" : "home ") << name;
        answers.clear();
        // Each case closes the panel itself and waits, so the next ShowEnd opens it afresh with
        // the new profile values.
        gui->HideGUI(GUIName::GUI_EndGameV2Handler);
        Seconds(0.5);
    }
}

// The line under the heading says how the match ended: "Last fish standing" only for
// the win with every bot gone, a death by its cause, the clock's end as such.
TEST_F(EndOfMatchPanels, TheEndScreenAndTheReviveOfferSayHowTheMatchEnded) {
    using Ending = gb::EndGameV2::Ending;
    struct Case {
        bool win;
        Ending how;
        const char* cause;
        const char* line;
    };
    // The last case gives both a clock ending and a cause, and the cause wins. "Time ran out"
    // appears on a loss only when the cause is empty.
    for (const Case& c : {Case{true, Ending::LastStanding, "", "Last fish standing"},
                          Case{true, Ending::ClockEnded, "", "Top of the board when time ran out"},
                          Case{false, Ending::ClockEnded, "", "Time ran out"},
                          Case{false, Ending::Death, "Killed by Lena", "Killed by Lena"},
                          Case{false, Ending::ClockEnded, "Burned in the zone", "Burned in the zone"}}) {
        SCOPED_TRACE(c.line);
        gb::EndGameV2::Data d;
        d.IsWin = c.win;
        d.HowEnded = c.how;
        d.Cause = c.cause;
        ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {d}));
        gb::EndGameV2& e = *gui->GetGUI<gb::EndGameV2>(GUIName::GUI_EndGameV2Handler);
        // Read without running a frame, so the line has to be set while the panel is being shown.
        EXPECT_EQ((c.win ? e.winSubtitle : e.gameoverSubtitle)->text, c.line);
        gui->HideGUI(GUIName::GUI_EndGameV2Handler);
        Seconds(0.5);
    }
    gb::RevivePopup::Data offer;
    offer.Cause = "Killed by Lena";
    ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_ReviveHandler, {offer}));
    EXPECT_EQ(gui->GetGUI<gb::RevivePopup>(GUIName::GUI_ReviveHandler)->txtCause->text, "Killed by Lena");
}

TEST_F(EndOfMatchPanels, TheEndScreenButtonsRunTheirActionsAndSendTheirEvents) {
    profile().UserData.IsActiveMapOcean = true;
    gb::EndGameV2& e = ShowEnd(false);
    Seconds(0.5);
    const auto shown = events();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "screen_result"), 1);
    Press(eng::Key::Enter);  // the focus starts on retry
    EXPECT_EQ(answers, "retry ");
    const auto names = events();
    const auto retry = std::find(names.begin(), names.end(), "battle_7_retry");
    ASSERT_NE(retry, names.end());
    // Checked before the next element is read, since retry could be the last event. The pair must
    // be neighbours: newgame follows retry with nothing sent in between.
    ASSERT_NE(retry + 1, names.end());
    EXPECT_EQ(*(retry + 1), "battle_7_newgame");
    answers.clear();
    Click(*e.shopGo->GetComponent<eng::Button>());
    EXPECT_EQ(answers, "shop ");
    // The map button has no callback in Data. The panel opens the map through gui, so the test
    // looks at the data handed to that screen and not at answers.
    Click(*e.mapButton->GetComponent<eng::Button>());
    ASSERT_TRUE(gui->IsShowing(GUIName::GUI_MapOceanHandler));
    const auto* opened = gui->LastData<gb::MapOcean::Data>(GUIName::GUI_MapOceanHandler);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->placement, gb::MapOcean::Placement::EndGame);
}

// The panels drawn as the window draws them, at the smallest and the largest window we
// ship for: every label fits its box and every box lies inside the window. The
// pictures are kept (GB_PANEL_SHOTS, or the build folder) for a look.
TEST_F(EndOfMatchPanels, EveryPanelFitsItsTextAtBothWindowSizes) {
    // SDL's dummy video driver needs no display, which lets the test draw on a machine without
    // one. It is set before the first canvas is created.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    tuning().TimeoutRevive = 5;
    tuning().TimetoSkipRevive = 2;
    profile().UserData.IsActiveMapOcean = true;
    // The name becomes part of the picture's file name, and show opens the panel and runs it to
    // the moment worth drawing. The lambdas capture by reference, which holds because they run
    // inside this test.
    struct Shot {
        const char* name;
        std::function<void()> show;
    };
    const Shot shots[] = {
        {"revive",
         [&] {
             ShowRevive();
             Seconds(2.5);
         }},  // the skip button showing
        {"end-win",
         [&] {
             ShowEnd(true);
             Seconds(0.5);
         }},
        {"end-gameover",
         [&] {
             ShowEnd(false);
             Seconds(0.5);
         }},
        {"end-heads",
         [&] {
             // The track and one fragment of progress are set up before the panel opens, so its
             // progress part has something to show. Five heads against a limit of 7 leave the bar
             // partly filled.
             gb::ProgressionMapManager::Instance()->Init();  // the shipped track
             profile().AddFragmentToProgress(1);
             gb::ProgressionPlayer player;
             player.Heads = {"Gladiator", "Hammerhead", "Barracuda", "Trident", "Swordfin"};
             player.Kills = 5;
             player.Ranking = 1;
             player.FishId = player.BladeId = "Gladiator";
             player.HeadLimit = 7;
             gb::EndGameV2::Data d;
             d.IsWin = true;
             d.Player = player;
             gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {d});
             Seconds(0.62);  // the first head on its way to the bar
         }},
        {"offer",
         [&] {
             gb::OfferProgressionPopup::Data d;
             d.ProgressionInfo.CurrentIDProgression = "Hammerhead";
             d.ProgressionInfo.CurrentTypeProgression = "Hero";
             gui->ShowGUI(GUIName::GUI_OfferProgressionHandler, {d});
             Seconds(0.5);
         }},
        {"trial",
         [&] {
             gb::TryAndOffer::Data d;
             d.FishId = "Barracuda";
             gui->ShowGUI(GUIName::GUI_TryAndOfferHandler, {d});
             Seconds(0.5);
         }},
    };
    for (const Shot& shot : shots) {
        shot.show();
        // No frame runs between the two sizes, so both pictures show the same moment of the panel
        // and differ only in layout.
        for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}}) {
            const std::string name = std::string(shot.name) + "-" + std::to_string(static_cast<int>(size.x));
            auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
            ASSERT_NE(surface, nullptr);
            surface->canvas().Clear({0.1f, 0.3f, 0.45f, 1});  // the sea behind the panel
            const auto cmds = eng::UISystem::Of(engine).BuildDrawList(size);
            eng::DrawUIList(surface->canvas(), cmds);
            const char* dir = std::getenv("GB_PANEL_SHOTS");
            EXPECT_TRUE(surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + ".png"));
            int texts = 0;
            for (const eng::UIDrawCommand& c : cmds) {
                // Empty or fully transparent labels draw nothing visible, so their boxes are not
                // judged.
                if (c.kind != eng::UIDrawCommand::Kind::Text || c.text.empty() || c.color.a <= 0) continue;
                ++texts;
                // Measured at the command's own font size. Width may exceed the box by one pixel,
                // for rounding; height may reach 1.3 times the box, so a box 20 high accepts text
                // up to 26.
                const eng::Vec2 m = surface->canvas().MeasureText(c.text, c.fontSize);
                EXPECT_LE(m.x, c.rect.w + 1) << name << ": \"" << c.text << "\" is wider than its box";
                EXPECT_LE(m.y, c.rect.h * 1.3f) << name << ": \"" << c.text << "\" is taller than its box";
                EXPECT_GE(c.rect.x, 0) << name << " " << c.text;
                EXPECT_GE(c.rect.y, 0) << name << " " << c.text;
                EXPECT_LE(c.rect.x + c.rect.w, size.x) << name << " " << c.text;
                EXPECT_LE(c.rect.y + c.rect.h, size.y) << name << " " << c.text;
            }
            // Without this, a panel that drew no text at all would pass, because the checks above
            // run once per label.
            EXPECT_GE(texts, 4) << name;
        }
        // Clears the panel away before the next shot, which would otherwise be drawn together with
        // it.
        gui->CloseAll();
        Seconds(0.5);
    }
}

// The end screen covers the match: a bright HUD left under it shows nowhere. It gives
// the result on its own tiles, the target's own picture (darkened while not won) and
// the heads as their gloves' art, with no placeholder left, at the desktop's two sizes
// and a phone's 844×390 at three pixels a point.
TEST_F(EndOfMatchPanels, TheEndScreenStandsOnItsOwnWithTheResultAndTheTargetsOwnPictureAtTheThreeSizes) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Full red and blue with no green, so any part of the HUD that shows through changes the
    // pixels strongly.
    constexpr eng::Color kHud{1, 0, 1, 1};
    eng::GameObject* hud = gb::panel::MakeCanvas(*engine.CreateObject("HudRoot"), "Hud", 0, false, {0, 0, 0, 0});
    gb::panel::MakeLabel(*hud, "Clock", "02:59", 120, kHud, {600, 160}, {0, -20}, {0.5f, 1});
    gb::panel::AddImage(*gb::panel::MakeBox(*hud, "Board", {400, 400}, {20, -20}, {0, 1}), kHud);
    gb::ProgressionMapManager::Instance()->Init();  // the shipped track
    profile().AddFragmentToProgress(1);
    gb::ProgressionPlayer player;
    player.Heads = {"Gladiator", "Hammerhead", "Barracuda", "Trident", "Swordfin"};
    // Kills, rank and number of heads are all different, so a tile fed from the wrong value would
    // fail the checks on "#2", "3" and "5".
    player.Kills = 3;
    player.Ranking = 2;
    player.FishId = player.BladeId = "Gladiator";
    player.HeadLimit = 7;
    gb::EndGameV2::Data d;
    d.Cause = "Killed by Lena";
    d.Player = player;
    gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {d});
    Seconds(0.62);  // the first head on its way to the bar, the others on the glove
    auto& end = *gui->GetGUI<gb::EndGameV2>(GUIName::GUI_EndGameV2Handler);
    gb::GUI_ContentProgression& strip = *end.contentProgression.get();
    EXPECT_EQ(strip.txtRanking->text, "#2");
    EXPECT_EQ(strip.txtKilled->text, "3");
    EXPECT_EQ(strip.txtHeads->text, "5");
    // The target is read from the strip instead of being written here, so the test follows
    // whatever the shipped track offers. The picture is then compared by pointer, which needs
    // ItemPicture to return the same object each time for the same item.
    const gb::ProgressionUserInfo& target = strip.currentProgressInfo;
    const auto art = gb::GUI_ContentProgression::ItemPicture(target.CurrentTypeProgression,
                                                             target.CurrentIDProgression);
    ASSERT_NE(art, nullptr) << target.CurrentTypeProgression << " " << target.CurrentIDProgression;
    EXPECT_EQ(strip.imgCurrentProgress->picture, art);
    // Stops here if there are no heads, since the loop below would then check nothing.
    ASSERT_FALSE(strip.listHeadGo.empty());
    for (eng::GameObject* head : strip.listHeadGo) EXPECT_NE(head->GetComponent<eng::Image>()->picture, nullptr);

    // The third size is the phone's: 844 × 3 = 2532 and 390 × 3 = 1170.
    for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}, eng::Vec2{2532, 1170}}) {
        const std::string name = "end-art-" + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y));
        SCOPED_TRACE(name);
        // The frame after the size change lets the panel take up the new size before its scale
        // factor and boxes are read.
        engine.input().SetScreenSize(size);
        Frames(1);
        auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        // One cache per size, used for both drawings below, so the two frames take their art from
        // the same rasters.
        eng::UIPictureCache pictures;
        const auto cmds = eng::UISystem::Of(engine).BuildDrawList(size);
        eng::DrawUIList(surface->canvas(), cmds, &pictures);
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        EXPECT_TRUE(surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + ".png"));
        const float scale = end.gameObject()->GetComponent<eng::UICanvas>()->ScaleFactor();
        // Each string returned is reported as its own failure without ending the test, so one run
        // lists every placeholder at every size.
        for (const std::string& s : gbtest::StandInsIn(cmds, scale, size)) ADD_FAILURE() << s;
        // The same frame without the HUD must be the same picture.
        hud->SetActive(false);
        auto bare = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        bare->canvas().Clear({0, 0, 0, 1});
        eng::DrawUIList(bare->canvas(), eng::UISystem::Of(engine).BuildDrawList(size), &pictures);
        hud->SetActive(true);
        int hudPixels = 0;
        // Every third pixel in both directions is enough to find a label or a box this large, at a
        // ninth of the reads: 427 × 240 points at 1280 by 720.
        for (int y = 0; y < static_cast<int>(size.y); y += 3)
            for (int x = 0; x < static_cast<int>(size.x); x += 3) {
                const eng::Color a = surface->ReadPixel(x, y), b = bare->ReadPixel(x, y);
                // The three channel differences are summed. The limit of 0.03 is under 8 steps of
                // 255 in total, enough for rounding but far below what the HUD colour would cause.
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.03f) ++hudPixels;
            }
        EXPECT_EQ(hudPixels, 0) << "the match's HUD shows through";
        // The target's picture, at the middle of its box, darkened by the locked tint.
        const eng::Rect box = strip.imgCurrentProgress->ScreenRect();
        eng::RgbaImage raster;
        // Rasterised at the size the box has on screen, so the middle of the raster and the middle
        // of the box show the same point of the art.
        ASSERT_TRUE(surface->canvas().RasteriseSvg(art->svg, static_cast<int>(std::lround(box.w)),
                                                   static_cast<int>(std::lround(box.h)), raster));
        // Four bytes a pixel, row by row. For a raster of 100 by 80 the middle is (40 × 100 + 50)
        // × 4 = byte 16200.
        const uint8_t* px = &raster.pixels[(static_cast<size_t>(raster.h / 2) * static_cast<size_t>(raster.w) +
                                            static_cast<size_t>(raster.w / 2)) *
                                           4];
        const eng::Color tint = strip.imgCurrentProgress->color;
        const eng::Color got = surface->ReadPixel(static_cast<int>(box.Center().x), static_cast<int>(box.Center().y));
        // The tint multiplies the art: a byte of 200 under a tint of 0.5 should read about 0.39.
        // Alpha is left out, so the comparison relies on the picture being opaque at its middle.
        EXPECT_NEAR(got.r, px[0] / 255.0f * tint.r, 0.1f);
        EXPECT_NEAR(got.g, px[1] / 255.0f * tint.g, 0.1f);
        EXPECT_NEAR(got.b, px[2] / 255.0f * tint.b, 0.1f);
    }
    engine.input().SetScreenSize({1280, 720});
}

}  // namespace
}  // namespace screenstest
