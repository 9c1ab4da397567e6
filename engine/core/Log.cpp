#include "engine/core/Log.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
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

/// The terminal's level for a run whose lowest level is `level` (see SetLevel).
Level ConsoleLevelFor(Level level) { return level <= Level::Debug ? level : std::max(level, Level::Warn); }

struct State {
    std::mutex mutex;
    // Read without the lock first: a run with logging off (the simulator's matches on
    // several threads) must not have every thread queue on the mutex for each line it
    // does not write. Changed only under the lock.
    std::atomic<bool> enabled{true};
    Level fileLevel = std::getenv("GB_LOG_DEBUG") ? Level::Debug : Level::Info;
    Level consoleLevel = ConsoleLevelFor(fileLevel);
    std::shared_ptr<spdlog::sinks::sink> console;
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
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(ToSpd(consoleLevel));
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

/// Appends the escape of one byte, a backslash, "x" and two hex digits.
void AppendHexByte(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xf];
}

/// The length of the well-formed UTF-8 sequence at `s[i]` (2 to 4), or 0 when the bytes
/// there are none (a stray continuation byte, an overlong form, a surrogate, past
/// U+10FFFF, or cut short).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
    if (b >= 0xc2 && b <= 0xdf) n = 2;
    else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        if (b == 0xe0) lo = 0xa0;
        if (b == 0xed) hi = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        if (b == 0xf0) lo = 0x90;
        if (b == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xc0) != 0x80) return 0;
    return n;
}

/// Printable ASCII only: nothing to escape (nearly every line the game writes).
bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x7f;
    });
}

}  // namespace

std::string Printable(std::string_view text) {
    if (IsPlainAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
            ++i;
        } else if (b == '\n') {
            out += "\\n";
            ++i;
        } else if (b == '\r') {
            out += "\\r";
            ++i;
        } else if (b == '\t') {
            out += "\\t";
            ++i;
        } else if (b < 0x80) {
            AppendHexByte(out, b);  // the other C0 controls and DEL
            ++i;
        } else if (const size_t n = Utf8SequenceLength(text, i); n == 0) {
            AppendHexByte(out, b);
            ++i;
        } else if (b == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            // U+0080..U+009F, the C1 controls (U+009B starts an escape sequence on
            // terminals that honour them).
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

void Write(Level level, std::string_view text) {
    State& s = S();
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    // Escaped before the lock; a plain line is used as it is, without a copy.
    std::string escaped;
    if (!IsPlainAscii(text)) escaped = Printable(text);
    const std::string_view line = escaped.empty() ? text : std::string_view(escaped);
    std::vector<Observer> observers;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled) return;
        for (auto& [id, o] : s.observers) observers.push_back(o);
        // Each sink keeps to its own level; a line below both is not formatted at all.
        if (level >= std::min(s.consoleLevel, s.fileLevel)) s.logger->log(ToSpd(level), "{}", line);
    }
    // Observers run outside the lock so they may log themselves.
    for (auto& o : observers) o(level, line);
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
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.fileLevel = level;
    s.consoleLevel = ConsoleLevelFor(level);
    for (auto& sink : s.logger->sinks()) sink->set_level(ToSpd(sink == s.console ? s.consoleLevel : s.fileLevel));
}

Level ConsoleLevel() {
    std::lock_guard lock(S().mutex);
    return S().consoleLevel;
}

Level FileLevel() {
    std::lock_guard lock(S().mutex);
    return S().fileLevel;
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
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_level(ToSpd(s.fileLevel));
        sinks.push_back(std::move(file));
        s.StartFlusher();
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->warn("Cannot open log file {}: {}", Printable(path), Printable(e.what()));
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
