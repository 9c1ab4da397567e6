// Checks for the numeric command-line options, and for the content folder option.
//
// CLI11 on its own turns "-1" into a huge unsigned seed and "inf" into an infinite
// time limit; these validators see the option's text before it is converted and
// refuse anything that is not a plain number inside the option's range, with a
// message naming the range. A refused option ends the program with status 2 (see
// Run), before anything is started.
#pragma once

#include <cstdint>
#include <limits>

#include <CLI/CLI.hpp>

namespace gb::app {

/// A decimal whole number (optional leading '-') in [min, max].
CLI::Validator WholeNumber(long long min, long long max);

/// A seed: a decimal whole number from 0 to 2^64 - 1 (no sign).
CLI::Validator SeedNumber();

/// A finite decimal number of seconds greater than 0 and at most `max`.
CLI::Validator PositiveSeconds(double max);

/// A content folder (--content): an existing folder this process can list. A missing
/// or unreadable one is named in the message, instead of surfacing later as a map or
/// record that cannot be found.
CLI::Validator ContentFolder();

/// Longest virtual time a simulated match may be given: a day.
inline constexpr double kMaxTimeLimitSeconds = 24 * 60 * 60;

}  // namespace gb::app
