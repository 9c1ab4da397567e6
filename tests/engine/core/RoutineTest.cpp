/*
 * Steps an engine by hand with a fixed frame length and checks when coroutine routines start,
 * wait, resume and end. Routines are started through a Host component, so the host object's life
 * and active state decide theirs. They report back through pointers to locals of the test body,
 * which is why those locals have to outlive the routine. One test in between covers interface
 * references, whose targets can null them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/InterfaceRef.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::Engine;
using eng::Routine;

constexpr double kFrame = 1.0 / 60;

// Rounds to the nearest whole frame: 0.5 s gives 30 steps. Without the added 0.5 a quotient that
// lands just under a whole number would lose a frame to truncation.
void RunSeconds(Engine& e, double seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) e.StepFrame(kFrame);
}

struct Host : eng::Component {};

Routine WaitThenMark(float seconds, bool real, double* resumedAt, Engine* e) {
    if (real) {
        co_await eng::WaitRealSeconds(seconds);
    } else {
        co_await eng::WaitSeconds(seconds);
    }
    *resumedAt = e->time().unscaledTime;
}

TEST(RoutineTest, ScaledWaitsStretchUnderSlowMotionRealOnesDoNot) {
    Engine engine;
    engine.SetTimeScale(0.5f);
    auto* host = engine.CreateObject("h")->AddComponent<Host>();
    double scaledAt = -1, realAt = -1;
    host->StartRoutine(WaitThenMark(1.0f, false, &scaledAt, &engine));
    host->StartRoutine(WaitThenMark(1.0f, true, &realAt, &engine));
    RunSeconds(engine, 3.0);
    // At scale 0.5 one scaled second takes two unscaled ones, so the waits end near 2.0 and 1.0.
    // Routines resume on frame boundaries, hence the two-frame tolerance.
    EXPECT_NEAR(realAt, 1.0, 2 * kFrame);
    EXPECT_NEAR(scaledAt, 2.0, 2 * kFrame);
}

TEST(RoutineTest, RunsSynchronouslyToItsFirstWaitAndResumesNextFrame) {
    Engine engine;
    auto* host = engine.CreateObject("h")->AddComponent<Host>();
    std::vector<int> steps;
    // The lambda captures nothing and takes its data as parameters: parameters are copied into the
    // coroutine frame, while captures would stay in this temporary lambda and dangle after the
    // first suspension.
    host->StartRoutine([](std::vector<int>* s) -> Routine {
        s->push_back(1);
        co_await eng::NextFrame();
        s->push_back(2);
        co_await eng::EndOfFrame();
        s->push_back(3);
    }(&steps));
    EXPECT_EQ(steps, (std::vector<int>{1}));
    engine.StepFrame(kFrame);
    // One step covers both waits: NextFrame resumes early in the frame and EndOfFrame later in the
    // same one.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST(RoutineTest, WaitUntilPollsOncePerFrame) {
    Engine engine;
    auto* host = engine.CreateObject("h")->AddComponent<Host>();
    int polls = 0;
    bool flag = false, done = false;
    host->StartRoutine([](int* p, bool* f, bool* d) -> Routine {
        co_await eng::WaitUntil([p, f] {
            ++*p;
            return *f;
        });
        *d = true;
    }(&polls, &flag, &done));
    engine.StepFrame(kFrame);
    engine.StepFrame(kFrame);
    // Two steps, two polls: starting the routine doesn't test the predicate, or the count would be
    // 3.
    EXPECT_EQ(polls, 2);
    flag = true;
    engine.StepFrame(kFrame);
    EXPECT_TRUE(done);
}

// A completion awaited before it is complete resumes the routine with the update-phase
// routines of the next frame after Complete(), never inside the callback that
// completed it; one already complete goes on at once; the owner's death ends a routine
// still waiting.
TEST(RoutineTest, ACompletionResumesItsWaiterInTheFrameAfterItIsCompleted) {
    Engine engine;
    auto* host = engine.CreateObject("h")->AddComponent<Host>();
    eng::Completion answer;
    std::vector<int> steps;
    auto waiter = [](eng::Completion c, std::vector<int>* s) -> Routine {
        s->push_back(1);
        co_await c;
        s->push_back(2);
    };
    host->StartRoutine(waiter(answer, &steps));
    engine.StepFrame(kFrame);
    engine.StepFrame(kFrame);
    EXPECT_EQ(steps, (std::vector<int>{1}));
    answer.Complete();
    EXPECT_EQ(steps, (std::vector<int>{1})) << "not inside the completing call";
    engine.StepFrame(kFrame);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));

    steps.clear();
    host->StartRoutine(waiter(answer, &steps));  // already complete
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));

    steps.clear();
    eng::Completion never;
    host->StartRoutine(waiter(never, &steps));
    engine.Destroy(host->gameObject());
    engine.StepFrame(kFrame);
    never.Complete();
    engine.StepFrame(kFrame);
    EXPECT_EQ(steps, (std::vector<int>{1}));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

// Interface references read null once their target ends them, and a reference taken
// afterwards works again; a copy of a target is a target of its own.
TEST(InterfaceRefTest, EndRefsNullsEarlierReferencesOnly) {
    struct Service : eng::RefTarget {
        void End() { EndRefs(); }
    };
    Service s;
    eng::InterfaceRef<Service> before = &s;
    ASSERT_EQ(before.get(), &s);
    s.End();
    EXPECT_EQ(before.get(), nullptr);
    eng::InterfaceRef<Service> after = &s;
    EXPECT_EQ(after.get(), &s);
    // Copying s must not carry its references over: ending copy nulls toCopy and leaves after
    // pointing at s.
    Service copy = s;
    eng::InterfaceRef<Service> toCopy = &copy;
    copy.End();
    EXPECT_EQ(toCopy.get(), nullptr);
    EXPECT_EQ(after.get(), &s);
    EXPECT_FALSE(eng::InterfaceRef<Service>());
}

TEST(RoutineTest, AwaitingAChildResumesTheParentAfterIt) {
    Engine engine;
    auto* host = engine.CreateObject("h")->AddComponent<Host>();
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>* l) -> Routine {
        l->push_back("child start");
        co_await eng::WaitSeconds(0.1f);
        l->push_back("child end");
    };
    // makeChild is a by-value parameter, so the child's lambda lives in the parent's frame while
    // the child runs.
    host->StartRoutine([](std::vector<std::string>* l, auto makeChild) -> Routine {
        co_await makeChild(l);
        l->push_back("parent after");
    }(&log, child));
    RunSeconds(engine, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"child start", "child end", "parent after"}));
}

// Shows that a coroutine frame was destroyed, as its destructor sets the flag. It is built in
// place, since the destructor of a temporary copy would set the flag too early.
struct Sentinel {
    bool* flag;
    ~Sentinel() { *flag = true; }
};

TEST(RoutineTest, StopByHandleAndOwnerDeathEndTheRoutineAndRunLocalDestructors) {
    Engine engine;
    eng::GameObject* o = engine.CreateObject("h");
    auto* host = o->AddComponent<Host>();
    bool destroyedA = false, destroyedB = false;
    auto forever = [](bool* f) -> Routine {
        Sentinel s{f};
        for (;;) co_await eng::NextFrame();
    };
    auto a = host->StartRoutine(forever(&destroyedA));
    host->StartRoutine(forever(&destroyedB));
    engine.StepFrame(kFrame);
    EXPECT_TRUE(engine.routines().IsRunning(a));
    host->StopRoutine(a);
    // StopRoutine destroys the frame before it returns, so the flag is set without another step.
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(destroyedB);
    engine.Destroy(o);
    engine.StepFrame(kFrame);
    EXPECT_TRUE(destroyedB);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST(RoutineTest, DeactivationEndsTheObjectsRoutinesAndAnInactiveObjectCannotStartOne) {
    const gbtest::ExpectErrorLogs errorsExpected;
    Engine engine;
    eng::GameObject* o = engine.CreateObject("h");
    auto* host = o->AddComponent<Host>();
    int ticks = 0;
    host->StartRoutine([](int* t) -> Routine {
        for (;;) {
            ++*t;
            co_await eng::NextFrame();
        }
    }(&ticks));
    engine.StepFrame(kFrame);
    o->SetActive(false);
    engine.StepFrame(kFrame);
    // One tick when started and one in the first step; the step after deactivation adds none.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(host->StartRoutine([]() -> Routine { co_return; }()), 0u);
}

TEST(RoutineTest, ARoutineMayStopItselfAndStartOthers) {
    Engine engine;
    auto* host = engine.CreateObject("h")->AddComponent<Host>();
    int other = 0;
    host->StartRoutine([](Host* h, int* o) -> Routine {
        co_await eng::NextFrame();
        // Runs to completion inside StartRoutine, so other is already 1 when the next statement
        // stops the host's routines.
        h->StartRoutine([](int* x) -> Routine {
            ++*x;
            co_return;
        }(o));
        // This stops the routine that is making the call; its body still runs on to the next
        // co_await and must not be resumed from there.
        h->StopAllRoutines();
        co_await eng::NextFrame();
        ADD_FAILURE() << "resumed after stopping itself";
    }(host, &other));
    engine.StepFrame(kFrame);
    engine.StepFrame(kFrame);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
