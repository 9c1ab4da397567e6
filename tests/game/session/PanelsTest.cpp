// Settings, pause and rating on the booted game: the switches and their persistence
// across a restart, the pause panel in a match, the rating schedule and its prompt,
// and text that fits its box on every panel at two window sizes.
#include <gtest/gtest.h>

#include "tests/support/PastTheCoaching.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SelectionFixture.h"
#include "engine/core/UrlOpener.h"
#include "engine/ui/Canvas2D.h"
#include "game/session/MatchFlow.h"
#include "game/audio/AudioController.h"
#include "game/match/GamePlayManager.h"
#include "game/match/MatchPause.h"
#include "game/screens/PauseGame.h"
#include "game/screens/Rating.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/Settings.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/services/RatingService.h"

namespace selectiontest {
namespace {

using Switch = gb::SwitchesPanel::Switch;

class PanelsTest : public SelectionFixture {
protected:
    gb::Settings& settings() { return *gui().GetGUI<gb::Settings>(gb::GUIName::GUI_SettingsHandler); }
    gb::Rating* rating() { return gui().GetGUI<gb::Rating>(gb::GUIName::GUI_RatingHandler); }
    gb::AudioController& audio() { return *gb::AudioController::Instance(); }
    bool HasEvent(const std::string& name) { return gb::AnalyticService::Instance()->Has(name); }
};

// Each flip writes the profile (dirty, saved when the panel hides), plays what the
// switch is for and reports itself; settings survive a restart on one data folder.
TEST_F(PanelsTest, TheSwitchesPersistAcrossARestart) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("gb_switches_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "profile.db").string();
    gb::SetGameStore(eng::MakeSqliteStore(file));
    gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
    Boot();

    Tap(selection().settingsButton);
    ASSERT_TRUE(gui().IsShowed(gb::GUIName::GUI_SettingsHandler));
    EXPECT_TRUE(HasEvent("screen_setting"));
    EXPECT_EQ(settings().ToggleState(Switch::Music), 0);
    Tap(settings().MusicState);
    EXPECT_EQ(settings().ToggleState(Switch::Music), 1);
    EXPECT_FALSE(profile().UserData.EnableMusic);
    EXPECT_TRUE(profile().IsDirty());
    EXPECT_EQ(audio().bgMusic, "");  // stopped at once
    EXPECT_TRUE(HasEvent("setting_music_off"));
    settings().OnSoundClicked();
    settings().OnSoundClicked();  // back on: the slash sounds
    EXPECT_EQ(audio().CountSfx("fishSlash"), 1);
    EXPECT_TRUE(HasEvent("setting_sfx_off"));
    EXPECT_TRUE(HasEvent("setting_sfx_on"));
    settings().OnHapticClicked();
    EXPECT_TRUE(HasEvent("setting_haptic_off"));
    EXPECT_EQ(settings().ToggleState(Switch::Motion), 1);  // full motion until asked
    Tap(settings().MotionState);
    EXPECT_TRUE(profile().UserData.ReducedMotion);
    EXPECT_TRUE(HasEvent("setting_reduced_motion_on"));
    PressKey(eng::Key::Escape);  // the back key closes: the profile is written
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_SettingsHandler));
    EXPECT_FALSE(profile().IsDirty());

    engine.reset();  // a kill: nothing more is written
    gb::SetGameStore(eng::MakeMemoryStore());
    gb::SetGameStore(eng::MakeSqliteStore(file));
    Boot(-1);
    EXPECT_FALSE(profile().UserData.EnableMusic);
    EXPECT_TRUE(profile().UserData.EnableSound);
    EXPECT_FALSE(profile().UserData.EnableHaptic);
    EXPECT_TRUE(profile().UserData.ReducedMotion);
    EXPECT_TRUE(audio().bgMusic.empty());  // the home music obeys the switch
    selection().OnSettingClicked();
    EXPECT_EQ(settings().ToggleState(Switch::Music), 1);
    EXPECT_EQ(settings().ToggleState(Switch::Haptic), 1);
    EXPECT_EQ(settings().ToggleState(Switch::Motion), 0);
    settings().OnMusicClicked();  // on again: the background music plays at once
    EXPECT_EQ(audio().bgMusic, "bgMusic");
    engine.reset();
    gb::SetGameStore(eng::MakeMemoryStore());
    std::filesystem::remove_all(dir);
}

TEST_F(PanelsTest, FiveTapsOnTheHiddenControlOpenTheDeveloperPanel) {
    Boot();
    selection().OnSettingClicked();
    for (int i = 0; i < 4; ++i) settings().OnShowConfigClicked();
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_GameConfigHandler));
    settings().OnShowConfigClicked();
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_GameConfigHandler));
    EXPECT_EQ(settings().count, 0);
}

// In a match: Escape (or the pad's Start) freezes it and opens the pause panel; the
// same key resumes; music off there stops the music and is written on hiding; Home
// shows only once the scripted matches are over.
TEST_F(PanelsTest, ThePausePanelFreezesTheMatch) {
    Boot();
    selection().OnPlayClicked();
    gbtest::PastTheCoaching player;
    for (int i = 0; i < 600; ++i) {
        player.Step();
        Step();
        if (gb::GamePlayManager::Instance && gb::GamePlayManager::Instance->CurState() == gb::GameState::Playing) break;
    }
    ASSERT_TRUE(gb::GamePlayManager::Instance);
    ASSERT_EQ(gb::GamePlayManager::Instance->CurState(), gb::GameState::Playing);
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(gui().IsShowed(gb::GUIName::GUI_PauseGameHandler));
    EXPECT_EQ(engine->time().timeScale, 0);
    auto* pause = gui().GetGUI<gb::PauseGame>(gb::GUIName::GUI_PauseGameHandler);
    EXPECT_TRUE(pause->HomeGo->activeSelf());
    pause->OnMusicClicked();
    EXPECT_TRUE(audio().bgMusic.empty());
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_PauseGameHandler));
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_FALSE(profile().IsDirty());
    EXPECT_FALSE(profile().UserData.EnableMusic);

    PressPad(eng::PadButton::Start);
    ASSERT_TRUE(gui().IsShowed(gb::GUIName::GUI_PauseGameHandler));
    Tap(pause->homeButton);
    EXPECT_EQ(engine->time().timeScale, 1);
    for (int i = 0; i < 10 && !gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler); ++i) Step();
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
}

TEST_F(PanelsTest, ThePausePanelHidesHomeDuringTheScriptedMatches) {
    Boot();
    profile().UserPlayedCount(0);  // a scripted match is ahead
    ASSERT_GT(service().TutorialSession(), 0);
    gb::PauseGame::Data data;
    int resumed = 0;
    data.OnResumClicked = [&] { ++resumed; };
    gui().ShowGUI(gb::GUIName::GUI_PauseGameHandler, {data});
    auto* pause = gui().GetGUI<gb::PauseGame>(gb::GUIName::GUI_PauseGameHandler);
    EXPECT_FALSE(pause->HomeGo->activeSelf());
    // The developer panel's way in resumes the match first.
    for (int i = 0; i < 5; ++i) pause->OnShowConfigClicked();
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_GameConfigHandler));
}

// The schedule: due at the first visit, then once the level reaches 4, 6 and 8; never
// more than four times, and never after rating.
TEST_F(PanelsTest, TheRatingScheduleShowsAtMostFourTimes) {
    Boot();
    gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 0);
    struct Visit {
        int level;
        bool due;
    } visits[] = {{1, true}, {1, false}, {3, false}, {4, true},  {5, false},
                  {6, true}, {7, false}, {8, true},  {9, false}, {12, false}};
    int shown = 0;
    for (const Visit& v : visits) {
        profile().UserData.Level = v.level;
        const bool due = gb::Rating::IsShowRate();
        EXPECT_EQ(due, v.due) << "level " << v.level;
        shown += due;
    }
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(gb::Rating::IsRated());

    gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
    gb::PrefsHelper::SetInt(gb::PrefsKeys::CUR_RATE_STEP, 0);
    EXPECT_FALSE(gb::Rating::IsShowRate());  // rated: never
}

// The home screen opens the prompt when due; closing stores nothing; four stars rate
// without the store; five stars open the store page through the engine.
TEST_F(PanelsTest, TheRatingPromptRatesOrWaits) {
    std::vector<std::string> opened;
    eng::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    storePageUrl = "https://gillblade.example/store";
    gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 0);  // (SetUp rated; this run has not)
    gb::SetGameStore(eng::MakeMemoryStore());
    Boot();
    ASSERT_TRUE(service().RemoteConfig.EnableRating);
    ASSERT_TRUE(gui().IsShowed(gb::GUIName::GUI_RatingHandler));
    gb::Rating& r = *rating();
    EXPECT_FALSE(r.rateButton->IsInteractable());
    EXPECT_FALSE(r.IsStarLit(0));
    PressKey(eng::Key::Escape);  // closing stores nothing
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_RatingHandler));
    EXPECT_FALSE(gb::Rating::IsRated());
    EXPECT_EQ(gb::Rating::CurRateStep(), 1);

    gui().ShowGUI(gb::GUIName::GUI_RatingHandler);
    Tap(r.StarGroup[3]);
    EXPECT_EQ(r.curStar, 4);
    EXPECT_TRUE(r.IsStarLit(3));
    EXPECT_FALSE(r.IsStarLit(4));
    EXPECT_TRUE(r.rateButton->IsInteractable());
    Tap(r.rateButton);
    Step(3);
    EXPECT_TRUE(gb::Rating::IsRated());
    EXPECT_TRUE(opened.empty());
    const auto& events = gb::AnalyticService::Instance()->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().eventName, "rating");
    EXPECT_EQ(events.back().eventData, (gb::EventDictionary{{"star", 4}}));

    gui().ShowGUI(gb::GUIName::GUI_RatingHandler);
    EXPECT_EQ(r.curStar, 0);
    r.OnStarClicked(4);
    r.OnRateClicked();
    Step(3);
    EXPECT_EQ(opened, (std::vector<std::string>{storePageUrl}));
    EXPECT_EQ(gb::RatingService::Instance()->launched, 1);
    eng::SetUrlOpener({});
}

// Home after a lost match never opens the prompt, and that visit does not use up one
// of its showings: the next home visit after a win opens it.
TEST_F(PanelsTest, TheRatingPromptNeverOpensStraightAfterALoss) {
    Boot();
    gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 0);  // due at the next visit
    ASSERT_TRUE(service().RemoteConfig.EnableRating);
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "after a win" : "after a loss");
        selection().OnPlayClicked();
        for (int i = 0; i < 120 && !gb::GamePlayManager::Instance; ++i) Step();
        ASSERT_TRUE(gb::GamePlayManager::Instance);
        Step(3);
        gb::GamePlayManager::Instance->gameObject()->GetComponent<gb::MatchFlow>()->ShowEndGame(won);
        const auto* end = gui().LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
        ASSERT_TRUE(end && end->OnHome);
        end->OnHome();
        for (int i = 0; i < 20 && !gui().IsShowed(gb::GUIName::GUI_ChoseFishHandler); ++i) Step();
        Step(30);
        ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
        EXPECT_EQ(gui().IsShowing(gb::GUIName::GUI_RatingHandler), won);
        EXPECT_EQ(gb::Rating::CurRateStep(), won ? 1 : 0);
        if (won) rating()->OnCloseClicked();
        Step(30);
    }
}

// Every text of every panel fits its box, at 1280×720 and at 2560×1440.
TEST_F(PanelsTest, EveryTextFitsItsBoxAtBothWindowSizes) {
    Boot();
    gb::UserData& u = profile().UserData;
    u.DefaultProgressionInfo.CurrentIndexProgression = 4;  // the shipped track's Barracuda hero step
    u.DefaultProgressionInfo.CurrentIDProgression = "Barracuda";
    u.DefaultProgressionInfo.CurrentTypeProgression = "Hero";
    u.DefaultProgressionInfo.CurrentFragmentProgression = 120;
    u.DefaultProgressionInfo.TargetFragmentProgression = 300;
    selection().YourNameInput->SetText("WWWWWWWWWWWWWWWW");  // the widest name allowed
    struct View {
        const char* name;
        std::function<void()> open;
    } views[] = {
        {"home", [&] { selection().OnClickCloseShop(); }},
        {"home, a locked choice refused",
         [&] {
             gb::UserDataService::fishAssetIndex = 2;   // Dozir: an advert lock
             gb::UserDataService::bladeAssetIndex = 2;  // Dozir's glove: on the track
             selection().OnPlayClicked();
         }},
        {"home, both locked",
         [&] {
             gb::UserDataService::fishAssetIndex = 2;
             gb::UserDataService::bladeAssetIndex = 2;
             selection().RefreshPreview();
         }},
        {"heroes", [&] { selection().OnClickOpenShop(0); }},
        {"gloves", [&] { selection().OnClickOpenShop(1); }},
        {"settings", [&] { gui().ShowGUI(gb::GUIName::GUI_SettingsHandler); }},
        {"credits", [&] { gui().ShowGUI(gb::GUIName::GUI_UICreditsHandler); }},
        {"pause", [&] { gui().ShowGUI(gb::GUIName::GUI_PauseGameHandler, {gb::PauseGame::Data{}}); }},
        {"rating", [&] { gui().ShowGUI(gb::GUIName::GUI_RatingHandler); }},
    };
    for (const View& v : views) {
        v.open();
        Step();
        for (eng::Vec2 screen : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}}) {
            for (const eng::UIDrawCommand& c : eng::UISystem::Of(*engine).BuildDrawList(screen)) {
                if (c.kind != eng::UIDrawCommand::Kind::Text || c.text.empty()) continue;
                const eng::Vec2 size = eng::EstimateTextSize(c.text, c.fontSize);
                EXPECT_LE(size.x, c.rect.w + 0.5f) << v.name << " at " << screen.x << ": \"" << c.text << "\"";
                EXPECT_LE(size.y, c.rect.h + 0.5f) << v.name << " at " << screen.x << ": \"" << c.text << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace selectiontest
