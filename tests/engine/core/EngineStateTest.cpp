// Where an engine's state lives: the current engine and the random source per thread,
// Local<T>() per engine and alive until the engine's last object is gone.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace {

struct Tally {
    std::vector<int> seen;
};

/// Writes into its engine's Tally when it goes, as a service's OnDestroy would.
class TallyOnDestroy : public eng::Component {
public:
    int id = 0;

protected:
    void OnDestroy() override { engine().Local<Tally>().seen.push_back(id); }
};

/// Writes into the engine's Tally when the routine holding it is dropped.
struct TallyOnExit {
    eng::Engine* engine;
    ~TallyOnExit() { engine->Local<Tally>().seen.push_back(-1); }
};

eng::Routine WaitingForever(eng::Engine* engine) {
    TallyOnExit onExit{engine};
    co_await eng::WaitSeconds(1e6f);
}

TEST(EngineStateTest, EachThreadHasItsOwnCurrentEngineAndRandomSource) {
    eng::Engine mine;
    eng::Rng().Seed(42);
    const uint64_t firstDraw = eng::Rng().NextU64();
    eng::Rng().Seed(42);

    // Both threads hold an engine at once and draw from a source seeded alike; neither
    // sees the other's engine or moves the other's sequence.
    std::latch bothBuilt(2);
    eng::Engine* seenByOther = &mine;
    eng::Engine* otherEngine = nullptr;
    std::vector<uint64_t> otherDraws;
    std::thread other([&] {
        seenByOther = eng::Engine::Current();
        eng::Engine theirs;
        otherEngine = eng::Engine::Current();
        eng::Rng().Seed(42);
        bothBuilt.arrive_and_wait();
        for (int i = 0; i < 1000; ++i) otherDraws.push_back(eng::Rng().NextU64());
    });
    bothBuilt.arrive_and_wait();
    EXPECT_EQ(eng::Rng().NextU64(), firstDraw);
    other.join();
    EXPECT_EQ(eng::Engine::Current(), &mine);
    EXPECT_EQ(seenByOther, nullptr);  // a thread starts without an engine
    EXPECT_NE(otherEngine, &mine);
    ASSERT_EQ(otherDraws.size(), 1000u);
    EXPECT_EQ(otherDraws[0], firstDraw);
}

TEST(EngineStateTest, LocalStateIsPerEngineAndOutlivesTheEnginesObjects) {
    eng::Engine a;
    {
        eng::Engine b;
        a.Local<Tally>().seen.push_back(1);
        EXPECT_TRUE(b.Local<Tally>().seen.empty());
        EXPECT_EQ(&a.Local<Tally>(), &a.Local<Tally>());
        auto* r = b.CreateObject("Recorder")->AddComponent<TallyOnDestroy>();
        r->id = 7;
        b.StartRoutine(WaitingForever(&b));
    }  // b's object and b's routine, the last things b drops, still reach b's Tally
       // (with the sanitisers a Tally freed too early is a use after free)
    EXPECT_EQ(a.Local<Tally>().seen, std::vector<int>{1});
}

}  // namespace
