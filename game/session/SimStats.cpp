/*
 * Computes a confidence interval for a success rate and interpolated quantiles of a sample, with
 * no state kept between calls.
 */
#include "game/session/SimStats.h"

#include <algorithm>
#include <cmath>

namespace gb {

// Successes outside 0..trials are clamped. 0 of 10 at 95% gives about [0, 0.278].
Interval WilsonInterval(long successes, long trials, double z) {
    if (trials <= 0) return {0, 1};
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(std::clamp(successes, 0L, trials)) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // Rounding may put an end a hair outside at p = 0 or 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double Quantile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For {1, 2, 3, 4} and p = 0.25 the position is 0.75, giving 1.75.
    const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(at));
    // At p = 1 there is no next element, so the last one serves as both ends.
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

Quartiles QuartilesOf(const std::vector<double>& values) {
    return {Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75)};
}

}  // namespace gb
