// Whether the game is online: one of the services it is configured with answered
// recently.
//
// The answer is kept up to date by a worker thread and read without blocking, so the
// frame loop may ask every frame. One round of checks probes the configured hosts
// (the operator's URLs): at least one of them must accept a TCP connection within
// `probeTimeoutMs` (its name resolved, a route to it, the port open). A host that
// refuses, a name that does not resolve and a probe that times out all count as no
// answer. Rounds repeat every `intervalSeconds`.
//
// Reachable() is true only while the last answer is fresh: a round that found no
// host answering clears it at once, and an answer older than `freshSeconds` (a worker
// stuck in a slow name lookup) no longer counts. With no host configured nothing can
// answer, so the game is offline whatever the device's own connection: a route to
// the internet says nothing about a service of ours. Until the first round has ended
// the answer is no; WaitForFirstRound lets a caller give that round a moment.
//
// The browser page cannot open sockets; there the answer is navigator.onLine, read
// at each call, and still no when no host is configured
// (engine/web/NetworkMonitor.cpp); Start does nothing.
#pragma once

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class NetworkMonitor {
public:
    struct Options {
        /// Absolute http(s) URLs whose hosts are probed (their port, else 80 or 443).
        /// Empty texts are ignored.
        std::vector<std::string> probeUrls;
        /// Milliseconds allowed for one host's connect (the name lookup before it is
        /// the system resolver's, with its own timeouts: it runs on the worker too).
        long probeTimeoutMs = 1500;
        /// Seconds between two rounds of checks.
        double intervalSeconds = 10;
        /// Seconds an answer counts for; 0: three intervals.
        double freshSeconds = 0;
    };

    explicit NetworkMonitor(Options options);
    /// Tells the worker to stop and returns at once: a round in progress (a slow name
    /// lookup) finishes on its own and the worker then ends, without touching this.
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    /// Starts the worker thread (once; later calls do nothing).
    void Start();
    /// Waits up to `seconds` for the worker's first round to end; true when it has.
    bool WaitForFirstRound(double seconds);
    /// A configured host answered within the last freshSeconds. Never blocks; safe
    /// from any thread.
    bool Reachable() const;
    /// Runs one round on the calling thread (blocking: probes wait) and returns and
    /// keeps its answer.
    bool CheckNow();
    /// Whether any non-empty host is configured.
    bool HasHosts() const;

    /// The system has a route towards the internet (IPv4 or IPv6).
    static bool HasRoute();
    /// `url`'s host accepts a TCP connection on its port within `timeoutMs`.
    static bool ProbeHost(const std::string& url, long timeoutMs);
    /// The host and port a URL names ("[::1]" as "::1"; the scheme's port, 80 or 443,
    /// when none is given). False for other schemes, no host or an unreadable port.
    static bool UrlHostPort(const std::string& url, std::string& host, int& port);

    /// What the worker shares with this object; it outlives whichever ends last.
    struct State {
        Options options;
        /// Steady-clock nanoseconds of the last answer; kNever: none counts.
        static constexpr long long kNever = -1;
        std::atomic<long long> answeredAt{kNever};
        bool firstRoundDone = false;  ///< under `mutex`
        std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
        bool started = false;
    };

private:
    std::shared_ptr<State> state;
};

}  // namespace eng
