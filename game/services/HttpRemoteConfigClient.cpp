#include "game/services/HttpRemoteConfigClient.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>

#include <nlohmann/json.hpp>

#include "game/core/JsonRecord.h"

#include "engine/core/Log.h"

namespace gb {

// Outlives the client for as long as a worker holds it. The destructor clears `alive`
// under the mutex, so once it returns no worker calls the poster again; continuations
// already queued check `alive` before they touch the client.
struct HttpRemoteConfigClient::WorkerLink {
    std::mutex mutex;
    std::atomic<bool> alive{true};
    MainThreadPoster post;
};

namespace {

constexpr std::chrono::seconds kDefaultRetryAfter{60};
constexpr std::chrono::seconds kMaxRetryAfter{24 * 60 * 60};

// Only the delta-seconds form of Retry-After; an HTTP date counts as unusable and
// gets the default window.
std::optional<std::chrono::seconds> ParseRetryAfter(const eng::HttpHeaders& headers) {
    const auto it = headers.find("Retry-After");
    if (it == headers.end()) return std::nullopt;
    const std::string& text = it->second;
    long long seconds = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc{} || end != text.data() + text.size() || seconds < 0) return std::nullopt;
    return std::chrono::seconds(seconds);
}

}  // namespace

HttpRemoteConfigClient::HttpRemoteConfigClient(std::string url_, MainThreadPoster post,
                                               std::function<Clock::time_point()> now_,
                                               HttpRemoteConfigOptions options_)
    : url(std::move(url_)),
      origin(eng::UrlOriginForLog(url)),
      now(std::move(now_)),
      options(options_),
      link(std::make_shared<WorkerLink>()) {
    link->post = std::move(post);
    RestoreThrottle();
}

void HttpRemoteConfigClient::RestoreThrottle() {
    if (!options.throttleStore || !options.throttleStore->HasKey(REMOTE_CONFIG_THROTTLED_UNTIL)) return;
    const std::string text = options.throttleStore->GetString(REMOTE_CONFIG_THROTTLED_UNTIL);
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc{} || end != text.data() + text.size() || seconds < 0) {
        eng::log::Warn("Remote config: stored throttling end \"{}\" is unreadable; ignored", text);
        return;
    }
    // A window longer than the longest a server may ask for means a clock that moved
    // back or a damaged value: never wait longer than that from now.
    const Clock::time_point at = now();
    const Clock::time_point until{std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(std::min<long long>(
        seconds, std::chrono::duration_cast<std::chrono::seconds>((at + kMaxRetryAfter).time_since_epoch()).count())))};
    if (until <= at) return;
    throttledUntil = until;
    eng::log::Info("Remote config: {} asked us to wait; no fetch before {} s from now", origin,
                   std::chrono::duration_cast<std::chrono::seconds>(until - at).count());
}

void HttpRemoteConfigClient::SaveThrottle() {
    if (!options.throttleStore) return;
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(throttledUntil.time_since_epoch()).count();
    options.throttleStore->SetString(REMOTE_CONFIG_THROTTLED_UNTIL, std::to_string(seconds));
    options.throttleStore->Flush();
}

HttpRemoteConfigClient::~HttpRemoteConfigClient() {
    std::lock_guard lock(link->mutex);
    link->alive = false;
}

void HttpRemoteConfigClient::PostIfAlive(std::function<void()> work) {
    link->post([l = link, work = std::move(work)] {
        if (l->alive) work();
    });
}

void HttpRemoteConfigClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    PostIfAlive([done = std::move(done)] { done(DependencyStatus::Available); });
}

void HttpRemoteConfigClient::SetDefaults(std::map<std::string, std::string> defaults_) {
    defaults = std::move(defaults_);
}

void HttpRemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration,
                                        std::function<void(FetchTaskResult)> done) {
    if (url.empty()) {
        eng::log::Info("Remote config: no URL configured, nothing fetched");
        RecordFailure(FetchFailureReason::NotConfigured);
        PostIfAlive([done = std::move(done)] { done(FetchTaskResult::Faulted); });
        return;
    }
    const Clock::time_point at = now();
    if (at < throttledUntil) {
        // Asking again inside the window would only prolong it.
        RecordFailure(FetchFailureReason::Throttled);
        PostIfAlive([done = std::move(done)] { done(FetchTaskResult::Completed); });
        return;
    }
    if (cacheExpiration > std::chrono::seconds::zero() && fetched && lastFetch.status == LastFetchStatus::Success &&
        at - lastFetch.fetchTime < cacheExpiration) {
        PostIfAlive([done = std::move(done)] { done(FetchTaskResult::Completed); });
        return;
    }
    StartWorker(std::move(done));
}

void HttpRemoteConfigClient::StartWorker(std::function<void(FetchTaskResult)> done) {
    eng::log::Info("Remote config: fetching from {}", origin);
    // The worker captures `this` only to hand it to the continuation, which uses it
    // after checking `alive` on the main thread, where the client is destroyed.
    // The answer arrives on a worker thread (desktop) or from the page's event loop
    // (browser); either way it is parsed there and applied on the main thread.
    eng::HttpPerformAsync(MakeRequest(url, options), [this, l = link, done](eng::HttpResponse response) mutable {
        Outcome outcome = InterpretAnswer(response);
        std::lock_guard lock(l->mutex);
        if (!l->alive) return;
        l->post([this, l, outcome = std::move(outcome), done = std::move(done)] {
            if (!l->alive) return;
            Apply(outcome);
            done(FetchTaskResult::Completed);
        });
    });
}

eng::HttpRequest HttpRemoteConfigClient::MakeRequest(const std::string& url, const HttpRemoteConfigOptions& options) {
    eng::HttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    request.connectTimeoutMs = static_cast<long>(options.connectTimeout.count());
    request.totalTimeoutMs = static_cast<long>(options.totalTimeout.count());
    request.allowCrossHostRedirects = options.allowCrossHostRedirects;
    return request;
}

RemoteConfigAnswer HttpRemoteConfigClient::InterpretAnswer(const eng::HttpResponse& response) {
    Outcome outcome;
    if (!response.ok) {
        outcome.problem = "transport error: " + response.error;
        return outcome;
    }
    if (response.status == 429) {
        outcome.kind = Outcome::Kind::Throttled;
        outcome.retryAfter = ParseRetryAfter(response.headers);
        return outcome;
    }
    if (response.status != 200) {
        outcome.problem = "HTTP status " + std::to_string(response.status);
        return outcome;
    }
    // ordered_json keeps the members in the document's order, which is the order the
    // configuration text is rebuilt in. ParseText bounds the nesting, so re-encoding
    // each member below cannot exhaust this thread's stack.
    nlohmann::ordered_json document;
    try {
        document = json::ParseText<nlohmann::ordered_json>(response.body);
    } catch (const json::RecordError& e) {
        outcome.problem = std::string("the answer is not valid JSON: ") + e.what();
        return outcome;
    }
    if (!document.is_object()) {
        outcome.problem = std::string("the answer is a JSON ") + document.type_name() + ", not an object";
        return outcome;
    }
    try {
        for (const auto& [key, value] : document.items()) outcome.values.emplace_back(key, value.dump());
    } catch (const nlohmann::json::exception& e) {
        outcome.values.clear();
        outcome.problem = std::string("the answer cannot be re-encoded: ") + e.what();
        return outcome;
    }
    outcome.kind = Outcome::Kind::Fetched;
    return outcome;
}

void HttpRemoteConfigClient::Apply(const Outcome& outcome) {
    const Clock::time_point at = now();
    switch (outcome.kind) {
        case Outcome::Kind::Fetched:
            fetched = outcome.values;
            lastFetch.status = LastFetchStatus::Success;
            lastFetch.failureReason = FetchFailureReason::None;
            lastFetch.fetchTime = at;
            eng::log::Info("Remote config: fetched {} parameters from {}", outcome.values.size(), origin);
            return;
        case Outcome::Kind::Throttled: {
            const std::chrono::seconds window = std::min(outcome.retryAfter.value_or(kDefaultRetryAfter),
                                                         kMaxRetryAfter);
            throttledUntil = at + window;
            SaveThrottle();
            RecordFailure(FetchFailureReason::Throttled);
            eng::log::Warn("Remote config: {} asks us to wait {} s before fetching again", origin, window.count());
            return;
        }
        case Outcome::Kind::Failed:
            RecordFailure(FetchFailureReason::Error);
            eng::log::Warn("Remote config: fetch from {} failed ({}); keeping the values fetched before", origin,
                           outcome.problem);
            return;
    }
}

void HttpRemoteConfigClient::RecordFailure(FetchFailureReason reason) {
    lastFetch.status = LastFetchStatus::Failure;
    lastFetch.failureReason = reason;
    lastFetch.throttledEndTime = throttledUntil;
}

FetchInfo HttpRemoteConfigClient::LastFetch() const { return lastFetch; }

void HttpRemoteConfigClient::ActivateAsync(std::function<void(bool)> done) {
    const bool changed = fetched && *fetched != active;
    if (changed) active = *fetched;
    PostIfAlive([done = std::move(done), changed] { done(changed); });
}

std::vector<std::string> HttpRemoteConfigClient::ActiveKeys() const {
    std::vector<std::string> keys;
    keys.reserve(active.size());
    for (const auto& [key, value] : active) keys.push_back(key);
    return keys;
}

std::string HttpRemoteConfigClient::GetValueString(const std::string& key) const {
    // A linear scan: the record has a few dozen members and is read once per start.
    for (const auto& [k, value] : active)
        if (k == key) return value;
    if (const auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
}

}  // namespace gb
