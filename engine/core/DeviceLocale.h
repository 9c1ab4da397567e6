// The device's language setting, as the platform reports it.
//
// Desktop: the environment's locale, LC_ALL when it is set and not empty, else LANG
// (the two a user or a desktop session sets; "vi_VN.UTF-8", "pt_BR", "C"). The
// category variables (LC_MESSAGES, ...) are not consulted: a player changes the
// language of a session through LANG, and LC_ALL overrides everything when present.
// Browser page: navigator.language ("vi-VN"), or the same environment reading when
// the page has no navigator (node).
//
// Returned as the platform spells it; LocaleLanguageCode reduces it to the ISO 639
// language code.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// The locale text of the platform; empty when none is set.
std::string DeviceLocale();

/// The locale text of an environment: `lcAll` when not empty, else `lang` (either may
/// be null). Split out so the choice is testable without touching the process's
/// environment.
std::string LocaleFromEnvironment(const char* lcAll, const char* lang);

/// The lower-case language part of a locale text: "vi" for "vi_VN.UTF-8", "pt-BR",
/// "VI" or "vi@latin"; empty for "", "C" and "POSIX" (no language chosen).
std::string LocaleLanguageCode(std::string_view locale);

/// The region part in upper case: "VN" for "vi_VN.UTF-8" or "vi-vn", "HANT" for
/// "zh-Hant-TW" (the first subtag after the language); empty when there is none.
std::string LocaleRegion(std::string_view locale);

}  // namespace eng
