// A fish taking pick-ups: the health bottle's double restore against the raised maximum.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "game/fish/FishBehavior.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"

namespace {

using gb::TypeCollect;

class FishTakesFixture : public testing::Test {
protected:
    void SetUp() override {
        gb::CreateCollectablePools(pools, engine);
        fishObject = engine.CreateObject("Fish");
        fish = fishObject->AddComponent<gb::FishBehavior>();
        engine.StepFrame(1.0 / 60);
    }
    // Init arms the item at once, unlike a dropped one, so CheckCollectable can take it with no
    // frame in between. It lies one unit from the fish, which stays at the origin, and is worth 10
    // points.
    gb::Collectable* Place(TypeCollect kind, float health, float maxHealth, float energy) {
        eng::GameObject* o = pools.Get(gb::CollectPoolName(kind));
        auto* c = o->GetComponent<gb::Collectable>();
        c->SetPool(&pools);
        o->transform().SetPosition({1, 0, 0});
        c->Init(health, 10, maxHealth, energy);
        return c;
    }
    int HealNumbers() const {
        return static_cast<int>(std::count_if(fish->pointFloatQueue.begin(), fish->pointFloatQueue.end(),
                                              [](const gb::PointFloat& p) { return p.Type == gb::PointType::Heal; }));
    }
    // The pool manager is built on the engine, so the engine must be declared first; it is then
    // also destroyed last.
    eng::Engine engine;
    eng::PoolManager pools{engine};
    eng::GameObject* fishObject = nullptr;
    gb::FishBehavior* fish = nullptr;
};

TEST_F(FishTakesFixture, ABottleAtLowHealthRestoresTwiceTheSecondTimeAgainstTheRaisedMaximum) {
    struct Case {
        float health, maxHealth;
        float expectedHealth, expectedMax;
        int healNumbers;  // "+" numbers queued: none for a restore at full health
    };
    // The maximum rises by 5 between the two restores, and the second row proves the order: 98
    // stops at 100, then reaches 105, which makes two numbers. Raising the maximum first would
    // reach 105 in one step and queue only one.
    const Case cases[] = {
        {20, 100, 50, 105, 2},    // low: 20 + 15 + 15
        {98, 100, 105, 105, 2},   // the first restore stops at 100, the second reaches the new 105
        {100, 100, 105, 105, 1},  // full: no number for the first restore
    };
    for (const Case& c : cases) {
        fish->Health = c.health;
        fish->MaxHealth = c.maxHealth;
        fish->pointFloatQueue.clear();
        // Points add up over the cases and are not reset, so only the gain is checked.
        const int pointsBefore = fish->Data.Point;
        gb::Collectable* bottle = Place(TypeCollect::HealthBottle, 15, 5, 0);
        fish->CheckCollectable();
        EXPECT_FLOAT_EQ(fish->Health, c.expectedHealth) << c.health;
        EXPECT_FLOAT_EQ(fish->MaxHealth, c.expectedMax) << c.health;
        EXPECT_EQ(HealNumbers(), c.healNumbers) << c.health;
        EXPECT_EQ(fish->Data.Point, pointsBefore + 10);
        EXPECT_FALSE(bottle->gameObject()->activeSelf());
    }
}

TEST_F(FishTakesFixture, FoodRestoresOnceAndAnUnarmedItemIsLeftAlone) {
    fish->Health = 50;
    fish->MaxHealth = 100;
    eng::GameObject* dying = engine.CreateObject("Dying");
    dying->transform().SetLocalPosition({1, 0, 0});
    // The bottle lies where Place puts things, so it is within reach. Only its missing arming
    // keeps the fish from taking it, as no frame runs in this test.
    gb::Collectable* spilt = gb::DropCollectable(pools, {TypeCollect::HealthBottle, 15, 5}, *dying, {1, 0, 0});
    ASSERT_NE(spilt, nullptr);
    fish->CheckCollectable();  // not armed yet
    EXPECT_FLOAT_EQ(fish->Health, 50);
    EXPECT_TRUE(spilt->gameObject()->activeSelf());

    // The apple is armed at once and adds 4 to 50. The bottle beside it is still unarmed; had it
    // counted, both the health and the maximum would be higher.
    Place(TypeCollect::Apple, 4, 0, 0.5f);
    fish->CheckCollectable();
    EXPECT_FLOAT_EQ(fish->Health, 54);
    EXPECT_FLOAT_EQ(fish->MaxHealth, 100);
}

}  // namespace
