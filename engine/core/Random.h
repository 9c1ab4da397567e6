// The one seeded random source of a run.
//
// All game randomness goes through eng::Rng() so that a run started with the same
// seed and inputs plays out the same (a run lives on one thread; each thread has its
// own source). The generator and the mappings to ranges are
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

/// The source used by game code: one per thread, so matches played side by side on
/// several threads never draw from each other's sequence. A thread's source starts
/// from the default seed; whoever starts a run seeds it (the simulator seeds it for
/// every match).
Random& Rng();

}  // namespace eng
