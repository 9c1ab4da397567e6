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

#include "engine/net/HttpAsync.h"
#include "game/services/RemoteConfigClient.h"

namespace gb {

struct HttpRemoteConfigOptions {
    /// Time allowed to reach the server (TCP and TLS).
    std::chrono::milliseconds connectTimeout{1500};
    /// Time allowed for the whole fetch. Boot waits at most 5 s for the answer, so
    /// this stays under that and a late answer never arrives after boot gave up.
    std::chrono::milliseconds totalTimeout{4000};
};

class HttpRemoteConfigClient final : public IRemoteConfigClient {
public:
    using Clock = std::chrono::system_clock;

    /// `url`: the operator's endpoint (may carry a token in its query; only its
    /// scheme and host are ever logged). Empty: no remote configuration, nothing is
    /// ever sent. `post` hands continuations to the main thread. `now` is read on the
    /// main thread only (fetch times and throttling windows).
    HttpRemoteConfigClient(std::string url, MainThreadPoster post,
                           std::function<Clock::time_point()> now = Clock::now,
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
    ///    a day). Any other status, a transport error, a timeout, or a 200 whose body
    ///    is not a JSON object: LastFetch Failure/Error and the values fetched before
    ///    are kept. All of these complete the task with Completed.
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

private:
    /// Parameters in the server's order: the member's name and its value as JSON text.
    using Values = std::vector<std::pair<std::string, std::string>>;
    struct Outcome;     // what one exchange ended with
    struct WorkerLink;  // what the client shares with its worker threads

    /// The request, and the parsing of its answer (off the main thread on a desktop).
    static eng::HttpRequest MakeRequest(const std::string& url, const HttpRemoteConfigOptions& options);
    static Outcome Interpret(const eng::HttpResponse& response);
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
