// An HTTP server on 127.0.0.1 for tests of network clients.
//
// Header-only so that only test executables linking cpp-httplib (PkgConfig::HTTPLIB)
// pay for it. Register handlers on `server` before Start(); the server listens on a
// free port in its own thread and stops when the object is destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

namespace gbtest {

/// Lets a handler stall (to provoke client timeouts) without making the test wait for
/// the stall to end: the fixture opens the gate when it tears down.
class Gate {
public:
    /// Blocks until Open() or until `limit` passes.
    void Wait(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

class LoopbackHttpServer {
public:
    httplib::Server server;
    /// Stalling handlers wait on this; opened before the server stops.
    Gate gate;

    LoopbackHttpServer() = default;
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    ~LoopbackHttpServer() {
        gate.Open();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    /// Binds a free port and starts serving; returns once requests are accepted.
    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("loopback server: no free port");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and join() would hang.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int Port() const { return port_; }
    /// "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::thread thread_;
    int port_ = 0;
};

/// A loopback port with nothing listening on it (bound, then released).
inline int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("loopback probe: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    ::close(fd);  // never listened on, so connecting to it is refused
    if (!bound) throw std::runtime_error("loopback probe: bind failed");
    return ntohs(addr.sin_port);
}

}  // namespace gbtest
