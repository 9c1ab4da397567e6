#include "game/session/GameScenes.h"

#include <any>
#include <memory>

#include "engine/ui/UICanvas.h"
#include "game/audio/AudioController.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Components.h"
#include "game/core/Constants.h"
#include "game/core/MessageBus.h"
#include "game/match/arena/ArenaLoader.h"
#include "game/profile/UserDataService.h"
#include "game/screens/framework/GUIManagerBase.h"
#include "game/match/MatchPause.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/PauseGame.h"
#include "game/screens/Rating.h"
#include "game/screens/Settings.h"
#include "game/screens/framework/Loading.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/services/RatingService.h"

namespace gb {
namespace {

/// A root service object of "Initial": inactive while its components are added, so
/// GlobalData decides first whether it is a duplicate of a surviving one.
template <typename T>
T* AddService(eng::Engine& engine, const char* name, std::function<void(T&)> setUp = {}) {
    eng::GameObject* o = engine.CreateObject(name);
    o->SetActive(false);
    o->AddComponent<GlobalData>();
    T* service = o->AddComponent<T>();
    if (setUp) setUp(*service);
    o->SetActive(true);
    return service;
}

/// The persistent panel manager with the panels that have a screen: the loading cover
/// and the home panel (every other id opens its stand-in until its screen lands). It
/// is placed before GameService starts, so GameService and the match find this one.
/// The engine's UI system draws the panels' canvases and routes the pointer, the
/// keyboard focus and the gamepad to them; a reload of "Initial" keeps the manager
/// that survived (GlobalData), and the templates are registered on that one.
void PlaceGUIManager(eng::Engine& engine, const GameScenesOptions& options) {
    AddService<GUIManager>(engine, "GUIManager");
    GUIManagerBase* gui = GUIManagerBase::Instance();
    Loading::Register(*gui);
    HomeScreen::Register(*gui);
    ChoseFish::Register(*gui, options.onQuit);
    Settings::Register(*gui);
    UICredits::Register(*gui);
    PauseGame::Register(*gui);
    Rating::Register(*gui);
    eng::UISystem::Of(engine);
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
    AddService<AnalyticService>(engine, "AnalyticService");
    AddService<AdsMediationManager>(engine, "AdsMediationManager");
    AddService<AudioController>(engine, "AudioController", [](AudioController& a) {
        // The player's switches, as the profile holds them at every call.
        a.SetSwitchReader([] {
            AudioSwitches s;
            if (auto* p = UserDataService::Instance(); p && p->IsInited())
                s = {p->UserData.EnableMusic, p->UserData.EnableSound, p->UserData.EnableHaptic};
            return s;
        });
    });
    AddService<LocationService>(engine, "LocationService");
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
    });
}

void BuildGamePlay(eng::Engine& engine, const GameScenesOptions& options) {
    GamePlaySceneOptions sceneOptions;
    auto* configs = GameConfigManager::Instance();
    const MapData* map = configs->FishDataConfig.GetMapById(GameService::Instance()->CurrentSession.MapId);
    const MapAsset* asset = map ? configs->FishAssetsConfig.FindMapAssetById(map->AssetId) : nullptr;
    sceneOptions.arena = LoadArenaData(asset ? asset->EnvTemplate : std::string("Default"));
    sceneOptions.enableTimeCoolDown = true;  // every match runs against its clock
    GamePlayScene scene = BuildGamePlayScene(engine, sceneOptions);
    engine.CreateObject("MatchPause")->AddComponent<MatchPause>();
    if (options.onMatchBuilt) options.onMatchBuilt(engine, scene);
}

}  // namespace

void RegisterGameScenes(eng::Engine& engine, GameScenesOptions options) {
    auto shared = std::make_shared<GameScenesOptions>(std::move(options));
    engine.RegisterScene(SceneName::Initial, [shared](eng::Engine& e, eng::Scene&) { BuildInitial(e, *shared); });
    engine.RegisterScene(SceneName::Main, [](eng::Engine&, eng::Scene&) {});
    engine.RegisterScene(SceneName::GamePlay, [shared](eng::Engine& e, eng::Scene&) { BuildGamePlay(e, *shared); });
}

}  // namespace gb
