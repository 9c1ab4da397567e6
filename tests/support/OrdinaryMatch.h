// A returning player's ordinary match built on a headless engine, for the tests that
// look at a match as the player sees it (its picture, the HUD, the walls): past the
// scripted first matches and the coaching, no hero trial offered before the start, no
// bots, and the clock running, so an empty field does not end the match.
//
//   gb::GamePlayScene scene = gbtest::BuildOrdinaryMatch(engine, arena);
//   ASSERT_TRUE(gbtest::StepUntilPlaying(scene, [&] { engine.StepFrame(1.0 / 60); }));
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "game/arena/ArenaLoader.h"
#include "game/boot/GameService.h"
#include "game/match/GamePlayManager.h"
#include "game/profile/UserDataService.h"
#include "game/session/GamePlayScene.h"

namespace gbtest {

/// Prepares the match services on `engine` and builds the match on `arena`; the match
/// starts counting down with the next frame.
inline gb::GamePlayScene BuildOrdinaryMatch(eng::Engine& engine, const gb::ArenaData& arena) {
    gb::GamePlaySceneOptions options;
    options.arena = arena;
    options.enableBots = false;
    options.enableTimeCoolDown = true;
    gb::PrepareMatchServices(engine);
    gb::UserDataService::Instance()->UserPlayedCount(10);
    gb::UserDataService::Instance()->UserData.TutorialStep = 3;
    gb::GameService::Instance()->RemoteConfig.AB_Offer = false;
    return gb::BuildGamePlayScene(engine, options);
}

/// Calls `step` (one frame) until the match plays, for at most ten seconds; whether it
/// does.
inline bool StepUntilPlaying(const gb::GamePlayScene& scene, const std::function<void()>& step) {
    for (int i = 0; i < 600 && scene.manager->CurState() != gb::GameState::Playing; ++i) step();
    return scene.manager->CurState() == gb::GameState::Playing;
}

}  // namespace gbtest
