// The figures a designer reads off many simulated matches: a win rate with its 95%
// confidence interval, and the quartiles of a measured quantity.
//
// The interval is Wilson's score interval, not the normal ("Wald") one: at the win
// rates the game is tuned for (a few to a few tens of percent) and at a few hundred
// matches per cell, Wald's interval leaves [0, 1] and is far too narrow near 0 and 1,
// while Wilson's stays inside and keeps close to its stated 95% coverage. With no
// matches at all the interval is the whole [0, 1].
//
// Quartiles are the linear interpolation between order statistics (position
// (n − 1) × p of the sorted values, the common spreadsheet rule), so the median of an
// even count is the mean of the middle two. An empty sample gives zeros.
#pragma once

#include <vector>

namespace gb {

/// z of the two-sided 95% interval of the standard normal distribution.
inline constexpr double kZ95 = 1.959963984540054;

struct Interval {
    double low = 0, high = 1;
};

/// Wilson's score interval for `successes` of `trials` (0 ≤ successes ≤ trials).
Interval WilsonInterval(long successes, long trials, double z = kZ95);

struct Quartiles {
    double q1 = 0, median = 0, q3 = 0;
};

/// The value at fraction `p` (0..1) of the sorted `values` (see the file comment).
double Quantile(std::vector<double> values, double p);
Quartiles QuartilesOf(const std::vector<double>& values);

}  // namespace gb
