/*
 * Builds the CLI11 validators that check option text before it is converted. Each factory returns
 * a validator whose function gives an empty string to accept the text or a message to refuse it,
 * plus a short description of what is allowed. Limits are captured by value, because the
 * validators are used after the factory has returned.
 */
#include "app/commands/Options.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gb::app {
namespace {

std::string Range(long long min, long long max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long v = 0;
            // from_chars reports overflow through ec and stops at the first character that does
            // not fit, so "12x" is refused by the end test.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v < min || v > max)
                return "\"" + text + "\" is not " + Range(min, max);
            return {};
        },
        Range(min, max));
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || text.front() == '-' || ec != std::errc{} || end != text.data() + text.size())
                return "\"" + text + "\" is not a seed (a whole number from 0 to 18446744073709551615)";
            return {};
        },
        "0 to 2^64-1");
}

CLI::Validator ContentFolder() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            struct stat st {};
            // stat follows symbolic links, so a link to a folder is accepted.
            if (::stat(path.c_str(), &st) != 0)
                return "the content folder \"" + path + "\" cannot be used (" + std::strerror(errno) + ")";
            if (!S_ISDIR(st.st_mode)) return "the content folder \"" + path + "\" is not a folder";
            // Opening the folder proves that it can be listed, which stat alone does not show.
            DIR* dir = ::opendir(path.c_str());
            if (!dir) return "the content folder \"" + path + "\" cannot be read (" + std::strerror(errno) + ")";
            ::closedir(dir);
            return {};
        },
        "DIR");
}

CLI::Validator PositiveSeconds(double max) {
    const std::string range = "a number of seconds above 0 and at most " + std::to_string(static_cast<long long>(max));
    return CLI::Validator(
        [max, range](std::string& text) -> std::string {
            // strtod and not from_chars: the floating-point from_chars is missing from
            // some standard libraries we build with.
            char* end = nullptr;
            const double v = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
            // The number must use up the whole text: "10s" leaves end at the "s" and is refused.
            const bool whole = !text.empty() && end == text.c_str() + text.size();
            // Text such as "inf", "nan" or "1e400" parses without leftovers, so the finite test
            // has to refuse it.
            if (!whole || !std::isfinite(v) || !(v > 0) || v > max) return "\"" + text + "\" is not " + range;
            return {};
        },
        range);
}

}  // namespace gb::app
