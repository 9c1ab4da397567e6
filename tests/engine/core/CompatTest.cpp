// The browser build's libc++ has no floating-point to_chars; its fallback must give the
// numbers the desktop gives, or saved records would read differently there.
#include "engine/core/Compat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Same float back, whatever the spelling.
float ReadBack(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

TEST(CompatTest, PrintfFallbackReadsBackToTheSameFloatAsShortAsToChars) {
    const float table[] = {0.7f,   0.1f, 1.0f,        -2.5f,      100.0f, 1e-7f, 3.4028235e38f, 1.17549435e-38f,
                           1e-45f, 0.3f, 16777216.0f, 123456.79f, 0.0f};
    for (float f : table) {
        SCOPED_TRACE(f);
        const std::string fallback = eng::ShortestFloatTextByPrintf(f);
        EXPECT_EQ(ReadBack(fallback), f) << fallback;
        EXPECT_EQ(ReadBack(eng::ShortestFloatText(f)), f);
    }
    EXPECT_EQ(eng::ShortestFloatTextByPrintf(0.7f), "0.7");
    EXPECT_EQ(eng::ShortestFloatTextByPrintf(-2.5f), "-2.5");

    // Random bit patterns over the whole range: the fallback reads back exactly, and
    // names the same decimal number as to_chars (records store that number as a
    // double, so another decimal would be another saved value).
    std::mt19937 rng(7);
    int otherNumber = 0;
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        const std::string fallback = eng::ShortestFloatTextByPrintf(f);
        ASSERT_EQ(ReadBack(fallback), f) << fallback;
        const std::string shortest = eng::ShortestFloatText(f);
        if (std::strtod(shortest.c_str(), nullptr) != std::strtod(fallback.c_str(), nullptr)) ++otherNumber;
    }
    EXPECT_EQ(otherNumber, 0);
}

}  // namespace
