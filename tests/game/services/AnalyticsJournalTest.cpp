// The analytics journal and its upload to a loopback collector: kills, restarts,
// throttling, a hanging collector, the cap.
#include "tests/support/TempDir.h"
#include "game/services/EventJournal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "game/services/AnalyticsUploader.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using gb::AnalyticsUploader;
using gb::EventJournal;

// Checks the event journal and its uploader against real files in temporary folders and an HTTP
// server on loopback. Tests append events, let an uploader post them in batches, then compare what
// the server received with what is still pending. The kill test forks a writer that is stopped at
// random moments and resumes from what the file holds; there an event's name and channel both
// follow from one index, so each arrival can be checked alone. Other tests cover retry waits, a
// stalled server, damaged lines and the cap. Server handlers run beside the test thread, so the
// lists they share are locked.
struct TempDir : gbtest::TempDir {
    TempDir() : gbtest::TempDir("gb-journal") {}
};

// The channel depends on the index alone, for example 4 % 3 = 1 gives Events, so the checking side
// can work out where an event belongs without a record from the writer.
const char* ChannelOf(int i) {
    static const char* kChannels[] = {gb::JournalChannel::Engine, gb::JournalChannel::Events,
                                      gb::JournalChannel::Attribution};
    return kChannels[i % 3];
}

/// A collector that keeps every event it was sent, in arrival order.
struct Collector {
    gbtest::LoopbackHttpServer http;
    // Guards `events`, which the server's handler fills while the test thread polls Count().
    std::mutex mutex;
    std::vector<nlohmann::json> events;
    std::atomic<int> requests{0};

    void Start() {
        http.server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            // With exceptions turned off, bad JSON gives a discarded value. That is not an object,
            // so it ends in the 400 below instead of throwing inside the handler.
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("events")) {
                res.status = 400;
                return;
            }
            std::lock_guard lock(mutex);
            for (auto& e : body["events"]) events.push_back(e);
            res.status = 200;
        });
        http.Start();
    }
    // Takes the lock itself, and std::mutex is not recursive: code that already holds `mutex` must
    // read `events` directly, as the kill test does.
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return events.size();
    }
};

// Polls every 5 ms. The condition is tested before the deadline, so it is tried at least once and
// a late success still counts.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Waits are cut to milliseconds so that retries fit into a test: the backoff starts at 10 ms and
// is capped at 50 ms. With 64 events to a batch, 1000 events need at least 16 requests, so the
// uploader has to carry on over many batches.
AnalyticsUploader::Options FastOptions(const std::string& url) {
    AnalyticsUploader::Options o;
    o.url = url;
    o.batchSize = 64;
    o.firstBackoffSeconds = 0.01;
    o.maxBackoffSeconds = 0.05;
    o.idleSeconds = 0.05;
    o.connectTimeoutMs = 500;
    o.totalTimeoutMs = 1000;
    return o;
}

/// The writer of the kill test: continues after the last event the journal holds and
/// writes up to e_999, spreading them over the three channels, with the uploader
/// trying a collector that is down.
void RunWriter(const std::string& path, const std::string& deadUrl) {
    int next = 0;
    // Takes the highest index in the file plus one: a journal that ends with e_412 continues at
    // 413, an empty one at 0. An event whose line was torn by the kill is not read back, so it is
    // written again.
    for (const auto& e : gb::ReadJournalFile(path)) next = std::max(next, e.params.value("i", 0) + 1);
    EventJournal journal(path);
    // Nothing listens at this address, so no event is acknowledged and all of them must still be
    // in the file when the real collector starts.
    AnalyticsUploader uploader(journal, FastOptions(deadUrl));
    uploader.Start();
    for (int i = next; i < 1000; ++i) {
        journal.Append(ChannelOf(i), "e_" + std::to_string(i), {{"i", i}});
        // Twenty short pauses over the run stretch the writing, which gives the random kills more
        // chance to land inside it.
        if (i % 50 == 0) std::this_thread::sleep_for(1ms);
    }
    uploader.Stop();
}

TEST(AnalyticsCollector, EveryEventArrivesOnceInOrderPerChannelAfterKillsAndRestarts) {
    TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(gbtest::UnusedLoopbackPort()) + "/collect";

    // Twenty runs killed at a random moment, then one left to finish.
    std::mt19937 rng(20261224);
    int kills = 0;
    std::vector<std::size_t> writtenAtKill;
    // Ends only through the break after a writer exits cleanly. The limit of 40 stops a writer
    // that keeps failing from looping forever.
    for (int run = 0;; ++run) {
        ASSERT_LT(run, 40) << "the writer never finished";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, so it neither goes on with the test nor runs the exit
        // handlers and flushes the output buffers it copied from the parent.
        if (pid == 0) {
            RunWriter(path, deadUrl);
            ::_exit(0);
        }
        int status = 0;
        if (run < 20) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 40000)(rng)));
            // With WNOHANG, 0 means the child is still running, so there is something to kill. If
            // it had already finished, its status is judged below like that of an undisturbed run.
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ++kills;
                // Read only after the child has been reaped, so the file can no longer change
                // while it is counted.
                writtenAtKill.push_back(gb::ReadJournalFile(path).size());
                continue;
            }
        } else {
            ::waitpid(pid, &status, 0);
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
    }
    // Some kills must land in the middle of the writing for the test to mean anything.
    EXPECT_TRUE(
        std::any_of(writtenAtKill.begin(), writtenAtKill.end(), [](std::size_t n) { return n > 0 && n < 1000; }));
    EXPECT_GT(kills, 0) << "no kill landed; the test proved nothing";

    // Started only after the last fork, so no child is forked from a process with server threads
    // running.
    Collector collector;
    collector.Start();
    {
        EventJournal journal(path);
        AnalyticsUploader uploader(journal, FastOptions(collector.http.Url("/collect")));
        uploader.Start();
        // Waits for at least 1000, so duplicates do not turn into a timeout here; the exact count
        // is checked after the uploader has stopped.
        EXPECT_TRUE(WaitFor([&] { return collector.Count() >= 1000; }, 20s)) << collector.Count();
        std::this_thread::sleep_for(100ms);  // anything sent twice would show now
        uploader.Stop();
    }

    std::lock_guard lock(collector.mutex);
    ASSERT_EQ(collector.events.size(), 1000u) << "lost or duplicated events after " << kills << " kills";
    // With exactly 1000 arrivals, a count of 1 in every slot proves that nothing was lost and
    // nothing came twice.
    std::vector<int> seen(1000, 0);
    std::map<std::string, int> lastPerChannel;
    for (const auto& e : collector.events) {
        const int i = e["params"]["i"].get<int>();
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 1000);
        ++seen[static_cast<std::size_t>(i)];
        EXPECT_EQ(e["event"], "e_" + std::to_string(i));
        const std::string ch = e["ch"].get<std::string>();
        EXPECT_EQ(ch, ChannelOf(i));
        // Order is required only within a channel: Engine must bring 0, 3, 6 and so on, however
        // the other two are interleaved.
        auto it = lastPerChannel.find(ch);
        if (it != lastPerChannel.end()) {
            EXPECT_LT(it->second, i) << "out of order on " << ch;
        }
        lastPerChannel[ch] = i;
    }
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], 1) << "e_" << i;
}

TEST(AnalyticsCollector, AnAcknowledgedBatchIsNotSentAgainAfterARestart) {
    TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    Collector collector;
    collector.Start();
    // The second run reopens the same file. If the first run's ten events were sent again, the
    // collector would end with 30 instead of 20.
    for (int run = 0; run < 2; ++run) {
        EventJournal journal(path);
        for (int i = 0; i < 10; ++i) journal.Append(ChannelOf(i), "run" + std::to_string(run), {{"i", i}});
        AnalyticsUploader uploader(journal, FastOptions(collector.http.Url("/collect")));
        uploader.Start();
        EXPECT_TRUE(WaitFor([&] { return collector.Count() >= 10u * (run + 1); }, 10s));
        uploader.Stop();
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(collector.Count(), 20u);
    // The acknowledged lines were cut off the journal; the numbering goes on.
    EventJournal journal(path);
    EXPECT_EQ(journal.Pending(), 0u);
    // The two runs used numbers 1 to 20, so the next is 21 although no event is pending: numbering
    // does not restart when the lines are cut off.
    EXPECT_EQ(journal.Append("events", "after", {}), 21u);
}

TEST(AnalyticsCollector, A429WaitsItsRetryAfter) {
    TempDir dir;
    gbtest::LoopbackHttpServer http;
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> times;
    http.server.Post("/collect", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        times.push_back(std::chrono::steady_clock::now());
        // Only the first request is refused; the retry is accepted, so exactly two arrivals are
        // expected.
        if (times.size() == 1) {
            res.status = 429;
            res.set_header("Retry-After", "1");
        } else {
            res.status = 200;
        }
    });
    http.Start();
    EventJournal journal(dir.File("analytics.jsonl"));
    journal.Append("events", "one", {});
    AnalyticsUploader uploader(journal, FastOptions(http.Url("/collect")));
    uploader.Start();
    // Pending falls to 0 only once the event is acknowledged, so the wait covers the refusal, the
    // pause and the retry.
    ASSERT_TRUE(WaitFor([&] { return journal.Pending() == 0; }, 10s));
    uploader.Stop();
    std::lock_guard lock(mutex);
    ASSERT_EQ(times.size(), 2u);
    // The backoff alone would have retried after 10 ms.
    EXPECT_GE(times[1] - times[0], 950ms);
    EXPECT_EQ(uploader.GetStats().throttled, 1u);
    EXPECT_DOUBLE_EQ(uploader.GetStats().lastWaitSeconds, 1.0);
}

TEST(AnalyticsCollector, RetryAfterIsReadAsWholeSeconds) {
    struct Case {
        const char* value;
        std::optional<double> expected;
    };
    // Spaces around the number are ignored and 99999 is cut to the limit of 3600 passed below.
    // Negative numbers, fractions and the date form give no value, which differs from "0", a valid
    // wait of zero seconds.
    const Case cases[] = {{"5", 5.0},
                          {" 7 ", 7.0},
                          {"0", 0.0},
                          {"99999", 3600.0},
                          {"-3", std::nullopt},
                          {"1.5", std::nullopt},
                          {"Wed, 21 Oct 2026 07:28:00 GMT", std::nullopt}};
    for (const auto& c : cases) {
        eng::HttpHeaders h{{"retry-after", c.value}};
        EXPECT_EQ(AnalyticsUploader::RetryAfterSeconds(h, 3600), c.expected) << c.value;
    }
    // A missing header gives the same result as an unreadable one.
    EXPECT_EQ(AnalyticsUploader::RetryAfterSeconds({}, 3600), std::nullopt);
}

TEST(AnalyticsCollector, AHangingCollectorDoesNotHoldUpTheWriters) {
    TempDir dir;
    gbtest::LoopbackHttpServer http;
    std::atomic<bool> inHandler{false}, released{false};
    http.server.Post("/collect", [&](const httplib::Request&, httplib::Response& res) {
        inHandler = true;
        // Holds the reply back until the test opens the gate, or for 10 seconds at most.
        http.gate.Wait(10s);
        released = true;
        res.status = 200;
    });
    http.Start();
    EventJournal journal(dir.File("analytics.jsonl"));
    journal.Append("events", "first", {});
    auto options = FastOptions(http.Url("/collect"));
    // Longer than the 1000 ms of FastOptions, so the request is still hanging while the 200
    // appends run.
    options.totalTimeoutMs = 3000;
    AnalyticsUploader uploader(journal, options);
    uploader.Start();
    // The appends must not start before the request has reached the handler, or they would not run
    // against a stuck upload.
    ASSERT_TRUE(WaitFor([&] { return inHandler.load(); }, 5s));
    // The frame loop's side: every append returns while the upload is stuck.
    for (int i = 0; i < 200; ++i) EXPECT_GT(journal.Append("events", "frame", {{"i", i}}), 0u);
    // Had the handler been released by now, the appends might simply have waited for it.
    EXPECT_FALSE(released.load());
    // The first event plus 200 more: one that has been sent but not acknowledged still counts as
    // pending.
    EXPECT_EQ(journal.Pending(), 201u);
    // Opened before Stop so that the hanging request can finish.
    http.gate.Open();
    uploader.Stop();
}

TEST(AnalyticsJournal, ATornLastLineIsCutOffAndBrokenLinesAreSkipped) {
    TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    {
        std::ofstream out(path, std::ios::binary);
        // Three complete lines, one of them not JSON, and a last one without its newline, as a
        // kill in mid-write leaves it.
        out << R"({"seq":1,"ch":"events","t":5,"event":"a","params":{}})" << '\n'
            << "not json at all\n"
            << R"({"seq":2,"ch":"events","t":6,"event":"b","params":{"x":1}})" << '\n'
            << R"({"seq":3,"ch":"eve)";  // killed while writing
    }
    EventJournal journal(path);
    // The torn line's 3 does not count. The last complete entry has 2, so 3 is given out again.
    EXPECT_EQ(journal.Append("events", "c", {}), 3u);
    std::size_t skipped = 0;
    const auto entries = gb::ReadJournalFile(path, &skipped);
    ASSERT_EQ(entries.size(), 3u);
    // Only the line that is not JSON is counted; the torn one was already cut off when the journal
    // opened.
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(entries[1].params["x"], 1);
    EXPECT_EQ(entries[2].event, "c");
    const auto batch = journal.ReadBatch(100);
    // Counting lines apart from entries lets a batch move past a line that gives no entry, which
    // would otherwise stay at the front.
    EXPECT_EQ(batch.lines, 4u);  // the broken one is consumed with the rest
    EXPECT_EQ(batch.entries.size(), 3u);
}

TEST(AnalyticsJournal, ParsingRejectsWhatIsNotAnEntry) {
    // An entry needs a positive seq, a text channel, a time and an object for params. Each of the
    // longer rows breaks one of these and keeps the rest valid, so a failure points at a single
    // check.
    const char* bad[] = {"",
                         "{}",
                         "[]",
                         "null",
                         R"({"seq":0,"ch":"e","t":1,"event":"a","params":{}})",
                         R"({"seq":-1,"ch":"e","t":1,"event":"a","params":{}})",
                         R"({"seq":1,"ch":2,"t":1,"event":"a","params":{}})",
                         R"({"seq":1,"ch":"e","t":1,"event":"a","params":[]})",
                         R"({"seq":1,"ch":"e","event":"a","params":{}})",
                         "\xff\xfe{"};
    for (const char* line : bad) EXPECT_FALSE(gb::ParseJournalLine(line)) << line;
    // The way back: a formatted entry must parse to the same values, here with a space in the
    // event name.
    gb::JournalEntry e{7, "attribution", 123, "ev ent", {{"k", "v"}}};
    auto back = gb::ParseJournalLine(gb::FormatJournalLine(e));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seq, 7u);
    EXPECT_EQ(back->channel, "attribution");
    EXPECT_EQ(back->params, e.params);
}

TEST(AnalyticsJournal, OverTheCapTheOldestAreDroppedAndCounted) {
    TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    EventJournal::Options o;
    o.maxPendingEvents = 10;
    {
        EventJournal journal(path, o);
        for (int i = 1; i <= 25; ++i) journal.Append("events", "e", {{"i", i}});
        // 25 pending against a cap of 10 leaves 15 to drop. Events 1 to 15 go, so the batch below
        // begins with 16.
        EXPECT_EQ(journal.DropOverCap(), 15u);
        const auto batch = journal.ReadBatch(100);
        ASSERT_EQ(batch.entries.size(), 10u);
        EXPECT_EQ(batch.entries.front().params["i"], 16);
    }
    // Opened after the first journal has gone out of scope. The dropped count is still 15, so it
    // is kept on disk and not only in memory.
    EventJournal reopened(path, o);
    EXPECT_EQ(reopened.Dropped(), 15u);
    EXPECT_EQ(reopened.Pending(), 10u);
}

}  // namespace
