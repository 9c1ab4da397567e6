#include "engine/core/Log.h"

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/RegularFile.h"

namespace eng::log {
namespace {

struct State {
    std::mutex mutex;
    bool enabled = true;
    Level level = std::getenv("GB_LOG_DEBUG") ? Level::Debug : Level::Info;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::pair<int, Observer>> observers;
    int nextObserver = 1;

    // The file sink buffers; a crash would lose what is in the buffer. Warnings and
    // errors are flushed as they are written, and this thread flushes everything else
    // once a second, so a crashing run leaves all but its last second of lines.
    std::thread flusher;
    std::condition_variable wake;
    bool stopping = false;

    State() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("gillblade", console);
        logger->set_level(spdlog::level::trace);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->flush_on(spdlog::level::warn);
    }
    ~State() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (flusher.joinable()) flusher.join();
        logger->flush();
    }

    /// Starts the once-a-second flush (idempotent). Called with `mutex` held.
    void StartFlusher() {
        if (flusher.joinable() || flushEveryLine) return;
        try {
            flusher = std::thread([this] {
                std::unique_lock lock(mutex);
                while (!wake.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; })) logger->flush();
            });
        } catch (const std::system_error&) {
            // No threads here (a browser page without them): every line is flushed as
            // it is written instead, which keeps the same promise at a higher cost.
            flushEveryLine = true;
            logger->flush_on(spdlog::level::trace);
        }
    }
    bool flushEveryLine = false;
};

State& S() {
    static State s;
    return s;
}

spdlog::level::level_enum ToSpd(Level l) {
    switch (l) {
        case Level::Trace: return spdlog::level::trace;
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Write(Level level, std::string_view text) {
    State& s = S();
    std::vector<Observer> observers;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
        for (auto& [id, o] : s.observers) observers.push_back(o);
        if (level >= s.level) s.logger->log(ToSpd(level), "{}", text);
    }
    // Observers run outside the lock so they may log themselves.
    for (auto& o : observers) o(level, text);
}

void SetEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().enabled = enabled;
}

bool IsEnabled() {
    std::lock_guard lock(S().mutex);
    return S().enabled;
}

void SetLevel(Level level) {
    std::lock_guard lock(S().mutex);
    S().level = level;
}

void SetFile(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto& sinks = s.logger->sinks();
    sinks.resize(1);  // keep the console
    if (path.empty()) return;
    // spdlog opens the file by name, blocking on a named pipe and writing into whatever
    // device it finds: it is opened here first, without blocking, and has to be a regular
    // file. A log the game cannot keep is no reason to stop it: warned, and the run goes on
    // logging to the terminal only.
    if (OpenedFile check = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, kAnySize, 0666); !check.file) {
        s.logger->warn("Cannot open log file {}: it {}; logging to the terminal only", path, check.problem);
        return;
    }
    try {
        sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
        s.StartFlusher();
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->warn("Cannot open log file {}: {}", path, e.what());
    }
}

int AddObserver(Observer observer) {
    std::lock_guard lock(S().mutex);
    int id = S().nextObserver++;
    S().observers.emplace_back(id, std::move(observer));
    return id;
}

void RemoveObserver(int id) {
    std::lock_guard lock(S().mutex);
    auto& v = S().observers;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

}  // namespace eng::log
