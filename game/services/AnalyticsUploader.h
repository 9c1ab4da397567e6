// Sends the analytics journal to the operator's collector, in batches, from a worker
// thread of its own: the frame loop only appends lines and never waits on the network.
//
// Each batch is one POST of a JSON object to the collector URL:
//   {"journal": "<id>", "dropped": <events dropped for the cap so far>,
//    "events": [<journal entries, in sequence order>]}
// Any 2xx answer acknowledges the batch (it is never sent again, in this run or a later
// one); anything else sends the same batch again later. The order is the journal's, so
// the events of each channel arrive in the order they were written.
//
// Delivery is at least once, on purpose: when the game is killed between the
// collector's answer and the acknowledgement on disk (or the answer is lost on the
// way), that batch is sent again, whole, at the next try or start. A collector must
// drop the repeats itself, keyed on the batch's "journal" (an id made once per journal
// and kept across runs) together with each event's "seq" (unique and increasing within
// that journal): an event whose (journal, seq) it already stored is a repeat.
//
// Waiting: after a failure 1, 2, 4, ... up to 60 s; a 429 waits its Retry-After (whole
// seconds, at most an hour) instead. Requests have bounded timeouts, so Stop() returns
// within one request's timeout at worst.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "game/services/EventJournal.h"

namespace gb {

class AnalyticsUploader {
public:
    struct Options {
        std::string url;
        std::size_t batchSize = 200;
        double firstBackoffSeconds = 1;
        double maxBackoffSeconds = 60;
        /// A Retry-After above this is clamped (a broken collector must not park us for days).
        double maxRetryAfterSeconds = 3600;
        long connectTimeoutMs = 2000;
        long totalTimeoutMs = 5000;
        /// How long the worker sleeps when there is nothing to send and nobody wakes it.
        double idleSeconds = 5;
        /// The exchange; tests may stand in for it.
        std::function<eng::HttpResponse(const eng::HttpRequest&)> perform = eng::HttpPerform;
    };
    struct Stats {
        uint64_t eventsSent = 0;
        uint64_t batchesSent = 0;
        uint64_t failures = 0;
        uint64_t throttled = 0;
        /// Seconds of the last wait chosen after a failure or a 429.
        double lastWaitSeconds = 0;
    };

    AnalyticsUploader(EventJournal& journal, Options options);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    /// Starts the worker (once).
    void Start();
    /// Ends the worker after the request in flight; safe to call twice.
    void Stop();
    Stats GetStats() const;

    /// The seconds a 429's Retry-After asks for: a whole number of seconds, clamped to
    /// `max`; nothing when absent or not a number (an HTTP date is not honoured).
    static std::optional<double> RetryAfterSeconds(const eng::HttpHeaders& headers, double max);

private:
    void Run();
    /// Waits `seconds` or until Stop; with `wakeable`, an append ends the wait too.
    void Sleep(double seconds, bool wakeable);

    EventJournal& journal_;
    Options options_;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    bool woken_ = false;
    Stats stats_;
};

}  // namespace gb
