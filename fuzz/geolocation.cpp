// The geolocation service's answer as the location service reads it: any status and
// any body, with the device locale text read from the same bytes, and the printable
// form the log gives the body.
//
// Input: the first byte picks the HTTP outcome (a transport failure or a status); the
// next line is a locale text; the rest is the body.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/LocationService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    if (size == 0) return 0;
    static constexpr long kStatuses[] = {200, 200, 204, 301, 404, 429, 500, 0};
    eng::HttpResponse http;
    http.status = kStatuses[data[0] % 8];
    http.ok = http.status != 0;
    if (!http.ok) http.error = "timeout";

    std::string_view rest = gbfuzz::Text(data + 1, size - 1);
    const std::size_t end = rest.find('\n');
    const std::string_view locale = rest.substr(0, end);
    http.body = end == std::string_view::npos ? std::string() : std::string(rest.substr(end + 1));

    const std::string country = gb::LocationService::CountryOfLanguage(gb::LocationService::LanguageOfLocale(locale));
    gbfuzz::Check(country.size() == 2, "every language maps to a two-letter code");

    using Kind = gb::LocationService::Answer::Kind;
    const gb::LocationService::Answer a = gb::LocationService::Interpret(http);
    if (a.kind == Kind::Success) {
        gbfuzz::Check(http.ok && http.status >= 200 && http.status < 300, "only a 2xx answer succeeds");
        gbfuzz::Check(a.response.status == "success", "only the status \"success\" succeeds");
        const std::string& c = a.response.countryCode;
        gbfuzz::Check(c.size() == 2 && c[0] >= 'A' && c[0] <= 'Z' && c[1] >= 'A' && c[1] <= 'Z',
                      "a success carries two capital letters");
    }
    // What the log makes of the service's bytes: nothing that starts a line or drives a terminal.
    for (const char ch : eng::log::Printable(http.body)) {
        const auto b = static_cast<unsigned char>(ch);
        gbfuzz::Check(b >= 0x20 && b != 0x7f, "a printable log text holds no control byte");
    }
    if (!http.ok || http.status < 200 || http.status > 299)
        gbfuzz::Check(a.kind == Kind::SendError, "a failed exchange is a send error");
    return 0;
}
