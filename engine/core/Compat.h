// What the C++ libraries we build with do not all have yet, in one place.
//
// The browser build compiles against libc++ 13 (emscripten 3.1.6), which lacks:
//  - <coroutine>: it has the same machinery as <experimental/coroutine>; eng::coro
//    names whichever the library offers, so routines are written once;
//  - floating-point std::to_chars: ShortestFloatText falls back to printf's %g at the
//    smallest precision that reads back to the same float;
//  - std::bit_cast: eng::BitCast copies the bytes where the library lacks it.
// All are chosen by feature tests, never by platform: a library that gains the
// feature uses it. (libc++ 13 also has no std::format, and clang 14 cannot capture a
// structured binding in a lambda: don't use either; an init-capture `[x = x]` works.)
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif

#include <charconv>
#include <type_traits>
#include <version>
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace eng {

/// The bits of `from` read as a `To` of the same size (a float's bit pattern).
template <typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

/// The fallback of ShortestFloatText: printf's %g at the smallest precision that
/// reads back to `f` (9 significant digits always do), giving the same number as
/// to_chars. One case needs care: where to_chars writes a large float in plain
/// notation because that is no longer than the scientific one ("90282311680", not
/// "9.028231e+10"), it writes the float's exact digits, which differ from the rounded
/// ones. Public so it can be checked against to_chars where both exist.
inline std::string ShortestFloatTextByPrintf(float f) {
    char buf[64];
    int precision = 1;
    for (; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    const char* e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // Scientific length: the digits, a point when there are several, "e+NN".
    const int scientific = precision + (precision > 1 ? 1 : 0) + 4;
    if (exponent >= precision && exponent + 1 <= scientific) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(f));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    return buf;
}

/// The shortest decimal text that reads back to exactly `f` ("0.7" for 0.7f, not
/// "0.699999988").
inline std::string ShortestFloatText(float f) {
#if defined(__cpp_lib_to_chars)
    char buf[48];
    auto result = std::to_chars(buf, buf + sizeof buf, f);
    if (result.ec == std::errc{}) return std::string(buf, result.ptr);
#endif
    return ShortestFloatTextByPrintf(f);
}

}  // namespace eng
