/*
 * Steps a tween manager by hand and checks what reached the setters, how many completions ran and
 * which ids are still active. The manager, the recorder and the completion counter come from the
 * fixture, so a test starts with no tweens and a count of zero. A test starts tweens, passes a
 * scaled and a real dt to Step, then reads the last recorded value. Starting a tween writes
 * nothing by itself, so an empty recorder means that neither a step nor a completing kill has
 * reached the setter.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenTestUtil.h"
#include "tests/support/LogCapture.h"

namespace eng::tween {
namespace {

using testing::Linear;
using testing::Recorder;

using TweenTest = testing::TweenFixture;

// ---- single tweens --------------------------------------------------------------

TEST_F(TweenTest, EndsExactlyOnTargetAndCompletesOnce) {
    auto o = Linear();
    o.onComplete = CountCompletion();
    // 0.1 -> 0.7 in thirds: a plain lerp at t = 1 would land a rounding step off.
    TweenId id = m.FromTo(0.1f, 0.7f, 1.0f, rec.Set(), o);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(m.IsActive(id));
    Frames(2, 1.0f / 3);
    // Two thirds of the way is 0.1 + 0.6 * 2/3 = 0.5.
    EXPECT_NEAR(rec.Last(), 0.5f, 1e-5f);
    EXPECT_EQ(completed, 0);
    Frames(1, 1.0f / 3);
    EXPECT_EQ(rec.Last(), 0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(m.IsActive(id));
    EXPECT_EQ(m.ActiveCount(), 0u);

    // The finished tween must be gone from the manager: another 1.5 s may add neither a setter
    // call nor a second completion.
    size_t calls = rec.values.size();
    Frames(3, 0.5f);
    EXPECT_EQ(rec.values.size(), calls);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    m.FromTo(0.0f, 10.0f, 1.0f, rec.Set());
    m.Step(0.5f, 0.5f);
    // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, so 7.5 of 10; a linear ease would give
    // 5.
    EXPECT_NEAR(rec.Last(), 7.5f, 1e-4f);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
    Vec3 pos;
    Color col;
    auto o = Linear();
    // The three axes have different targets, so a swapped or forgotten one shows at half time as
    // something other than 1, 2, -3.
    m.FromTo(
        Vec3{0, 0, 0}, Vec3{2, 4, -6}, 1.0f, [&](Vec3 v) { pos = v; }, o);
    m.FromTo(
        Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 1.0f, [&](Color c) { col = c; }, o);
    m.Step(0.5f, 0.5f);
    EXPECT_NEAR(pos.x, 1, 1e-5f);
    EXPECT_NEAR(pos.y, 2, 1e-5f);
    EXPECT_NEAR(pos.z, -3, 1e-5f);
    EXPECT_NEAR(col.r, 0.5f, 1e-5f);
    EXPECT_NEAR(col.g, 0.25f, 1e-5f);
    EXPECT_NEAR(col.b, 0.125f, 1e-5f);
    EXPECT_NEAR(col.a, 0.5f, 1e-5f);
    m.Step(0.5f, 0.5f);
    EXPECT_EQ(pos, (Vec3{2, 4, -6}));
    EXPECT_EQ(col, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenTest, GetterFormReadsItsStartWhenItBeginsNotWhenCreated) {
    Vec2 value{1, 1};
    auto o = Linear();
    o.delay = 1.0f;
    m.To([&] { return value; }, [&](Vec2 v) { value = v; }, Vec2{10, 1}, 1.0f, o);
    m.Step(0.5f, 0.5f);
    value = {2, 1};  // changed by game code during the delay
    m.Step(0.5f, 0.5f);
    m.Step(0.5f, 0.5f);
    // The first two steps use up the delay, and the third is half of the tween: 2 + (10 - 2) * 0.5
    // = 6. A start read at creation would be 1 and give 5.5.
    EXPECT_NEAR(value.x, 6, 1e-5f);
}

TEST_F(TweenTest, ScaledTweensFollowGameTimeRealTimeTweensFollowTheClock) {
    Recorder real;
    auto scaled = Linear();
    auto unscaled = Linear();
    unscaled.realTime = true;
    m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), scaled);
    m.FromTo(0.0f, 1.0f, 1.0f, real.Set(), unscaled);

    m.Step(0.0f, 0.5f);  // the game is paused
    // This also proves that the setter ran with the start value, because Last() is NaN on an empty
    // recorder and NaN equals nothing.
    EXPECT_EQ(rec.Last(), 0.0f);
    EXPECT_NEAR(real.Last(), 0.5f, 1e-5f);

    m.Step(0.25f, 0.5f);  // slow motion
    // Scaled time adds up to 0 + 0.25, while real time reaches 0.5 + 0.5 = 1 and finishes its
    // tween.
    EXPECT_NEAR(rec.Last(), 0.25f, 1e-5f);
    EXPECT_EQ(real.Last(), 1.0f);
}

TEST_F(TweenTest, DelaySetsNothingAndHandsItsLeftoverToTheTween) {
    auto o = Linear();
    o.delay = 0.5f;
    TweenId id = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    m.Step(0.4f, 0.4f);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_TRUE(m.IsActive(id));
    // The total is 0.75 s. The delay takes 0.5 and the remaining 0.25 must move the tween in this
    // same step; dropping it would leave the value at 0.
    m.Step(0.35f, 0.35f);
    EXPECT_NEAR(rec.Last(), 0.25f, 1e-5f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    // The calls add 1 and 10, so the sum tells which of them ran and how often.
    int calls = 0;
    TweenId scaled = m.DelayedCall(1.0f, [&] { ++calls; });
    TweenId real = m.DelayedCall(
        1.0f, [&] { calls += 10; }, true);
    // Only real time passes here: 1.2 s fires the real-time call, while the scaled one has waited
    // 0 s.
    m.Step(0.0f, 0.6f);
    m.Step(0.0f, 0.6f);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(m.IsActive(real));
    EXPECT_TRUE(m.IsActive(scaled));
    Frames(4, 0.5f);
    EXPECT_EQ(calls, 11);
}

TEST_F(TweenTest, BadInputIsLoggedAndFallsBackSafely) {
    gbtest::LogCapture logs;
    // Negative duration: jumps to the end at the first step.
    m.FromTo(0.0f, 5.0f, -1.0f, rec.Set());
    // Empty setter or getter: nothing starts.
    EXPECT_EQ(m.FromTo(0.0f, 1.0f, 1.0f, Setter<float>{}), 0u);
    EXPECT_EQ(m.To(Getter<float>{}, rec.Set(), 1.0f, 1.0f), 0u);
    EXPECT_EQ(m.DelayedCall(1.0f, {}), 0u);
    // Loops 0 plays once; an endless zero-length tween plays once instead of hanging.
    TweenOptions once;
    once.loops = 0;
    once.onComplete = CountCompletion();
    m.FromTo(
        0.0f, 1.0f, 0.5f, [](float) {}, once);
    TweenOptions endless;
    endless.loops = -1;
    endless.onComplete = CountCompletion();
    m.Play(Sequence{}, endless);

    // A step of zero length still does work: the negative-duration tween jumps to 5 and the empty
    // sequence completes. The 0.5 s tween does not get any further, so its completion waits for
    // the next step.
    m.Step(std::numeric_limits<float>::quiet_NaN(), -1.0f);  // bad dts count as 0
    EXPECT_EQ(rec.Last(), 5.0f);
    EXPECT_EQ(completed, 1);  // the empty sequence
    m.Step(0.5f, 0.5f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(m.ActiveCount(), 0u);
    for (const char* line : {"invalid duration -1", "empty setter", "empty getter", "empty delayed call",
                             "invalid loop count 0", "endless loop", "invalid scaled dt", "invalid unscaled dt"})
        EXPECT_TRUE(logs.Contains(eng::log::Level::Warn, line)) << line;
}

// ---- kill -----------------------------------------------------------------------

TEST_F(TweenTest, KillByIdWithAndWithoutCompleting) {
    auto o = Linear();
    o.onComplete = CountCompletion();
    TweenId a = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    Recorder other;
    TweenId b = m.FromTo(0.0f, 3.0f, 1.0f, other.Set(), o);
    m.Step(0.25f, 0.25f);

    // Kill returns true only when it ends a live tween. A repeated id gives false, and so does 0,
    // the id that a failed start returns.
    EXPECT_TRUE(m.Kill(a));
    EXPECT_FALSE(m.IsActive(a));
    EXPECT_FALSE(m.Kill(a));
    EXPECT_FALSE(m.Kill(0));
    size_t calls = rec.values.size();

    // The completing kill writes the end value and runs onComplete inside the call, with no step
    // in between. A count of 1 also shows that the plain kill of the first tween stayed silent.
    EXPECT_TRUE(m.Kill(b, true));
    EXPECT_EQ(other.Last(), 3.0f);
    EXPECT_EQ(completed, 1);

    Frames(4, 0.5f);
    EXPECT_EQ(rec.values.size(), calls);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    // The addresses of these ints serve as targets, and fishA also counts the delayed call.
    int fishA = 0, fishB = 0;
    TweenOptions onA = Linear();
    onA.target = &fishA;
    onA.onComplete = CountCompletion();
    TweenOptions onB = Linear();
    onB.target = &fishB;
    Recorder b;
    m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), onA);
    m.DelayedCall(
        0.5f, [&] { ++fishA; }, false, &fishA);
    TweenId keep = m.FromTo(0.0f, 1.0f, 1.0f, b.Set(), onB);

    EXPECT_EQ(m.KillTarget(nullptr), 0);
    // The count of 2 covers the tween and the delayed call. No step has run yet, so the end value
    // and the call both come from the kill itself.
    EXPECT_EQ(m.KillTarget(&fishA, true), 2);
    EXPECT_EQ(rec.Last(), 1.0f);
    EXPECT_EQ(fishA, 1);  // completing a delayed call makes the call
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m.KillTarget(&fishA), 0);

    EXPECT_TRUE(m.IsActive(keep));
    EXPECT_EQ(m.KillTarget(&fishB), 1);
    // This tween was neither stepped nor completed, so its setter never ran.
    EXPECT_TRUE(b.values.empty());
    EXPECT_EQ(m.ActiveCount(), 0u);
}

// ---- liveness -------------------------------------------------------------------

TEST_F(TweenTest, DeadTokenEndsTheTweenWithoutTouchingItsTarget) {
    auto owner = std::make_shared<int>(0);
    auto o = Linear();
    o.alive = owner;
    o.onComplete = CountCompletion();
    TweenId id = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    m.Step(0.25f, 0.25f);
    ASSERT_EQ(rec.values.size(), 1u);

    // This drops the only owning reference. The options must not keep the token alive themselves,
    // or the tween would run on.
    owner.reset();
    EXPECT_TRUE(m.IsActive(id));  // noticed at its next step
    m.Step(0.25f, 0.25f);
    EXPECT_FALSE(m.IsActive(id));
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, DeadTokenMakesCompletingKillQuiet) {
    auto owner = std::make_shared<int>(0);
    auto o = Linear();
    o.alive = owner;
    o.onComplete = CountCompletion();
    TweenId id = m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), o);
    owner.reset();
    // The tween was still held by the manager, so the kill counts as a success, yet the dead token
    // suppresses both the end value and onComplete.
    EXPECT_TRUE(m.Kill(id, true));
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, OwnerDyingInsideASequenceStopsTheRestOfThatFrame) {
    auto owner = std::make_shared<int>(0);
    Sequence s;
    // The callback and the zero-length tween both fall due in the single step below. The token
    // therefore has to be checked again between entries; a check only at the start of the step
    // would let the value 1 through.
    s.AppendCallback([&] { owner.reset(); }).Append(Tweener::FromTo(0.0f, 1.0f, 0.0f, rec.Set()));
    TweenOptions o;
    o.alive = owner;
    o.onComplete = CountCompletion();
    m.Play(std::move(s), o);
    m.Step(0.1f, 0.1f);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(m.ActiveCount(), 0u);
}

TEST_F(TweenTest, UnguardedTweenIgnoresTheTokenRule) {
    // A default (empty) token must not read as "expired".
    m.FromTo(0.0f, 1.0f, 1.0f, rec.Set(), Linear());
    m.Step(1.0f, 1.0f);
    EXPECT_EQ(rec.Last(), 1.0f);
}

}  // namespace
}  // namespace eng::tween
