// Pick-ups: food spawning, arming, drifting, expiry, taking and the remains of a fish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"
#include "game/config/Assets.h"
#include "game/config/RemoteConfigData.h"
#include "game/arena/ArenaLoader.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/arena/EnvironmentManager.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::Vec3;
using gb::Collectable;
using gb::TypeCollect;

gb::RemoteConfigData ShippedRemoteConfig() {
    auto config = gb::LoadRecordAsset<gb::RemoteConfigData>("configs/remoteconfig");
    return config.value_or(gb::RemoteConfigData{});
}

/// Spawns food once per frame, the way the match controller does in Playing.
struct FoodDriver : eng::Component {
    eng::PoolManager* pools = nullptr;
    const gb::RemoteConfigData* config = nullptr;
    int EnergyCount = 0;
    // CreateEnergy gets the count by reference and raises it itself. The arena is reached through
    // its static Instance, so it must be built before the first frame with a driver in it.
    void Update() override {
        gb::CreateEnergy(*pools, *config, *gb::EnvironmentManager::Instance, gameObject(), EnergyCount);
    }
};

/// Runs the spill routine from a component, as a fish's death routine would.
struct SpillRunner : eng::Component {
    eng::PoolManager* pools = nullptr;
    eng::Random rng{77};
    // The routine gets only a weak handle to the spilling object, so it does not keep that object
    // alive and can notice when it is gone.
    void Run(std::vector<gb::SpillItem> items, float delay) {
        StartRoutine(gb::ISpillRemains(*pools, rng, std::move(items), gameObject()->Weak(), delay));
    }
};

class CollectableFixture : public testing::Test {
protected:
    // The order counts: the config is loaded and checked first, the arena is built and given its
    // random source, and the pools follow. The first pool sizes are the larger ones for food, the
    // second those of the bottles, one each, which the tests of reuse and growth rely on. The last
    // number of each is the size cap, and 0 sets none.
    void SetUp() override {
        config = ShippedRemoteConfig();
        ASSERT_TRUE(config.collectable_data.has_value());
        gb::ArenaData arena;
        arena.Boundary = {{0, 0, 0, 40, 30, 0}};
        env = gb::BuildArena(engine, arena);
        env->random = &rng;
        gb::CreateCollectablePools(pools, engine, nullptr, {{40, 8, 0}, {1, 1, 0}});
        engine.StepFrame(1.0 / 60);
    }
    // The search leaves out inactive objects, so items waiting in a pool are not in the result.
    // That is why its size can serve as the number of items lying in the arena.
    std::vector<Collectable*> Active() const {
        std::vector<Collectable*> out;
        for (Collectable* c : engine.FindObjectsOfType<Collectable>()) out.push_back(c);
        return out;
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.StepFrame(dt);
    }
    /// `seconds` of time in frames of at most a quarter second (longer frames are
    /// clamped by the engine).
    void Seconds(double seconds) {
        // Repeated subtraction can leave a tiny remainder, and the 1e-9 limit keeps that from
        // causing one more frame. For example, 0.45 s runs as frames of 0.25 and 0.2.
        while (seconds > 1e-9) {
            const double dt = std::min(seconds, 0.25);
            engine.StepFrame(dt);
            seconds -= dt;
        }
    }

    // The arena keeps a pointer to this generator, so it is declared before the engine and
    // outlives it. The fixed seed makes each run draw the same numbers.
    eng::Random rng{77};  // the match's source, as the match controller hands it to the arena
    eng::Engine engine;
    eng::PoolManager pools{engine};
    gb::RemoteConfigData config;
    gb::EnvironmentManager* env = nullptr;
};

// --- food spawning ---------------------------------------------------------------------

TEST_F(CollectableFixture, ThirtyFoodItemsInThirtyFramesAndNoMore) {
    // The shipped limit is replaced, so the test does not depend on the value in the config file.
    config.energy_data->random_spawn_count = 30;
    eng::GameObject* controller = engine.CreateObject("GamePlayManager");
    auto* driver = controller->AddComponent<FoodDriver>();
    driver->pools = &pools;
    driver->config = &config;

    // One item is made per frame, so thirty frames reach the limit exactly.
    Frames(30);
    EXPECT_EQ(driver->EnergyCount, 30);
    ASSERT_EQ(Active().size(), 30u);
    const gb::CollectableData& v = *config.collectable_data;
    for (Collectable* c : Active()) {
        EXPECT_EQ(c->gameObject()->parent(), controller);
        EXPECT_TRUE(c->CanCatch());
        EXPECT_EQ(c->PointValue, 10);
        EXPECT_EQ(c->MaxHealthValue, 0);
        const Vec3 p = c->transform().Position();
        // The bounds themselves count as inside the arena.
        EXPECT_TRUE(p.x >= env->MinXBound() && p.x <= env->MaxXBound() && p.z >= env->MinZBound() &&
                    p.z <= env->MaxZBound());
        switch (c->CollectType) {
            case TypeCollect::Apple:
                EXPECT_EQ(c->EnergyValue, v.apple_energy_added);
                EXPECT_EQ(c->HealthValue, v.apple_hp_restore);
                break;
            case TypeCollect::Bread:
                EXPECT_EQ(c->EnergyValue, v.bread_energy_added);
                EXPECT_EQ(c->HealthValue, v.bread_hp_restore);
                break;
            case TypeCollect::Ham:
                EXPECT_EQ(c->EnergyValue, v.ham_energy_added);
                EXPECT_EQ(c->HealthValue, v.ham_hp_restore);
                EXPECT_NE(c->gameObject()->GetComponent<gb::Ham>(), nullptr);
                break;
            // Only the three foods may come from this spawner; a bottle or a pellet ends up here
            // and fails the test.
            default: ADD_FAILURE() << "spawned a " << static_cast<int>(c->CollectType);
        }
    }
    // More frames at the limit must add nothing.
    Frames(5);
    EXPECT_EQ(Active().size(), 30u);

    // Eating food does not lower the count: only Energy pellets do.
    Active().front()->Catch();
    Frames(3);
    EXPECT_EQ(driver->EnergyCount, 30);
    // The count still stands at the limit of 30, so the eaten item is not replaced and 29 remain.
    EXPECT_EQ(Active().size(), 29u);
}

TEST_F(CollectableFixture, NoFoodWithoutASpawnCount) {
    // A limit of zero, a negative one and a config without the energy record all end the same way:
    // nothing is returned, and for the two limits the count is seen to stay untouched.
    for (int limit : {0, -3}) {
        config.energy_data->random_spawn_count = limit;
        int count = 0;
        EXPECT_EQ(gb::CreateEnergy(pools, config, *env, nullptr, count), nullptr);
        EXPECT_EQ(count, 0);
    }
    config.energy_data.reset();
    int count = 0;
    EXPECT_EQ(gb::CreateEnergy(pools, config, *env, nullptr, count), nullptr);
}

// --- arming, drifting, expiry ----------------------------------------------------------

TEST_F(CollectableFixture, ASpiltBottleArmsAfterATenthOfARealSecond) {
    eng::GameObject* fish = engine.CreateObject("Fish");
    fish->transform().SetLocalPosition({5, 0, 5});
    // The last argument is where the item drifts to, not where it appears: it starts at the fish's
    // place, as a sibling of the fish and not its child.
    Collectable* bottle = gb::DropCollectable(pools, {TypeCollect::HealthBottle, 15, 5}, *fish, {9, 3, -2});
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->gameObject()->parent(), fish->parent());
    EXPECT_EQ(bottle->transform().Position(), (Vec3{5, 0, 5}));

    engine.SetTimeScale(0);  // the death slow-down must not hold the arming back
    // The two frames bracket the 0.1 s arming delay: 0.05 s is too early, and 0.11 s in all is
    // past it. With the time scale at 0, only real time can have brought this about.
    Frames(1, 0.05);
    EXPECT_FALSE(bottle->CanCatch());
    // An unarmed item is also left out of the search fishes use, even for one at the very same
    // spot.
    EXPECT_TRUE(gb::FindCatchable(engine, {5, 0, 5}).empty());
    Frames(1, 0.06);
    EXPECT_TRUE(bottle->CanCatch());
    // The values are read only after arming, when the delayed set-up has filled them in.
    EXPECT_EQ(bottle->HealthValue, 15);
    EXPECT_EQ(bottle->MaxHealthValue, 5);
    EXPECT_EQ(bottle->PointValue, 10);
    EXPECT_EQ(bottle->EnergyValue, 0);

    engine.SetTimeScale(1);
    ASSERT_NE(bottle->effect, nullptr);
    EXPECT_FALSE(bottle->effect->activeSelf());
    Seconds(0.45);  // 0.56 s real: the sparkle has played
    EXPECT_TRUE(bottle->effect->activeSelf());
    Seconds(0.1);                                                 // the drift runs on game time: 0.55 s of it now
    EXPECT_EQ(bottle->transform().Position(), (Vec3{9, 0, -2}));  // keeps its own height
}

TEST_F(CollectableFixture, AnUneatenSpiltItemExpiresAndReturnsToItsPool) {
    eng::GameObject* fish = engine.CreateObject("Fish");
    const int freeBefore = pools.FreeCount("HealthBottle");
    Collectable* bottle = gb::DropCollectable(pools, {TypeCollect::HealthBottle, 15, 5}, *fish, {});
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(pools.FreeCount("HealthBottle"), freeBefore - 1);
    // The two waits bracket the ten-second life: 9.9 s is just short of it and 10.1 s just past
    // it.
    Seconds(9.9);
    EXPECT_TRUE(bottle->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(bottle->gameObject()->activeSelf());
    EXPECT_TRUE(bottle->IsDestroy);
    EXPECT_EQ(pools.FreeCount("HealthBottle"), freeBefore);
    // Going back to the pool also moves the item under the pool's container, away from the place
    // where it was dropped.
    EXPECT_EQ(bottle->gameObject()->parent(), pools.Container("HealthBottle"));
}

TEST_F(CollectableFixture, AnEnergyPelletsRemovalIsHeardOnlyInItsOwnEngine) {
    pools.CreatePool("Energy", *gb::MakeCollectableTemplate(engine, TypeCollect::Energy), {1, 1, 0});
    eng::Engine other;  // another match's engine (in the simulator, on a thread of its own)
    int heardHere = 0, heardThere = 0;
    // The signal is looked up by engine, so each listener hears only the pellets of the engine it
    // named. The lambdas capture local counters by reference, which is why both are disconnected
    // before the test ends.
    const auto here = Collectable::EnergyRemoved(engine).Connect([&] { ++heardHere; });
    const auto there = Collectable::EnergyRemoved(other).Connect([&] { ++heardThere; });
    auto* pellet = pools.Get("Energy")->GetComponent<Collectable>();
    pellet->SetPool(&pools);
    pellet->Init(0, 10, 0, 1);
    // No frame is stepped afterwards, so the removal has to be announced within Catch itself.
    pellet->Catch();
    Collectable::EnergyRemoved(engine).Disconnect(here);
    Collectable::EnergyRemoved(other).Disconnect(there);
    EXPECT_EQ(heardHere, 1);
    EXPECT_EQ(heardThere, 0);
}

TEST_F(CollectableFixture, AnEnergyPelletTakenJustBeforeItsExpiryIsRemovedOnce) {
    pools.CreatePool("Energy", *gb::MakeCollectableTemplate(engine, TypeCollect::Energy), {2, 1, 0});
    int removed = 0;
    const auto id = Collectable::EnergyRemoved(engine).Connect([&] { ++removed; });
    eng::GameObject* object = pools.Get("Energy");
    auto* pellet = object->GetComponent<Collectable>();
    pellet->SetPool(&pools);
    pellet->Init(0, 10, 0, 1);
    // The expiry is due at 10 s and the pellet is taken at 9.95 s. The further 0.2 s carry the
    // clock past the old deadline, where a timer still running would remove the pellet a second
    // time.
    pellet->DisableAfter(10);
    Seconds(9.95);
    pellet->Catch();
    pellet->Catch();  // a second taker finds it taken
    Seconds(0.2);
    Collectable::EnergyRemoved(engine).Disconnect(id);
    EXPECT_EQ(removed, 1);
    // The pool was made with two pellets, so both must be free again; a double return would show
    // as a third.
    EXPECT_EQ(pools.FreeCount("Energy"), 2);
}

TEST_F(CollectableFixture, AReusedItemIsNotTouchedByTheTimersOfItsEarlierLife) {
    eng::GameObject* fish = engine.CreateObject("Fish");
    Collectable* first = gb::DropCollectable(pools, {TypeCollect::HealthBottle, 15, 5}, *fish, {});
    ASSERT_NE(first, nullptr);
    first->Catch();  // still unarmed: nothing happens
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // 0.2 s is past the arming delay and still under the engine's longest frame, so one step is
    // enough.
    Frames(1, 0.2);
    first->Catch();
    EXPECT_FALSE(first->gameObject()->activeSelf());

    // The pool holds one bottle: the same object comes back as spawned food.
    eng::GameObject* again = pools.Get("HealthBottle");
    // The same object must come back, or the checks on old timers below would prove nothing.
    ASSERT_EQ(again, first->gameObject());
    // Plain Init arms at once and sets no expiry, so in this second life only a timer left from
    // the first one could take the item away.
    first->Init(4, 10, 0, 0.5f);
    Seconds(15);  // past the first life's expiry
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(first->CanCatch());
    EXPECT_EQ(first->HealthValue, 4);

    // Re-armed with an effect while an older arming is pending: the newest values win.
    first->InitWithEffect(1, 10, 1, 0);
    first->InitWithEffect(2, 10, 2, 0);
    Frames(1, 0.2);
    EXPECT_EQ(first->HealthValue, 2);
}

TEST_F(CollectableFixture, AnEmptyPoolGrowsForTheRemainsAndOnlyACappedOneDropsNothingAndSaysSo) {
    const gbtest::ExpectErrorLogs errorsExpected;
    // The capture has to exist before the first drop, since the checks ask both for lines that
    // must appear and for one that must not.
    const gbtest::LogCapture log;
    eng::GameObject* fish = engine.CreateObject("Fish");
    // The fixture's bottle pools hold one each: a fish spilling three bottles gets three.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(gb::DropCollectable(pools, {TypeCollect::BigHealthBottle, 35, 10}, *fish, {}), nullptr) << i;
    // The pool began with one bottle and was asked for three, so it has made two more.
    EXPECT_EQ(pools.TotalCount("BigHealthBottle"), 3);
    EXPECT_FALSE(log.Contains("was not dropped"));

    // A pool with a size cap that is all handed out: nothing, and a line naming the kind.
    pools.CreatePool("HealthBottle", *gb::MakeCollectableTemplate(engine, TypeCollect::HealthBottle), {1, 1, 1});
    ASSERT_NE(gb::DropCollectable(pools, {TypeCollect::HealthBottle, 15, 5}, *fish, {}), nullptr);
    EXPECT_EQ(gb::DropCollectable(pools, {TypeCollect::HealthBottle, 15, 5}, *fish, {}), nullptr);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "A spilt HealthBottle was not dropped"));
    EXPECT_EQ(gb::DropCollectable(pools, {TypeCollect::Sushi, 1, 0}, *fish, {}), nullptr);  // no such pool
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "A spilt Sushi was not dropped"));
}

// --- taking ----------------------------------------------------------------------------

TEST_F(CollectableFixture, TwoTakersOverOnePickUpInOneFrame) {
    eng::GameObject* object = pools.Get("Apple");
    auto* apple = object->GetComponent<Collectable>();
    apple->SetPool(&pools);
    object->transform().SetPosition({3, 0, 0});
    apple->Init(4, 10, 0, 0.5f);

    // The two fishes are 1.5 to either side of the apple at x = 3, so both are within reach of it.
    // The second search coming up empty is therefore due to the first catch and not to distance.
    const Vec3 fishA{1.5f, 0, 0}, fishB{4.5f, 0, 0};
    const auto firstFinds = gb::FindCatchable(engine, fishA);
    ASSERT_EQ(firstFinds, std::vector<Collectable*>{apple});
    firstFinds.front()->Catch(fishA);
    EXPECT_TRUE(gb::FindCatchable(engine, fishB).empty());
    EXPECT_TRUE(gb::FindCatchable(engine, {10, 0, 10}).empty());  // nothing far away either
}

// --- remains ---------------------------------------------------------------------------

TEST_F(CollectableFixture, WhatAFishSpillsFollowsItsLevelRow) {
    const gb::CollectableData& v = *config.collectable_data;
    auto kinds = [](const std::vector<gb::SpillItem>& items) {
        std::vector<TypeCollect> k;
        for (const auto& i : items) k.push_back(i.kind);
        return k;
    };
    // Level 4 of the shipped rows: 1 bottle, 1 big bottle, 3 apples, 2 breads, no ham.
    const auto level4 = gb::SpillList(config, 4, false);
    // The items are grouped by kind in a fixed order, 1 + 1 + 3 + 2 = 7 in all. The indices
    // checked below depend on it: 0 and 1 are the bottles, 2 is the first apple and 5 the first
    // bread.
    EXPECT_EQ(kinds(level4), (std::vector<TypeCollect>{TypeCollect::HealthBottle, TypeCollect::BigHealthBottle,
                                                       TypeCollect::Apple, TypeCollect::Apple, TypeCollect::Apple,
                                                       TypeCollect::Bread, TypeCollect::Bread}));
    EXPECT_EQ(level4[0].health, v.small_hp_restore);
    EXPECT_EQ(level4[0].maxHealth, v.small_max_hp_added);
    EXPECT_EQ(level4[1].health, v.big_hp_restore);
    EXPECT_EQ(level4[1].maxHealth, v.big_max_hp_added);
    EXPECT_EQ(level4[2].health, v.apple_hp_restore);
    EXPECT_EQ(level4[2].maxHealth, 0);
    EXPECT_EQ(level4[5].health, v.bread_hp_restore);

    // The tutorial flag wins over the level: the fish leaves a single ham, whatever the row for
    // level 9 would say.
    const auto tutorial = gb::SpillList(config, 9, true);
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0].kind, TypeCollect::Ham);
    EXPECT_EQ(tutorial[0].health, v.ham_hp_restore);

    EXPECT_TRUE(gb::SpillList(config, 42, false).empty());  // no row for the level
    // A config without its records gives an empty list too, so a caller needs no check of its own.
    gb::RemoteConfigData none;
    EXPECT_TRUE(gb::SpillList(none, 1, false).empty());
}

TEST_F(CollectableFixture, TheSpillDropsOneItemPerTenthAndStopsWhenTheFishIsGone) {
    eng::GameObject* fish = engine.CreateObject("Fish");
    fish->transform().SetLocalPosition({0, 0, 0});
    auto* runner = fish->AddComponent<SpillRunner>();
    runner->pools = &pools;
    const int applesBefore = pools.FreeCount("Apple");
    // A routine runs up to its first wait as soon as it is started, so the first apple leaves the
    // pool before any frame. Each further one takes a wait of 0.1 s.
    runner->Run(std::vector<gb::SpillItem>(5, {TypeCollect::Apple, 4, 0}), 0.1f);
    EXPECT_EQ(pools.FreeCount("Apple"), applesBefore - 1);  // the first at once
    Frames(1, 0.1);
    EXPECT_EQ(pools.FreeCount("Apple"), applesBefore - 2);
    Frames(1, 0.1);
    EXPECT_EQ(pools.FreeCount("Apple"), applesBefore - 3);
    for (Collectable* c : engine.FindObjectsOfType<Collectable>()) {
        const Vec3 p = c->transform().Position();
        // The fish is at the origin, so these are distances from it: no apple goes further than 10
        // along either axis.
        EXPECT_LE(std::fabs(p.x), 10.0f);
        EXPECT_LE(std::fabs(p.z), 10.0f);
    }
    // Two of the five apples are still to come. Three more frames would be time enough for both,
    // so an unchanged count shows that the routine stopped. The three already dropped stay,
    // because they are not children of the fish.
    engine.Destroy(fish);
    Frames(3, 0.1);
    EXPECT_EQ(pools.FreeCount("Apple"), applesBefore - 3);
}

TEST_F(CollectableFixture, RemainsOfAFishAtTheWallDriftNoFurtherThanTheArenasBounds) {
    eng::GameObject* fish = engine.CreateObject("Fish");
    fish->transform().SetPosition({39.5f, 0, -29.5f});  // in the corner, against both walls
    auto* runner = fish->AddComponent<SpillRunner>();
    runner->pools = &pools;
    // Twelve apples from a corner make it all but certain that some drifts would cross a wall if
    // their ends were not held inside. With no delay between the drops, one second is enough for
    // all of them to come to rest.
    runner->Run(std::vector<gb::SpillItem>(12, {TypeCollect::Apple, 4, 0}), 0);
    Seconds(1);  // every drift done
    // The number is checked first, so that the loop below can't pass by having too few items to
    // look at.
    ASSERT_EQ(Active().size(), 12u);
    for (Collectable* c : Active()) {
        const Vec3 p = c->transform().Position();
        EXPECT_TRUE(p.x >= env->MinXBound() && p.x <= env->MaxXBound() && p.z >= env->MinZBound() &&
                    p.z <= env->MaxZBound())
            << p.x << "," << p.z;
    }
}

}  // namespace
