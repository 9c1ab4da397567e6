/*
 * Plays sequences and loops through a tween manager and checks the exact values, order of calls
 * and completions that come out. Time moves only through Step, directly or by way of Frames, so
 * the expected numbers follow from the step sizes. The sequence tests cover how time is handed
 * from step to step, the reentrancy tests cover callbacks that start, kill or clear tweens while
 * Step is running, and the loop tests cover repeated and reversed passes.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenTestUtil.h"
#include "tests/support/LogCapture.h"

namespace eng::tween {
namespace {

using testing::Linear;
using testing::Recorder;
using SequenceTest = testing::TweenFixture;
using ReentrancyTest = testing::TweenFixture;
using LoopTest = testing::TweenFixture;

// Linear easing makes a 0 to 1 value equal to the fraction of the duration elapsed, so expected
// values can be read straight from the time.
Tweener Lin(float from, float to, float duration, Setter<float> set) {
    return Tweener::FromTo(from, to, duration, std::move(set), Ease::Linear);
}

// ---- sequences ------------------------------------------------------------------

TEST_F(SequenceTest, LeftoverTimePassesOnSoStepsNeverDrift) {
    Recorder a, b, c;
    Sequence s;
    // The lengths do not divide into 0.25 s frames. If each step dropped its leftover, a would end
    // in frame 2, b in frame 4 and c in frame 6 instead of frame 4.
    s.Append(Lin(0, 1, 0.3f, a.Set())).Append(Lin(0, 1, 0.3f, b.Set())).Append(Lin(0, 1, 0.4f, c.Set()));
    EXPECT_NEAR(s.Duration(), 1.0, 1e-6);
    TweenOptions o;
    o.onComplete = CountCompletion();
    TweenId id = m.Play(std::move(s), o);

    Frames(2, 0.25f);  // t = 0.5: a done, b 0.2 s in
    EXPECT_EQ(a.Last(), 1.0f);
    EXPECT_NEAR(b.Last(), 0.2f / 0.3f, 1e-5f);
    EXPECT_TRUE(c.values.empty());
    Frames(1, 0.25f);  // t = 0.75: b done, c 0.15 s in
    EXPECT_EQ(b.Last(), 1.0f);
    EXPECT_NEAR(c.Last(), 0.15f / 0.4f, 1e-5f);
    EXPECT_EQ(completed, 0);
    Frames(1, 0.25f);  // t = 1.0: all done, in the fourth frame
    EXPECT_EQ(c.Last(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(m.IsActive(id));
}

TEST_F(SequenceTest, OneLongFrameRunsEveryStepInOrder) {
    std::vector<std::string> log;
    Sequence s;
    s.Append(Lin(0, 1, 0.2f,
                 [&](float v) {
                     // An exact comparison works because a finished tween sets its end value
                     // itself, not a computed value close to it.
                     if (v == 1) log.push_back("a");
                 }))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(Lin(0, 1, 0.2f, [&](float v) {
            if (v == 1) log.push_back("b");
        }));
    TweenOptions o;
    o.onComplete = [&] { log.push_back("done"); };
    m.Play(std::move(s), o);
    m.Step(5.0f, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "cb", "b", "done"}));
}

TEST_F(SequenceTest, JoinRunsWithThePreviousStepNotFromTheStart) {
    Recorder a, b, joined;
    Sequence s;
    // Join lines up with the start of b at 1.0, so joined runs from 1.0 to 1.5 and does not
    // lengthen the 2 s total. At 1.25 it is 0.25/0.5 = half done.
    s.Append(Lin(0, 1, 1.0f, a.Set())).Append(Lin(0, 1, 1.0f, b.Set())).Join(Lin(0, 1, 0.5f, joined.Set()));
    EXPECT_NEAR(s.Duration(), 2.0, 1e-6);
    m.Play(std::move(s));
    m.Step(0.5f, 0.5f);
    EXPECT_TRUE(joined.values.empty());
    m.Step(0.75f, 0.75f);  // t = 1.25
    EXPECT_NEAR(b.Last(), 0.25f, 1e-5f);
    EXPECT_NEAR(joined.Last(), 0.5f, 1e-5f);
    m.Step(0.25f, 0.25f);  // t = 1.5
    EXPECT_EQ(joined.Last(), 1.0f);
    EXPECT_NEAR(b.Last(), 0.5f, 1e-5f);
}

TEST_F(SequenceTest, IntervalsDelayTheStepsAfterThemAndCallbacksFireOnTime) {
    std::vector<int> firedAtFrame;
    // Declared outside the loop because the callbacks capture it by reference to record the frame
    // in which they fire.
    int frame = 0;
    Sequence s;
    s.AppendInterval(0.5f)
        .AppendCallback([&] { firedAtFrame.push_back(frame); })
        .AppendInterval(0.5f)
        .Append(Lin(0, 1, 0.5f, rec.Set()))
        .AppendCallback([&] { firedAtFrame.push_back(frame); });
    m.Play(std::move(s));
    for (frame = 1; frame <= 8; ++frame) m.Step(0.2f, 0.2f);
    // t = 0.6 (frame 3) passes the first call; the tween starts at 1.0 and ends at
    // 1.5, reached at t = 1.6 (frame 8).
    EXPECT_EQ(firedAtFrame, (std::vector<int>{3, 8}));
    ASSERT_FALSE(rec.values.empty());
    EXPECT_NEAR(rec.values.front(), 0.0f, 1e-5f);  // frame 5, t = 1.0
    EXPECT_EQ(rec.Last(), 1.0f);
}

TEST_F(SequenceTest, GetterStepStartsFromWhereThePreviousStepLeftTheValue) {
    float v = 0;
    Sequence s;
    // The getter must be read when its step begins, not when the sequence is built. At 1.5 s the
    // value is 4 + (8-4)*0.5 = 6; a start read at build time would be 0 and give 4.
    s.Append(Lin(0, 4, 1.0f, [&](float x) {
         v = x;
     })).Append(Tweener::To([&] { return v; }, [&](float x) { v = x; }, 8.0f, 1.0f, Ease::Linear));
    m.Play(std::move(s));
    m.Step(1.5f, 1.5f);
    EXPECT_NEAR(v, 6.0f, 1e-5f);
}

// ---- callbacks that change the manager during Step -------------------------------

TEST_F(ReentrancyTest, TweenStartedDuringStepBeginsAtTheNextStep) {
    // The call is due at 0.1 s, but the remaining 0.4 s of that step is not passed to the new
    // tween. It first moves in the next Step, to 0.5.
    m.DelayedCall(0.1f, [&] { m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), Linear()); });
    m.Step(0.5f, 0.5f);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(m.ActiveCount(), 1u);
    m.Step(0.5f, 0.5f);
    EXPECT_NEAR(rec.Last(), 0.5f, 1e-5f);
}

TEST_F(ReentrancyTest, TweenKilledDuringStepIsNotSteppedAgain) {
    TweenId victim = 0;
    // Captured by reference because the victim's id exists only after the next statement.
    m.DelayedCall(0.1f, [&] { EXPECT_TRUE(m.Kill(victim)); });  // runs before the victim
    victim = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), Linear());
    m.Step(0.5f, 0.5f);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_FALSE(m.IsActive(victim));
}

TEST_F(ReentrancyTest, KillingItselfStopsTheRestWithoutCompletion) {
    TweenId self = 0;
    Sequence s;
    // The zero-length tween would be due in this same step, so an empty recorder shows that the
    // kill took effect at once. The callback reads self after Play has returned, so it relies on
    // callbacks at time 0 waiting for Step.
    s.AppendCallback([&] { m.Kill(self); }).Append(Lin(0, 1, 0.0f, rec.Set()));
    TweenOptions o;
    o.onComplete = CountCompletion();
    self = m.Play(std::move(s), o);
    m.Step(0.1f, 0.1f);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(m.IsActive(self));
}

TEST_F(ReentrancyTest, CompletingItselfFinishesTheRestOnce) {
    TweenId self = 0;
    int calls = 0;
    Sequence s;
    s.AppendCallback([&] {
         ++calls;
         // Completing from inside its own callback carries the rest to the end: the tween gets its
         // final value, the last callback makes calls 2, and onComplete runs once. The 3 s step
         // afterwards shows that nothing is run a second time.
         EXPECT_TRUE(m.Kill(self, true));
     })
        .Append(Lin(0, 1, 2.0f, rec.Set()))
        .AppendCallback([&] { ++calls; });
    TweenOptions o;
    o.onComplete = CountCompletion();
    self = m.Play(std::move(s), o);
    m.Step(0.1f, 0.1f);
    EXPECT_EQ(rec.Last(), 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completed, 1);
    m.Step(3.0f, 3.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(ReentrancyTest, OnCompleteCanChainAndSeesItsTweenEnded) {
    TweenId first = 0;
    bool firstActiveInsideHandler = true;
    auto o = Linear();
    // The tween already counts as ended when its handler runs, so the kill returns false and
    // cannot complete it again. The chained tween starts in the following Step and is half way
    // down after 0.5 s.
    o.onComplete = [&] {
        firstActiveInsideHandler = m.IsActive(first);
        EXPECT_FALSE(m.Kill(first, true));  // no second completion
        m.FromTo(1.0f, 0.0f, 1.0f, rec.Set(), Linear());
    };
    first = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    m.Step(1.0f, 1.0f);
    EXPECT_FALSE(firstActiveInsideHandler);
    m.Step(0.5f, 0.5f);
    EXPECT_NEAR(rec.Last(), 0.5f, 1e-5f);
}

TEST_F(ReentrancyTest, ClearAndNestedStepInsideACallbackAreSafe) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::LogCapture logs;
    Recorder later;
    // Registered first, so it clears the manager before the other tween gets its turn, which is
    // why that one never records a value. The outer Step has to survive its tweens being removed
    // beneath it.
    m.DelayedCall(0.1f, [&] {
        m.Step(1.0f, 1.0f);  // refused: logged, nothing advances twice
        m.Clear();
    });
    m.FromTo(0.0f, 1.0f, 1.0f, later.Set(), Linear());
    m.Step(0.5f, 0.5f);
    EXPECT_TRUE(logs.Contains(eng::log::Level::Error, "Step called from a tween callback"));
    EXPECT_TRUE(later.values.empty());
    EXPECT_EQ(m.ActiveCount(), 0u);
    m.Step(0.5f, 0.5f);
    EXPECT_TRUE(later.values.empty());
}

TEST_F(ReentrancyTest, KillTargetFromACallbackWhileCompletionsStartNewTweens) {
    int target = 0;
    auto o = Linear();
    o.target = &target;
    // Each completion adds a tween while KillTarget is still working through its matches. The
    // result stays 2, and the added tweens wait for the next Step.
    o.onComplete = [&] { m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), Linear()); };
    m.FromTo(
        0.0f, 1.0f, 1.0f, [](float) {}, o);
    m.FromTo(
        0.0f, 1.0f, 1.0f, [](float) {}, o);
    m.DelayedCall(0.0f, [&] { EXPECT_EQ(m.KillTarget(&target, true), 2); });
    m.Step(0.1f, 0.1f);
    EXPECT_EQ(m.ActiveCount(), 2u);  // the two started by the completions
    EXPECT_TRUE(rec.values.empty());
}

// ---- loops and yoyo -------------------------------------------------------------

TEST_F(LoopTest, RestartLoopsReplayFromTheStartAndCompleteOnce) {
    auto o = Linear();
    // Loops counts all passes, not extra repeats, so 3 means 3 s in total and six frames of 0.5 s.
    o.loops = 3;
    o.onComplete = CountCompletion();
    m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    Frames(5, 0.5f);
    EXPECT_EQ(completed, 0);
    Frames(1, 0.5f);
    EXPECT_EQ(completed, 1);
    // The start value 0 is not set between passes: a frame ending exactly on a pass's end records
    // 1, and the next records 0.5.
    EXPECT_EQ(rec.values, (std::vector<float>{0.5f, 1, 0.5f, 1, 0.5f, 1}));
}

TEST_F(LoopTest, LeftoverCarriesIntoTheNextPass) {
    auto o = Linear();
    o.loops = 2;
    m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    m.Step(1.25f, 1.25f);
    // The first pass's end is set exactly, then the second pass runs 0.25 s in.
    EXPECT_EQ(rec.values, (std::vector<float>{1, 0.25f}));
}

TEST_F(LoopTest, YoyoRunsBackToTheExactStart) {
    auto o = Linear();
    // Out and back are separate passes, so 2 loops make one round trip.
    o.loops = 2;
    o.yoyo = true;
    o.onComplete = CountCompletion();
    m.FromTo(2.0f, 3.0f, 1.0f, rec.Set(), o);
    Frames(4, 0.5f);
    EXPECT_EQ(rec.values, (std::vector<float>{2.5f, 3, 2.5f, 2}));
    EXPECT_EQ(completed, 1);
}

TEST_F(LoopTest, YoyoSequencePlaysItsStepsBackwards) {
    std::vector<std::string> log;
    Sequence s;
    // Cutting the text to three characters turns 1.000000 into 1.0, which keeps the log entries
    // short and comparable.
    s.Append(Lin(0, 1, 1.0f, [&](float v) { log.push_back("a" + std::to_string(v).substr(0, 3)); }))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(Lin(0, 1, 1.0f, [&](float v) { log.push_back("b" + std::to_string(v).substr(0, 3)); }));
    TweenOptions o;
    o.loops = 2;
    o.yoyo = true;
    m.Play(std::move(s), o);
    Frames(4, 1.0f);
    // A step is applied when the playhead reaches its edge, so b starts (at 0) in the
    // frame a ends, and on the way back a starts (at 1) in the frame b returns to 0.
    EXPECT_EQ(log, (std::vector<std::string>{"a1.0", "cb", "b0.0", "b1.0",     // forward
                                             "b0.0", "cb", "a1.0", "a0.0"}));  // back
}

TEST_F(LoopTest, EndlessLoopRunsUntilKilledAndCompletesWhereThePassEnds) {
    auto o = Linear();
    // A negative count repeats without end. At 3.5 s the fourth pass is running from 1 back to 0,
    // so completing there sets 0, the end of that pass.
    o.loops = -1;
    o.yoyo = true;
    o.onComplete = CountCompletion();
    TweenId id = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    Frames(7, 0.5f);  // 3.5 s: fourth pass, going back
    EXPECT_TRUE(m.IsActive(id));
    EXPECT_NEAR(rec.Last(), 0.5f, 1e-5f);
    EXPECT_TRUE(m.Kill(id, true));
    EXPECT_EQ(rec.Last(), 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(LoopTest, CompletingAFiniteYoyoEarlyLeavesTheLastPassesEnd) {
    struct Case {
        int loops;
        float expected;
    };
    // Both are completed at 0.5 s, during the first pass, whose own end is 1. With 2 loops the
    // result must still be 0, because the last pass runs back; with 3 the last pass runs forward
    // and ends at 1.
    for (Case c : {Case{2, 0.0f}, Case{3, 1.0f}}) {
        SCOPED_TRACE(c.loops);
        TweenManager local;
        Recorder r;
        auto o = Linear();
        o.loops = c.loops;
        o.yoyo = true;
        TweenId id = local.FromTo(0.0f, 1.0f, 1.0f, r.Set(), o);
        local.Step(0.5f, 0.5f);
        local.Kill(id, true);
        EXPECT_EQ(r.Last(), c.expected);
    }
}

}  // namespace
}  // namespace eng::tween
