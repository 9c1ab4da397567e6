/*
 * Turns match options into a built scene: services first, then the profile's counters, the
 * selection, the bots' line-up, and the scene last. The order matters, because the bots are rolled
 * for the played count after it has been raised. One random source is passed to the bots' roll,
 * then the names, then the scene, so swapping those calls would change the match a seed gives. The
 * autopilot is added afterwards, to a scene already built.
 */
#include "game/session/MatchStart.h"

#include "game/bots/Autopilot.h"
#include "game/screens/UIGamePlay.h"

#include "game/config/GameConfigManager.h"
#include "game/boot/GameService.h"
#include "game/profile/UserDataService.h"

namespace gb {

GamePlayScene StartMatch(eng::Engine& engine, const MatchStartOptions& options, eng::Random& random) {
    PrepareMatchServices(engine);
    auto* configs = GameConfigManager::Instance();
    auto* service = GameService::Instance();
    auto* profile = UserDataService::Instance();
    const FishDataConfig& catalogue = configs->FishDataConfig;
    if (options.playedBefore) {
        // A profile that has played this many matches; one that played any finished
        // its coaching in the first.
        profile->UserPlayedCount(*options.playedBefore);
        // With playedBefore 0 the step is 0 and the count passed on below is 1; with 5 they are 3
        // and 6.
        profile->UserData.TutorialStep = *options.playedBefore > 0 ? 3 : 0;
    }
    // The match is counted as the game's own match request counts it.
    profile->UserPlayedCount(profile->UserPlayedCount() + 1);
    profile->UserData.WinMatch = options.wins;
    SessionData& session = service->CurrentSession;
    // The emptiness test must come before front(), which is undefined on an empty list; no choice
    // and no catalogue leave the id empty.
    session.FishId = !options.heroId.empty()       ? options.heroId
                     : catalogue.FishDatas.empty() ? std::string()
                                                   : catalogue.FishDatas.front().Id;
    session.BladeId = !options.gloveId.empty()       ? options.gloveId
                      : catalogue.BladeDatas.empty() ? std::string()
                                                     : catalogue.BladeDatas.front().Id;
    session.MapId = !options.mapId.empty()       ? options.mapId
                    : catalogue.MapDatas.empty() ? std::string()
                                                 : catalogue.MapDatas.front().Id;
    service->GameplayMode = options.online ? GameMode::Online : GameMode::Offline;
    configs->BotLevelConfig.RandomBotAppear(profile->UserPlayedCount(), random);
    configs->BotNameConfig.RandomNewBotName(options.countryCode, random);

    GamePlaySceneOptions sceneOptions;  // the arena comes from the map chosen above
    sceneOptions.enableTimeCoolDown = options.timed;
    sceneOptions.enableBosses = options.bosses;
    sceneOptions.random = &random;
    return BuildGamePlayScene(engine, sceneOptions);
}

Autopilot& AddAutopilot(eng::Engine& engine, GamePlayScene& scene) {
    // A scene may have no HUD; the pilot is then still added, with a null Hud.
    if (scene.hud) scene.hud->CollectsInput = false;
    Autopilot& pilot = *engine.CreateObject("Autopilot")->AddComponent<Autopilot>();
    pilot.Hud = scene.hud;
    return pilot;
}

}  // namespace gb
