// A small, blocking HTTP(S) client for the few requests a game makes: fetching a
// configuration document, a geolocation lookup, uploading a batch of analytics.
//
// HttpPerform blocks the calling thread until the exchange ends or a timeout fires.
// On a real network that can take seconds: call it from a worker thread, never from
// the frame loop. It is safe to call from several threads at once (each call owns its
// own connection; nothing is shared between calls).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// Orders header names case-insensitively (HTTP header names are not case-sensitive).
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

struct HttpRequest {
    /// Absolute http:// or https:// URL. Other schemes are refused, and redirects
    /// are only followed to http or https, at most 5 of them.
    std::string url;
    /// Extra request headers, sent in this order.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Request body; sent for POST, PUT and PATCH (and any method when non-empty).
    std::string body;
    /// "GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", ...
    std::string method = "GET";
    /// Milliseconds allowed for establishing the connection (TCP and TLS).
    long connectTimeoutMs = 2000;
    /// Milliseconds allowed for the whole exchange, connection included.
    long totalTimeoutMs = 4000;
    /// A response body larger than this aborts the exchange with an error.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    /// Off (the default): a redirect is followed only when it stays on the request's
    /// host (any port, http or https); one to another host ends the exchange with a
    /// transport error. On: redirects to any host are followed.
    bool allowCrossHostRedirects = false;
};

struct HttpResponse {
    /// The exchange completed at the transport level: a whole response arrived. An
    /// HTTP error status (404, 500, ...) still has ok == true; check `status`.
    bool ok = false;
    /// HTTP status code of the final response; 0 when no response line was received.
    long status = 0;
    /// The complete body when ok; whatever arrived otherwise (do not trust it).
    std::string body;
    /// Headers of the final response (after redirects). A repeated header keeps its
    /// last value.
    HttpHeaders headers;
    /// Why the transport failed (timeout, refused, truncated body, TLS, ...); empty
    /// when ok. Names at most the host and port, not the URL's path or query, so it
    /// may be logged.
    std::string error;
};

/// Performs one request and waits for its outcome. Never throws; every failure is
/// reported through `ok == false` and `error`. TLS peers and host names are verified
/// against the system's certificate store. A body shorter than its Content-Length, a
/// body over `maxBodyBytes` and a timeout are transport errors.
HttpResponse HttpPerform(const HttpRequest& request);

/// Reads one raw header line of a response into `headers`: a status line ("HTTP/...")
/// starts a new response and clears them (only the final response's headers count), a
/// "Name: value" line sets Name (trimmed; a repeated name keeps its last value), any
/// other line is ignored. Never throws on any bytes.
void ParseHeaderLine(std::string_view line, HttpHeaders& headers);

/// The host part of an absolute URL, lower-cased; empty when there is none.
std::string UrlHost(std::string_view url);

/// The part of a URL that is safe to write to a log: "scheme://host[:port]". User
/// names, passwords, paths, queries and fragments are dropped (operators may put
/// tokens there). Returns "(no url)" for an empty text and "(invalid url)" when no
/// scheme and host can be found.
std::string UrlOriginForLog(std::string_view url);

}  // namespace eng
