#include "app/commands/SimJobs.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace gb {

namespace {

#if !defined(__EMSCRIPTEN__)

/// What the threads of one run share: the next item to take, and the finished ones
/// on their way to the calling thread. An item is a match or a session, played by
/// `play` from its index; a failure is told as "<what> <index + 1> failed".
template <typename Result>
class Handover {
public:
    using Play = std::function<Result(int)>;

    Handover(Play play, int count, std::string what, int threads)
        : play_(std::move(play)), count_(count), what_(std::move(what)), running_(threads) {}

    /// A thread's life: the next item not yet taken, until none is left or one failed.
    void Work() {
        while (!failed_.load()) {
            const int i = next_.fetch_add(1);
            if (i >= count_) break;
            try {
                Result r = play_(i);
                const std::lock_guard lock(mutex_);
                finished_.emplace_back(i, std::move(r));
            } catch (const std::exception& e) {
                Fail(what_ + " " + std::to_string(i + 1) + " failed: " + e.what());
            } catch (...) {
                Fail(what_ + " " + std::to_string(i + 1) + " failed");
            }
            arrived_.notify_one();
        }
        const std::lock_guard lock(mutex_);
        --running_;
        arrived_.notify_one();
    }

    /// A thread that was never started: it will take no item.
    void NotStarted() {
        const std::lock_guard lock(mutex_);
        --running_;
    }

    /// On the calling thread: hands each finished item to `onDone` as it comes (the
    /// callback runs outside the lock), until every thread is done; then the items in
    /// index order, and the first failure.
    std::vector<Result> Collect(const std::function<void(const Result&)>& onDone, std::optional<std::string>& error) {
        std::vector<std::pair<int, Result>> done;
        std::unique_lock lock(mutex_);
        for (;;) {
            arrived_.wait(lock, [this] { return !finished_.empty() || running_ == 0; });
            if (finished_.empty()) break;
            std::deque<std::pair<int, Result>> batch;
            batch.swap(finished_);
            lock.unlock();
            for (auto& item : batch) {
                done.push_back(std::move(item));
                if (onDone) onDone(done.back().second);
            }
            lock.lock();
        }
        error = error_;
        lock.unlock();
        std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Result> out;
        out.reserve(done.size());
        for (auto& item : done) out.push_back(std::move(item.second));
        return out;
    }

private:
    void Fail(std::string why) {
        const std::lock_guard lock(mutex_);
        if (!error_) error_ = std::move(why);
        failed_ = true;
    }

    const Play play_;
    const int count_;
    const std::string what_;
    std::atomic<int> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::pair<int, Result>> finished_;
    int running_;
    std::optional<std::string> error_;
};

/// Plays `count` items on `jobs` threads (2 or more). False when no thread could be
/// started: the caller plays them here.
template <typename Result>
bool RunOnThreads(typename Handover<Result>::Play play, int count, const std::string& what, int jobs,
                  const std::function<void(const Result&)>& onDone, std::vector<Result>& out,
                  std::optional<std::string>& error) {
    Handover<Result> handover(std::move(play), count, what, jobs);
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<size_t>(jobs));
    for (int t = 0; t < jobs; ++t) {
        try {
            threads.emplace_back([&handover] { handover.Work(); });
        } catch (const std::system_error&) {
            handover.NotStarted();  // fewer threads: the others take its items
        }
    }
    if (threads.empty()) return false;
    out = handover.Collect(onDone, error);
    return true;  // the threads are joined on the way out
}

#endif

MatchRun RunHere(const SimulationOptions& options, void (*onMatch)(const MatchResult&, void*), void* context) {
    MatchRun run;
    for (int i = 0; i < options.matches; ++i) {
        run.matches.push_back(SimulateMatch(options, i));
        // The reference points into the vector, and the next push_back may move its elements, so a
        // callback must copy whatever it wants to keep.
        if (onMatch) onMatch(run.matches.back(), context);
    }
    return run;
}

SessionsRun SessionsHere(const SessionOptions& first, int count) {
    SessionsRun run;
    for (int i = 0; i < count; ++i) run.sessions.push_back(RunSession(NthSession(first, i)));
    return run;
}

}  // namespace

SessionOptions NthSession(const SessionOptions& first, int index) {
    SessionOptions o = first;
    o.seed = first.seed + static_cast<uint64_t>(index);
    return o;
}

#if defined(__EMSCRIPTEN__)

MatchRun RunMatches(const SimulationOptions& options, int, void (*onMatch)(const MatchResult&, void*), void* context) {
    return RunHere(options, onMatch, context);
}

SessionsRun RunSessions(const SessionOptions& first, int count, int) { return SessionsHere(first, count); }

#else

MatchRun RunMatches(const SimulationOptions& options, int jobs, void (*onMatch)(const MatchResult&, void*),
                    void* context) {
    jobs = std::clamp(std::min(jobs, options.matches), 1, kMaxJobs);
    if (jobs == 1 || options.journal) return RunHere(options, onMatch, context);

    MatchRun run;
    const std::function<void(const MatchResult&)> onDone = [onMatch, context](const MatchResult& m) {
        if (onMatch) onMatch(m, context);
    };
    if (!RunOnThreads<MatchResult>([&options](int i) { return SimulateMatch(options, i); }, options.matches, "match",
                                   jobs, onDone, run.matches, run.error))
        return RunHere(options, onMatch, context);
    return run;
}

SessionsRun RunSessions(const SessionOptions& first, int count, int jobs) {
    jobs = std::clamp(std::min(jobs, count), 1, kMaxJobs);
    if (jobs == 1) return SessionsHere(first, count);
    SessionsRun run;
    if (!RunOnThreads<SessionResult>([&first](int i) { return RunSession(NthSession(first, i)); }, count, "session",
                                     jobs, nullptr, run.sessions, run.error))
        return SessionsHere(first, count);
    return run;
}

#endif

}  // namespace gb
