/*
 * Produces a repeatable number sequence from one 64-bit seed: Seed fills the four state words,
 * NextU64 steps them, and the other draws are computed from NextU64, so the order of calls is part
 * of the result.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace eng {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances the local seed on each call, so the four words differ and cannot all be
    // zero, a state NextU64 would never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: fast, small state, good statistical quality for gameplay.
uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the difference of two ints can overflow an int. For Range(-2, 3) the
    // span is 5, and a draw of 13 gives -2 + 3 = 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] inclusive of both ends.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec2 Random::InsideUnitCircle() {
    float angle = Value() * 6.2831853f;
    // The square root spreads points evenly over the area: a quarter of them must fall within
    // radius 0.5, and sqrt(0.25) is 0.5.
    float r = std::sqrt(Value());
    return {Cos(angle) * r, Sin(angle) * r};
}

Random& Rng() {
    thread_local Random rng;
    return rng;
}

}  // namespace eng
