/*
 * Runs the game's core services against an engine built on a virtual clock: the message bus, both
 * kinds of singleton, time scaling, countdowns, the main-thread queue and a few helpers. Most
 * cases build an engine first and then reach the services through static accessors, which resolve
 * to that engine. Work that spans frames, such as queued messages, time ramps and timed
 * deactivation, advances through StepFrame, so those tests measure time by counting frames.
 * Handlers and queued callbacks write into local vectors, and the order of the entries is what
 * gets checked.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "engine/core/Engine.h"
#include "game/core/Components.h"
#include "game/core/CooldownTimer.h"
#include "game/core/Countdown.h"
#include "game/core/MessageBus.h"
#include "game/core/TimeManager.h"
#include "game/core/Utils.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace gb;
// Length of one step in seconds; 30 steps make half a second and 15 a quarter.
constexpr double kFrame = 1.0 / 60;

// gtest builds a new fixture object for each test, so each one starts with its own engine and
// clock. The clock is declared first because members are initialised in declaration order and the
// engine's initialiser uses it.
class CoreTest : public ::testing::Test {
protected:
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    eng::Engine engine{clock};
};

// --- message bus -------------------------------------------------------------------

TEST_F(CoreTest, BusCallsNewestSubscriberFirstAndDispatchUsesASnapshot) {
    auto* bus = MessageBus::Instance();
    bus->Initialize();
    std::vector<std::string> calls;
    // Declared ahead of the lambdas because the handler stored in a captures a and c by reference
    // and reads them only when it runs. Both have to be assigned before the first dispatch.
    MessageHandler a, b, c;
    c = MakeMessageHandler([&](const Message&) { calls.push_back("c"); });
    a = MakeMessageHandler([&](const Message&) {
        calls.push_back("a");
        // Changes the subscriber list in the middle of a dispatch: this handler takes itself out
        // and puts c in.
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, a);
        bus->Subscribe(MessageBusType::RequestUpdateShopItem, c);
    });
    b = MakeMessageHandler([&](const Message&) { calls.push_back("b"); });
    bus->Subscribe(MessageBusType::RequestUpdateShopItem, a);
    bus->Subscribe(MessageBusType::RequestUpdateShopItem, b);
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::RequestUpdateShopItem));
    // b subscribed last, so it is called first. c joined during this dispatch and is not called by
    // it, since the dispatch works on the list as it stood at the start.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    calls.clear();
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::RequestUpdateShopItem));
    // The list is now b, then c. The newest comes first, and a is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "b"}));
}

TEST_F(CoreTest, QueuedMessagesSpreadOverFramesWithinTheRealTimeBudget) {
    auto* bus = MessageBus::Instance();
    bus->Initialize();
    std::vector<int> order;
    std::vector<int64_t> frames;
    // Records the payload and the frame it arrived in, so that both order and spread can be
    // checked. The any_cast needs an int payload and throws std::bad_any_cast for another type.
    auto h = MakeMessageHandler([&](const Message& m) {
        order.push_back(std::any_cast<int>(m.data));
        frames.push_back(engine.time().frameCount);
        clock->Advance(0.001);  // each handler "takes" 1 ms of real time
    });
    bus->Subscribe(MessageBusType::RequestUpdateShopItem, h);
    for (int i = 0; i < 50; ++i) MessageBus::Annouce(Message(MessageBusType::RequestUpdateShopItem, i));
    int frameCount = 0;
    // The limit of 20 frames turns a queue that never drains into a failed size check instead of
    // an endless loop.
    while (bus->QueuedCount() > 0 && frameCount < 20) {
        engine.StepFrame(kFrame);
        ++frameCount;
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    // With at most 17 messages a frame, 50 need at least three frames: 17 + 17 + 16.
    EXPECT_GE(frameCount, 3);
    // At most 17 messages of 1 ms fit in one sixtieth of a second.
    for (int64_t f = frames.front(); f <= frames.back(); ++f)
        EXPECT_LE(std::count(frames.begin(), frames.end(), f), 17);
}

TEST_F(CoreTest, HighPriorityGoesBeforeQueuedAndQueueBeforeInitializeIsDropped) {
    auto* bus = MessageBus::Instance();
    std::vector<int> got;
    auto h = MakeMessageHandler([&](const Message& m) { got.push_back(std::any_cast<int>(m.data)); });
    // Subscribing works before Initialize and outlives it: this handler still receives messages 1
    // and 2.
    bus->Subscribe(MessageBusType::RequestUpdateShopItem, h);
    MessageBus::Annouce(Message(MessageBusType::RequestUpdateShopItem, 0));  // before Initialize
    bus->Initialize();
    MessageBus::Annouce(Message(MessageBusType::RequestUpdateShopItem, 1));
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::RequestUpdateShopItem, 2));
    engine.StepFrame(kFrame);
    // The high-priority message is delivered inside its own call, so 2 arrives although it was
    // sent after 1, which waits for StepFrame. The missing 0 shows that the early message was
    // dropped, not held back.
    EXPECT_EQ(got, (std::vector<int>{2, 1}));
}

// --- singletons and service objects --------------------------------------------------

class AudioController : public SingletonMono<AudioController> {};
// The two bases behave differently when no instance exists: AudioController's creates one on
// request, while this one returns null until a component has been placed.
class ScreenManager : public fw::SingletonMono<ScreenManager> {};

TEST_F(CoreTest, MissingServiceIsCreatedOnANamedHolderAndFoundOnesAreCached) {
    auto* a = AudioController::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name, "[@AudioController]");
    EXPECT_EQ(AudioController::Instance(), a);
    EXPECT_TRUE(AudioController::IsInstanceValid());
    engine.Destroy(a->gameObject());
    // Completes the removal before validity is asked about, so the cached pointer has to be
    // recognised as dead.
    engine.FlushDestroyed();
    EXPECT_FALSE(AudioController::IsInstanceValid());
    auto* placed = engine.CreateObject("Audio")->AddComponent<AudioController>();
    // With the cached instance gone, the lookup finds the component on the object named Audio and
    // creates no holder of its own.
    EXPECT_EQ(AudioController::GetInstance(true), placed);
}

TEST_F(CoreTest, FrameworkSingletonNeverCreatesAndKeepsTheFirstAcrossSceneLoads) {
    EXPECT_EQ(ScreenManager::instance(), nullptr);
    // The builder runs on each load of the scene, so each load adds another ScreenManager.
    engine.RegisterScene("Main", [](eng::Engine& e, eng::Scene&) {
        e.CreateObject("GUIManager")->AddComponent<ScreenManager>();
    });
    engine.LoadScene("Main");
    auto* first = ScreenManager::instance();
    ASSERT_NE(first, nullptr);
    // Additive loads leave the first scene in place, so by the end three components have been
    // added and two must have given way.
    engine.LoadScene("Main", eng::LoadSceneMode::Additive);
    engine.LoadScene("Main", eng::LoadSceneMode::Additive);
    int alive = 0;
    // Skips copies already marked as destroyed, so the result does not depend on whether they have
    // been flushed yet.
    for (auto* s : engine.FindObjectsOfType<ScreenManager>()) alive += s->IsDestroyed() ? 0 : 1;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(ScreenManager::instance(), first);
}

TEST(SingletonThreadsTest, EnginesOnTwoThreadsAtOnceEachReachOnlyTheirOwnServices) {
    // Both engines live at the same time, each on its thread with its services made
    // and cached before either asks again.
    struct Seen {
        // These pointers outlive the engines they came from, because each engine ends with its
        // thread's function. After the joins they may only be compared; anything that needs a
        // dereference, such as the owning engine, is worked out inside the thread.
        AudioController* created = nullptr;
        bool createdInItsEngine = false;
        ScreenManager* placed = nullptr;
        AudioController* audioAfter = nullptr;
        ScreenManager* screensAfter = nullptr;
        bool placedSurvived = false;
    };
    // Counts one arrival per thread. Neither gets past the wait until both have placed and cached
    // their services, which guarantees that the two engines overlap.
    std::latch bothReady(2);
    auto play = [&bothReady](Seen& seen) {
        eng::Engine e;
        seen.placed = e.CreateObject("GUIManager")->AddComponent<ScreenManager>();
        seen.created = AudioController::Instance();
        seen.createdInItsEngine = seen.created && &seen.created->engine() == &e;
        bothReady.arrive_and_wait();
        for (int i = 0; i < 1000; ++i) {
            seen.audioAfter = AudioController::Instance();
            seen.screensAfter = ScreenManager::instance();
        }
        // A Ref reads as null once its object has been destroyed, which a raw pointer could not
        // show. It is taken before the flush and read after it.
        const eng::Ref<ScreenManager> placed(seen.placed);
        e.FlushDestroyed();
        seen.placedSurvived = placed.get() != nullptr;
    };
    Seen a, b;
    std::thread first(play, std::ref(a)), second(play, std::ref(b));
    first.join();
    second.join();
    for (const Seen* s : {&a, &b}) {
        EXPECT_TRUE(s->createdInItsEngine);
        EXPECT_EQ(s->audioAfter, s->created);
        EXPECT_EQ(s->screensAfter, s->placed);
        EXPECT_TRUE(s->placedSurvived);  // not taken for a second copy of the other's
    }
    EXPECT_NE(a.created, b.created);
}

TEST_F(CoreTest, ReloadingTheStartSceneKeepsTheFirstServiceObjects) {
    engine.RegisterScene("Initial", [](eng::Engine& e, eng::Scene&) {
        auto* o = e.CreateObject("GameService");
        o->AddComponent<GlobalData>();
        o->AddComponent<AudioController>();
    });
    engine.LoadScene("Initial");
    auto* first = engine.FindObject("GameService");
    engine.LoadScene("Initial");
    // Gives the second load's duplicate a frame to be removed before the survivors are counted.
    engine.StepFrame(kFrame);
    auto all = engine.FindObjectsOfType<GlobalData>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject(), first);
    // The first object was moved into the persistent scene, which is why the second, non-additive
    // load did not remove it.
    EXPECT_EQ(first->scene()->name(), "DontDestroyOnLoad");
}

// --- time ---------------------------------------------------------------------------

TEST_F(CoreTest, SlowdownRampsBackToOneFromTheLatestCall) {
    // The second StartSlowdownWorld call logs an error on purpose, so error logs are declared as
    // expected for the whole test.
    const gbtest::ExpectErrorLogs errorsExpected;
    auto* tm = TimeManager::Instance();
    gbtest::LogCapture logs;
    tm->StartSlowdownWorld(3, 0.5f);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    // The physics step shrinks with the time scale: 0.02 * 0.5 = 0.01.
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.01f);
    for (int i = 0; i < 30; ++i) engine.StepFrame(kFrame);  // half a second of real time
    // By now the first ramp has climbed from 0.5 to about 0.67. The new call replaces it and
    // starts again from 0.2; going on from 0.67 would finish in about one second.
    tm->StartSlowdownWorld(3, 0.2f);
    EXPECT_TRUE(logs.Contains(eng::log::Level::Error, "Is on Slowdown"));
    int frames = 0;
    while (tm->IsSlowdown() && frames < 1000) {
        engine.StepFrame(kFrame);
        ++frames;
    }
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
    // From 0.2 to 1 at 1/3 per second: 2.4 s.
    EXPECT_NEAR(frames * kFrame, 2.4, 0.05);
}

// The window loses the focus halfway through a death slow-down: the world stands
// still while paused, and once the focus is back the ramp finishes at 1.
TEST_F(CoreTest, APauseDuringTheSlowdownStopsTheWorldAndTheRampStillEndsAtOne) {
    auto* tm = TimeManager::Instance();
    tm->StartSlowdownWorld(2, 0.5f);
    for (int i = 0; i < 15; ++i) engine.StepFrame(kFrame);
    // A quarter of a second at 1/2 per second brings the scale from 0.5 to about 0.625, so the
    // ramp is clearly under way when the pause comes.
    const float slowed = engine.time().timeScale;
    ASSERT_LT(slowed, 1.0f);
    engine.SetPaused(true);
    const double worldTime = engine.time().time;
    for (int i = 0; i < 300; ++i) engine.StepFrame(kFrame);  // five seconds away
    EXPECT_EQ(engine.time().time, worldTime);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
    // The ramp follows real time, yet it must not move during the pause, or the world would come
    // back at full speed.
    EXPECT_FLOAT_EQ(engine.time().timeScale, slowed);
    EXPECT_TRUE(tm->IsSlowdown());
    engine.SetPaused(false);
    // About 0.75 s of ramp is left, or 45 frames; 120 leaves room and still ends the loop if the
    // ramp sticks.
    for (int i = 0; i < 120 && tm->IsSlowdown(); ++i) engine.StepFrame(kFrame);
    EXPECT_FALSE(tm->IsSlowdown());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_GT(engine.time().time, worldTime);
}

TEST_F(CoreTest, StopAndResumeTime) {
    auto* tm = TimeManager::Instance();
    tm->StopTime();
    // Stopped time is a scale of 0.01, not zero, so the world still creeps forward.
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.01f);
    tm->ResumeTime();
    // The scale gets 40 frames, two thirds of a second, to return to 1; it is not checked right
    // after ResumeTime.
    for (int i = 0; i < 40; ++i) engine.StepFrame(kFrame);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(tm->IsSlowdown());
}

TEST(CooldownTimerTest, CountsDownAndResets) {
    CooldownTimer t;
    t.Init(1);
    t.Update(0.6f);
    EXPECT_FALSE(t.IsCooledDown());
    t.Update(0.4f);
    EXPECT_TRUE(t.IsCooledDown());
    t.ResetCoolDown();
    // A reset refills the timer with the duration given to Init.
    EXPECT_FLOAT_EQ(t.currentCoolDownTime, 1);
}

// Runs out exactly once, at the step that reaches zero or below, and then holds 0; a
// countdown that is not running is left alone (a negative value stays negative).
TEST(CountdownTest, EndsOnceAtTheStepThatReachesZeroAndThenHoldsZero) {
    Countdown c;
    c = 1.0f;
    EXPECT_FALSE(c.Tick(0.6f));
    EXPECT_FLOAT_EQ(c, 0.4f);
    // Only 0.4 is left, so this step overshoots by 0.1. It reports the end and stores 0, not -0.1.
    EXPECT_TRUE(c.Tick(0.5f));
    EXPECT_EQ(c, 0.0f);
    EXPECT_FALSE(c.Tick(0.5f));
    EXPECT_EQ(c, 0.0f);
    c = -2.0f;
    EXPECT_FALSE(c.Tick(0.1f));
    EXPECT_EQ(c, -2.0f);
}

TEST_F(CoreTest, AutoDisableDeactivatesAfterItsTimeAndAnEarlierDeactivationCancels) {
    auto* o = engine.CreateObject("fx");
    // Switched off while the component is added, so that TimeDisable is set before the activation
    // that starts the wait.
    o->SetActive(false);
    o->AddComponent<AutoDisable>()->TimeDisable = 0.5f;
    o->SetActive(true);
    // 20 frames are 0.33 s, short of the 0.5 s limit; the 15 after them bring the total to 0.58 s,
    // past it.
    for (int i = 0; i < 20; ++i) engine.StepFrame(kFrame);
    EXPECT_TRUE(o->activeSelf());
    for (int i = 0; i < 15; ++i) engine.StepFrame(kFrame);
    EXPECT_FALSE(o->activeSelf());

    o->SetActive(true);
    for (int i = 0; i < 20; ++i) engine.StepFrame(kFrame);
    o->SetActive(false);
    o->SetActive(true);  // a fresh wait of 0.5 s starts here
    // Were the earlier wait still running, it would now stand at 40 frames, or 0.67 s, and the
    // object would be off.
    for (int i = 0; i < 20; ++i) engine.StepFrame(kFrame);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(CoreTest, MainThreadQueueRunsWorkFromOtherThreadsInOrderIncludingNestedWork) {
    engine.CreateObject("DoOnMainThread")->AddComponent<DoOnMainThread>();
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&seen] {
            // The callbacks push into the vector without a lock because they run on the thread
            // that steps the engine, not on the one that queued them.
            for (int i = 0; i < 100; ++i) DoOnMainThread::QueueOnMainThread([&seen] { seen.push_back(1); });
        });
    // Joining first makes sure all 400 items are queued before the frame that runs them.
    for (auto& t : threads) t.join();
    DoOnMainThread::QueueOnMainThread([&seen] { DoOnMainThread::QueueOnMainThread([&seen] { seen.push_back(2); }); });
    engine.StepFrame(kFrame);
    // 400 items from the threads plus the nested one. The nested item was queued while the frame
    // was running the others, and still ran in that same frame, last.
    ASSERT_EQ(seen.size(), 401u);
    EXPECT_EQ(seen.back(), 2);
}

// --- helpers -------------------------------------------------------------------------

TEST(UtilsTest, CalTime) {
    struct Case {
        double in;
        const char* out;
    };
    // Fractions are cut off, not rounded (59.9 gives 00:59), the hours part appears from 3600 on,
    // and negative input counts as zero.
    for (auto c : {Case{0, "00:00"}, Case{59.9, "00:59"}, Case{605, "10:05"}, Case{3599, "59:59"},
                   Case{3600, "01:00:00"}, Case{36000, "10:00:00"}, Case{-3, "00:00"}})
        EXPECT_EQ(Utils::CalTime(c.in), c.out) << c.in;
}

TEST(UtilsTest, AnglesAndChildOrder) {
    EXPECT_FLOAT_EQ(Utils::ToAngle(eng::Vec2{0, 1}), 0);
    EXPECT_NEAR(Utils::ToAngle(eng::Vec2{1, 0}), 90, 1e-4);
    // Angles are measured from the forward axis, positive towards +x. For a Vec3 the plane is x
    // and z: the y of 5 has no effect, leaving (-1, 0) and so -90.
    EXPECT_NEAR(Utils::ToAngle(eng::Vec3{-1, 5, 0}), -90, 1e-4);
    eng::Engine e;
    auto* root = e.CreateObject("root");
    auto* a = e.CreateObject("a", root);
    e.CreateObject("a1", a);
    e.CreateObject("b", root);
    std::vector<std::string> names;
    for (auto* o : Utils::GetAllChilds(*root)) names.push_back(o->name);
    // Depth first: each child is followed by its own children before the next sibling, and the
    // root itself is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
}

}  // namespace
