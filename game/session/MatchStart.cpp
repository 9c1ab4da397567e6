#include "game/session/MatchStart.h"

#include "game/config/GameConfigManager.h"
#include "game/boot/GameService.h"
#include "game/profile/UserDataService.h"

namespace gb {

GamePlayScene StartMatch(eng::Engine& engine, const MatchStartOptions& options) {
    PrepareMatchServices(engine);
    auto* configs = GameConfigManager::Instance();
    auto* service = GameService::Instance();
    auto* profile = UserDataService::Instance();
    const FishDataConfig& catalogue = configs->FishDataConfig;
    RemoteConfigData& rc = service->RemoteConfig;
    rc.AB_Offer = false;  // no hero trial: the player plays the hero chosen

    // A player past the scripted first matches and already coached, as the match
    // start leaves the records.
    profile->UserPlayedCount(std::max(profile->UserPlayedCount(), static_cast<int>(rc.sessionTutorial.FishId.size())) + 1);
    profile->UserData.TutorialStep = 3;
    profile->UserData.WinMatch = options.wins;
    SessionData& session = service->CurrentSession;
    session.FishId = !options.heroId.empty() ? options.heroId
                     : catalogue.FishDatas.empty() ? std::string() : catalogue.FishDatas.front().Id;
    session.BladeId = !options.gloveId.empty() ? options.gloveId
                      : catalogue.BladeDatas.empty() ? std::string() : catalogue.BladeDatas.front().Id;
    session.MapId = !options.mapId.empty() ? options.mapId
                    : catalogue.MapDatas.empty() ? std::string() : catalogue.MapDatas.front().Id;
    service->GameplayMode = GameMode::Offline;
    configs->BotLevelConfig.RandomBotAppear(profile->UserPlayedCount());
    configs->BotNameConfig.RandomNewBotName(options.countryCode);

    GamePlaySceneOptions sceneOptions;  // the arena comes from the map chosen above
    sceneOptions.enableTimeCoolDown = options.timed;
    return BuildGamePlayScene(engine, sceneOptions);
}

}  // namespace gb
