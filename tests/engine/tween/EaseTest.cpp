/*
 * Checks the easing functions in three ways: exact end points and clamping for the listed eases,
 * reference values at chosen times, and symmetry between the In, Out and InOut members of a
 * family. The value table pins down the actual curve, which the other two checks cannot do, since
 * a wrong curve may still be symmetric and end correctly.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace eng::tween {
namespace {

// Written out by hand, so a new ease has to be added here to get the end point and clamping
// checks.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                         Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                         Ease::InQuint,   Ease::OutQuint,  Ease::InOutQuint, Ease::InCirc,    Ease::OutCirc,
                         Ease::InOutCirc, Ease::InBack,    Ease::OutBack,    Ease::InOutBack};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);  // exact: tweens rely on it
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // NaN fails both t < 0 and t > 1, so a clamp built from those comparisons alone would let
        // it through.
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, KnownMidValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An in-out value at 0.25 is usually half the In value at 0.5: InQuad gives 0.25, so InOutQuad
    // gives 0.125. InOutBack differs, as half of -0.0876975 would be about -0.0438; it uses a
    // stronger overshoot.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        // The back curves dip below 0 / rise above 1 by the classic overshoot.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "t=" << c.t;
    }
}

// Out is In mirrored, and every in-out curve is point-symmetric about (0.5, 0.5):
// catches a family whose halves are swapped or mis-joined.
TEST(Ease, FamiliesAreMirrorImages) {
    // The order within a row matters: In, Out, InOut, as the loop picks them by index.
    const Ease families[][3] = {{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                                {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                                {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                                {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
                                {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
                                {Ease::InBack, Ease::OutBack, Ease::InOutBack}};
    for (const auto& f : families) {
        SCOPED_TRACE(static_cast<int>(f[0]));
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // For the quad family at t=0.3, Out gives 0.51 and In at 0.7 gives 0.49, which add up
            // to 1.
            EXPECT_NEAR(Evaluate(f[1], t), 1 - Evaluate(f[0], 1 - t), 1e-5f) << "t=" << t;
            EXPECT_NEAR(Evaluate(f[2], t) + Evaluate(f[2], 1 - t), 1.0f, 1e-5f) << "t=" << t;
        }
    }
}

TEST(Ease, UnknownValueRunsLinear) { EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(99), 0.4f), 0.4f); }

}  // namespace
}  // namespace eng::tween
