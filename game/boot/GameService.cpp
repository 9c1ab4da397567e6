#include "game/boot/GameService.h"

#include <algorithm>
#include <any>
#include <exception>

#include "engine/core/Log.h"
#include "game/audio/AudioController.h"
#include "game/config/Assets.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Constants.h"
#include "game/core/MessageBus.h"
#include "game/core/Store.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/Loading.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"

namespace gb {
namespace {

// Does nothing without an analytics service, so the boot steps can report without checking for
// one.
void Event(const char* name) {
    if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
}

/// What boot parses when the remote-configuration client never initialised (so it
/// never loaded its starting text): the cached text when it is usable, else the
/// shipped asset, else the code defaults.
RemoteConfigData CachedOrShippedRemoteConfig() {
    // A cached text that does not parse is logged before the shipped asset is tried; an empty one
    // is passed over silently.
    if (GameStore().HasKey(CONFIG_REMOTE_LOCAL)) {
        const std::string cached = GameStore().GetString(CONFIG_REMOTE_LOCAL);
        try {
            if (!cached.empty()) return json::ParseRecord<RemoteConfigData>(cached);
        } catch (const json::RecordError& e) {
            eng::log::Error("IServiceProcessing: the cached remote configuration is unusable: {}", e.what());
        }
    }
    if (auto shipped = LoadRecordAsset<RemoteConfigData>(REMOTE_CONFIG_ASSET)) return std::move(*shipped);
    eng::log::Error("IServiceProcessing: the shipped remote configuration is unusable; code defaults used");
    return {};
}

}  // namespace

int GameService::TutorialSession() const {
    // Gives the scripted matches left: with 3 scripted fish and 1 match played it is 2, with 5
    // played it is -2. The result is not clamped because callers tell 0 from negative: boot opens
    // the selection screen at 0 or below, while ShowGamePlay looks for less than 0. Without a
    // profile service, no match counts as played.
    const int played = UserDataService::Instance() ? UserDataService::Instance()->UserPlayedCount() : 0;
    return static_cast<int>(RemoteConfig.sessionTutorial.FishId.size()) - played;
}

void GameService::IsFinishTutorial(bool value) {
    (void)value;  // the switch only ever turns the tutorial off
    PrefsHelper::SetInt(PrefsKeys::IsFinishTutorial, 1);
    PrefsHelper::Save();
}

// --- start ------------------------------------------------------------------------

void GameService::Start() {
    if (!bootOnStart) return;
    Timing = {};
    Timing.started = engine().RealtimeSinceStartup();
    // A debug run writes its diagnostics everywhere. Otherwise the logger's own levels
    // stand (the terminal warnings and errors, the log file info too; see Log.h), so an
    // operator's --quiet or --debug is not undone here.
    if (IsDebug) eng::log::SetLevel(eng::log::Level::Debug);
    // The frame rate (60) is the backend's pacing (eng::SdlAppOptions::maxFps); the
    // headless loop steps 1/60 s frames.
    CurrentSession = SessionData{};
    Event("after_splashscreen");
    if (auto* gui = GUIManagerBase::Instance())
        gui->ShowGUI(GUIName::GUI_LoadingHandler, {std::any(Loading::Data{[this] { return progress; }})});
    StartRoutine(IServiceProcessing());
}

void GameService::Update() {
    if (ramp) {
        const double t = std::clamp((engine().RealtimeSinceStartup() - ramp->start) / ramp->seconds, 0.0, 1.0);
        progressMax = std::max(progressMax, ramp->from + (ramp->to - ramp->from) * static_cast<float>(t));
    }
    progress = std::clamp(progress + engine().time().deltaTime, 0.0f, progressMax);
    progress = std::clamp(progress, 0.0f, 1.0f);
}

void GameService::StartAdvertising() {
    if (auto* ads = AdsMediationManager::Instance()) ads->Init();
}

void GameService::StartHaptics() {
    if (auto* audio = AudioController::Instance()) audio->InitHaptic();
}

void GameService::StartProgressionTrack() {
    if (auto* track = ProgressionMapManager::Instance()) track->Init();
}

void GameService::RefreshProgressionStatus() {
    if (auto* track = ProgressionMapManager::Instance()) track->RefreshProgressStatus(true);
}

void GameService::Floor(float value) {
    ramp.reset();
    progressMax = std::max(progressMax, value);
}

void GameService::Creep(float to, double seconds) {
    ramp = FloorRamp{progressMax, std::max(progressMax, to), engine().RealtimeSinceStartup(), std::max(seconds, 1e-3)};
}

eng::Routine GameService::DesignedPause(float seconds, float creepTo) {
    const double from = engine().RealtimeSinceStartup();
    Creep(creepTo, seconds);
    co_await eng::WaitSeconds(seconds);
    Timing.designedWaits += engine().RealtimeSinceStartup() - from;
}

eng::Routine GameService::IServiceProcessing() {
    auto* configs = GameConfigManager::Instance();
    auto* remote = RemoteConfigManager::Instance();
    auto* profile = UserDataService::Instance();

    // 1. Data records with their developer overrides.
    configs->Load();
    Floor(0.1f);

    // 2. Remote configuration client and message bus.
    try {
        remote->Init();
        MessageBus::Instance()->Initialize();
    } catch (const std::exception& e) {
        eng::log::Error("IServiceProcessing RemoteConfigManager: {}", e.what());
    }

    // 3. The client's dependency check, within our time limit (see the header).
    const double remoteFrom = engine().RealtimeSinceStartup();
    if (!remote->IsInitialized()) Creep(0.15f, kRemoteConfigInitTimeLimit);
    while (!remote->IsInitialized() && engine().RealtimeSinceStartup() - remoteFrom < kRemoteConfigInitTimeLimit)
        co_await eng::EndOfFrame();
    if (!remote->IsInitialized())
        eng::log::Warn(
            "IServiceProcessing: the remote configuration client did not initialise within {} s; "
            "the cached or shipped configuration is used",
            kRemoteConfigInitTimeLimit);

    // 4. A fetch, within its window.
    co_await ICheckRemoteConfig();
    Timing.remoteConfigWait = engine().RealtimeSinceStartup() - remoteFrom;

    // 5. The profile.
    Floor(0.2f);
    // The profile's own start-up runs on the profile service (it outlives this
    // routine's frames either way); boot waits for it to report the record loaded.
    profile->StartRoutine(profile->Init());
    co_await eng::WaitUntil([profile] { return profile->IsInited(); });

    // 6. First day played, progression track.
    (void)profile->DayUserPlayed();
    StartProgressionTrack();
    co_await DesignedPause(1, 0.3f);

    // 7. The outside services; the first that throws skips the rest of them.
    Floor(0.3f);
    try {
        StartTrackingConsent();
        StartSocialSdk();
        if (auto* analytics = AnalyticService::Instance()) analytics->isInitAttributionSuccess = true;
        StartAdvertising();
        StartHaptics();
    } catch (const std::exception& e) {
        eng::log::Error("IServiceProcessing ATTService: {}", e.what());
    }

    // 8. The first run ever.
    Floor(0.4f);
    if (PrefsHelper::GetInt(PrefsKeys::isFirstOpen, 0) == 0) {
        Event("d0_first_open");
        PrefsHelper::SetInt(PrefsKeys::isFirstOpen, 1);
        PrefsHelper::Save();
    }

    // 9. Shared pools of bodies and gloves.
    if (auto* pools = SharedPool::Instance()) CreateSharedPools(*pools, configs->FishAssetsConfig, PoolTemplates);
    Floor(0.9f);
    co_await DesignedPause(1, 0.99f);

    // 10-11. Where boot ends.
    Floor(1.0f);
    eng::log::Info("TutorialSession:: {}", TutorialSession());
    bootFinished = true;
    Timing.firstScreen = engine().RealtimeSinceStartup();
    if (DeveloperStartMatch) {
        // Entries left empty take the catalogue's first.
        SessionData s = *DeveloperStartMatch;
        const FishDataConfig& cat = configs->FishDataConfig;
        if (s.PlayerName.empty()) s.PlayerName = profile->UserData.PlayerName;
        if (s.FishId.empty() && !cat.FishDatas.empty()) s.FishId = cat.FishDatas.front().Id;
        if (s.BladeId.empty() && !cat.BladeDatas.empty()) s.BladeId = cat.BladeDatas.front().Id;
        if (s.MapId.empty() && !cat.MapDatas.empty()) s.MapId = cat.MapDatas.front().Id;
        PlayGame(s.PlayerName, s.FishId, s.BladeId, s.MapId);
    } else if (TutorialSession() <= 0) {
        OpenScreen(false);
        if (auto* gui = GUIManagerBase::Instance()) gui->HideGUI(GUIName::GUI_LoadingHandler);
    } else {
        // The loading panel stays up until the match closes every panel.
        RestartGamePlayWithNewSkin();
    }
}

eng::Routine GameService::ICheckRemoteConfig() {
    auto* remote = RemoteConfigManager::Instance();
    const double from = engine().RealtimeSinceStartup();
    Event("remote_config_start");
    // A client that never initialised will not fetch this run, and a fetch that is
    // over (whatever came of it) brings nothing more: no reason to wait for either.
    auto done = [&] {
        return engine().RealtimeSinceStartup() - from >= kRemoteConfigFetchWindow ||
               remote->IsRemoteConfigFetchComplete() || remote->IsRemoteConfigFetchEnded() || !HasNetwork() ||
               !remote->IsInitialized();
    };
    if (!done()) Creep(0.19f, kRemoteConfigFetchWindow);
    while (!done()) co_await eng::NextFrame();
    RemoteConfig = remote->IsInitialized() ? remote->ParseConfig() : CachedOrShippedRemoteConfig();
    Event("remote_config_finish");
}

// --- scene moves ------------------------------------------------------------------

eng::Routine GameService::ILoadScene(std::string sceneName, std::function<void()> onComplete) {
    // The name and the callback are parameters by value because the routine goes on after LoadThen
    // has returned; a reference to the caller's string could dangle across the waits.
    std::shared_ptr<eng::AsyncSceneLoad> op = engine().LoadSceneAsync(sceneName);
    while (!op->isDone) co_await eng::NextFrame();
    co_await eng::EndOfFrame();
    if (onComplete) onComplete();
}

void GameService::LoadThen(const std::string& sceneName, std::function<void()> onComplete) {
    StartRoutine(ILoadScene(sceneName, std::move(onComplete)));
}

void GameService::OpenScreen(bool shopView) {
    // A connected OpenSelectionScreen replaces the panel below altogether. The panel receives a
    // parameter just for the shop view; an empty list stands for the ordinary one.
    if (OpenSelectionScreen) {
        OpenSelectionScreen(shopView);
        return;
    }
    if (auto* gui = GUIManagerBase::Instance()) {
        GUIManagerBase::Parameters parameters;
        if (shopView) parameters.push_back(std::any(true));
        gui->ShowGUI(GUIName::GUI_ChoseFishHandler, std::move(parameters));
    }
}

void GameService::PlayGame(const std::string& playerName, const std::string& fishId, const std::string& bladeId,
                           const std::string& mapId) {
    // The session serves the coming match, while the same ids go into the profile, where Replay
    // picks them up later.
    CurrentSession = SessionData{playerName, fishId, bladeId, mapId};
    auto* profile = UserDataService::Instance();
    gb::UserData& u = profile->UserData;
    u.FishIdSelected = fishId;
    u.BladeIdSelected = bladeId;
    u.MapIdSelected = mapId;
    u.AddFishIdPlayed(fishId);
    u.PlayerName = playerName;
    profile->Save(true);
    ShowGamePlay();
}

void GameService::Replay() {
    const gb::UserData& u = UserDataService::Instance()->UserData;
    // The ids come from the profile's stored selection; the player name already in CurrentSession
    // is kept.
    CurrentSession.FishId = u.FishIdSelected;
    CurrentSession.BladeId = u.BladeIdSelected;
    CurrentSession.MapId = u.MapIdSelected;
    ShowGamePlay();
}

void GameService::RestartGamePlayWithNewSkin() {
    const FishDataConfig& catalogue = GameConfigManager::Instance()->FishDataConfig;
    if (catalogue.FishDatas.empty() || catalogue.BladeDatas.empty() || catalogue.MapDatas.empty()) {
        // Content validation rejects such a catalogue; never index into it.
        eng::log::Error("RestartGamePlayWithNewSkin: the catalogue has no hero, glove or map");
        return;
    }
    auto* profile = UserDataService::Instance();
    SessionData next{profile->UserData.PlayerName, catalogue.FishDatas.front().Id, catalogue.BladeDatas.front().Id,
                     catalogue.MapDatas.front().Id};
    const auto& scripted = RemoteConfig.sessionTutorial.FishId;
    // Read before ShowGamePlay adds the coming match, so the very first match uses index 0. With
    // two scripted fish, counts 0 and 1 pick them in order, and from 2 on the catalogue's first
    // fish stays. A negative count is ruled out before the cast, which would turn it into a huge
    // index.
    const int played = profile->UserPlayedCount();
    if (played >= 0 && played < static_cast<int>(scripted.size())) next.FishId = scripted[static_cast<size_t>(played)];
    CurrentSession = next;
    profile->AddFishOffer(next.FishId);
    profile->UserData.AddFishIdPlayed(next.FishId);
    profile->Save(true);
    ShowGamePlay();
}

void GameService::ShowGamePlay() {
    if (eng::Scene* active = engine().ActiveScene(); active && active->name() == SceneName::GamePlay)
        engine().LoadScene(SceneName::Main);  // the current match is left
    RefreshProgressionStatus();
    eng::Random& random = MatchRandom ? MatchRandom() : eng::Rng();
    auto* profile = UserDataService::Instance();
    profile->UserPlayedCount(profile->UserPlayedCount() + 1);
    LastMatchOutcome = MatchOutcome::Lost;  // until the match reports a win
    GameplayMode = GameMode::Offline;
    auto* configs = GameConfigManager::Instance();
    configs->BotLevelConfig.RandomBotAppear(profile->UserPlayedCount(), random);
    auto* location = LocationService::Instance();
    configs->BotNameConfig.RandomNewBotName(location ? location->GetCountryCode() : std::string("US"), random);
    if (RemoteConfig.AB_Matching || TutorialSession() < 0) {
        profile->UserData.GameCountBetweenLevelProgress += 1;
        if (HasNetwork() && ShowMatchMaking()) return;
    }
    StartLoadGamePlay();
}

bool GameService::ShowMatchMaking() {
    // Leaves before anything is changed, so the caller can still load the match in offline mode.
    if (!OpenMatchMaking) return false;
    GameplayMode = GameMode::Online;
    if (auto* location = LocationService::Instance()) location->RefeshLocation();
    if (auto* gui = GUIManagerBase::Instance()) gui->CloseAll();
    // Matchmaking calls back later, when this service may be gone. The Ref is therefore checked at
    // that moment, where a captured this could dangle.
    eng::Ref<GameService> self(this);
    OpenMatchMaking([self] {
        if (auto* s = self.get()) s->StartLoadGamePlay();
    });
    return true;
}

void GameService::StartLoadGamePlay() { LoadThen(SceneName::GamePlay, {}); }

void GameService::Home() {
    LoadThen(SceneName::Main, [this] {
        // Panels are closed first, since CloseAll after OpenScreen would also take down the panel
        // just opened.
        if (auto* gui = GUIManagerBase::Instance()) gui->CloseAll();
        OpenScreen(false);
    });
}

void GameService::Shop() {
    // Follows the same order as Home, with the flag that makes OpenScreen ask for the shop view.
    LoadThen(SceneName::Main, [this] {
        if (auto* gui = GUIManagerBase::Instance()) gui->CloseAll();
        OpenScreen(true);
    });
}

}  // namespace gb
