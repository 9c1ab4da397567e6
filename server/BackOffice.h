// The back office's HTTP server: the remote configuration for the game, the analytics
// collector, and the operator's dashboard, on one port.
//
//   GET  /config[?device=ID]   the remote configuration document (public, rate-limited)
//   POST /collect[?device=ID]  one analytics batch (public, rate-limited, size-limited)
//   GET  /                     the dashboard page (holds no data itself)
//   GET  /api/figures          the dashboard's figures (operator token)
//   GET  /api/status           what is served and why not (operator token)
//   GET  /health               "ok"
//
// The collector acknowledges a batch (200, {"stored":n,"repeats":m}) only after the
// store made it durable; a batch it cannot read is refused with 400 and the reason
// (the game keeps it), one over the size limit with 413, a device over its rate with
// 429 and Retry-After, and a store that fails with 503 and Retry-After: the game sends
// the batch again, and the store's key (journal, seq) keeps a repeat out.
//
// The configuration file (`config.json`, ServeConfig.h) is read again whenever its
// content changes (looked at every `reloadSeconds`). A file that does not read, or
// whose document or an arm's document the game's reader refuses, is never served:
// the last good one stays, and the log and /api/status say why. With no good file
// since the start, /config answers 503 (the game keeps its cached configuration).
//
// Decisions of ours:
//  - The device is the `device` query parameter (the game fills it in); without one
//    the configuration carries no experiment, and events are kept under their journal
//    id. Rate limits are per device, or per client address without one.
//  - Requests are served by a fixed pool of threads; when every thread is busy and
//    the queue is full, the server stops accepting until one is free (the system's
//    listen backlog holds the rest), so a flood costs bounded memory. Reads time out
//    after 5 s and a kept-alive connection serves at most 100 requests.
//  - The server listens on 127.0.0.1 unless told otherwise: anything facing players
//    goes behind a TLS-terminating proxy (README).
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/EventStore.h"
#include "server/RateLimiter.h"
#include "server/ServeConfig.h"
#include "server/ServerSettings.h"

namespace httplib {
class Server;
}

namespace gb::server {

struct BackOfficeOptions {
    /// The server's folder: config.json (and, for the embedded store, events.db).
    std::string folder;
    std::string host = "127.0.0.1";
    /// 0: any free port (see Port()).
    int port = 8090;
    RateLimiter::Limits collectLimits{10, 30, 100000};
    RateLimiter::Limits configLimits{1, 10, 100000};
    double reloadSeconds = 1;
    int threads = 8;
    /// The document a new folder's config.json starts with (the shipped configuration).
    std::string starterDocument;
};

class BackOffice {
public:
    BackOffice(BackOfficeOptions options, std::unique_ptr<EventStore> store, ServerSettings settings);
    ~BackOffice();
    BackOffice(const BackOffice&) = delete;
    BackOffice& operator=(const BackOffice&) = delete;

    /// Reads the configuration, binds the port and starts serving; false with `problem`
    /// when the port cannot be bound.
    bool Start(std::string& problem);
    /// Stops accepting, finishes the requests in flight; safe to call twice.
    void Stop();
    int Port() const { return port_; }
    std::string ConfigPath() const { return options_.folder + "/config.json"; }

    /// Reads config.json now when its content changed; true when a new one is served.
    bool ReloadConfig();
    nlohmann::json Status();
    nlohmann::json Figures();

private:
    void Route();
    void WatchConfig();
    std::shared_ptr<const ServeConfig> Served() const;

    BackOfficeOptions options_;
    std::unique_ptr<EventStore> store_;
    ServerSettings settings_;
    std::unique_ptr<httplib::Server> http_;
    RateLimiter collectLimiter_;
    RateLimiter configLimiter_;
    std::thread listener_;
    std::thread watcher_;
    int port_ = 0;

    mutable std::mutex configMutex_;
    std::shared_ptr<const ServeConfig> served_;
    std::string lastText_;  // the file's content last looked at
    std::string problem_;   // why that content is not served ("" when it is)
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
    std::atomic<uint64_t> batchesStored_{0}, eventsStored_{0}, repeats_{0}, refused_{0};
};

}  // namespace gb::server
