// Small worlds for the bot tests: fish, bottles and tagged obstacles placed by hand
// (BotWorld), and a match skeleton with the records, pools and controllers that bot
// spawning talks to (SpawnWorld).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/physics/Physics.h"
#include "game/bots/BotController.h"
#include "game/bots/BotManager.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/pickups/Collectable.h"
#include "game/match/GamePlayManager.h"
#include "game/boot/GameService.h"
#include "game/boot/SharedPool.h"
#include "game/profile/UserDataService.h"
#include "tests/support/LogCapture.h"

namespace gbtest {

/// A bot whose strikes are recorded (and still made).
class SpyBot : public eng::Copied<SpyBot, gb::BotController> {
public:
    std::vector<gb::StrikeType> strikes;
    void Strike(gb::StrikeData d) override {
        strikes.push_back(d.strikeType);
        gb::BotController::Strike(d);
    }
};

inline gb::AIProfile CalmProfile() {
    gb::AIProfile p;
    p.id = "calm";
    p.reactionTime = 0.5f;
    p.attackDelay = 1;
    p.rangeOfAttention = 30;
    p.dangerRange = 0;
    p.scanInterval = 2;
    p.scanRange = 12;
    return p;
}

inline gb::FishData Hero(const std::string& id, float hp = 100) {
    gb::FishData f;
    f.Id = id;
    f.HP = hp;
    f.StrikeDamage = 20;
    f.PowerStrikeDamage = 30;
    f.PowerStrikeCoolDown = 3;
    f.MoveSpeed = 8;
    f.MaxEnergy = 3;
    return f;
}

inline void AddFishColliders(eng::GameObject* o) {
    o->AddComponent<eng::Rigidbody>();
    auto* c = o->AddComponent<eng::Collider>();
    c->radius = 0.5f;
    c->isTrigger = true;  // fish pass through each other here: only positions matter
}

/// Bots, fish and props placed by hand; frames advance 1/60 s of virtual time.
struct BotWorld {
    // The bare fish of this world have no renderer and the spawner names each bot it
    // makes, both of which the game writes at error level.
    const gbtest::ExpectErrorLogs errorsExpected;
    eng::Engine engine;

    BotWorld() {
        gb::SetGameStore(eng::MakeMemoryStore());
        eng::Rng().Seed(7);
    }

    SpyBot* AddBot(eng::Vec3 at, gb::AIProfile profile = CalmProfile(), float hp = 100) {
        auto* o = engine.CreateObject("bot");
        AddFishColliders(o);
        auto* bot = o->AddComponent<SpyBot>();
        gb::FishBase base;
        base.Id = 100;
        base.Name = "Bot";
        base.FishData = Hero("A", hp);
        bot->InitBot({}, base, at, profile, nullptr);
        bot->isAIProcessing = false;  // tests drive the decisions by hand
        return bot;
    }
    gb::FishBehavior* AddFish(eng::Vec3 at, float hp = 100) {
        auto* o = engine.CreateObject("fish");
        AddFishColliders(o);
        auto* f = o->AddComponent<gb::FishBehavior>();
        gb::FishBase base;
        base.Name = "Other";
        base.FishData = Hero("A", hp);
        f->Init(base, at, nullptr);
        return f;
    }
    gb::HealthBottle* AddBottle(eng::Vec3 at) {
        auto* o = engine.CreateObject("bottle");
        o->tag = "Collectable";
        o->transform().SetPosition(at);
        AddStaticTrigger(*o, 0.6f, gb::PhysicsCategory::Collectable);
        auto* b = o->AddComponent<gb::HealthBottle>();
        b->Init(15, 10, 5, 0);
        return b;
    }
    eng::GameObject* AddProp(const std::string& tag, eng::Vec3 at, float radius) {
        auto* o = engine.CreateObject(tag);
        o->tag = tag;
        o->transform().SetPosition(at);
        // The categories the arena gives its pieces, which the bots' searches rely on.
        AddStaticTrigger(*o, radius,
                         tag == gb::TagName::EnvironmentGrass ? gb::PhysicsCategory::Grass
                                                              : gb::PhysicsCategory::Obstacle);
        return o;
    }
    static void AddStaticTrigger(eng::GameObject& o, float radius, uint16_t category) {
        auto* c = o.AddComponent<eng::Collider>();
        c->radius = radius;
        c->isTrigger = true;
        c->isStatic = true;
        c->category = category;
        c->Refresh();
    }
    /// A physics step (the fixed step is longer than a frame), so that the world has
    /// every collider where its object is.
    void Settle() {
        const int frames = static_cast<int>(engine.time().fixedDeltaTime * 60) + 1;
        for (int i = 0; i < frames; ++i) engine.StepFrame(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame(1.0 / 60);
    }
};

/// The records bot spawning reads, kept small: one hero "A", boss "Kraken" on map
/// "M", eight bot levels L0..L7, two boss levels, names and boss names N1, N2.
struct SpawnWorld {
    // The spawner writes each bot it makes and the missing renderers of these bare
    // fish at error level.
    const gbtest::ExpectErrorLogs errorsExpected;
    eng::Engine engine;
    gb::GameService* service = nullptr;
    gb::GameConfigManager* configs = nullptr;
    gb::UserDataService* profile = nullptr;
    gb::GamePlayManager* match = nullptr;
    gb::BotManager* bots = nullptr;

    /// `mapCounts`: the counts of the map configuration's entries (profile "calm").
    explicit SpawnWorld(std::vector<int> mapCounts = {4}, int maxBot = -1, bool startMatch = true) {
        gb::SetGameStore(eng::MakeMemoryStore());
        eng::Rng().Seed(11);
        service = gb::GameService::Instance();
        configs = gb::GameConfigManager::Instance();
        profile = gb::UserDataService::Instance();
        profile->UserPlayedCount(5);  // the scripted first matches are over

        auto& rc = service->RemoteConfig;
        rc.aiProfiles = gb::AIProfiles{{CalmProfile()}};
        gb::MapConfig map;
        map.id = "m";
        for (int c : mapCounts) map.mapAiConfig.push_back({"calm", c});
        rc.mapConfigs = gb::MapConfigs{{map}};
        rc.respawn_datas = gb::RespawnDatas{{{100000, 0}}};
        gb::HeroRemoteData a;
        a.id = "A";
        a.hp = 100;
        a.strike_damage = 20;
        a.dash_damage = 30;
        a.speed = 8;
        a.dash_cooldown = 3;
        rc.hero_datas = gb::HeroRemoteDatas{{a}};

        auto& cat = configs->FishDataConfig;
        cat.FishDatas = {Hero("A")};
        cat.BossDatas = {Hero("Kraken", 200)};
        cat.BladeDatas = {gb::BladeData{"A"}, gb::BladeData{"Kraken"}};
        gb::MapData m;
        m.Id = "M";
        m.BossId = "Kraken";
        cat.MapDatas = {m};
        cat.CloneSmallBoss = Hero("Spawnling", 40);
        service->CurrentSession.MapId = "M";

        auto& levels = configs->BotLevelConfig;
        levels.BotLevels.clear();
        for (int i = 0; i < 8; ++i) levels.BotLevels.push_back({"L" + std::to_string(i)});
        levels.BossLevels = {{"B1"}, {"B2"}};
        levels.BotAppears = {{"A", 0, 1}};
        levels.RandomBotAppear(0, eng::Rng());
        configs->BotNameConfig.botNameList = {{"Ann", "US"}, {"Bob", "US"}, {"Cid", "FR"}, {"Dan", "FR"}};
        configs->BotNameConfig.BossNameList = {"N1", "N2"};
        configs->GamePlayConfig.MaxBot = maxBot;
        configs->GamePlayConfig.SpawnBotInterval = 2;

        auto* templ = engine.CreateTemplate("bot");
        AddFishColliders(templ);
        templ->AddComponent<gb::BotController>();
        gb::SharedPool::Instance()->CreatePool(gb::BotManager::kBotPool, *templ, {4, 4, 0});

        auto* root = engine.CreateObject("Match");
        if (startMatch) match = root->AddComponent<gb::GamePlayManager>();
        bots = engine.CreateObject("Bots", root)->AddComponent<gb::BotManager>();
    }

    void Seconds(double s) {
        const int frames = static_cast<int>(s * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.StepFrame(1.0 / 60);
    }
    int Bosses() const {
        int n = 0;
        for (const auto& [id, b] : bots->botList) n += b && b->Data.IsBoss;
        return n;
    }
};

}  // namespace gbtest
