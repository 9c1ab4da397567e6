// The boot on the virtual clock: the loading floors, the remote-configuration wait,
// where boot ends, the scene moves after a match, the shared pools and the first-open
// event, through the scenes the composition root registers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UICanvas.h"
#include "engine/kv/KeyValueStore.h"
#include "game/session/MatchFlow.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "game/bots/RandomNationality.h"
#include "game/services/LocationService.h"
#include "game/boot/GameService.h"
#include "game/boot/SharedPool.h"
#include "game/config/Assets.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Constants.h"
#include "game/core/MessageBus.h"
#include "game/core/Store.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/MapOcean.h"
#include "game/panels/GUIManagerBase.h"
#include "game/screens/ChoseFish.h"
#include "game/panels/Loading.h"
#include "game/services/AnalyticService.h"
#include "game/services/HttpRemoteConfigClient.h"
#include "game/core/Components.h"
#include "game/session/GameScenes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/GameRun.h"
#include "tests/support/OfflineServices.h"
#include "tests/support/PastTheCoaching.h"

namespace gbtest {
namespace {

constexpr double kFrame = 1.0 / 60;

/// A remote-configuration client whose answers the test times: the dependency check
/// answers at once (or never, or throws), a fetch completes when the test says so.
class ScriptedRemoteClient : public gb::IRemoteConfigClient {
public:
    enum class Check { Available, Never, Throws };
    Check check = Check::Available;

    void CheckAndFixDependenciesAsync(std::function<void(gb::DependencyStatus)> done) override {
        if (check == Check::Throws) throw std::runtime_error("dependency check exploded");
        if (check == Check::Available) done(gb::DependencyStatus::Available);
    }
    void SetDefaults(std::map<std::string, std::string>) override {}
    void FetchAsync(std::chrono::seconds, std::function<void(gb::FetchTaskResult)> done) override {
        pendingFetch = std::move(done);
    }
    gb::FetchInfo LastFetch() const override { return info; }
    void ActivateAsync(std::function<void(bool)> done) override { done(true); }
    std::vector<std::string> ActiveKeys() const override { return {}; }
    std::string GetValueString(const std::string&) const override { return {}; }

    /// The fetch succeeds now (its values are those already in force).
    void CompleteFetch() {
        if (!pendingFetch) return;
        info.status = gb::LastFetchStatus::Success;
        auto done = std::move(pendingFetch);
        pendingFetch = nullptr;
        done(gb::FetchTaskResult::Completed);
    }
    /// The fetch ends now without values: the task's own fault, or a completed task
    /// whose last fetch failed.
    void FailFetch(gb::FetchTaskResult result) {
        if (!pendingFetch) return;
        info.status = gb::LastFetchStatus::Failure;
        info.failureReason = gb::FetchFailureReason::Error;
        auto done = std::move(pendingFetch);
        pendingFetch = nullptr;
        done(result);
    }
    std::function<void(gb::FetchTaskResult)> pendingFetch;
    gb::FetchInfo info;
};


/// The shipped remote configuration with its scripted heroes replaced, as the cache
/// the remote service starts from.
void CacheRemoteConfigWithScriptedHeroes(const std::vector<std::string>& heroes) {
    auto j = nlohmann::json::parse(*gb::LoadTextAsset(gb::REMOTE_CONFIG_ASSET));
    j["sessionTutorial"]["FishId"] = heroes;
    gb::GameStore().SetString(gb::CONFIG_REMOTE_LOCAL, j.dump());
}

class BootTest : public gbtest::GameRunFixture {
protected:
    gb::ChoseFish* Selection() { return gui().GetGUI<gb::ChoseFish>(gb::GUIName::GUI_ChoseFishHandler); }

    /// Loads "Initial" in a new engine; boot starts with the first frame. `playedCount`
    /// is the profile's, set before that frame (0: a new player; -1: the stored one).
    void Boot(int playedCount, bool network, std::optional<gb::SessionData> developerMatch = std::nullopt) {
        engine.reset();  // the last run's services are gone before the store is written
        // The rating prompt would open over the first screen (its own tests are elsewhere).
        gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
        gb::GameScenesOptions options = OfflineOptions();
        options.developerMatch = developerMatch;
        options.remoteConfigClient = remoteClient ? remoteClient : &remote;
        options.networkReachable = [network] { return network; };
        StartRun(options, playedCount, [this](eng::Engine& e) {
            e.sceneLoaded.Connect([this](eng::Scene& s, eng::LoadSceneMode) { loaded.push_back(s.name()); });
        });
    }
    /// One frame and the test's per-frame hook; the input is left as the test set it.
    void Step(int frames = 1) override {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
            if (onFrame) onFrame();
        }
    }
    /// Steps until boot has ended (at most a minute); the virtual seconds it took.
    double StepUntilBooted() {
        EXPECT_TRUE(StepThroughBoot());
        return engine->time().unscaledTime;
    }
    bool StepUntilScene(const std::string& name) {
        for (int i = 0; i < 10; ++i) {
            if (engine->ActiveScene() && engine->ActiveScene()->name() == name) return true;
            Step();
        }
        return false;
    }

    /// One frame with the key or button down, one with it up (as a window delivers them).
    void Press(std::function<void(eng::Input&, bool down)> set) {
        set(engine->input(), true);
        Step();
        engine->input().BeginFrame();
        set(engine->input(), false);
        Step();
        engine->input().BeginFrame();
    }

    gb::AnalyticService& analytics() { return *gb::AnalyticService::Instance(); }

    ScriptedRemoteClient remote;
    /// Boots with this client instead of `remote` when set.
    gb::IRemoteConfigClient* remoteClient = nullptr;
    std::vector<std::string> loaded;
    std::function<void()> onFrame;
};

// Boot always pauses twice for a second; only a fetch still under way adds a wait,
// which ends the moment the fetch is over, however it ended; the 5-second window only
// bounds a fetch that never answers. A client that never initialises never opens the
// window (our 3-second limit on its start instead).
TEST_F(BootTest, TheRemoteConfigurationIsWaitedForOnlyWhileAFetchIsUnderWay) {
    enum class Answer { Never, Success, Faulted, FailedOutcome };
    struct Case {
        const char* name;
        bool network;
        ScriptedRemoteClient::Check check;
        Answer answer;
        int answerAtFrame;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"no network", false, ScriptedRemoteClient::Check::Available, Answer::Never, 0, 2.0, 2.15},
        {"network, fetch never answers", true, ScriptedRemoteClient::Check::Available, Answer::Never, 0, 7.0, 7.15},
        {"network, fetch answers after 0.5 s", true, ScriptedRemoteClient::Check::Available, Answer::Success, 30, 2.5,
         2.65},
        {"network, fetch faults after 0.5 s", true, ScriptedRemoteClient::Check::Available, Answer::Faulted, 30, 2.5,
         2.65},
        {"network, fetch fails after 0.5 s", true, ScriptedRemoteClient::Check::Available, Answer::FailedOutcome, 30,
         2.5, 2.65},
        {"client never initialises", true, ScriptedRemoteClient::Check::Never, Answer::Never, 0, 5.0, 5.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gb::SetGameStore(eng::MakeMemoryStore());
        remote = ScriptedRemoteClient{};
        remote.check = c.check;
        Boot(5, c.network);
        int frame = 0;
        ExpectErrorLogs failures;  // the failed fetches' own lines
        onFrame = [&] {
            if (++frame != c.answerAtFrame) return;
            switch (c.answer) {
                case Answer::Never: break;
                case Answer::Success: remote.CompleteFetch(); break;
                case Answer::Faulted: remote.FailFetch(gb::FetchTaskResult::Faulted); break;
                case Answer::FailedOutcome: remote.FailFetch(gb::FetchTaskResult::Completed); break;
            }
        };
        const double seconds = StepUntilBooted();
        onFrame = nullptr;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_NEAR(service().Timing.designedWaits, 2.0, 0.05);
        // Whatever the wait, the record in force is the full one (nested records present).
        EXPECT_TRUE(service().RemoteConfig.hero_datas.has_value());
        EXPECT_TRUE(gb::MessageBus::Instance()->IsInit());
        for (const char* pool : {"GladiatorBody", "KrakenBossBody", "Gladiator_1", "Gladiator_3"})
            EXPECT_TRUE(gb::SharedPool::Instance()->HasPool(pool)) << pool;
        // Past the scripted matches: the first screen over "Initial", the loading bar gone.
        EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
        EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_LoadingHandler));
        EXPECT_EQ(engine->ActiveScene()->name(), gb::SceneName::Initial);
    }
}

// The desktop client with no URL configured ends its fetch at once: a reachable
// network must not make boot sit out the fetch window for it.
TEST_F(BootTest, WithNoRemoteConfigurationUrlBootWaitsForNothingButItsPauses) {
    gb::HttpRemoteConfigClient none("", [](std::function<void()> f) {
        gb::DoOnMainThread::QueueOnMainThread(std::move(f));
    });
    remoteClient = &none;
    ExpectErrorLogs failures;  // the fault of a fetch with nowhere to go
    Boot(5, true);
    const double seconds = StepUntilBooted();
    EXPECT_LE(seconds, 2.15);
    EXPECT_LT(service().Timing.remoteConfigWait, 0.1);
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
    engine.reset();  // before the client goes
}

// The bar follows the floors at one unit per second, never moves back, keeps moving
// through a slow fetch and the pauses, and shows 20% only once the remote configuration
// is parsed, however long the fetch takes.
TEST_F(BootTest, TheLoadingBarWaitsForTheParsedConfigurationAndNeverMovesBack) {
    Boot(5, true);
    Step();
    auto* loading = gui().LastData<gb::Loading::Data>(gb::GUIName::GUI_LoadingHandler);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->GetProgress);
    std::function<float()> shown = loading->GetProgress;
    float last = shown();
    int frame = 0;
    int stillFrames = 0, longestStill = 0;
    onFrame = [&] {
        const float v = shown();
        EXPECT_GE(v, last) << "frame " << frame;
        EXPECT_LE(v - last, kFrame + 1e-4) << "frame " << frame;
        if (!analytics().Has("remote_config_finish")) {
            EXPECT_LT(v, 0.2f) << "frame " << frame;
        }
        stillFrames = v > last ? 0 : stillFrames + 1;
        if (!service().IsBootFinished()) longestStill = std::max(longestStill, stillFrames);
        last = v;
        // 4 s: a slow service; the bar could have passed 0.2 long ago.
        if (++frame == 240) remote.CompleteFetch();
    };
    StepUntilBooted();
    onFrame = nullptr;
    // While boot still works, the bar never stands still for a second.
    EXPECT_LT(longestStill, 60);
    EXPECT_TRUE(analytics().Has("remote_config_finish"));
    EXPECT_GE(last, 0.9f);  // 0.4 -> 0.9 within the last pause
    Step(30);
    EXPECT_FLOAT_EQ(service().progress, 1.0f);
}

// A new player with one scripted hero is put straight into that match; Retry after it
// replays the profile's own choice, leaving "GamePlay" through "Main"; home and its
// Play button lead back into a match.
TEST_F(BootTest, ANewPlayerBootsIntoTheScriptedMatchAndRetryReplaysTheirChoice) {
    CacheRemoteConfigWithScriptedHeroes({"Gladiator"});
    Boot(0, false);
    StepUntilBooted();
    EXPECT_EQ(service().TutorialSession(), 0);  // counted before the match: 1 scripted - 1 played
    EXPECT_EQ(profile().UserPlayedCount(), 1);
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    EXPECT_EQ(service().CurrentSession.FishId, "Gladiator");
    EXPECT_EQ(profile().FishOffered(), (std::vector<std::string>{"Gladiator"}));
    EXPECT_EQ(profile().UserData.TutorialFishPlayedList, (std::vector<std::string>{"Gladiator"}));
    EXPECT_EQ(service().GameplayMode, gb::GameMode::Offline);
    // The loading panel stays until the match closes every panel.
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_LoadingHandler));
    for (int i = 0; i < 60 && gui().IsShowing(gb::GUIName::GUI_LoadingHandler); ++i) Step();
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_LoadingHandler));
    ASSERT_NE(gb::GamePlayManager::Instance, nullptr);
    EXPECT_EQ(gb::GamePlayManager::Instance->Player->Data.FishData.Id, "Gladiator");

    // The player had chosen another hero; the scripted match ends and they retry.
    profile().UserData.FishIdSelected = "Manta";
    gb::GamePlayManager::Instance->gameObject()->GetComponent<gb::MatchFlow>()->ShowEndGame(false);
    auto* end = gui().LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
    ASSERT_NE(end, nullptr);
    loaded.clear();
    end->OnRetry();
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    EXPECT_EQ(loaded, (std::vector<std::string>{gb::SceneName::Main, gb::SceneName::GamePlay}));
    EXPECT_EQ(service().CurrentSession.FishId, "Manta");
    EXPECT_EQ(profile().UserPlayedCount(), 2);
    EXPECT_LT(service().TutorialSession(), 0);
    Step(3);
    EXPECT_EQ(gb::GamePlayManager::Instance->Player->Data.FishData.Id, "Manta");

    // Home: "Main", every panel closed, the selection on the hero just played; Play plays.
    loaded.clear();
    service().Home();
    ASSERT_TRUE(StepUntilScene(gb::SceneName::Main));
    Step(2);
    ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
    ASSERT_NE(Selection(), nullptr);
    EXPECT_EQ(Selection()->YourNameInput->GetText(), profile().UserData.PlayerName);
    EXPECT_EQ(gb::ChoseFish::lastSelectFishId, "Manta");
    Selection()->OnPlayClicked();
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    EXPECT_EQ(loaded, (std::vector<std::string>{gb::SceneName::Main, gb::SceneName::GamePlay}));
    EXPECT_EQ(service().CurrentSession.FishId, "Manta");
    EXPECT_EQ(profile().UserPlayedCount(), 3);
}

// The boot puts up the real panels of the persistent GUIManager: the loading cover
// follows the bar, the home panel shows the profile, and the UI system draws them.
TEST_F(BootTest, TheBootShowsTheRealLoadingAndHomePanels) {
    Boot(5, false);
    Step(40);
    EXPECT_NE(dynamic_cast<gb::GUIManager*>(&gui()), nullptr);
    auto* loading = gui().GetGUI<gb::Loading>(gb::GUIName::GUI_LoadingHandler);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(gui().IsShowed(gb::GUIName::GUI_LoadingHandler));
    EXPECT_EQ(loading->percentText->text, std::to_string(static_cast<int>(service().progress * 100)) + "%");
    auto drawn = [&](const std::string& text) {
        for (const eng::UIDrawCommand& c : eng::UISystem::Of(*engine).BuildDrawList({1280, 720}))
            if (c.kind == eng::UIDrawCommand::Kind::Text && c.text == text) return true;
        return false;
    };
    EXPECT_TRUE(drawn(loading->percentText->text));

    StepUntilBooted();
    Step(30);  // the home panel's slide
    auto* home = Selection();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(gui().IsShowed(gb::GUIName::GUI_ChoseFishHandler));
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_LoadingHandler));
    EXPECT_EQ(home->YourNameInput->GetText(), profile().UserData.PlayerName);
    EXPECT_EQ(home->txtRank->text, "Level 1");
    EXPECT_TRUE(drawn(home->txtRank->text));
    EXPECT_FALSE(drawn("Sharpening the blades"));  // the loading cover is gone
}

// After boot the home panel answers every device the window delivers: Enter, the
// pad's A and a tap on Play start a match; Escape and the pad's Back quit.
TEST_F(BootTest, TheBootedHomePanelAnswersKeysPadAndPointer) {
    using Set = std::function<void(eng::Input&, bool)>;
    auto key = [](eng::Key k) -> Set { return [k](eng::Input& in, bool down) { in.SetKey(k, down); }; };
    auto pad = [](eng::PadButton b) -> Set { return [b](eng::Input& in, bool down) { in.SetPadButton(b, down); }; };
    struct Case {
        const char* name;
        Set press;  // empty: a tap on the Play button
        bool plays;
    };
    const Case cases[] = {
        {"Enter", key(eng::Key::Enter), true},
        {"pad A", pad(eng::PadButton::South), true},
        {"tap on Play", {}, true},
        {"Escape", key(eng::Key::Escape), false},
        {"pad Back", pad(eng::PadButton::Back), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gb::SetGameStore(eng::MakeMemoryStore());
        quits = 0;
        Boot(5, false);
        StepUntilBooted();
        Step(30);
        auto* home = Selection();
        ASSERT_NE(home, nullptr);
        if (c.press) {
            Press(c.press);
        } else {
            const eng::Rect r = home->playButton->ScreenRect();
            const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
            engine->input().AddPointerEvent({0, at, eng::PointerPhase::Down});
            engine->input().AddPointerEvent({0, at, eng::PointerPhase::Up});
            Step();
            engine->input().BeginFrame();
        }
        EXPECT_EQ(StepUntilScene(gb::SceneName::GamePlay), c.plays);
        EXPECT_EQ(quits, c.plays ? 0 : 1);
        EXPECT_EQ(profile().UserPlayedCount(), c.plays ? 6 : 5);
    }
}

// A new player on a profile on disk, over three starts: the scripted matches first
// (the shipped two heroes, in order), then home with the stored name, level and
// played count, which grows by every match requested.
TEST_F(BootTest, ANewPlayerComesHomeAfterTheScriptedMatchesAndTheCountSurvivesRestarts) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("gb_boot_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "profile.db").string();
    // Each start opens the store afresh, as the binary does; each quit is the window's close.
    auto start = [&] {
        gb::SetGameStore(eng::MakeSqliteStore(file));
        Boot(-1, false);
        StepUntilBooted();
    };
    auto quit = [&] {
        gb::PrefsHelper::ApplicationPause(*engine, true);
        engine.reset();
        gb::SetGameStore(eng::MakeMemoryStore());  // closes the file
    };
    auto homeShows = [&](const std::string& name, int level, int played) {
        Step(30);
        auto* home = Selection();
        ASSERT_NE(home, nullptr);
        EXPECT_TRUE(gui().IsShowed(gb::GUIName::GUI_ChoseFishHandler));
        EXPECT_EQ(home->YourNameInput->GetText(), name);
        EXPECT_EQ(profile().UserData.Level, level);
        EXPECT_EQ(profile().UserPlayedCount(), played);
    };

    // First start: straight into the first scripted match; its end leads to the second.
    start();
    EXPECT_TRUE(profile().IsNewUser());
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    EXPECT_EQ(service().CurrentSession.FishId, "Gladiator");
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
    Step(60);
    gb::GamePlayManager::Instance->gameObject()->GetComponent<gb::MatchFlow>()->ShowEndGame(true);
    gui().LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler)->OnRetry();
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    EXPECT_EQ(service().CurrentSession.FishId, "Hammerhead");
    EXPECT_EQ(profile().UserPlayedCount(), 2);
    profile().SetUserName("Marlin");
    profile().UserData.Level = 3;
    profile().SetDirty();  // written by the close, not by an explicit save
    quit();

    // Second start: the scripted matches are done; home from the stored profile.
    start();
    EXPECT_FALSE(profile().IsNewUser());
    EXPECT_EQ(profile().UserData.TutorialFishPlayedList, (std::vector<std::string>{"Gladiator", "Hammerhead"}));
    EXPECT_EQ(profile().FishOffered(), (std::vector<std::string>{"Gladiator", "Hammerhead"}));
    homeShows("Marlin", 3, 2);
    EXPECT_EQ(engine->ActiveScene()->name(), gb::SceneName::Initial);
    Press([](eng::Input& in, bool down) { in.SetKey(eng::Key::Enter, down); });
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    EXPECT_EQ(service().CurrentSession.FishId, profile().UserData.FishIdSelected);
    quit();

    // Third start: the match requested last time counts.
    start();
    homeShows("Marlin", 3, 3);
    quit();
    std::filesystem::remove_all(dir);
}

// The track starts with the profile at boot, takes a match's heads, moves on at the
// next match request, and a map won since the last visit opens the ocean map's tour
// from the hero selection screen.
TEST_F(BootTest, TheProgressionTrackStartsAtBootMovesOnAtTheNextMatchAndAWonMapOpensTheOceanMap) {
    Boot(5, false);
    StepUntilBooted();
    const gb::ProgressionUserInfo& info = profile().UserData.DefaultProgressionInfo;
    auto* track = gb::ProgressionMapManager::Instance();
    ASSERT_TRUE(track->Track());
    const gb::ProgressUnlockItem first = track->Track()->ListProgressUnlockInOrder.front();
    EXPECT_EQ(info.CurrentIDProgression, first.id);
    EXPECT_EQ(info.CurrentIndexProgression, 0);
    profile().AddFragmentToProgress(first.fragmentRequire);  // what the end of a match does
    EXPECT_EQ(info.CurrentIndexProgression, 0);
    Step(30);
    ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
    auto* home = gui().GetGUI<gb::ChoseFish>(gb::GUIName::GUI_ChoseFishHandler);
    ASSERT_TRUE(home->mapButton);  // the first screen reaches the ocean map
    EXPECT_EQ(gb::MapOcean::MapButtonOf(gb::MapOcean::Placement::Home), home->mapButton.get());
    home->OnPlayClicked();
    EXPECT_EQ(info.CurrentIndexProgression, 1);
    EXPECT_TRUE(gb::AnalyticService::Instance()->Has("progress_level_up_1"));
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));

    profile().PassProgressMap("KelpForest");
    profile().UnlockMap("KelpForest");
    profile().UserData.IsActiveMapOcean = true;
    service().Home();
    ASSERT_TRUE(StepUntilScene(gb::SceneName::Main));
    Step(30);
    ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_MapOceanHandler));
    auto* map = gui().GetGUI<gb::MapOcean>(gb::GUIName::GUI_MapOceanHandler);
    EXPECT_EQ(map->placement, gb::MapOcean::Placement::Home);
    EXPECT_EQ(map->tutorial->Step(), 1);
    EXPECT_EQ(map->tutorial->curMapId, "KelpForest");
    EXPECT_TRUE(map->tutorial->step1_endgame->activeSelf());  // the home screen's map button was found
}

TEST_F(BootTest, AGloveLackingALevelTemplateIsReportedAndItsOtherLevelsArePooled) {
    eng::Engine e;
    gb::FishAssetsConfig assets;
    assets.FishAssets.push_back({.Id = "Koi", .Body = "fish/Koi/body"});
    assets.FishAssets.push_back({.Id = "Ghost"});  // no body template: no pool
    assets.BossAssets.push_back({.Id = "Kraken", .Body = "boss/Kraken/body"});
    assets.BladeAssets.push_back({.Id = "Cutlass", .Lv1 = "glove/Cutlass/lv1", .Lv3 = "glove/Cutlass/lv3"});
    gb::SharedPoolTemplates templates;
    templates.Body = [&e](const gb::FishAsset& a, bool boss) { return e.CreateTemplate(a.Id + (boss ? "B" : "F")); };
    templates.Glove = [&e](const gb::BladeAsset& a, int n) { return e.CreateTemplate(a.Id + std::to_string(n)); };
    auto* pools = gb::SharedPool::Instance();
    LogCapture log;
    {
        ExpectErrorLogs expected;
        gb::CreateSharedPools(*pools, assets, templates);
    }
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Null here"));
    for (const char* name : {"KoiBody", "KrakenBossBody", "Cutlass_1", "Cutlass_3"})
        EXPECT_TRUE(pools->HasPool(name)) << name;
    for (const char* name : {"GhostBody", "Cutlass_2"}) EXPECT_FALSE(pools->HasPool(name)) << name;
}

TEST_F(BootTest, TheFirstOpenIsReportedOnceAcrossBootsOnOneStore) {
    Boot(5, false);
    StepUntilBooted();
    EXPECT_TRUE(analytics().Has("d0_first_open"));
    EXPECT_EQ(gb::GameStore().GetInt("isFirstOpen", 0), 1);
    Boot(5, false);  // a new run: a fresh engine and services, the same store
    StepUntilBooted();
    EXPECT_TRUE(analytics().Has("after_splashscreen"));
    EXPECT_FALSE(analytics().Has("d0_first_open"));
}

// The command line's --hero/--map: boot plays that match, the rest from the catalogue.
TEST_F(BootTest, ADeveloperStartPlaysTheGivenSelection) {
    Boot(5, false, gb::SessionData{"", "Manta", "", ""});
    StepUntilBooted();
    ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
    const auto& catalogue = gb::GameConfigManager::Instance()->FishDataConfig;
    EXPECT_EQ(service().CurrentSession.FishId, "Manta");
    EXPECT_EQ(service().CurrentSession.BladeId, catalogue.BladeDatas.front().Id);
    EXPECT_EQ(service().CurrentSession.MapId, catalogue.MapDatas.front().Id);
    EXPECT_EQ(profile().UserData.FishIdSelected, "Manta");
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
}

// A start-up step that throws is logged with its label and boot goes on.
TEST_F(BootTest, AThrowingRemoteConfigurationStartIsLoggedAndBootGoesOn) {
    remote.check = ScriptedRemoteClient::Check::Throws;
    LogCapture log;
    ExpectErrorLogs expected;
    Boot(5, true);
    StepUntilBooted();
    EXPECT_TRUE(
        log.Contains(eng::log::Level::Error, "IServiceProcessing RemoteConfigManager: dependency check exploded"));
    EXPECT_TRUE(service().RemoteConfig.hero_datas.has_value());  // the shipped record
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// Past the scripted matches a match request goes online when the device has a network:
// the match-making screen with the rolled names comes first and the match loads when
// it is done, with the player's country on the player's fish. Without a network the
// match loads at once and stays offline.
TEST_F(BootTest, AMatchGoesThroughMatchMakingOnlyWithANetwork) {
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "online" : "offline");
        gb::SetGameStore(eng::MakeMemoryStore());
        Boot(5, network);
        StepUntilBooted();
        Step(30);
        Press([](eng::Input& in, bool down) { in.SetKey(eng::Key::Enter, down); });
        Step(2);
        if (network) {
            EXPECT_EQ(service().GameplayMode, gb::GameMode::Online);
            EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_RandomNationalityHandler));
            EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_ChoseFishHandler));
            EXPECT_NE(engine->ActiveScene()->name(), gb::SceneName::GamePlay);
            auto* screen = gui().GetGUI<gb::RandomNationality>(gb::GUIName::GUI_RandomNationalityHandler);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(screen->data.botNames.size(), 10u);
            const auto rolled = gb::GameConfigManager::Instance()->BotNameConfig.GetDistinctBotName();
            for (std::size_t i = 0; i < rolled.size(); ++i) {
                EXPECT_EQ(screen->data.botNames[i].Name, rolled[i].Name);
                EXPECT_EQ(screen->playerList[i]->PlayerNameText->text, rolled[i].Name);
            }
            Step(static_cast<int>(gb::RandomNationality::kMaxDelay * 60) + 5);
        } else {
            EXPECT_EQ(service().GameplayMode, gb::GameMode::Offline);
        }
        ASSERT_TRUE(StepUntilScene(gb::SceneName::GamePlay));
        EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_RandomNationalityHandler));
        auto* match = gb::GamePlayManager::Instance;
        ASSERT_NE(match, nullptr);
        Step(5);
        ASSERT_NE(match->Player, nullptr);
        EXPECT_EQ(match->Player->Data.CountryCode, network ? gb::LocationService::Instance()->GetCountryCode() : "");
    }
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// A normal run (no debug) with no remote configuration set: the routine lines of boot
// and of a match keep their texts but stay below warnings, so the terminal (warnings
// and errors) shows none of them while the log file (info) keeps them.
TEST_F(BootTest, RoutineLinesOfANormalRunStayOffTheTerminal) {
    gb::HttpRemoteConfigClient noUrl(
        "", [](std::function<void()> f) { gb::DoOnMainThread::QueueOnMainThread(std::move(f)); },
        gb::HttpRemoteConfigClient::Clock::now);
    engine = std::make_unique<eng::Engine>();
    gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
    gb::GameScenesOptions options;
    options.developerMatch = gb::SessionData{"", "Manta", "", ""};
    options.remoteConfigClient = &noUrl;
    options.analyticsClient = &analyticsClient;
    options.networkReachable = [] { return true; };
    gb::RegisterGameScenes(*engine, options);
    const eng::log::Level before = eng::log::FileLevel();
    eng::log::SetLevel(eng::log::Level::Info);  // what a run starts with (see Log.h)
    LogCapture log;
    engine->LoadScene(gb::SceneName::Initial);
    profile().UserPlayedCount(5);
    StepUntilBooted();
    PastTheCoaching player;
    for (int i = 0; i < 1800 && !(gb::GamePlayManager::Instance &&
                                  gb::GamePlayManager::Instance->CurState() == gb::GameState::Playing);
         ++i) {
        player.Step();
        Step();
    }
    Step(300);
    // Boot left the levels of a normal run as they were.
    EXPECT_EQ(eng::log::ConsoleLevel(), eng::log::Level::Warn);
    EXPECT_EQ(eng::log::FileLevel(), eng::log::Level::Info);
    eng::log::SetLevel(before);
    for (const char* routine : {"[RemoteConfig] Fetch encountered an error.", "Create bot start", "Profile "}) {
        SCOPED_TRACE(routine);
        EXPECT_TRUE(log.Contains(routine));
        EXPECT_FALSE(log.Contains(eng::log::Level::Warn, routine));
        EXPECT_FALSE(log.Contains(eng::log::Level::Error, routine));
    }
    engine.reset();
}

}  // namespace
}  // namespace gbtest
