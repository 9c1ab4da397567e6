#include "game/session/GameScenes.h"

#include <any>
#include <memory>

#include "engine/ui/UICanvas.h"
#include "game/audio/AudioController.h"
#include "game/bots/RandomNationality.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Components.h"
#include "game/core/Constants.h"
#include "game/core/MessageBus.h"
#include "game/arena/ArenaLoader.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/panels/GUIManagerBase.h"
#include "game/match/MatchPause.h"
#include "game/screens/AdPanels.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/MapOcean.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/OfferProgressionPopup.h"
#include "game/screens/TryAndOffer.h"
#include "game/screens/Banner.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/PauseGame.h"
#include "game/screens/Rating.h"
#include "game/screens/Settings.h"
#include "game/panels/Loading.h"
#include "game/screens/HeroArt.h"
#include "game/boot/MatchConfig.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/DevSwitches.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/AnalyticService.h"
#include "game/services/HardwareInfo.h"
#include "game/services/RatingService.h"
#include "game/session/DeveloperPanel.h"
#include "game/session/MatchFlow.h"

namespace gb {
namespace {

/// A root service object of "Initial": inactive while its components are added, so
/// GlobalData decides first whether it is a duplicate of a surviving one.
template <typename T>
T* AddService(eng::Engine& engine, const char* name, std::function<void(T&)> setUp = {}) {
    // GlobalData is added before the service, and `setUp` runs before activation, so the service
    // wakes with its settings in place. On a reload of "Initial" the returned pointer belongs to
    // the new copy, which may be the one that is discarded; code that needs the survivor must ask
    // Instance(), as PlaceGUIManager does.
    eng::GameObject* o = engine.CreateObject(name);
    o->SetActive(false);
    o->AddComponent<GlobalData>();
    T* service = o->AddComponent<T>();
    if (setUp) setUp(*service);
    o->SetActive(true);
    return service;
}

/// The persistent panel manager with every panel of the game. It
/// is placed before GameService starts, so GameService and the match find this one.
/// The engine's UI system draws the panels' canvases and routes the pointer, the
/// keyboard focus and the gamepad to them; a reload of "Initial" keeps the manager
/// that survived (GlobalData), and the templates are registered on that one.
void PlaceGUIManager(eng::Engine& engine, const GameScenesOptions& options) {
    AddService<GUIManager>(engine, "GUIManager");
    GUIManagerBase* gui = GUIManagerBase::Instance();
    Loading::Register(*gui, {PictureOf("map/Ocean"), PictureOf("app/Icon")});
    // The three hidden ways in share one opener; none at all when the panel is off.
    const std::function<void()> openDeveloperPanel = DeveloperPanelOpener(options.developerAccessCode, options.onQuit);
    ChoseFish::Register(*gui, options.onQuit, openDeveloperPanel);
    Settings::Register(*gui, openDeveloperPanel, options.loadReplay);
    UICredits::Register(*gui);
    PauseGame::Register(*gui, openDeveloperPanel);
    Rating::Register(*gui);
    RegisterDeveloperPanel();
    MapOcean::Register(*gui);
    AdPanels::Register(*gui);
    RevivePopup::Register(*gui);
    EndGameV2::Register(*gui);
    RandomNationality::Register(*gui, options.networkReachable);
    OfferProgressionPopup::Register(*gui);
    TryAndOffer::Register(*gui);
    MapOcean::ShowBanner = [] { SetBanner(true); };
    eng::UISystem::Of(engine);
}

/// Every channel ends in the journal; the event-analytics one goes through the remote
/// configuration's client when that is bound (it is the same service).
void WireAnalytics(AnalyticService& a, const GameScenesOptions& options) {
    a.journal = options.analyticsJournal;
    auto* properties = a.gameObject()->AddComponent<UserPropertiesTracker>();
    properties->journal = options.analyticsJournal;
    properties->AnalyticsReady = [] { return RemoteConfigManager::IsAnalyticInitSuccess(); };
    if (options.remoteConfigClient && options.analyticsClient)
        a.EventsChannel = [](const std::string& name, const EventDictionary& data) {
            if (auto* rc = RemoteConfigManager::Instance()) rc->LogEvent(name, data);
        };
    a.DaysSinceFirstPlay = [] {
        auto* profile = UserDataService::Instance();
        return profile ? static_cast<int>(profile->DayUserPlayed()) : 0;
    };
    a.MapUnlockOrder = [](const std::string& mapId) {
        auto* track = ProgressionMapManager::Instance();
        return track && track->Track() ? MapUnlockOrdinal(*track->Track(), mapId) : 0;
    };
    a.RevenueRules = [] {
        const RemoteConfigData& rc = Remote();
        return AnalyticService::RevenueRule{static_cast<double>(rc.min_value_revenue),
                                            static_cast<double>(rc.config_max_day_send_revenue)};
    };
}

/// The advertising services sit below audio and the panels; what they need from there
/// is handed in here.
void WireAdvertising(eng::Engine& engine, const GameScenesOptions& options) {
    // Read at every request: the developer panel flips it while the game runs.
    const auto adsEnabled = [] { return DevSwitchOn(PrefsKeys::GameConfig_EnableAds, 1); };
    AdsMediationHelper* helper = nullptr;
    if (options.adNetwork) {
        options.adNetwork->presenter = AdPanels::Presenter();
        helper = AddService<AdsMediationHelper>(engine, "AdsMediationHelper", [&](AdsMediationHelper& h) {
            h.network = options.adNetwork;
            h.units = options.adUnits;
            h.gameObject()->AddComponent<AppOpenScript>();
        });
        AppOpenAdManager::Instance().network = options.adNetwork;
        AppOpenAdManager::Instance().units = options.adUnits;
        AppOpenAdManager::Instance().AdsEnabled = adsEnabled;
    }
    AddService<AdsMediationManager>(engine, "AdsMediationManager", [&](AdsMediationManager& m) {
        m.helper = helper;
        m.AdsEnabled = adsEnabled;
        // Our ad network is a simulation inside the process and needs no connection,
        // so the device's reachability does not gate its videos: an offline player can
        // still revive or unlock by watching one. Its own fill rate and load time stand
        // for an advert that does not come. Without it (tests), the device check holds.
        if (!options.adNetwork) m.NetworkReachable = options.networkReachable;
        m.StopMusic = [] {
            if (auto* audio = AudioController::Instance()) audio->ForceStopBgMusic();
        };
        m.ResumeMusic = [] {
            if (auto* audio = AudioController::Instance()) audio->ResumeBgMusic();
        };
        m.LoadingCover = &AdPanels::Cover;
    });
}

void BuildInitial(eng::Engine& engine, const GameScenesOptions& options) {
    AddService<DoOnMainThread>(engine, "DoOnMainThread");
    AddService<GameConfigManager>(engine, "GameConfigManager");
    AddService<RemoteConfigManager>(engine, "RemoteConfigManager", [&](RemoteConfigManager& m) {
        if (options.remoteConfigClient && options.analyticsClient)
            m.Bind(*options.remoteConfigClient, *options.analyticsClient);
    });
    AddService<MessageBus>(engine, "MessageBus");
    AddService<UserDataService>(engine, "UserDataService");
    AddService<ProgressionMapManager>(engine, "ProgressionMapManager", [](ProgressionMapManager& track) {
        track.LogEventLevelUpD0 = [](int level) {
            if (auto* a = AnalyticService::Instance()) a->LogEventLevelUpD0(level);
        };
        track.UnlockMapEvent = [](const std::string& mapId) {
            if (auto* a = AnalyticService::Instance()) a->UnlockMapEvent(mapId);
        };
    });
    AddService<AnalyticService>(engine, "AnalyticService", [&](AnalyticService& a) { WireAnalytics(a, options); });
    AddService<HardwareInfo>(engine, "HardwareInfo", [&](HardwareInfo& h) { h.enableDebug = options.hardwareOverlay; });
    WireAdvertising(engine, options);
    AddService<AudioController>(engine, "AudioController", [](AudioController& audio) {
        // The player's three switches, read at every audio call that depends on one.
        audio.SetSwitchReader([] {
            if (!UserDataService::IsInstanceValid()) return AudioSwitches{};
            const auto* profile = UserDataService::Instance();
            const auto& u = profile->UserData;
            return AudioSwitches{u.EnableMusic, u.EnableSound, u.EnableHaptic};
        });
    });
    AddService<LocationService>(engine, "LocationService", [&](LocationService& l) {
        l.serverURL = options.geolocationUrl;
        l.DeviceLocale = options.deviceLocale;
        l.NetworkReachable = options.networkReachable;
    });
    AddService<RatingService>(engine, "RatingService",
                              [&](RatingService& r) { r.StorePageUrl = options.storePageUrl; });
    PlaceGUIManager(engine, options);
    AddService<SharedPool>(engine, "SharedPool");
    AddService<GameService>(engine, "GameService", [&](GameService& s) {
        s.bootOnStart = true;
        s.IsDebug = options.isDebug;
        s.NetworkReachable = options.networkReachable;
        s.PoolTemplates = MatchPoolTemplates(engine);
        s.DeveloperStartMatch = options.developerMatch;
        if (MatchTape* tape = options.tape) s.MatchRandom = [tape]() -> eng::Random& { return tape->BeginMatch(); };
        s.OpenMatchMaking = [](std::function<void()> onCompleted) {
            auto* gui = GUIManagerBase::Instance();
            auto* configs = GameConfigManager::Instance();
            if (!gui || !configs) return;
            gui->ShowGUI(GUIName::GUI_RandomNationalityHandler,
                         {std::any(RandomNationality::Data{configs->BotNameConfig.GetDistinctBotName(),
                                                           std::move(onCompleted)})});
        };
    });
}

void BuildGamePlay(eng::Engine& engine, const GameScenesOptions& options) {
    GamePlaySceneOptions sceneOptions;
    auto* configs = GameConfigManager::Instance();
    const MapData* map = configs->FishDataConfig.GetMapById(GameService::Instance()->CurrentSession.MapId);
    const MapAsset* asset = map ? configs->FishAssetsConfig.FindMapAssetById(map->AssetId) : nullptr;
    sceneOptions.arena = LoadArenaData(asset ? asset->EnvTemplate : std::string("Default"));
    sceneOptions.enableTimeCoolDown = true;  // every match runs against its clock
    if (options.tape) sceneOptions.random = &options.tape->Random();
    GamePlayScene scene = BuildGamePlayScene(engine, sceneOptions);
    MatchPause* pause = AddMatchPause(engine, scene);
    if (options.onMatchBuilt) options.onMatchBuilt(engine, scene);
    if (options.tape) options.tape->MatchBuilt(engine, scene, pause);
    if (options.tape && options.watchReplay && scene.flow) {
        MatchTape* tape = options.tape;
        scene.flow->ReplayOffered = [tape] { return tape->Replayable(); };
        scene.flow->WatchReplay = options.watchReplay;
        scene.flow->SaveReplay = options.saveReplay;
    }
}

}  // namespace

// The options move into one shared record held by the two builders that need them, so it lives as
// long as either is registered and both see the same values, however often a scene is loaded.
void RegisterGameScenes(eng::Engine& engine, GameScenesOptions options) {
    auto shared = std::make_shared<GameScenesOptions>(std::move(options));
    engine.RegisterScene(SceneName::Initial, [shared](eng::Engine& e, eng::Scene&) { BuildInitial(e, *shared); });
    // The builder is empty, but the name still has to be registered for a match to have a scene to
    // return to.
    engine.RegisterScene(SceneName::Main, [](eng::Engine&, eng::Scene&) {});
    engine.RegisterScene(SceneName::GamePlay, [shared](eng::Engine& e, eng::Scene&) { BuildGamePlay(e, *shared); });
}

}  // namespace gb
