#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>

namespace eng {
namespace {

// libcurl's global set-up is not thread-safe itself; doing it once here lets any
// thread make the first request. It is never torn down: the process keeps it.
void EnsureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Transfer {
    HttpResponse* response = nullptr;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response->body.size() + n > t->maxBodyBytes) {
        t->bodyTooLarge = true;
        return 0;  // any short count makes libcurl abort the transfer
    }
    t->response->body.append(data, n);
    return n;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    ParseHeaderLine(std::string_view(data, n), t->response->headers);
    return n;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

constexpr int kMaxRedirects = 5;

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

void ParseHeaderLine(std::string_view line, HttpHeaders& headers) {
    // Every response of a redirect chain (and a "100 Continue") starts with its own
    // status line; only the final response's headers are kept.
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return;  // blank line ending the block
    const std::string_view name = Trim(line.substr(0, colon));
    if (!name.empty()) headers[std::string(name)] = std::string(Trim(line.substr(colon + 1)));
}

std::string UrlHost(std::string_view url) {
    EnsureCurlGlobalInit();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) return {};
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return {};
    std::string out(host);
    curl_free(host);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

HttpResponse HttpPerform(const HttpRequest& request) {
    HttpResponse response;
    EnsureCurlGlobalInit();

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        response.error = "could not create an HTTP session";
        return response;
    }
    CURL* c = easy.get();

    // A header carrying a line break would smuggle extra headers into the request.
    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    auto addHeader = [&headerList](const std::string& line) {
        // On failure curl_slist_append leaves the list as it was and returns null.
        curl_slist* head = curl_slist_append(headerList.get(), line.c_str());
        if (!head) return false;
        (void)headerList.release();
        headerList.reset(head);
        return true;
    };
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
            response.error = "invalid request header";
            return response;
        }
        if (!addHeader(name + ": " + value)) {
            response.error = "out of memory building request headers";
            return response;
        }
    }

    Transfer transfer{&response, request.maxBodyBytes, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Signals cannot be used for timeouts in a multi-threaded program.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed below, one hop at a time, so each target's host can be
    // checked before anything is sent to it.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Rejects up front a response that announces a body over the limit; OnBody
    // catches the ones that do not announce their size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);

    const std::string& m = request.method;
    const bool sendsBody = !request.body.empty() || m == "POST" || m == "PUT" || m == "PATCH";
    if (m == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (sendsBody) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        if (m != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, m.c_str());
        // Waiting for "100 Continue" only adds a round trip for our small bodies.
        (void)addHeader("Expect:");
    } else if (m != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, m.c_str());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    if (headerList) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    std::string url = request.url;
    const std::string host = UrlHost(url);
    CURLcode code = CURLE_OK;
    for (int hop = 0;; ++hop) {
        response.body.clear();
        response.headers.clear();
        errorBuffer[0] = '\0';
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        code = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        char* next = nullptr;
        if (code != CURLE_OK || !IsRedirect(status) || curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next) != CURLE_OK ||
            !next)
            break;
        const std::string target(next);  // libcurl owns `next` until the next perform
        if (hop >= kMaxRedirects) {
            response.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
            return response;
        }
        const std::string_view scheme = std::string_view(target).substr(0, target.find("://"));
        if (scheme != "http" && scheme != "https") {
            response.error = "redirect to a scheme other than http or https refused";
            return response;
        }
        if (!request.allowCrossHostRedirects && UrlHost(target) != host) {
            response.error = "redirect from " + UrlOriginForLog(url) + " to another host (" + UrlOriginForLog(target) +
                             ") refused";
            return response;
        }
        // A 303 (and, as every browser does, a 301 or 302 after a POST) continues as GET.
        if (status == 303 || ((status == 301 || status == 302) && m == "POST")) {
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        }
        url = target;
    }

    if (code == CURLE_OK) {
        response.ok = true;
    } else if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response body exceeds " + std::to_string(request.maxBodyBytes) + " bytes";
    } else {
        response.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
    }
    return response;
}

}  // namespace eng
