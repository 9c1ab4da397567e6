// The desktop remote-configuration client: one HTTP(S) GET of a JSON object whose
// members are the operator's parameters.
//
// Threading: every method is called, and the object destroyed, on the main thread.
// Only the network exchange (and the parsing of its answer) runs on a worker thread;
// its result reaches the client through the poster, so all state changes happen on
// the main thread. The poster must accept calls from any thread. Destroying the
// client while a fetch is in flight is safe: the worker finishes on its own, and
// neither it nor any continuation still queued touches the client or calls its `done`
// callback afterwards.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/kv/KeyValueStore.h"
#include "engine/net/HttpAsync.h"
#include "engine/net/HttpClient.h"
#include "game/services/RemoteConfigClient.h"

namespace gb {

struct HttpRemoteConfigOptions {
    /// Time allowed to reach the server (TCP and TLS).
    std::chrono::milliseconds connectTimeout{1500};
    /// Time allowed for the whole fetch. Boot waits at most 5 s for the answer, so
    /// this stays under that and a late answer never arrives after boot gave up.
    std::chrono::milliseconds totalTimeout{4000};
    /// Follow redirects to other hosts too (the settings' allowCrossHostRedirects).
    /// Off: only redirects to the configured host are followed, so an answer on a
    /// plain-http path cannot send the game to someone else's server.
    bool allowCrossHostRedirects = false;
    /// Where a server's "wait before asking again" (429 Retry-After) is kept, so a
    /// restart honours it instead of asking at once. Null: kept for this run only.
    /// Must outlive the client; used on the main thread only.
    eng::KeyValueStore* throttleStore = nullptr;
};

/// Store key of the end of the server's throttling window: seconds since the epoch
/// (UTC) as decimal text.
inline constexpr const char* REMOTE_CONFIG_THROTTLED_UNTIL = "REMOTE_CONFIG_THROTTLED_UNTIL";

/// What one answer of the server means for the remote configuration. Public so the
/// answer handling can be tested and fuzzed without a network.
struct RemoteConfigAnswer {
    enum class Kind { Fetched, Throttled, Failed };
    Kind kind = Kind::Failed;
    /// Fetched: parameters in the server's order, each member's name and its value as
    /// compact JSON text.
    std::vector<std::pair<std::string, std::string>> values;
    /// Throttled: the server's Retry-After in seconds; absent when missing or unusable.
    std::optional<std::chrono::seconds> retryAfter;
    /// Failed: what to tell the log.
    std::string problem;
};

class HttpRemoteConfigClient final : public IRemoteConfigClient {
public:
    using Clock = std::chrono::system_clock;

    /// `url`: the operator's endpoint (may carry a token in its query; only its
    /// scheme and host are ever logged). Empty: no remote configuration, nothing is
    /// ever sent. `post` hands continuations to the main thread. `now` is read on the
    /// main thread only (fetch times and throttling windows).
    HttpRemoteConfigClient(std::string url, MainThreadPoster post, std::function<Clock::time_point()> now = Clock::now,
                           HttpRemoteConfigOptions options = {});
    ~HttpRemoteConfigClient() override;

    HttpRemoteConfigClient(const HttpRemoteConfigClient&) = delete;
    HttpRemoteConfigClient& operator=(const HttpRemoteConfigClient&) = delete;

    /// A desktop needs nothing installed: always posts Available.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(std::map<std::string, std::string> defaults) override;

    /// Outcomes, all posted to the main thread:
    ///  - no URL configured: Faulted, LastFetch Failure/Error, no network touched;
    ///  - inside a throttling window: Completed, LastFetch Failure/Throttled, the
    ///    server is not asked;
    ///  - `cacheExpiration` > 0 and the last success is younger than it: Completed,
    ///    the values already fetched stand;
    ///  - otherwise one GET. 200 with a JSON object: LastFetch Success and the
    ///    object's members become the fetched values. 429: LastFetch Failure/Throttled
    ///    for Retry-After seconds (60 when absent or not a number of seconds, at most
    ///    a day), kept in `throttleStore` across restarts. Any other status, a
    ///    transport error, a timeout, a refused redirect, or a 200 whose body is not a
    ///    JSON object within the reader's limits (json::ParseText: nesting, numbers):
    ///    LastFetch Failure/Error and the values fetched before are kept. All of these
    ///    complete the task with Completed.
    /// Faulted therefore means only that the fetch could not be started at all.
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskResult)> done) override;

    /// The outcome of the last fetch that finished. `fetchTime` is the time of the last
    /// successful fetch (the epoch before any). Pending until a fetch has finished.
    FetchInfo LastFetch() const override;

    /// The fetched set replaces the active set as a whole; posts `done(true)` when that
    /// changed the active keys, their order or their values. Nothing fetched yet:
    /// posts `done(false)` and keeps the active set.
    void ActivateAsync(std::function<void(bool)> done) override;
    std::vector<std::string> ActiveKeys() const override;
    /// Active value of `key` as JSON text; else its in-app default; else "".
    std::string GetValueString(const std::string& key) const override;

    /// What an answer means (status, Retry-After, body). Runs on the worker thread;
    /// never throws, whatever the bytes.
    static RemoteConfigAnswer InterpretAnswer(const eng::HttpResponse& response);

private:
    /// Parameters in the server's order: the member's name and its value as JSON text.
    using Values = std::vector<std::pair<std::string, std::string>>;
    using Outcome = RemoteConfigAnswer;
    struct WorkerLink;  // what the client shares with its worker threads

    /// The request of one fetch; its answer goes through InterpretAnswer off the main
    /// thread on a desktop.
    static eng::HttpRequest MakeRequest(const std::string& url, const HttpRemoteConfigOptions& options);
    void RestoreThrottle();
    void SaveThrottle();
    void PostIfAlive(std::function<void()> work);
    void StartWorker(std::function<void(FetchTaskResult)> done);
    void Apply(const Outcome& outcome);
    void RecordFailure(FetchFailureReason reason);

    std::string url;
    std::string origin;  // scheme and host of `url`: the only part that is logged
    std::function<Clock::time_point()> now;
    HttpRemoteConfigOptions options;
    std::shared_ptr<WorkerLink> link;

    std::map<std::string, std::string> defaults;
    std::optional<Values> fetched;  // absent until a fetch succeeded
    Values active;
    FetchInfo lastFetch;
    Clock::time_point throttledUntil{};
};

}  // namespace gb
