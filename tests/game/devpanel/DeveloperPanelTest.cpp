// The developer panel through the game's own boot: opened from the hero selection's level line,
// its access code, the tuning and hero applies with their overrides loaded by the next
// boot on one data folder, the progression field, the switches and clear cache. Also
// the player's audio switches read from the stored profile after a boot.
#include <gtest/gtest.h>

#include "tests/support/GameRun.h"
#include "tests/support/PastTheCoaching.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/ui/UICanvas.h"
#include "game/session/MatchFlow.h"
#include "game/audio/AudioController.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/boot/MatchConfig.h"
#include "game/profile/DevSwitches.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/PauseGame.h"
#include "game/screens/Settings.h"
#include "game/screens/UIGamePlay.h"
#include "game/devpanel/GameConfig.h"
#include "game/panels/GUIManagerBase.h"
#include "game/match/GamePlayManager.h"
#include "game/session/DeveloperPanel.h"
#include "game/session/GameScenes.h"
#include "tests/support/LogCapture.h"

namespace gbtest {
namespace {

using gb::GameConfig;
using gb::GUIName;
using Page = GameConfig::Page;

constexpr const char* kCode = "482915";

class DeveloperPanelTest : public GameRunFixture {
protected:
    void SetUp() override {
        GameRunFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("gb-devpanel-" + std::to_string(::getpid()) + "-" +
                                                        testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        OpenStore();
    }
    void TearDown() override {
        engine.reset();
        gb::SetGameStore(eng::MakeMemoryStore());
        std::filesystem::remove_all(dir);
    }
    /// The data folder's store, as a new run opens it.
    void OpenStore() { gb::SetGameStore(eng::MakeSqliteStore((dir / "store.db").string())); }

    /// A run: a new engine on the data folder's store, booted to the hero selection (past
    /// the scripted matches).
    void Boot(std::optional<gb::SessionData> developerMatch = std::nullopt, std::string accessCode = kCode) {
        engine.reset();  // the last run lets go of the store before it is opened again
        OpenStore();
        // The rating prompt would open over the first screen and take the taps.
        gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
        gb::GameScenesOptions options = OfflineOptions();
        options.developerAccessCode = accessCode;
        options.developerMatch = developerMatch;
        StartRun(options, 5);
        ASSERT_TRUE(StepThroughBoot());
        Step(30);
        if (!developerMatch) {
            ASSERT_TRUE(gui().IsShowed(GUIName::GUI_ChoseFishHandler));
        }
    }
    /// Ends the run as the window does: the closing writes, then a pending wipe.
    void Quit() {
        gb::PrefsHelper::ApplicationPause(*engine, true);
        GameConfig::ApplyPendingWipe();
        engine.reset();
    }
    /// A tap on the control where the last frame laid it out (one frame first, so a
    /// page shown just now has its places).
    void Tap(eng::Selectable& s) {
        Step();
        const eng::Rect r = s.ScreenRect();
        const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine->input().AddPointerEvent({0, at, eng::PointerPhase::Down});
        engine->input().AddPointerEvent({0, at, eng::PointerPhase::Up});
        Step();
    }
    gb::ChoseFish& home() { return *gui().GetGUI<gb::ChoseFish>(GUIName::GUI_ChoseFishHandler); }
    GameConfig* panel() { return gui().GetGUI<GameConfig>(GUIName::GUI_GameConfigHandler); }
    bool PanelShown() { return gui().IsShowing(GUIName::GUI_GameConfigHandler); }

    /// Five taps on the first screen's level line, then the code typed on the on-screen keypad.
    GameConfig& OpenAndEnter(const std::string& code = kCode) {
        for (int i = 0; i < 5; ++i) Tap(*home().rankButton.get());
        EXPECT_TRUE(PanelShown());
        GameConfig& g = *panel();
        for (char c : code) {
            auto* key = FindKey(g, std::string(1, c));
            EXPECT_NE(key, nullptr);
            if (key) Tap(*key);
        }
        Tap(*g.accessConfirmButton.get());
        return g;
    }
    /// Types `code` on the panel's keypad (after clearing the field) and confirms.
    void Enter(GameConfig& g, const std::string& code) {
        g.accessCodeField->SetText("");
        for (char c : code) {
            auto* key = FindKey(g, std::string(1, c));
            EXPECT_NE(key, nullptr);
            if (key) Tap(*key);
        }
        Tap(*g.accessConfirmButton.get());
    }
    /// Boots into a developer match and plays until it is Playing.
    gb::GamePlayManager* BootIntoAMatch() {
        Boot(gb::SessionData{"", "Manta", "", ""});
        gbtest::PastTheCoaching player;
        for (int i = 0; i < 1800 && !(gb::GamePlayManager::Instance &&
                                      gb::GamePlayManager::Instance->CurState() == gb::GameState::Playing);
             ++i) {
            player.Step();
            Step();
        }
        gb::GamePlayManager* match = gb::GamePlayManager::Instance;
        EXPECT_NE(match, nullptr);
        if (match) {
            EXPECT_EQ(match->CurState(), gb::GameState::Playing);
        }
        return match;
    }
    double Now() const { return engine->RealtimeSinceStartup(); }
    static eng::Button* FindKey(GameConfig& g, const std::string& label) {
        auto pad = g.keypad.lock();
        if (!pad) return nullptr;
        eng::GameObject* key = pad->FindChild("Key" + label);
        return key ? key->GetComponent<eng::Button>() : nullptr;
    }

    std::filesystem::path dir;
};

TEST_F(DeveloperPanelTest, FourPressesOnTheLevelLineDoNothingTheFifthOpensAndTheCountStartsAgain) {
    Boot();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 4; ++i) Tap(*home().rankButton.get());
        EXPECT_FALSE(PanelShown());
        Tap(*home().rankButton.get());
        ASSERT_TRUE(PanelShown());
        EXPECT_EQ(panel()->CurrentPage(), Page::AccessCode);
        EXPECT_EQ(panel()->accessCodeField->GetText(), "");
        // The back key closes it; the hero selection is below again.
        engine->input().SetKey(eng::Key::Escape, true);
        Step();
        engine->input().SetKey(eng::Key::Escape, false);
        Step(2);
        EXPECT_FALSE(PanelShown());
    }
    // The keyboard and the pad reach the hidden control too: Enter and the pad's A.
    auto& ui = eng::UISystem::Of(*engine);
    ui.SetFocus(home().rankButton.get());
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(PanelShown()) << i;
        // Three presses with Enter, two with the pad's A.
        if (i < 3) engine->input().SetKey(eng::Key::Enter, true);
        else engine->input().SetPadButton(eng::PadButton::South, true);
        Step();
        engine->input().SetKey(eng::Key::Enter, false);
        engine->input().SetPadButton(eng::PadButton::South, false);
        Step();
    }
    EXPECT_TRUE(PanelShown());
}

TEST_F(DeveloperPanelTest, OnlyTheConfiguredCodeOpensTheMenu) {
    Boot();
    GameConfig& g = OpenAndEnter("111111");
    EXPECT_EQ(g.CurrentPage(), Page::AccessCode);
    // The field never shows the digits.
    Step();
    EXPECT_EQ(g.accessCodeField->textComponent->text.find('1'), std::string::npos);
    // Typed on a keyboard, with spaces around it (the confirm trims), the right one opens.
    g.accessCodeField->SetText("");
    eng::UISystem::Of(*engine).SetFocus(g.accessCodeField.get());
    engine->input().AddText(std::string(" ") + kCode + "9");
    Step();
    engine->input().SetKey(eng::Key::Backspace, true);
    Step();
    engine->input().SetKey(eng::Key::Backspace, false);
    engine->input().AddText(" ");
    Step();
    EXPECT_EQ(g.accessCodeField->GetText(), std::string(" ") + kCode + " ");
    Tap(*g.accessConfirmButton.get());
    EXPECT_EQ(g.CurrentPage(), Page::Menu);
}

TEST_F(DeveloperPanelTest, ATuningFieldThatDoesNotParseStopsTheApplyAndSavesNothing) {
    Boot();
    GameConfig& g = OpenAndEnter();
    Tap(*g.gamePlayPageButton.get());
    ASSERT_EQ(g.CurrentPage(), Page::GamePlay);
    const auto& names = GameConfig::TuningFields();
    ASSERT_EQ(names.size(), 21u);
    ASSERT_EQ(g.tuningFields.size(), names.size());
    auto field = [&](const std::string& name) {
        return g.tuningFields[static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin())].get();
    };
    gb::GamePlayConfig& live = gb::GameConfigManager::Instance()->GamePlayConfig;
    const gb::GamePlayConfig before = live;
    // The fields start from the live record, floats as plain numbers.
    EXPECT_EQ(field("ScalePerSushi")->GetText(), gb::devpanel::PlainNumber(before.ScalePerSushi));

    struct Case {
        const char* field;
        const char* text;
    };
    const Case bad[] = {{"MaxBot", "abc"},  {"MaxBot", "2.5"},   {"SpawnBotInterval", "1.5"}, {"MaxScale", ""},
                        {"MaxScale", "4x"}, {"MaxScale", "inf"}, {"MaxBot", "99999999999"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        field("CameraSpeed")->SetText(" 31.5 ");
        field("MaxEnergy")->SetText("44");
        const std::string keep = field(c.field)->GetText();
        field(c.field)->SetText(c.text);
        Tap(*g.applyTuningButton.get());
        // The members before the bad one changed in memory; nothing stored, no notice.
        EXPECT_FLOAT_EQ(live.CameraSpeed, 31.5f);
        EXPECT_FALSE(gb::PrefsHelper::HasKey(gb::GAME_PLAY_CONFIG_KEY));
        EXPECT_EQ(g.noticeText->text, "");
        EXPECT_FLOAT_EQ(live.RushRatio, before.RushRatio);  // after every bad field
        field(c.field)->SetText(keep);
    }
    // A full apply saves, with the count in the notice; the next one counts on.
    field("MaxBot")->SetText("7");
    field("ScalePerKill")->SetText("0.25");
    g.isDebugToggle->SetIsOn(true);
    Tap(*g.applyTuningButton.get());
    EXPECT_EQ(g.noticeText->text, "GamePlayConfig updated !! : 0");
    EXPECT_TRUE(gb::PrefsHelper::HasKey(gb::GAME_PLAY_CONFIG_KEY));
    Tap(*g.applyTuningButton.get());
    EXPECT_EQ(g.noticeText->text, "GamePlayConfig updated !! : 1");
    Quit();

    // The next run on the same data folder boots with the override.
    Boot();
    const gb::GamePlayConfig& next = gb::GameConfigManager::Instance()->GamePlayConfig;
    EXPECT_EQ(next.MaxBot, 7);
    EXPECT_FLOAT_EQ(next.ScalePerKill, 0.25f);
    EXPECT_FLOAT_EQ(next.CameraSpeed, 31.5f);
    EXPECT_EQ(next.MaxEnergy, 44);
    EXPECT_TRUE(next.IsDebug);
    EXPECT_EQ(next.TimeMatch, before.TimeMatch);  // members the panel does not edit are kept
}

TEST_F(DeveloperPanelTest, HeroRowsSaveTheirStatsAndABadRowSavesNothing) {
    Boot();
    GameConfig& g = OpenAndEnter();
    Tap(*g.fishPageButton.get());
    auto& heroes = gb::GameConfigManager::Instance()->FishDataConfig.FishDatas;
    ASSERT_GE(g.fishRows.size(), heroes.size());
    ASSERT_GE(heroes.size(), 2u);
    EXPECT_EQ(g.fishRows[1]->idText->text, heroes[1].Id);

    g.fishRows[0]->moveSpeedText->SetText("9.5");
    g.fishRows[1]->energyText->SetText("lots");
    Tap(*g.applyFishButton.get());
    EXPECT_FALSE(gb::PrefsHelper::HasKey(gb::FISH_DATA_CONFIG_KEY));
    EXPECT_EQ(g.noticeText->text, "");

    g.fishRows[1]->energyText->SetText(" 55 ");
    g.fishRows[1]->rushSpeedText->SetText("12");
    Tap(*g.applyFishButton.get());
    EXPECT_EQ(g.noticeText->text, "FishDataConfig updated !! : 0");
    const std::string id1 = heroes[1].Id;
    const auto shop1 = heroes[1].ShopData.has_value();
    Quit();

    Boot();
    const auto& next = gb::GameConfigManager::Instance()->FishDataConfig.FishDatas;
    EXPECT_FLOAT_EQ(next[0].MoveSpeed, 9.5f);
    EXPECT_EQ(next[1].Id, id1);
    EXPECT_FLOAT_EQ(next[1].MaxEnergy, 55);
    EXPECT_FLOAT_EQ(next[1].RushSpeed, 12);
    EXPECT_EQ(next[1].ShopData.has_value(), shop1);
}

TEST_F(DeveloperPanelTest, TheProgressionFieldRefusesWhatItCannotJumpTo) {
    Boot();
    GameConfig& g = OpenAndEnter();
    // The panel as a build with a five-step track opens it.
    g.data.ProgressionStepCount = [] { return 5; };
    g.data.ProgressionStepTarget = [](int index) { return 10 + index; };
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case refused[] = {{"1", "Number only"}, {"0", "Number only"},      {"-3", "Number only"},
                            {"x", "Number only"}, {"5", "Input is too big"}, {"17", "Input is too big"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        g.progressionField->SetText(c.typed);
        Tap(*g.progressionButton.get());
        EXPECT_EQ(g.progressionField->GetText(), c.shown);
        EXPECT_TRUE(PanelShown());
    }
    g.progressionField->SetText("4");
    Tap(*g.progressionButton.get());
    // Level 4 means the steps before it are complete: the track moves on to it at once.
    const gb::ProgressionUserInfo& info = gb::UserDataService::Instance()->UserData.DefaultProgressionInfo;
    EXPECT_EQ(info.CurrentIndexProgression, 3);
    EXPECT_EQ(info.CurrentFragmentProgression, 0);
    Step(2);
    EXPECT_FALSE(PanelShown());
}

TEST_F(DeveloperPanelTest, UnlockAllAndSkipTutorialChangeTheStoredProfile) {
    Boot();
    GameConfig& g = OpenAndEnter();
    Tap(*g.unlockAllButton.get());
    Step(2);
    EXPECT_FALSE(PanelShown());
    auto* profile = gb::UserDataService::Instance();
    for (const auto& f : gb::GameConfigManager::Instance()->FishDataConfig.FishDatas) {
        EXPECT_TRUE(profile->IsFishUnlocked(f.Id)) << f.Id;
        EXPECT_TRUE(profile->IsFishPassProgresison(f.Id)) << f.Id;
    }
    for (const auto& b : gb::GameConfigManager::Instance()->FishDataConfig.BladeDatas)
        EXPECT_TRUE(profile->IsBladePassProgression(b.Id)) << b.Id;

    profile->UserPlayedCount(0);
    GameConfig& again = OpenAndEnter();
    Tap(*again.skipTutorialButton.get());
    EXPECT_EQ(gb::PrefsHelper::GetInt("IsFinishTutorial", 0), 1);
    EXPECT_EQ(profile->UserPlayedCount(),
              static_cast<int>(gb::GameService::Instance()->RemoteConfig.sessionTutorial.FishId.size()));
    Quit();
    Boot();
    EXPECT_TRUE(gb::UserDataService::Instance()->IsBladeUnlocked(
        gb::GameConfigManager::Instance()->FishDataConfig.BladeDatas.front().Id));
}

TEST_F(DeveloperPanelTest, TheSwitchesAreStoredAndReadAsAboveZero) {
    Boot();
    GameConfig& g = OpenAndEnter();
    EXPECT_TRUE(g.adsToggle->IsOn());        // on by default
    EXPECT_FALSE(g.uiToggle->interactable);  // no match on the home screens
    Tap(*g.adsToggle.get());
    Tap(*g.immortalToggle.get());
    {
        ExpectErrorLogs expected;
        LogCapture log;
        Tap(*g.botDebugToggle.get());
        EXPECT_TRUE(log.Contains("EnableBotDebug 0 1"));
    }
    EXPECT_EQ(gb::PrefsHelper::GetInt("GameConfig_EnableAds", -1), 0);
    EXPECT_EQ(gb::PrefsHelper::GetInt("GameConfig_EnablePlayerImmortal", -1), 1);
    EXPECT_TRUE(gb::DevSwitch("GameConfig_EnableBotDebug"));

    // Any value above 0 is on for the readers; EnableHead100 counts only exactly 1.
    struct Case {
        int stored;
        bool on, head100;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.stored);
        gb::PrefsHelper::SetInt("GameConfig_EnableOneHitKill", c.stored);
        gb::PrefsHelper::SetInt("GameConfig_EnableHead100", c.stored);
        EXPECT_EQ(gb::DevSwitch("GameConfig_EnableOneHitKill"), c.on);
        EXPECT_EQ(GameConfig::EnableOneHitKill(), c.on);
        EXPECT_EQ(GameConfig::EnableHead100(), c.head100);
    }
    // Shown again, the toggles follow the store without firing.
    gb::PrefsHelper::SetInt("GameConfig_EnableOneHitKill", 3);
    g.Hide({});
    Step(2);
    for (int i = 0; i < 5; ++i) Tap(*home().rankButton.get());
    EXPECT_TRUE(panel()->oneHitKillToggle->IsOn());
    EXPECT_EQ(gb::PrefsHelper::GetInt("GameConfig_EnableOneHitKill", -1), 3);
}

TEST_F(DeveloperPanelTest, ClearCacheLeavesAnEmptyStoreWhenTheGameHasGone) {
    Boot();
    auto* profile = gb::UserDataService::Instance();
    profile->SetUserName("Nemo");
    profile->Save(true);
    gb::PrefsHelper::Save();
    GameConfig& g = OpenAndEnter();
    Tap(*g.clearCacheButton.get());
    EXPECT_EQ(quits, 1);
    // The profile is still in memory and dirty; the closing writes put it back, the
    // pending wipe takes it out again.
    profile->SetDirty();
    Quit();
    OpenStore();
    EXPECT_TRUE(gb::GameStore().Keys().empty());
}

// The operator's code decides whether the panel exists at all: none, or one that is
// not six digits, and the hidden control does nothing (the latter said in the log);
// the right code opens the menu.
TEST_F(DeveloperPanelTest, TheConfiguredCodeDecidesWhetherThePanelOpensAtAll) {
    struct Case {
        const char* name;
        std::string code;
        bool opens;
        const char* logged;
    };
    const Case cases[] = {
        {"empty: the panel is off", "", false, "Developer panel: off (no access code is set)"},
        {"five digits", "12345", false, "Developer panel: off (the access code is not six digits)"},
        {"a letter", "48291a", false, "Developer panel: off (the access code is not six digits)"},
        {"non-ASCII digits", "\xd9\xa1\xd9\xa2\xd9\xa3", false,
         "Developer panel: off (the access code is not six digits)"},
        {"six digits", kCode, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Boot(std::nullopt, c.code);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_FALSE(log.Contains(kCode));  // the code never reaches the log
        for (int i = 0; i < 5; ++i) Tap(*home().rankButton.get());
        ASSERT_EQ(PanelShown(), c.opens);
        if (!c.opens) continue;
        Enter(*panel(), c.code);
        EXPECT_EQ(panel()->CurrentPage(), Page::Menu);
        Quit();
    }
}

// Three wrong tries in a row are free; from the third on each makes the next wait
// longer (2 s, then 4 s), the right code included, across closing and reopening the
// panel. Time is the engine's clock, stepped frame by frame.
TEST_F(DeveloperPanelTest, WrongCodesMakeTheNextTryWaitLongerAndLonger) {
    Boot();
    GameConfig& g = OpenAndEnter("111111");
    Enter(g, "222222");
    EXPECT_EQ(g.gate.WaitLeft(Now()), 0);
    Enter(g, "333333");  // the third: a wait begins
    EXPECT_NEAR(g.gate.WaitLeft(Now()), 2, 0.1);
    Enter(g, kCode);  // not heard while it waits
    EXPECT_EQ(g.CurrentPage(), Page::AccessCode);
    EXPECT_NE(g.noticeText->text.find("Next try in"), std::string::npos);
    EXPECT_EQ(g.gate.WrongTries(), 3);

    Step(120);
    EXPECT_EQ(g.noticeText->text, "");  // the wait is over, and so is its notice
    Enter(g, "444444");
    EXPECT_NEAR(g.gate.WaitLeft(Now()), 4, 0.1);
    // Closing and opening the panel again does not end the wait.
    g.Hide({});
    Step(2);
    for (int i = 0; i < 5; ++i) Tap(*home().rankButton.get());
    ASSERT_TRUE(PanelShown());
    Step(120);
    Enter(g, kCode);
    EXPECT_EQ(g.CurrentPage(), Page::AccessCode);
    Step(120);
    Enter(g, kCode);
    EXPECT_EQ(g.CurrentPage(), Page::Menu);
    EXPECT_EQ(g.gate.WrongTries(), 0);
}

// The settings panel's hidden control (its version line) opens the panel with the
// operator's code: the code is taken.
TEST_F(DeveloperPanelTest, TheSettingsPanelOpensItWithTheCode) {
    Boot();
    gui().ShowGUI(GUIName::GUI_SettingsHandler);
    Step(2);
    auto* settings = gui().GetGUI<gb::Settings>(GUIName::GUI_SettingsHandler);
    ASSERT_NE(settings, nullptr);
    for (int i = 0; i < 4; ++i) Tap(*settings->configButton.get());
    EXPECT_FALSE(PanelShown());
    Tap(*settings->configButton.get());
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(panel()->CurrentPage(), Page::AccessCode);
    Enter(*panel(), kCode);
    EXPECT_EQ(panel()->CurrentPage(), Page::Menu);
    EXPECT_FALSE(panel()->uiToggle->interactable);  // no match to switch
}

// From the pause panel: the match is resumed, then the developer panel pauses it for
// as long as it shows; the code is taken and the in-match tools act on the match.
TEST_F(DeveloperPanelTest, ThePausePanelOpensItPausingTheMatchWithItsToolsWorking) {
    gb::GamePlayManager* match = BootIntoAMatch();
    ASSERT_NE(match, nullptr);
    std::optional<std::pair<eng::Vec3, eng::Vec3>> camera;
    match->onCameraDataApply.Connect([&](eng::Vec3 o, eng::Vec3 r) { camera.emplace(o, r); });

    engine->input().SetKey(eng::Key::Escape, true);
    Step();
    engine->input().SetKey(eng::Key::Escape, false);
    Step(2);
    ASSERT_TRUE(gui().IsShowing(GUIName::GUI_PauseGameHandler));
    auto* pause = gui().GetGUI<gb::PauseGame>(GUIName::GUI_PauseGameHandler);
    for (int i = 0; i < 5; ++i) Tap(*pause->configButton.get());
    ASSERT_TRUE(PanelShown());
    Step(2);
    EXPECT_FALSE(gui().IsShowing(GUIName::GUI_PauseGameHandler));
    EXPECT_EQ(match->CurState(), gb::GameState::Pausing);
    const float clock = match->GetEslapsedGameTime();
    Step(60);
    EXPECT_FLOAT_EQ(match->GetEslapsedGameTime(), clock);  // the match stands still

    GameConfig& g = *panel();
    Enter(g, kCode);
    ASSERT_EQ(g.CurrentPage(), Page::Menu);
    ASSERT_TRUE(g.uiToggle->interactable);
    Tap(*g.uiToggle.get());
    EXPECT_EQ(gb::PrefsHelper::GetInt("GameConfig_EnableUI", -1), 0);
    EXPECT_FLOAT_EQ(match->gameObject()->GetComponent<gb::MatchFlow>()->UIGame->alpha, 0);

    Tap(*g.cameraPageButton.get());
    const char* values[] = {"1", "2.5", "-3", "10", "20", "30"};
    for (size_t k = 0; k < 6; ++k) g.cameraFields[k]->SetText(values[k]);
    Tap(*g.applyCameraButton.get());
    ASSERT_TRUE(camera.has_value());
    EXPECT_FLOAT_EQ(camera->first.z, -3);
    EXPECT_FLOAT_EQ(camera->second.x, 10);

    g.Hide({});
    Step(2);
    EXPECT_EQ(match->CurState(), gb::GameState::Playing);
    Step(60);
    EXPECT_GT(match->GetEslapsedGameTime(), clock);
}

// Inside a match the panel pauses it while shown, raises its camera notification and
// switches its input controls; a tutorial skip leaves the match for the home screens.
TEST_F(DeveloperPanelTest, InsideAMatchThePanelPausesItAndActsOnIt) {
    gb::GamePlayManager* match = BootIntoAMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(match->CurState(), gb::GameState::Playing);
    std::optional<std::pair<eng::Vec3, eng::Vec3>> camera;
    match->onCameraDataApply.Connect([&](eng::Vec3 o, eng::Vec3 r) { camera.emplace(o, r); });

    gb::OpenDeveloperPanel(kCode, [this] { ++quits; });
    Step();
    EXPECT_EQ(match->CurState(), gb::GameState::Pausing);
    GameConfig& g = *panel();
    g.accessCodeField->SetText(kCode);
    Tap(*g.accessConfirmButton.get());
    ASSERT_EQ(g.CurrentPage(), Page::Menu);

    ASSERT_TRUE(g.uiToggle->interactable);
    Tap(*g.uiToggle.get());
    EXPECT_EQ(gb::PrefsHelper::GetInt("GameConfig_EnableUI", -1), 0);

    Tap(*g.cameraPageButton.get());
    const char* values[] = {"1", "2.5", "-3", "10", "20", "30"};
    for (size_t k = 0; k < 6; ++k) g.cameraFields[k]->SetText(values[k]);
    Tap(*g.applyCameraButton.get());
    ASSERT_TRUE(camera.has_value());
    EXPECT_FLOAT_EQ(camera->first.y, 2.5f);
    EXPECT_FLOAT_EQ(camera->second.z, 30);

    g.Hide({});
    Step();
    EXPECT_EQ(match->CurState(), gb::GameState::Playing);

    gb::OpenDeveloperPanel(kCode, {});
    GameConfig& again = *panel();
    again.accessCodeField->SetText(kCode);
    Tap(*again.accessConfirmButton.get());
    Tap(*again.skipTutorialButton.get());
    for (int i = 0; i < 120 && gb::GamePlayManager::Instance; ++i) Step();
    EXPECT_EQ(gb::GamePlayManager::Instance, nullptr);  // the match was left
    Step(30);
    EXPECT_TRUE(gui().IsShowing(GUIName::GUI_ChoseFishHandler));
}

// The player's three switches in a stored profile govern the audio of the next run.
TEST_F(DeveloperPanelTest, TheStoredProfilesSwitchesGovernAudioAfterABoot) {
    struct Case {
        bool music, sound;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        Boot();
        auto& u = gb::UserDataService::Instance()->UserData;
        u.EnableMusic = c.music;
        u.EnableSound = c.sound;
        u.EnableHaptic = false;
        gb::UserDataService::Instance()->Save(true);
        Quit();

        Boot();
        auto* audio = gb::AudioController::Instance();
        audio->ForceStopBgMusic();
        audio->sfx.clear();
        audio->haptics.clear();
        audio->PlayBgMusic("bgMusic");
        audio->PlaySFX("Button");
        audio->HapticKill();
        EXPECT_EQ(audio->bgMusic.empty(), !c.music);
        EXPECT_EQ(audio->CountSfx("Button"), c.sound ? 1 : 0);
        EXPECT_TRUE(audio->haptics.empty());
        Quit();
    }
}

}  // namespace
}  // namespace gbtest
