/*
 * Checks keyframe curves: keys are sorted by time, values between them follow an ease, and times
 * outside the keys hold the nearest end value.
 */
#include "engine/tween/Curve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace eng::tween {
namespace {

TEST(Curve, EvaluatesEachSegmentWithItsEaseAndHoldsItsEnds) {
    Curve c;
    // A segment uses the ease of the key it starts from: at 0.5 InQuad gives 0.25*10 = 2.5, where
    // Linear would give 5.
    c.AddKey(1, 10, Ease::Linear).AddKey(0, 0, Ease::InQuad).AddKey(2, 10);  // out of order on purpose
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.StartTime(), 0);
    EXPECT_FLOAT_EQ(c.Duration(), 2);
    struct Case {
        float t, value;
    } cases[] = {{-1, 0},    {0, 0},  {0.5f, 2.5f}, {1, 10},
                 {1.5f, 10}, {2, 10}, {9, 10},      {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.value) << "t=" << k.t;
}

TEST(Curve, DegenerateCurves) {
    EXPECT_FLOAT_EQ(Curve().Evaluate(3), 0);
    EXPECT_FLOAT_EQ(Curve().Duration(), 0);
    Curve one;
    one.AddKey(0.5f, 7);
    EXPECT_FLOAT_EQ(one.Evaluate(0), 7);
    // Duration is measured from the first key, not from zero, so a lone key at 0.5 has none.
    EXPECT_FLOAT_EQ(one.Duration(), 0);
    Curve nan;
    nan.AddKey(std::numeric_limits<float>::quiet_NaN(), 1);
    EXPECT_TRUE(nan.Keys().empty());
    Curve eased = Curve::Eased(1, 0, 0.4f, Ease::OutCubic);
    EXPECT_FLOAT_EQ(eased.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(eased.Evaluate(0.4f), 0);
    EXPECT_LT(eased.Evaluate(0.2f), 0.5f);  // out-cubic is past half way at half time
}

}  // namespace
}  // namespace eng::tween
