// Whether the device can reach the network now, as the operating system sees it.
//
// The answer is kept up to date by a worker thread and read without blocking, so the
// frame loop may ask every frame. One round of checks:
//  - no configured host: the system has a route to the internet at all (a datagram
//    socket "connected" to a public test address: the kernel looks the route up and
//    sends nothing; no default route, or only a loopback one, fails);
//  - configured hosts (the operator's URLs): at least one of them accepts a TCP
//    connection within `probeTimeoutMs` (its name resolved, a route to it, the port
//    open). A host that refuses, a name that does not resolve and a probe that times
//    out all count as unreachable.
// Rounds repeat every `intervalSeconds`. Until the first round ends the route check
// alone answers (it is made in the constructor and takes microseconds).
//
// The browser page cannot open sockets; there the answer is navigator.onLine, read
// at each call (engine/web/NetworkMonitor.cpp), and Start does nothing.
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
    };

    explicit NetworkMonitor(Options options);
    /// Tells the worker to stop and returns at once: a round in progress (a slow name
    /// lookup) finishes on its own and the worker then ends, without touching this.
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    /// Starts the worker thread (once; later calls do nothing).
    void Start();
    /// The last answer. Never blocks; safe from any thread.
    bool Reachable() const;
    /// Runs one round on the calling thread (blocking: probes wait) and returns and
    /// keeps its answer.
    bool CheckNow();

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
        std::atomic<bool> reachable{false};
        std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
        bool started = false;
    };

private:
    std::shared_ptr<State> state;
};

}  // namespace eng
