// The browser page's HTTP client: the browser's fetch (XMLHttpRequest underneath)
// through emscripten_fetch. Contracts in engine/net/HttpClient.h and HttpAsync.h.
//
// A page has one thread and must not block it, so only HttpPerformAsync works here;
// HttpPerform answers with a transport error at once (and logs it) instead of freezing
// the page. The browser applies its own rules on top of ours: a cross-origin server
// must allow the page's origin, and TLS is the browser's.
#include "engine/net/HttpAsync.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/fetch.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

// What one fetch keeps alive until its outcome: the texts emscripten_fetch points to.
struct Pending {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerPointers;
};

bool Schemed(std::string_view url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

void ReadHeaders(emscripten_fetch_t* fetch, HttpHeaders& out) {
    size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    if (!pairs) return;
    for (char** p = pairs; p[0] && p[1]; p += 2) out[p[0]] = p[1];
    emscripten_fetch_free_unpacked_response_headers(pairs);
}

void Finish(emscripten_fetch_t* fetch, bool transportOk) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    ReadHeaders(fetch, response.headers);
    // emscripten reports HTTP error statuses through onerror too; a status means a
    // whole response arrived, which is a completed exchange here as on the desktop.
    response.ok = transportOk || fetch->status != 0;
    if (response.body.size() > pending->request.maxBodyBytes) {
        response.ok = false;
        response.error = "response body over " + std::to_string(pending->request.maxBodyBytes) + " bytes";
    } else if (!response.ok) {
        response.error = "no response from " + UrlOriginForLog(pending->request.url) +
                         " (network, timeout, or not allowed for this page)";
    }
    emscripten_fetch_close(fetch);
    pending->done(std::move(response));
}

}  // namespace

HttpResponse HttpPerform(const HttpRequest& request) {
    HttpResponse response;
    response.error = "a browser page cannot wait for " + UrlOriginForLog(request.url) + "; use HttpPerformAsync";
    log::Error("HTTP: {}", response.error);
    return response;
}

void HttpPerformAsync(HttpRequest request, std::function<void(HttpResponse)> done) {
    if (!Schemed(request.url)) {
        HttpResponse refused;
        refused.error = "only http and https URLs are fetched: " + UrlOriginForLog(request.url);
        done(std::move(refused));
        return;
    }
    auto pending = std::make_unique<Pending>();
    pending->request = std::move(request);
    pending->done = std::move(done);
    const HttpRequest& r = pending->request;
    for (const auto& [name, value] : r.headers) {
        pending->headerTexts.push_back(name);
        pending->headerTexts.push_back(value);
    }
    for (const auto& t : pending->headerTexts) pending->headerPointers.push_back(t.c_str());
    pending->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", r.method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(r.totalTimeoutMs > 0 ? r.totalTimeoutMs : 0);
    attr.requestHeaders = pending->headerPointers.data();
    if (!r.body.empty()) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
    attr.userData = pending.get();
    const std::string url = r.url;
    Pending* raw = pending.release();  // owned by the fetch until Finish
    if (!emscripten_fetch(&attr, url.c_str())) {
        std::unique_ptr<Pending> back(raw);
        HttpResponse failed;
        failed.error = "the browser refused the request to " + UrlOriginForLog(url);
        back->done(std::move(failed));
    }
}

}  // namespace eng
