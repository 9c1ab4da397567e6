// The one seeded random source of a run.
//
// All game randomness goes through eng::Rng() so that a run started with the same
// seed and inputs plays out the same. The generator and the mappings to ranges are
// our own (not std:: distributions), so results are identical across standard
// libraries.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();

    /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float Value();
    /// A point uniformly inside the unit circle.
    Vec2 InsideUnitCircle();
    bool Chance(float probability) { return Value() < probability; }

private:
    uint64_t s_[4]{};
};

/// The process-wide source used by game code.
Random& Rng();

}  // namespace eng
