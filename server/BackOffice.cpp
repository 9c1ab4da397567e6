/*
 * Answers the game's configuration and analytics requests and the operator's dashboard over
 * httplib, while a second thread polls the configuration file. Start loads the configuration,
 * registers the routes, binds the port and launches both threads; Stop ends them. ReloadConfig
 * publishes an accepted configuration as an immutable shared object under configMutex_, and a
 * request works from the one snapshot it takes through Served, so a reload does not disturb an
 * answer in progress. Handlers run on BoundedPool threads, call the event store directly and turn
 * its StoreError into a 503 or a log line.
 */
#include "server/BackOffice.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <deque>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/kv/AtomicFile.h"
#include "server/CollectorBatch.h"
#include "server/DashboardPage.h"
#include "server/Figures.h"

namespace gb::server {
namespace {

constexpr std::size_t kQueuedConnections = 64;

/// A fixed pool whose queue is bounded: a full queue makes the accepting thread wait,
/// so the connections beyond it wait in the system's backlog, not in our memory.
class BoundedPool final : public httplib::TaskQueue {
public:
    // Threads start in the constructor's body, after all members are initialised: Work reads done_
    // at once, and done_ is declared after workers_.
    explicit BoundedPool(int threads) {
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~BoundedPool() override { shutdown(); }
    // httplib calls this from its accepting thread with one task per connection, so blocking here
    // is what stops further accepts. The wait also ends on done_; otherwise a shutdown with a full
    // queue could leave the caller blocked.
    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return queue_.size() < kQueuedConnections || done_; });
        if (done_) return;
        queue_.push_back(std::move(fn));
        ready_.notify_one();
    }
    // Runs again from the destructor after httplib has called it; that second call finds done_ set
    // and no workers left, and returns. Tasks already queued are still run, since Work leaves only
    // on an empty queue.
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (done_ && workers_.empty()) return;
            done_ = true;
        }
        // Idle workers wait on ready_ and a blocked enqueue on room_, so both are woken. The lock
        // is released before the joins because a worker needs it to see done_.
        ready_.notify_all();
        room_.notify_all();
        for (auto& w : workers_) w.join();
        workers_.clear();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty() || done_; });
                if (queue_.empty()) return;  // done, and nothing left to finish
                fn = std::move(queue_.front());
                queue_.pop_front();
            }
            // A place in the queue frees up when a task is taken, not when it ends. The task runs
            // without the lock, so other workers can take theirs meanwhile.
            room_.notify_one();
            fn();
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    bool done_ = false;
};

// The replace handler swaps invalid UTF-8 for U+FFFD; with the default handler, dump would throw
// on such bytes instead of giving an answer.
void Json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Json(res, status, {{"error", why}}); }

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// The request's device, when it names a usable one.
std::optional<std::string> DeviceOf(const httplib::Request& req) {
    if (!req.has_param("device")) return std::nullopt;
    std::string d = req.get_param_value("device");
    if (!IsPlainId(d)) return std::nullopt;
    return d;
}

}  // namespace

// The limiters read options_ and not the moved-from parameter, which works because options_ is
// declared, and so initialised, before them.
BackOffice::BackOffice(BackOfficeOptions options, std::unique_ptr<EventStore> store, ServerSettings settings)
    : options_(std::move(options)),
      store_(std::move(store)),
      settings_(std::move(settings)),
      http_(std::make_unique<httplib::Server>()),
      collectLimiter_(options_.collectLimits),
      configLimiter_(options_.configLimits) {}

BackOffice::~BackOffice() { Stop(); }

std::shared_ptr<const ServeConfig> BackOffice::Served() const {
    std::lock_guard lock(configMutex_);
    return served_;
}

bool BackOffice::ReloadConfig() {
    const std::string path = ConfigPath();
    eng::FileText file = eng::ReadRegularFile(path, kMaxServeConfigBytes);
    if (file.missing) {
        // A new folder starts with the shipped document and no experiment.
        if (auto why = eng::WriteFileAtomically(path, StarterConfigText(options_.starterDocument), 0644)) {
            std::lock_guard lock(configMutex_);
            if (problem_ != *why) eng::log::Error("Back office: cannot write {}: {}", path, *why);
            problem_ = *why;
            return false;
        }
        eng::log::Info("Back office: wrote a starting configuration to {}", path);
        file = eng::ReadRegularFile(path, kMaxServeConfigBytes);
    }
    std::string text = file.problem.empty() ? std::move(file.bytes) : std::string();
    {
        std::lock_guard lock(configMutex_);
        // Unchanged text is skipped only once there is a verdict on it. An empty file at the first
        // start equals the initial lastText_, but with served_ null and problem_ empty it still
        // goes on to the parser.
        if (file.problem.empty() && text == lastText_ && (served_ || !problem_.empty())) return false;
    }
    if (!file.problem.empty()) {
        std::lock_guard lock(configMutex_);
        if (problem_ != file.problem)
            eng::log::Error("Back office: {} not read ({}); still serving the last good configuration", path,
                            file.problem);
        problem_ = file.problem;
        // Forgetting the text makes the same non-empty content parse again once the file is
        // readable, which clears problem_. Otherwise the comparison above would return early and
        // the status would keep showing the read error.
        lastText_.clear();
        return false;
    }
    ServeConfigResult parsed = ParseServeConfig(text);
    std::lock_guard lock(configMutex_);
    // Remembered even when the parse failed, so a bad file is parsed and logged once per change
    // and not at each poll.
    lastText_ = text;
    if (!parsed.config) {
        problem_ = parsed.problem;
        eng::log::Error("Back office: {} is not served: {}; {}", path, eng::log::Printable(parsed.problem),
                        served_ ? "still serving the last good one" : "no configuration is served until it is mended");
        return false;
    }
    problem_.clear();
    served_ = std::make_shared<const ServeConfig>(std::move(*parsed.config));
    eng::log::Info("Back office: serving {} ({} experiments)", path, served_->experiments.size());
    return true;
}

// wait_for gives false when the period has passed and true once stopping_ is set, so Stop ends the
// loop without waiting out reloadSeconds.
void BackOffice::WatchConfig() {
    std::unique_lock lock(stopMutex_);
    while (!stopCv_.wait_for(lock, std::chrono::duration<double>(options_.reloadSeconds), [&] { return stopping_; })) {
        // Released during the file work so that Stop can set its flag meanwhile; the predicate
        // sees it before the next wait begins.
        lock.unlock();
        ReloadConfig();
        lock.lock();
    }
}

// The configuration's fields are read under one lock and agree with each other. The counters are
// separate atomics, so a batch just being counted may show in batches but not yet in events.
nlohmann::json BackOffice::Status() {
    std::lock_guard lock(configMutex_);
    return {{"store", store_->Describe()},
            {"config",
             {{"file", ConfigPath()},
              {"served", served_ != nullptr},
              {"experiments", served_ ? served_->experiments.size() : 0},
              {"problem", problem_.empty() ? nlohmann::json(nullptr) : nlohmann::json(problem_)}}},
            {"collector",
             {{"batches", batchesStored_.load()},
              {"events", eventsStored_.load()},
              {"repeats", repeats_.load()},
              {"refused", refused_.load()}}}};
}

// Served releases its lock before the store's queries begin, so slow queries hold up neither
// /config nor a reload.
nlohmann::json BackOffice::Figures() {
    const auto served = Served();
    return ComputeFigures(store_->Summaries(), store_->AdsPerDay(),
                          served ? served->experiments : std::vector<Experiment>{});
}

// Has to run before the bind, since httplib applies the socket options while it creates the
// socket.
void BackOffice::Route() {
    httplib::Server& s = *http_;
    s.new_task_queue = [n = options_.threads] { return new BoundedPool(n); };
    s.set_payload_max_length(kMaxBatchBytes);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_max_count(100);
    s.set_keep_alive_timeout(5);
    // An answer is written in two pieces (head, body); without this the second waits
    // for the client's delayed acknowledgement, some 40 ms per request.
    s.set_tcp_nodelay(true);
    // The library's default shares the port with any other process that asks (a second
    // server started by mistake would silently take half the players): a port is ours
    // alone, and a restart may still bind it while old connections linger.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // On false the refusal is already written, and the handler must return without touching the
    // response. The handlers capture this lambda by copy because it is a local of Route, while
    // they live as long as the server.
    auto operatorOnly = [this](const httplib::Request& req, httplib::Response& res) {
        if (SameSecret(BearerToken(req.get_header_value("Authorization")), settings_.operatorToken)) return true;
        eng::log::Warn("Back office: {} {} from {} refused: no valid operator token", req.method, req.path,
                       req.remote_addr);
        res.set_header("WWW-Authenticate", "Bearer");
        Refuse(res, 401, "an operator token is needed");
        return false;
    };

    s.Get("/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });

    s.Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
        const std::optional<std::string> device = DeviceOf(req);
        if (req.has_param("device") && !device)
            return Refuse(res, 400, "\"device\" must be 1 to 64 letters, digits, '_' or '-'");
        if (!configLimiter_.Allow(device ? *device : req.remote_addr)) {
            res.set_header("Retry-After", "60");
            return Refuse(res, 429, "too many requests");
        }
        // One snapshot serves both Assign and DocumentFor, so a reload in between cannot pair the
        // arms of one configuration with the document of another.
        const auto served = Served();
        if (!served) {
            res.set_header("Retry-After", "60");
            return Refuse(res, 503, "no configuration is served");
        }
        const Assignment arms = device ? Assign(*served, *device) : Assignment{};
        if (device) {
            try {
                for (const auto& [experiment, arm] : arms)
                    store_->SetUserProperty(*device, ExperimentProperty(experiment), arm, NowMs());
            } catch (const StoreError& e) {
                // Served all the same: the game is not held up by the store; the
                // assignment is recorded at its next start.
                eng::log::Error("Back office: assignment of {} not recorded: {}", *device, e.what());
            }
        }
        res.status = 200;
        res.set_content(
            DocumentFor(*served, arms).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
            "application/json");
    });

    s.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
        const std::optional<std::string> device = DeviceOf(req);
        if (req.has_param("device") && !device) {
            ++refused_;
            return Refuse(res, 400, "\"device\" must be 1 to 64 letters, digits, '_' or '-'");
        }
        if (!collectLimiter_.Allow(device ? *device : req.remote_addr)) {
            res.set_header("Retry-After", "1");
            return Refuse(res, 429, "too many batches");
        }
        BatchReading reading = ReadCollectorBatch(req.body);
        if (!reading.batch) {
            ++refused_;
            eng::log::Warn("Back office: a batch from {} refused: {}", device ? *device : req.remote_addr,
                           eng::log::Printable(reading.problem));
            return Refuse(res, 400, reading.problem);
        }
        // The counters move only after Store returns, so a failed batch leaves them as they were.
        // A batch of ten events, three of them already kept, answers stored 7 and repeats 3.
        try {
            const StoreOutcome out = store_->Store(*reading.batch, device ? *device : reading.batch->journal);
            ++batchesStored_;
            eventsStored_ += out.stored;
            repeats_ += out.repeats;
            Json(res, 200, {{"stored", out.stored}, {"repeats", out.repeats}});
        } catch (const StoreError& e) {
            eng::log::Error("Back office: a batch of {} not stored: {}", reading.batch->journal, e.what());
            res.set_header("Retry-After", "5");
            Refuse(res, 503, "the store is not available");
        }
    });

    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; style-src 'self' 'unsafe-inline'; "
                       "script-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_content(std::string(DashboardPage()), "text/html; charset=utf-8");
    });

    s.Get("/api/status", [this, operatorOnly](const httplib::Request& req, httplib::Response& res) {
        if (!operatorOnly(req, res)) return;
        Json(res, 200, Status());
    });

    s.Get("/api/figures", [this, operatorOnly](const httplib::Request& req, httplib::Response& res) {
        if (!operatorOnly(req, res)) return;
        try {
            Json(res, 200, Figures());
        } catch (const StoreError& e) {
            eng::log::Error("Back office: figures not read: {}", e.what());
            Refuse(res, 503, "the store is not available");
        }
    });
}

bool BackOffice::Start(std::string& problem) {
    ReloadConfig();
    Route();
    // bind_to_any_port picks a port and binds it, giving a negative number on failure, so the
    // condition calls bind_to_port only for a fixed port.
    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host) : options_.port;
    if (port_ <= 0 || (options_.port != 0 && !http_->bind_to_port(options_.host, options_.port))) {
        problem = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    listener_ = std::thread([this] { http_->listen_after_bind(); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // httplib's stop() has no effect on a server that is not running yet, so without this wait a
    // Stop right after Start could miss the listener and then hang in its join. The wait gives up
    // after 5 s.
    while (!http_->is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    watcher_ = std::thread([this] { WatchConfig(); });
    eng::log::Info("Back office: listening on {}:{} ({}); the operator token is in {}/settings.json", options_.host,
                   port_, store_->Describe(), options_.folder);
    return true;
}

// The joinable checks let it run twice, or after a failed Start. stopping_ is not set back, so an
// object serves for one Start.
void BackOffice::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    // Ends the accept loop; listen_after_bind then shuts the pool down, which finishes its queued
    // tasks, and returns. After the join no handler uses store_ or the limiters any more.
    if (http_) http_->stop();
    if (listener_.joinable()) listener_.join();
}

}  // namespace gb::server
