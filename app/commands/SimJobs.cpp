#include "app/commands/SimJobs.h"

#include <algorithm>
#include <exception>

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

MatchRun RunHere(const SimulationOptions& options, void (*onMatch)(const MatchResult&, void*), void* context) {
    MatchRun run;
    for (int i = 0; i < options.matches; ++i) {
        run.matches.push_back(SimulateMatch(options, i));
        if (onMatch) onMatch(run.matches.back(), context);
    }
    return run;
}

#if !defined(__EMSCRIPTEN__)

/// What the threads of one run share: the next match to take, and the finished ones
/// on their way to the calling thread.
class Handover {
public:
    Handover(const SimulationOptions& options, int threads) : options_(options), running_(threads) {}

    /// A thread's life: the next match not yet taken, until none is left or one failed.
    void Work() {
        while (!failed_.load()) {
            const int i = next_.fetch_add(1);
            if (i >= options_.matches) break;
            try {
                MatchResult m = SimulateMatch(options_, i);
                const std::lock_guard lock(mutex_);
                finished_.push_back(std::move(m));
            } catch (const std::exception& e) {
                Fail("match " + std::to_string(i + 1) + " failed: " + e.what());
            } catch (...) {
                Fail("match " + std::to_string(i + 1) + " failed");
            }
            arrived_.notify_one();
        }
        const std::lock_guard lock(mutex_);
        --running_;
        arrived_.notify_one();
    }

    /// A thread that was never started: it will take no match.
    void NotStarted() {
        const std::lock_guard lock(mutex_);
        --running_;
    }

    /// On the calling thread: hands each finished match to `onMatch` as it comes (the
    /// callback runs outside the lock) and collects them all, until every thread is
    /// done.
    MatchRun Collect(void (*onMatch)(const MatchResult&, void*), void* context) {
        MatchRun run;
        std::unique_lock lock(mutex_);
        for (;;) {
            arrived_.wait(lock, [this] { return !finished_.empty() || running_ == 0; });
            if (finished_.empty()) break;
            std::deque<MatchResult> batch;
            batch.swap(finished_);
            lock.unlock();
            for (MatchResult& m : batch) {
                run.matches.push_back(std::move(m));
                if (onMatch) onMatch(run.matches.back(), context);
            }
            lock.lock();
        }
        run.error = error_;
        return run;
    }

private:
    void Fail(std::string why) {
        const std::lock_guard lock(mutex_);
        if (!error_) error_ = std::move(why);
        failed_ = true;
    }

    const SimulationOptions& options_;
    std::atomic<int> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<MatchResult> finished_;
    int running_;
    std::optional<std::string> error_;
};

#endif

}  // namespace

#if defined(__EMSCRIPTEN__)

MatchRun RunMatches(const SimulationOptions& options, int, void (*onMatch)(const MatchResult&, void*), void* context) {
    return RunHere(options, onMatch, context);
}

#else

MatchRun RunMatches(const SimulationOptions& options, int jobs, void (*onMatch)(const MatchResult&, void*),
                    void* context) {
    jobs = std::clamp(std::min(jobs, options.matches), 1, kMaxJobs);
    if (jobs == 1 || options.journal) return RunHere(options, onMatch, context);

    Handover handover(options, jobs);
    MatchRun run;
    {
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<size_t>(jobs));
        for (int t = 0; t < jobs; ++t) {
            try {
                threads.emplace_back([&handover] { handover.Work(); });
            } catch (const std::system_error&) {
                handover.NotStarted();  // fewer threads: the others take its matches
            }
        }
        if (threads.empty()) return RunHere(options, onMatch, context);
        run = handover.Collect(onMatch, context);
    }  // the threads are joined here
    std::sort(run.matches.begin(), run.matches.end(),
              [](const MatchResult& a, const MatchResult& b) { return a.index < b.index; });
    return run;
}

#endif

}  // namespace gb
