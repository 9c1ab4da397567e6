// A small headless match: the shipped records, a plain open arena, the player at the
// arena's centre heading +z, and bots that code places and drives.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/kv/KeyValueStore.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishRenderer.h"
#include "game/boot/MatchConfig.h"
#include "game/match/GamePlayManager.h"
#include "game/arena/EnvironmentManager.h"
#include "game/session/GamePlayScene.h"
#include "game/match/PlayerController.h"
#include "game/services/AnalyticService.h"
#include "game/bots/BotManager.h"
#include "game/panels/GUIManagerBase.h"
#include "game/boot/GameService.h"
#include "game/screens/UIGamePlay.h"
#include "game/profile/UserDataService.h"

namespace gbtest {

/// A bot as the spawner would run it: it leaves the field and the bot count at death.
class TestBot : public eng::Copied<TestBot, gb::FishBehavior> {
public:
    void Killed(gb::FishBehavior* killer, bool isPlayerKilled) override {
        gb::FishBehavior::Killed(killer, isPlayerKilled);
        if (auto* gm = gb::GamePlayManager::Instance) gm->RemovePlayer(Data.Id);
        if (auto* bm = gb::BotManager::Instance) --bm->CurBot;
    }
};

class MatchFixture : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr const char* kBossId = "Kraken";

    void SetUp() override {
        gb::SetGameStore(eng::MakeMemoryStore());
        eng::Rng().Seed(1234);
        gb::PrepareMatchServices(engine);
        profile().UserPlayedCount(5);  // the scripted first matches are over
        profile().UserData.MatchStarted = 5;
        profile().UserData.TutorialStep = 3;  // coached already: the match starts at once
        profile().UserData.DefaultProgressionInfo.TargetFragmentProgression = 100;  // heads are counted
        auto& rc = gb::GameService::Instance()->RemoteConfig;
        rc.AB_Offer = false;
        rc.energy_data->random_spawn_count = 0;  // no food: hit points stay as the hits leave them
        // The revive offer's cases play a match the offer is due in, whatever the run;
        // its pacing by the run has a case of its own.
        gb::GameConfigManager::Instance()->GamePlayConfig.ReviveAfterLosses = 0;
        gb::GamePlaySceneOptions options;
        options.arena = gb::DefaultArenaData();
        options.arena->Obstacles.clear();
        options.arena->Zone.Radius = 1000;  // nobody burns
        options.enableBots = false;
        Configure(options);
        s = gb::BuildGamePlayScene(engine, options);
        s.bots->CurBot = 2;
    }

    /// A fixture's own changes to the scene before it is built.
    virtual void Configure(gb::GamePlaySceneOptions& options) { (void)options; }

    gb::UserDataService& profile() { return *gb::UserDataService::Instance(); }
    gb::GamePlayManager& gm() { return *s.manager; }
    gb::PlayerController& player() { return *s.player; }
    gb::AnalyticService& analytics() { return *gb::AnalyticService::Instance(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.StepFrame(kFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    void StartMatch() {
        for (int i = 0; i < 30 && gm().CurState() != gb::GameState::Playing; ++i) Step();
        ASSERT_EQ(gm().CurState(), gb::GameState::Playing);
        // The cases are laid out around the arena's tutorial point (its centre).
        player().TeleportFishToPos(gb::EnvironmentManager::Instance->tutorialPoint->transform().Position());
        StepSeconds(0.5);  // past the strike cooldown counted from the start
    }

    /// A bot of hero `heroId` with the hero skills `skills` (none by default) at `pos`,
    /// registered with the match.
    TestBot* AddBot(int id, eng::Vec3 pos, const std::string& heroId = "Manta", bool boss = false,
                    std::vector<gb::SkillEnum> skills = {}) {
        const std::string glove = heroId;
        auto* bot = gb::CreateFishObject<TestBot>(engine, "Bot" + std::to_string(id), false);
        gb::FishBase base;
        base.Id = id;
        base.Name = "Bot" + std::to_string(id);
        base.IsBoss = boss;
        base.FishData = boss ? *gb::GameConfigManager::Instance()->FishDataConfig.GetBossById(kBossId)
                             : *gb::MatchHero(heroId);
        base.FishData.Skills = std::move(skills);
        base.BladeData = *gb::GameConfigManager::Instance()->FishDataConfig.GetBladeById(glove);
        bot->Init(base, pos, &gm());
        gm().AddPlayer(id, *bot);
        return bot;
    }

    /// Lets the player strike at once, whatever the cooldown.
    void ResetCooldown() { player().lastStrikeTime = -100; }

    eng::Engine engine;
    gb::GamePlayScene s;
};

}  // namespace gbtest
