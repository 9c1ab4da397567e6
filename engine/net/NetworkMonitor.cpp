/*
 * Decides whether a configured service can be reached by opening TCP connections to the hosts of
 * the probe URLs. Start launches a detached thread on Loop, which runs a round of probes, stores
 * the answer as a steady-clock stamp in the shared State, and sleeps until the interval ends or
 * the monitor is destroyed. Reachable only compares the age of that stamp with freshSeconds, while
 * CheckNow runs the same kind of round on the calling thread. The options are written in the
 * constructor and only read after that, so they need no lock; the flags are guarded by the mutex.
 */
#include "engine/net/NetworkMonitor.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

/// Closes a socket when it goes out of scope.
struct Socket {
    int fd = -1;
    explicit Socket(int f) : fd(f) {}
    ~Socket() {
        if (fd >= 0) close(fd);
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
};

/// A datagram socket connected to `address`: the kernel picks a route (or answers
/// ENETUNREACH) without sending a packet.
bool RouteTo(const sockaddr* address, socklen_t length) {
    Socket s(socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (s.fd < 0) return false;
    return connect(s.fd, address, length) == 0;
}

/// A TCP connect to `address` that gives up after `timeoutMs`.
bool ConnectWithin(const addrinfo& a, long timeoutMs) {
    // Non-blocking, so connect returns at once with EINPROGRESS and the poll below sets the time
    // limit instead of the system's own connect timeout.
    Socket s(socket(a.ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol));
    if (s.fd < 0) return false;
    if (connect(s.fd, a.ai_addr, a.ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p{s.fd, POLLOUT, 0};
    // poll gives 0 on a timeout and -1 on an error; both count as no answer.
    if (poll(&p, 1, static_cast<int>(timeoutMs)) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // A refused connection also makes the socket writable, so SO_ERROR has to be read to tell
    // success from failure.
    return getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

long long SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Stops at the first host that answers. Silent hosts add up: three with one address each and a
// 1500 ms limit take 4.5 s, plus the name lookups.
bool RunRound(const NetworkMonitor::Options& options) {
    for (const std::string& url : options.probeUrls)
        if (!url.empty() && NetworkMonitor::ProbeHost(url, options.probeTimeoutMs)) return true;
    return false;  // nothing configured answers, or nothing is configured
}

/// Keeps a round's answer; true when it differs from the one before.
bool Keep(NetworkMonitor::State& state, bool answered) {
    // The exchange hands back the stamp it replaces, so the worker and a concurrent CheckNow each
    // compare with the answer just before their own. A failed round stores kNever, which clears
    // the earlier answer.
    const long long before = state.answeredAt.exchange(answered ? SteadyNow() : NetworkMonitor::State::kNever);
    return answered != (before != NetworkMonitor::State::kNever);
}

// Takes the shared_ptr by value, which keeps State alive for this thread after the NetworkMonitor
// is gone.
void Loop(std::shared_ptr<NetworkMonitor::State> state) {
    for (;;) {
        // Probes run without the mutex; otherwise the destructor would have to wait for a slow
        // round.
        const bool now = RunRound(state->options);
        if (Keep(*state, now)) log::Info("Network: {}", now ? "reachable" : "no network");
        std::unique_lock lock(state->mutex);
        if (!state->firstRoundDone) {
            state->firstRoundDone = true;
            state->wake.notify_all();
        }
        const auto interval = std::chrono::duration<double>(state->options.intervalSeconds);
        // The condition is tested before sleeping, so a stop requested during the round ends the
        // thread without waiting out the interval.
        state->wake.wait_for(lock, interval, [&] { return state->stopping; });
        if (state->stopping) return;
    }
}

}  // namespace

NetworkMonitor::NetworkMonitor(Options options) : state(std::make_shared<State>()) {
    state->options = std::move(options);
    // An interval of 10 s gives 30 s, so an answer outlasts a round that is late.
    if (state->options.freshSeconds <= 0) state->options.freshSeconds = 3 * state->options.intervalSeconds;
}

NetworkMonitor::~NetworkMonitor() {
    {
        std::lock_guard lock(state->mutex);
        // Set under the mutex so that Loop cannot test the flag, miss the notification and then
        // sleep a whole interval.
        state->stopping = true;
    }
    state->wake.notify_all();
}

void NetworkMonitor::Start() {
    {
        std::lock_guard lock(state->mutex);
        if (state->started) return;
        // Set before the thread is made, so two calls at the same time cannot start two workers.
        state->started = true;
    }
    if (!HasHosts()) {  // nothing to ask: offline for good, no thread needed
        std::lock_guard lock(state->mutex);
        // Lets a later WaitForFirstRound return true at once, while Reachable stays false because
        // no stamp was stored.
        state->firstRoundDone = true;
        log::Info("Network: no service configured, playing offline");
        return;
    }
    try {
        std::thread(Loop, state).detach();
    } catch (const std::system_error& e) {
        log::Warn("Network: could not start the reachability checks ({}); the route check stands", e.what());
    }
}

bool NetworkMonitor::WaitForFirstRound(double seconds) {
    std::unique_lock lock(state->mutex);
    // The wait also ends on stopping, so firstRoundDone is tested again to report only a finished
    // round.
    return state->wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return state->firstRoundDone || state->stopping;
    }) && state->firstRoundDone;
}

bool NetworkMonitor::Reachable() const {
    // Loaded once, so the kNever test and the age use the same stamp even if a round ends in
    // between.
    const long long at = state->answeredAt.load();
    if (at == State::kNever) return false;
    return static_cast<double>(SteadyNow() - at) * 1e-9 <= state->options.freshSeconds;
}

bool NetworkMonitor::CheckNow() {
    const bool now = RunRound(state->options);
    Keep(*state, now);
    return now;
}

bool NetworkMonitor::HasHosts() const {
    for (const std::string& url : state->options.probeUrls)
        if (!url.empty()) return true;
    return false;
}

bool NetworkMonitor::HasRoute() {
    // Documentation-range addresses: routed like any public address, never answered.
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(53);
    inet_pton(AF_INET, "192.0.2.1", &v4.sin_addr);
    if (RouteTo(reinterpret_cast<const sockaddr*>(&v4), sizeof v4)) return true;
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(53);
    inet_pton(AF_INET6, "2001:db8::1", &v6.sin6_addr);
    return RouteTo(reinterpret_cast<const sockaddr*>(&v6), sizeof v6);
}

bool NetworkMonitor::UrlHostPort(const std::string& url, std::string& host, int& port) {
    std::size_t at = url.find("://");
    if (at == std::string::npos) return false;
    const std::string scheme = url.substr(0, at);
    if (scheme == "http") port = 80;
    else if (scheme == "https") port = 443;
    else return false;
    std::size_t start = at + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t user = authority.rfind('@'); user != std::string::npos) authority.erase(0, user + 1);
    std::string portText;
    // An IPv6 address has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:8080" has its ']' at 4, host "::1" and port text from 6.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            portText = authority.substr(close + 2);
        }
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    if (host.empty()) return false;
    if (!portText.empty()) {
        // At most five digits keeps stoi from overflowing; 70000 passes here and fails the range
        // check below.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
        port = std::stoi(portText);
        if (port <= 0 || port > 65535) return false;
    }
    return true;
}

bool NetworkMonitor::ProbeHost(const std::string& url, long timeoutMs) {
    std::string host;
    int port = 0;
    if (!UrlHostPort(url, host, port)) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
    bool ok = false;
    // Each address gets the full timeout, so a host with two silent ones takes twice timeoutMs.
    for (addrinfo* a = found; a && !ok; a = a->ai_next) ok = ConnectWithin(*a, timeoutMs);
    freeaddrinfo(found);
    return ok;
}

}  // namespace eng
