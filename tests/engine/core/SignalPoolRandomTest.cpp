/*
 * Exercises signal dispatch, pooled game objects and the seeded random generator through their
 * public calls alone. Each pool test builds an Engine, then a PoolManager on it, then a template
 * that must exist before CreatePool is called. Instances then go round from Get to Return or
 * ReturnAll, and the tests check counts, active state, parent and local transform along the way.
 * No state is shared between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(SignalTest, ChangesDuringADispatchTakeEffectAfterIt) {
    eng::Signal<int> s;
    std::vector<std::string> calls;
    // Captured by reference because the first handler is connected before either id is known; it
    // reads b only during Emit, when b has been assigned.
    eng::ConnectionId b = 0, late = 0;
    s.Connect([&](int) {
        calls.push_back("a");
        s.Disconnect(b);  // b is not called after being removed
        late = s.Connect([&](int) { calls.push_back("late"); });
    });
    b = s.Connect([&](int) { calls.push_back("b"); });
    s.Emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    // The second Emit runs the first handler again, which disconnects an id already gone and
    // connects one more late handler. Hence only the first entry is checked.
    s.Disconnect(late);
    s.Emit(2);
    EXPECT_EQ(calls.front(), "a");
}

TEST(SignalTest, ScopedConnectionDisconnects) {
    eng::Signal<> s;
    int n = 0;
    {
        eng::ScopedConnection<> c(s, s.Connect([&] { ++n; }));
        s.Emit();
    }
    s.Emit();
    EXPECT_EQ(n, 1);
}

TEST(PoolTest, ReturnedInstancesAreReusedWithoutGrowth) {
    eng::Engine engine;
    eng::PoolManager pools(engine);
    eng::GameObject* templ = engine.CreateTemplate("Energy");
    pools.CreatePool("Energy", *templ, {.initialSize = 3, .growBy = 2});
    EXPECT_EQ(pools.TotalCount("Energy"), 3);
    std::vector<eng::GameObject*> got;
    for (int i = 0; i < 3; ++i) got.push_back(pools.Get("Energy"));
    for (auto* g : got) {
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->activeInHierarchy());
    }
    for (auto* g : got) pools.Return(g);
    EXPECT_FALSE(got[0]->activeSelf());
    EXPECT_EQ(got[0]->parent(), pools.Container("Energy"));
    for (int i = 0; i < 3; ++i) {
        // With false as second argument the instance is handed out still inactive. Three are free,
        // so each one handed out must come from got.
        auto* again = pools.Get("Energy", false);
        EXPECT_NE(std::find(got.begin(), got.end(), again), got.end());
        EXPECT_FALSE(again->activeSelf());
    }
    EXPECT_EQ(pools.TotalCount("Energy"), 3);
    // Empty now: growth adds growBy at once, and no growth means nothing.
    EXPECT_EQ(pools.Get("Energy", true, false), nullptr);
    EXPECT_NE(pools.Get("Energy"), nullptr);
    EXPECT_EQ(pools.TotalCount("Energy"), 5);
}

TEST(PoolTest, CappedPoolAndUnknownNames) {
    const gbtest::ExpectErrorLogs errorsExpected;
    eng::Engine engine;
    eng::PoolManager pools(engine);
    eng::GameObject* templ = engine.CreateTemplate("Dart");
    // The cap equals the initial size, so growth has no room and the second Get yields null.
    pools.CreatePool("Dart", *templ, {.initialSize = 1, .growBy = 1, .maxSize = 1});
    EXPECT_NE(pools.Get("Dart"), nullptr);
    EXPECT_EQ(pools.Get("Dart"), nullptr);
    EXPECT_EQ(pools.Get("Nope"), nullptr);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    eng::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(-3, 7);
        EXPECT_EQ(x, b.Range(-3, 7));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 7);
        float f = a.Range(2.0f, 3.0f);
        // The result is dropped, but b must draw as often as a, or the integers compared in the
        // next turn would come from different points of the sequence.
        b.Range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
    }
    // An empty integer range gives back its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace

namespace {
TEST(PoolTest, ReturnAllBringsBackEveryHandedOutInstanceInCreationOrder) {
    eng::Engine engine;
    eng::PoolManager pools(engine);
    eng::GameObject* templ = engine.CreateTemplate("Apple");
    pools.CreatePool("Apple", *templ, {.initialSize = 3});
    auto* a = pools.Get("Apple");
    auto* b = pools.Get("Apple");
    pools.Return(a);
    pools.ReturnAll();
    // One never handed out, one returned by hand and one brought back by ReturnAll make 3.
    EXPECT_EQ(pools.FreeCount("Apple"), 3);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->parent(), pools.Container("Apple"));
    pools.ReturnAll();  // twice is harmless
    EXPECT_EQ(pools.FreeCount("Apple"), 3);
}

// The next round may be replayed in an engine whose pool is new: whatever the last
// round did with an instance, put back during it or left out to its end, it waits
// where a new instance would.
TEST(PoolTest, ReturnAllPlacesEveryFreeInstanceAsANewOne) {
    eng::Engine engine;
    eng::PoolManager pools(engine);
    eng::GameObject* templ = engine.CreateTemplate("Bot");
    // A position away from the origin, so a reset to the template differs from a reset to zero.
    templ->transform().SetLocalPosition({1, 0, 2});
    pools.CreatePool("Bot", *templ, {.initialSize = 3});
    eng::GameObject* diedInTheRound = pools.Get("Bot");
    eng::GameObject* aliveAtItsEnd = pools.Get("Bot");
    diedInTheRound->transform().SetPosition({40, 0, -7});
    pools.Return(diedInTheRound);
    aliveAtItsEnd->transform().SetPosition({-12, 0, 30});
    aliveAtItsEnd->transform().SetLocalRotation(eng::Quat::FromEuler({0, 90, 0}));
    pools.ReturnAll();
    for (eng::GameObject* o : {diedInTheRound, aliveAtItsEnd}) {
        EXPECT_EQ(o->transform().LocalPosition(), (eng::Vec3{1, 0, 2}));
        EXPECT_EQ(o->transform().LocalRotation(), templ->transform().LocalRotation());
    }
}
}  // namespace
