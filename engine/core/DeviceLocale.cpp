/*
 * Picks a locale text from two environment values and splits such texts, with the language and
 * region parsers both relying on LanguagePart to find where the language ends.
 */
#include "engine/core/DeviceLocale.h"

#include <cctype>

namespace eng {
namespace {

bool IsSeparator(char c) { return c == '_' || c == '-' || c == '.' || c == '@'; }

std::string_view LanguagePart(std::string_view locale) {
    std::size_t end = 0;
    while (end < locale.size() && !IsSeparator(locale[end])) ++end;
    return locale.substr(0, end);
}

}  // namespace

std::string LocaleFromEnvironment(const char* lcAll, const char* lang) {
    if (lcAll && *lcAll) return lcAll;
    if (lang && *lang) return lang;
    return {};
}

std::string LocaleLanguageCode(std::string_view locale) {
    const std::string_view part = LanguagePart(locale);
    if (part == "C" || part == "POSIX") return {};
    std::string out;
    for (char c : part) {
        // The casts to unsigned char are needed because the ctype functions are undefined for
        // negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};  // not a language code at all
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string LocaleRegion(std::string_view locale) {
    const std::size_t lang = LanguagePart(locale).size();
    // Only '_' or '-' introduces a region: "C.UTF-8" and "vi@latin" stop here with an empty
    // result.
    if (lang >= locale.size() || (locale[lang] != '_' && locale[lang] != '-')) return {};
    std::string out;
    for (std::size_t i = lang + 1; i < locale.size() && !IsSeparator(locale[i]); ++i)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    return out;
}

}  // namespace eng
