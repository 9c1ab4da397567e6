#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

// Arguments where this machine's float functions (sinf, atan2f, ...) are a bit off the
// double result rounded to float, which is what the browser build computes too. A
// helper that fell back to the float version would drift from the browser here.
TEST(MathTest, TrigonometryRoundsTheDoubleResultSoEveryCLibraryAgrees) {
    struct Case {
        const char* name;
        float got;
        float expected;
    };
    const Case cases[] = {
        {"Sin", eng::Sin(0x1.6b2226p-5f), 0x1.6b03b4p-5f},
        {"Sin", eng::Sin(0x1.86f428p-1f), 0x1.620dfep-1f},  // a body's turn the two builds once disagreed on
        {"Cos", eng::Cos(0x1.5704c2p-4f), 0x1.fe34a6p-1f},
        {"Atan2", eng::Atan2(0x1.51b92cp-7f, 0.75f), 0x1.c244fap-7f},
        {"Asin", eng::Asin(0x1.54e496p-7f), 0x1.54e628p-7f},
        {"Acos", eng::Acos(0x1.194208p-6f), 0x1.8dba9ep+0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name << " gives " << std::hexfloat << c.got;
}

}  // namespace
