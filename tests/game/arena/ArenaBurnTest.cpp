// The play zone burning fish: the exact edge, the damage per frame and a fatal burn.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/fish/FishBehavior.h"
#include "game/arena/ArenaLoader.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"

namespace {

class BurnFixture : public testing::Test {
protected:
    void SetUp() override {
        gb::ArenaData d;
        d.Zone.Radius = 30;
        d.Zone.damagePerSec = 8;
        d.Boundary = {{0, 0, 0, 40, 30, 0}};
        env = gb::BuildArena(engine, d);
        zone = env->playZone;
        eng::GameObject* o = engine.CreateObject("Fish");
        fish = o->AddComponent<gb::FishBehavior>();
        fish->Health = fish->MaxHealth = 100;
        engine.StepFrame(0.25);  // every check below burns a quarter second
    }
    void At(float x, float z) { fish->transform().SetPosition({x, 0, z}); }

    eng::Engine engine;
    gb::EnvironmentManager* env = nullptr;
    gb::PlayZone* zone = nullptr;
    gb::FishBehavior* fish = nullptr;
};

TEST_F(BurnFixture, OnlyAFishBeyondTheEdgeBurns) {
    struct Case {
        float x, z;
        float expectedHealth;
    };
    const Case cases[] = {
        {0, 0, 100},      // the centre
        {30, 0, 100},     // exactly on the edge: inside
        {18, -24, 100},   // on the edge diagonally (18-24-30)
        {30.01f, 0, 98},  // just beyond: 8 per second for a quarter second
        {0, -45, 98},
    };
    for (const Case& c : cases) {
        fish->Health = 100;
        At(c.x, c.z);
        zone->CheckPlayZone(fish);
        EXPECT_FLOAT_EQ(fish->Health, c.expectedHealth) << c.x << "," << c.z;
    }
    zone->CheckPlayZone(nullptr);  // skipped, not a crash
}

TEST_F(BurnFixture, AFatalBurnKillsAndADeadFishIsSkipped) {
    At(35, 0);
    fish->Health = 2;
    zone->CheckPlayZone(fish);
    EXPECT_TRUE(fish->isDead);
    const float after = fish->Health;
    zone->CheckPlayZone(std::vector<gb::FishBehavior*>{fish});
    EXPECT_FLOAT_EQ(fish->Health, after);
}

}  // namespace
