// Shared by every fuzz target: a quiet log, the shipped content, and a check that
// stops the run (libFuzzer records the input) when a property does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace gbfuzz {

/// Bad input is logged by design; millions of log lines would only slow the search.
/// GB_FUZZ_LOG=1 keeps the log on (to see what one input does).
inline void QuietLog() {
    static const bool once = [] {
        if (!std::getenv("GB_FUZZ_LOG")) eng::log::SetEnabled(false);
        return true;
    }();
    (void)once;
}

/// A property of the code under test failed for the current input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

inline std::string_view Text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace gbfuzz
