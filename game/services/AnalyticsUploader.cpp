/*
 * Drains the event journal from a worker thread: each batch becomes one HTTP POST, and a batch
 * that was sent is acknowledged only after a 2xx answer. Run() repeats one cycle: trim the
 * backlog, read a batch, send it, then acknowledge it or wait. The journal's append listener and
 * Stop() reach the worker through mutex_ and cv_; that mutex guards stop_, woken_ and stats_. The
 * journal is held by reference, so it has to outlive the uploader, whose destructor joins the
 * worker.
 */
#include "game/services/AnalyticsUploader.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/core/Log.h"

namespace gb {

AnalyticsUploader::AnalyticsUploader(EventJournal& journal, Options options)
    : journal_(journal), options_(std::move(options)) {}

AnalyticsUploader::~AnalyticsUploader() { Stop(); }

void AnalyticsUploader::Start() {
    if (worker_.joinable() || options_.url.empty()) return;
    // The flag is set under mutex_ so that an append landing between the worker's check of the
    // flag and its wait is not missed; a bare notify could fall into that gap and leave the event
    // until idleSeconds ran out.
    journal_.SetAppendListener([this] {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        cv_.notify_all();
    });
    worker_ = std::thread([this] { Run(); });
}

void AnalyticsUploader::Stop() {
    journal_.SetAppendListener(nullptr);  // first: writers must not wake a worker being torn down
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

AnalyticsUploader::Stats AnalyticsUploader::GetStats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

std::optional<double> AnalyticsUploader::RetryAfterSeconds(const eng::HttpHeaders& headers, double max) {
    auto it = headers.find("Retry-After");
    if (it == headers.end()) return std::nullopt;
    std::string_view v = it->second;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    long long seconds = 0;
    // Parsing has to reach the end of the trimmed text: with max 60, "120" gives 60, while "1.5",
    // "12 s" and "-3" give nothing.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (ec != std::errc() || end != v.data() + v.size() || seconds < 0) return std::nullopt;
    return std::min(static_cast<double>(seconds), max);
}

void AnalyticsUploader::Sleep(double seconds, bool wakeable) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stop_ || (wakeable && woken_); });
    // Cleared even after a wait that ignored it. No event is missed, since Run() reads the journal
    // again next and an append is in the journal before its listener raises the flag.
    woken_ = false;
}

void AnalyticsUploader::Run() {
    double backoff = options_.firstBackoffSeconds;
    const std::string origin = eng::UrlOriginForLog(options_.url);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        journal_.DropOverCap();
        EventJournal::Batch batch = journal_.ReadBatch(options_.batchSize);
        if (batch.Empty()) {
            journal_.CompactIfWorthIt();
            Sleep(options_.idleSeconds, true);
            continue;
        }
        if (batch.entries.empty()) {  // only broken lines: nothing to send
            // Moves the read position past the broken lines; otherwise the next read would return
            // the same ones again, without end.
            journal_.Acknowledge(batch);
            continue;
        }
        nlohmann::json events = nlohmann::json::array();
        for (const auto& e : batch.entries)
            events.push_back(
                {{"seq", e.seq}, {"ch", e.channel}, {"t", e.timeMs}, {"event", e.event}, {"params", e.params}});
        eng::HttpRequest req;
        req.url = options_.url;
        req.method = "POST";
        req.headers = {{"Content-Type", "application/json"}};
        req.body =
            nlohmann::json{{"journal", journal_.JournalId()}, {"dropped", journal_.Dropped()}, {"events", events}}.dump(
                -1, ' ', false, nlohmann::json::error_handler_t::replace);
        req.connectTimeoutMs = options_.connectTimeoutMs;
        req.totalTimeoutMs = options_.totalTimeoutMs;
        req.maxBodyBytes = 64 * 1024;
        const eng::HttpResponse res = options_.perform(req);
        if (res.ok && res.status >= 200 && res.status < 300) {
            journal_.Acknowledge(batch);
            backoff = options_.firstBackoffSeconds;
            std::lock_guard lock(mutex_);
            stats_.eventsSent += batch.entries.size();
            stats_.batchesSent += 1;
            continue;
        }
        // Taken before the doubling below, so failures in a row wait 1, 2, 4 s with the default
        // options. A 429 leaves backoff unchanged and, without a usable Retry-After, waits its
        // current value.
        double wait = backoff;
        if (res.ok && res.status == 429) {
            if (auto ra = RetryAfterSeconds(res.headers, options_.maxRetryAfterSeconds)) wait = *ra;
            eng::log::Warn("Analytics upload to {}: throttled, next try in {} s", origin, wait);
        } else {
            backoff = std::min(backoff * 2, options_.maxBackoffSeconds);
            eng::log::Warn("Analytics upload to {} failed ({}); next try in {} s", origin,
                           res.ok ? "status " + std::to_string(res.status) : res.error, wait);
        }
        {
            std::lock_guard lock(mutex_);
            (res.ok && res.status == 429 ? stats_.throttled : stats_.failures) += 1;
            stats_.lastWaitSeconds = wait;
        }
        // Not wakeable, or each new event would cut the wait short and send another request to a
        // collector that is struggling.
        Sleep(wait, false);
    }
}

}  // namespace gb
