// The parts of the HTTP client every backend shares: header-name order and the
// loggable form of a URL.
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>

namespace eng {

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string UrlOriginForLog(std::string_view url) {
    if (url.empty()) return "(no url)";
    const auto sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0) return "(invalid url)";
    const std::string_view scheme = url.substr(0, sep);
    const bool schemeOk = std::all_of(scheme.begin(), scheme.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '+' || ch == '-' || ch == '.';
    });
    if (!schemeOk) return "(invalid url)";
    std::string_view authority = url.substr(sep + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Credentials ("user:password@") come before the last '@' of the authority.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty()) return "(invalid url)";
    return std::string(scheme) + "://" + std::string(authority);
}

}  // namespace eng
