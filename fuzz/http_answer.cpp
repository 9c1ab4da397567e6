// The HTTP answer handling: raw response header lines, the status, Retry-After and the
// body as the remote configuration client reads them, and the host check applied to a
// redirect target.
//
// Input: the first byte picks the status; header lines follow, one per '\n', up to an
// empty line; the rest is the body. The first header line is also treated as a
// redirect target URL.
#include <cstdint>
#include <string>

#include "engine/net/HttpClient.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/HttpRemoteConfigClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    if (size == 0) return 0;
    static constexpr long kStatuses[] = {200, 429, 301, 302, 404, 500, 503, 0};
    eng::HttpResponse response;
    response.status = kStatuses[data[0] % 8];
    response.ok = response.status != 0;

    std::string_view rest = gbfuzz::Text(data + 1, size - 1);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty() || line == "\r") break;
        if (first) {
            (void)eng::UrlHost(line);
            (void)eng::UrlOriginForLog(line);
            first = false;
        }
        eng::ParseHeaderLine(line, response.headers);
    }
    response.body = std::string(rest);

    const gb::RemoteConfigAnswer answer = gb::HttpRemoteConfigClient::InterpretAnswer(response);
    using Kind = gb::RemoteConfigAnswer::Kind;
    gbfuzz::Check(answer.kind != Kind::Fetched || response.status == 200, "only a 200 is fetched");
    gbfuzz::Check(answer.kind != Kind::Throttled || response.status == 429, "only a 429 throttles");
    if (answer.retryAfter) gbfuzz::Check(answer.retryAfter->count() >= 0, "Retry-After is not negative");
    return 0;
}
