/*
 * Computes easing fractions in closed form. Evaluate settles the ends and NaN first, so the
 * formulas see only progress strictly between 0 and 1, and the power families go through shared
 * helpers.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace eng::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the back curves (about 10%)
constexpr float kBackInOut = kBack * 1.525f;  // same visible overshoot on each half

// Plain repeated multiplication, meant for the small whole exponents used here; n = 0 gives 1.
float Pow(float v, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= v;
    return r;
}

// The power families share one shape: t^n in, its mirror out, halves joined in-out.
float PowIn(float t, int n) { return Pow(t, n); }
float PowOut(float t, int n) { return 1 - Pow(1 - t, n); }
float PowInOut(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    // Returning the ends directly keeps them exact, free of rounding in sin, cos and sqrt.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return PowIn(t, 2);
        case Ease::OutQuad: return PowOut(t, 2);
        case Ease::InOutQuad: return PowInOut(t, 2);
        case Ease::InCubic: return PowIn(t, 3);
        case Ease::OutCubic: return PowOut(t, 3);
        case Ease::InOutCubic: return PowInOut(t, 3);
        case Ease::InQuint: return PowIn(t, 5);
        case Ease::OutQuint: return PowOut(t, 5);
        case Ease::InOutQuint: return PowInOut(t, 5);
        // With t inside 0..1 the square roots of the circular curves get no negative argument.
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        // InBack mirrored: at t = 0.5 InBack gives about -0.088 and this about 1.088.
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (Pow(2 * t - 2, 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
    }
    // Reached only by a value cast from outside the enumeration, since the listed cases return.
    log::Warn("Unknown ease {}, using linear", static_cast<int>(ease));
    return t;
}

}  // namespace eng::tween
