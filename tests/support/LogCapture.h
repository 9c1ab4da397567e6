// Records what is logged while it lives, so tests can assert on log texts.
#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace gbtest {

class LogCapture {
public:
    LogCapture() {
        id_ = eng::log::AddObserver([this](eng::log::Level l, std::string_view t) {
            std::lock_guard lock(m_);
            lines_.push_back({l, std::string(t)});
        });
    }
    ~LogCapture() { eng::log::RemoveObserver(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        eng::log::Level level;
        std::string text;
    };
    std::vector<Line> Lines() const {
        std::lock_guard lock(m_);
        return lines_;
    }
    /// True when some line contains `fragment` (at `level`, when given).
    bool Contains(const std::string& fragment) const {
        std::lock_guard lock(m_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
    }
    bool Contains(eng::log::Level level, const std::string& fragment) const {
        std::lock_guard lock(m_);
        return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        });
    }
    int Count(const std::string& fragment) const {
        std::lock_guard lock(m_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
    void Clear() {
        std::lock_guard lock(m_);
        lines_.clear();
    }

private:
    mutable std::mutex m_;
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace gbtest

namespace gbtest {

/// Declares, for as long as it lives, that error-level log lines are expected (a test
/// of bad input that the game must report). Outside such a scope the test main treats
/// an error-level line as a failure of the running test.
class ExpectErrorLogs {
public:
    ExpectErrorLogs() { ++Depth(); }
    ~ExpectErrorLogs() { --Depth(); }
    ExpectErrorLogs(const ExpectErrorLogs&) = delete;
    ExpectErrorLogs& operator=(const ExpectErrorLogs&) = delete;

    /// True while some ExpectErrorLogs is alive.
    static bool Active() { return Depth() > 0; }

private:
    // Atomic: error lines may come from worker threads (HTTP completions).
    static std::atomic<int>& Depth() {
        static std::atomic<int> depth{0};
        return depth;
    }
};

}  // namespace gbtest
