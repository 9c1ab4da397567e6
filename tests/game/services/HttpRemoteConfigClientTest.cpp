/*
 * Runs the remote configuration client against a loopback HTTP server, with a clock that moves
 * only when a test moves it. A test sets the server's answer and starts a fetch; the completion is
 * posted to a queue that stands for the main thread and runs when the test drains it. Fetched
 * values stay aside until an activation swaps them in, so the order is answer, fetch, activate,
 * read. Server handlers run on other threads, hence the mutex around the answer and the atomic
 * request counter. That counter is also the proof that a throttled or cached fetch sent nothing.
 */
#include "game/services/HttpRemoteConfigClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kv/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using gb::FetchFailureReason;
using gb::FetchTaskResult;
using gb::HttpRemoteConfigClient;
using gb::LastFetchStatus;
using Clock = std::chrono::system_clock;

/// Stands in for the main thread: continuations queue up here and run when the test
/// drains the queue.
class MainQueue {
public:
    // The returned function keeps a pointer to this queue, so the queue must outlive whoever holds
    // it. It may be called from any thread; the push and the count happen under one lock.
    gb::MainThreadPoster Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            queued.push_back(std::move(work));
            ++posted;
        };
    }
    std::size_t Queued() {
        std::lock_guard lock(mutex);
        return queued.size();
    }
    // The batch is swapped out under the lock and run after it is released. A continuation that
    // posts more work would otherwise lock the same non-recursive mutex again and hang. Work
    // posted meanwhile waits for the next drain.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(queued);
        }
        for (auto& work : batch) work();
    }
    /// Drains until `done()` holds; false after `limit`.
    template <typename Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = 5s) {
        // Time is taken from the real steady clock, not from the fixture's fake one, which stands
        // still while this loop waits. The queue is drained once before the limit is looked at, so
        // even a limit of zero gives the work one chance.
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Drain();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    /// Waits, without running anything, until `count` continuations were posted in all.
    bool WaitForPosted(int count, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (posted.load() < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Counts what was ever posted; draining does not lower it. A test notes the value first and
    // then waits for that value plus one. It is atomic because the waiting loop reads it without
    // the mutex.
    std::atomic<int> posted{0};

private:
    std::mutex mutex;
    std::vector<std::function<void()>> queued;
};

// Holds a number, a string, an object, a fraction, an array and a boolean, so that the text form
// of each JSON kind is checked. The names are not in alphabetical order, which would reveal a
// client that sorts them.
const char* const kGoodDocument =
    R"({"AdsInterval":30,"AppId":"1234567890","offerInfo":{"sessions":[3],"stepOutSession":4},)"
    R"("GamePlayMinScaleSpeed":0.6,"hero_list":["A","B"],"AB_Revive":true})";

class HttpRemoteConfigClientTest : public ::testing::Test {
protected:
    // Declared first so it outlives every client (workers post into it).
    MainQueue queue;
    gbtest::LoopbackHttpServer loopback;
    std::atomic<int> requests{0};
    // An arbitrary whole day far from the epoch. As it never moves by itself, the tests can
    // compare fetch and throttle times for equality.
    Clock::time_point fakeNow = Clock::time_point(std::chrono::hours(24 * 20000));

    // What "/config" answers; set by each test before it fetches.
    std::mutex answerMutex;
    int status = 200;
    std::string body = kGoodDocument;
    std::string retryAfter;  // empty: header not sent

    void SetUp() override {
        loopback.server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::lock_guard lock(answerMutex);
            res.status = status;
            if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
            res.set_content(body, "application/json");
        });
        loopback.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // Waits longer than the 300 ms timeout used for the timeout case, so the client gives
            // up first. The two-second bound lets the handler end even if no test opens the gate.
            loopback.gate.Wait(2s);
            res.set_content(kGoodDocument, "application/json");
        });
        loopback.server.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // Announces 200 bytes but delivers the 15 of the opening fragment. The client sees a
            // broken transfer, not a complete body that fails to parse.
            res.set_content_provider(200, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write(R"({"AdsInterval":)", 15);
                return false;  // drops the connection short of the announced length
            });
        });
        loopback.Start();
    }

    // Replaces the whole answer at once. Leaving out the last argument clears an earlier
    // Retry-After, so a 200 set after a 429 carries no leftover wait.
    void Answer(int newStatus, std::string newBody, std::string newRetryAfter = {}) {
        std::lock_guard lock(answerMutex);
        status = newStatus;
        body = std::move(newBody);
        retryAfter = std::move(newRetryAfter);
    }

    // An empty path yields an empty URL, the unconfigured case. The default URL carries a token
    // that the log checks look for. The clock is read through the fixture, so moving fakeNow also
    // affects clients that already exist.
    std::unique_ptr<HttpRemoteConfigClient> MakeClient(const std::string& path = "/config?token=s3cret",
                                                       gb::HttpRemoteConfigOptions options = {}) {
        return std::make_unique<HttpRemoteConfigClient>(
            path.empty() ? std::string() : loopback.Url(path), queue.Poster(), [this] { return fakeNow; }, options);
    }

    // An expiration of zero asks the server even right after a success. Completed only says that
    // the attempt ended; a 429 or a 500 gives it too, so the outcome has to be read from
    // LastFetch. The result is empty if nothing arrived within the queue's five seconds.
    std::optional<FetchTaskResult> Fetch(HttpRemoteConfigClient& client, std::chrono::seconds expiration = 0s) {
        std::optional<FetchTaskResult> result;
        client.FetchAsync(expiration, [&](FetchTaskResult r) { result = r; });
        queue.RunUntil([&] { return result.has_value(); });
        return result;
    }

    // The value tells whether the active set changed, not whether activation worked. It is false
    // when nothing was fetched and when the fetched values equal the active ones.
    std::optional<bool> Activate(HttpRemoteConfigClient& client) {
        std::optional<bool> changed;
        client.ActivateAsync([&](bool c) { changed = c; });
        queue.RunUntil([&] { return changed.has_value(); });
        return changed;
    }
};

TEST_F(HttpRemoteConfigClientTest, SuccessfulFetchActivatesMembersInDocumentOrderAsJsonText) {
    auto client = MakeClient();
    std::optional<gb::DependencyStatus> deps;
    client->CheckAndFixDependenciesAsync([&](gb::DependencyStatus s) { deps = s; });
    queue.Drain();
    EXPECT_EQ(deps, gb::DependencyStatus::Available);

    client->SetDefaults({{"AB_Matching", "false"}, {"AdsInterval", "20"}});
    EXPECT_EQ(client->LastFetch().status, LastFetchStatus::Pending);

    EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
    const gb::FetchInfo info = client->LastFetch();
    EXPECT_EQ(info.status, LastFetchStatus::Success);
    EXPECT_EQ(info.failureReason, FetchFailureReason::None);
    EXPECT_EQ(info.fetchTime, fakeNow);
    // Fetched is not active until activation.
    EXPECT_TRUE(client->ActiveKeys().empty());
    // The in-app default is still served after the fetch. The server's 30 must not show through
    // before activation.
    EXPECT_EQ(client->GetValueString("AdsInterval"), "20");

    EXPECT_EQ(Activate(*client), true);
    EXPECT_EQ(client->ActiveKeys(), (std::vector<std::string>{"AdsInterval", "AppId", "offerInfo",
                                                              "GamePlayMinScaleSpeed", "hero_list", "AB_Revive"}));
    EXPECT_EQ(client->GetValueString("AdsInterval"), "30");
    // Values are handed out as JSON text, so a string keeps its quotes, while numbers and booleans
    // look the same as in the document.
    EXPECT_EQ(client->GetValueString("AppId"), "\"1234567890\"");
    EXPECT_EQ(client->GetValueString("offerInfo"), R"({"sessions":[3],"stepOutSession":4})");
    // The fraction must come back in its short form. Printing the nearest double with too many
    // digits would change the text.
    EXPECT_EQ(client->GetValueString("GamePlayMinScaleSpeed"), "0.6");
    EXPECT_EQ(client->GetValueString("hero_list"), R"(["A","B"])");
    EXPECT_EQ(client->GetValueString("AB_Revive"), "true");
    EXPECT_EQ(client->GetValueString("AB_Matching"), "false");  // in-app default
    EXPECT_EQ(client->GetValueString("unknown"), "");

    // The same values again change nothing.
    EXPECT_EQ(Activate(*client), false);
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(HttpRemoteConfigClientTest, ActivationReplacesTheActiveSetAsAWhole) {
    auto client = MakeClient();
    EXPECT_EQ(Activate(*client), false);  // nothing fetched yet
    ASSERT_EQ(Fetch(*client), FetchTaskResult::Completed);
    ASSERT_EQ(Activate(*client), true);

    Answer(200, R"({"AdsInterval":45})");
    ASSERT_EQ(Fetch(*client), FetchTaskResult::Completed);
    EXPECT_EQ(Activate(*client), true);
    EXPECT_EQ(client->ActiveKeys(), std::vector<std::string>{"AdsInterval"});
    // The second document lacks this key and no default was set, so the old value must not
    // survive. Activation replaces the set and does not merge into it.
    EXPECT_EQ(client->GetValueString("AppId"), "");
}

TEST_F(HttpRemoteConfigClientTest, ThrottledByRetryAfterAndNotAskingAgainInsideTheWindow) {
    Answer(429, "slow down", "120");
    auto client = MakeClient();
    EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
    gb::FetchInfo info = client->LastFetch();
    EXPECT_EQ(info.status, LastFetchStatus::Failure);
    EXPECT_EQ(info.failureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, fakeNow + 120s);
    EXPECT_EQ(requests.load(), 1);

    const Clock::time_point start = fakeNow;
    Answer(200, kGoodDocument);
    // One second before the window ends. The server would now answer with a good document, so only
    // the client's own memory of the wait can hold the request back.
    fakeNow = start + 119s;
    EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
    info = client->LastFetch();
    EXPECT_EQ(info.failureReason, FetchFailureReason::Throttled);
    // The end stays where the 429 put it. Counting anew from the refused attempt would give start
    // + 239 s, and a game that keeps asking would never get out.
    EXPECT_EQ(info.throttledEndTime, start + 120s);
    EXPECT_EQ(requests.load(), 1) << "a throttled fetch must not reach the server";

    // The end itself is already outside the window: at exactly 120 s the client asks again.
    fakeNow = start + 120s;
    EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
    EXPECT_EQ(client->LastFetch().status, LastFetchStatus::Success);
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(HttpRemoteConfigClientTest, ThrottlingWindowFallsBackToAMinuteAndIsCappedAtADay) {
    struct Case {
        // Only a plain count of seconds is taken. A date, a negative number or a unit suffix falls
        // back to 60 s, and 999999 is cut to 86400, one day.
        const char* retryAfter;
        std::chrono::seconds window;
    };
    const Case cases[] = {
        {"", 60s},  // header absent
        {"soon", 60s}, {"Wed, 21 Oct 2015 07:28:00 GMT", 60s}, {"-5", 60s}, {"30s", 60s}, {"999999", 86400s}, {"7", 7s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryAfter);
        Answer(429, "", c.retryAfter);
        // A new client per case, as the previous one is still inside its window and would not send
        // the request. No throttle store is given, so the wait is not carried over.
        auto client = MakeClient();
        ASSERT_EQ(Fetch(*client), FetchTaskResult::Completed);
        EXPECT_EQ(client->LastFetch().failureReason, FetchFailureReason::Throttled);
        EXPECT_EQ(client->LastFetch().throttledEndTime, fakeNow + c.window);
    }
}

TEST_F(HttpRemoteConfigClientTest, BadAnswersFailTheFetchAndKeepTheLastGoodValues) {
    struct Case {
        const char* name;
        // The status and body of a row apply to "/config" only; the other two routes produce their
        // failure themselves.
        std::string path;
        int status;
        std::string body;
        const char* logged;  // part of the warning that names the problem
    };
    const Case cases[] = {
        {"server error", "/config", 500, "oops", "HTTP status 500"},
        {"not found", "/config", 404, "", "HTTP status 404"},
        {"invalid JSON", "/config", 200, R"({"AdsInterval":30,)", "not valid JSON"},
        {"array", "/config", 200, R"([{"AdsInterval":30}])", "JSON array, not an object"},
        {"plain string", "/config", 200, R"("AdsInterval")", "JSON string, not an object"},
        {"truncated body", "/cut", 200, "", "transport error"},
        {"timeout", "/slow", 200, "", "transport error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gbtest::LogCapture log;
        gb::HttpRemoteConfigOptions fast;
        fast.totalTimeout = 300ms;
        // A good answer first, so that the failure that follows has values it could wrongly wipe
        // out. The routes "/cut" and "/slow" skip this step and show a client that never had a
        // success.
        Answer(200, R"({"AdsInterval":30,"AB_Offer":true})");
        auto client = MakeClient(c.path == "/config" ? "/config?token=s3cret" : c.path, fast);

        if (c.path == "/config") {
            ASSERT_EQ(Fetch(*client), FetchTaskResult::Completed);
            ASSERT_EQ(Activate(*client), true);
            Answer(c.status, c.body);
        }
        const Clock::time_point firstFetch = fakeNow;
        // Moving the clock separates the two attempts. If a failed fetch updated the fetch time,
        // it would be ten seconds later than firstFetch.
        fakeNow += 10s;
        EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
        const gb::FetchInfo info = client->LastFetch();
        EXPECT_EQ(info.status, LastFetchStatus::Failure);
        EXPECT_EQ(info.failureReason, FetchFailureReason::Error);
        EXPECT_TRUE(log.Contains(eng::log::Level::Warn, c.logged));
        EXPECT_FALSE(log.Contains("s3cret")) << "the URL's query must never be logged";

        // A failed fetch leaves nothing new to activate, so the active set is unchanged in both
        // kinds of case.
        EXPECT_EQ(Activate(*client), false);
        if (c.path == "/config") {
            EXPECT_EQ(info.fetchTime, firstFetch);  // time of the last success
            EXPECT_EQ(client->ActiveKeys(), (std::vector<std::string>{"AdsInterval", "AB_Offer"}));
            EXPECT_EQ(client->GetValueString("AdsInterval"), "30");
        } else {
            EXPECT_TRUE(client->ActiveKeys().empty());
        }
    }
}

TEST_F(HttpRemoteConfigClientTest, ConnectionRefusedIsAFailedFetch) {
    // Nothing listens on this port, so the connection is refused at once and no timeout is
    // involved.
    HttpRemoteConfigClient client("http://127.0.0.1:" + std::to_string(gbtest::UnusedLoopbackPort()) + "/config",
                                  queue.Poster(), [this] { return fakeNow; });
    EXPECT_EQ(Fetch(client), FetchTaskResult::Completed);
    EXPECT_EQ(client.LastFetch().failureReason, FetchFailureReason::Error);
}

TEST_F(HttpRemoteConfigClientTest, NoUrlFaultsAtOnceWithoutTouchingTheNetwork) {
    auto client = MakeClient("");
    std::optional<FetchTaskResult> result;
    client->FetchAsync(0s, [&](FetchTaskResult r) { result = r; });
    // Already queued when FetchAsync returns: no worker was involved.
    EXPECT_EQ(queue.Queued(), 1u);
    EXPECT_FALSE(result.has_value()) << "completions run from the main-thread queue, never inline";
    queue.Drain();
    // Faulted sets the missing address apart from requests that were made and failed, which end as
    // Completed with a failure reason.
    EXPECT_EQ(result, FetchTaskResult::Faulted);
    EXPECT_EQ(client->LastFetch().status, LastFetchStatus::Failure);
    EXPECT_EQ(client->LastFetch().failureReason, FetchFailureReason::NotConfigured);
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(HttpRemoteConfigClientTest, NonZeroCacheExpirationReusesARecentSuccess) {
    auto client = MakeClient();
    ASSERT_EQ(Fetch(*client), FetchTaskResult::Completed);
    fakeNow += 10s;
    // The last success is 10 s old. That is within 3600 s, so it is reused without a request; with
    // 5 s it is too old and the server is asked again.
    EXPECT_EQ(Fetch(*client, 3600s), FetchTaskResult::Completed);
    EXPECT_EQ(requests.load(), 1);
    EXPECT_EQ(Fetch(*client, 5s), FetchTaskResult::Completed);  // older than 5 s
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(HttpRemoteConfigClientTest, DestroyingTheClientDropsItsPendingCompletions) {
    // Completion already queued when the client goes away.
    {
        auto client = MakeClient();
        bool called = false;
        const int postedBefore = queue.posted.load();
        client->FetchAsync(0s, [&](FetchTaskResult) { called = true; });
        // Waits without draining, so the completion sits in the queue, posted but not run, at the
        // moment the client is destroyed.
        ASSERT_TRUE(queue.WaitForPosted(postedBefore + 1, 5s));
        client.reset();
        // The continuation itself still runs here. It has to notice that its client is gone and
        // leave the callback alone.
        queue.Drain();
        EXPECT_FALSE(called);
    }
    // Worker still waiting for the server when the client goes away.
    {
        auto client = MakeClient("/slow");
        bool called = false;
        client->FetchAsync(0s, [&](FetchTaskResult) { called = true; });
        // The first request was the "/config" fetch above, so a count of two means that the
        // "/slow" handler has been entered and the worker is waiting on it.
        ASSERT_TRUE(queue.RunUntil([&] { return requests.load() == 2; }, 5s));
        const int postedBefore = queue.posted.load();
        client.reset();
        loopback.gate.Open();  // the answer arrives after the client is gone
        // A negative can only be shown by waiting a while: for 200 ms after the late answer
        // nothing may be posted.
        EXPECT_FALSE(queue.WaitForPosted(postedBefore + 1, 200ms));
        EXPECT_FALSE(called);
    }
}

// A member nested 100,000 deep used to overflow the worker's stack when the client
// re-encoded it; 70,000 survived, 80,000 crashed.
TEST_F(HttpRemoteConfigClientTest, ADocumentNestedTooDeepIsAFailedFetchNotACrash) {
    // The first size is one that would exhaust a recursive encoder's stack; the second lies close
    // to the limit. With the enclosing object, 65 brackets make 66 levels.
    for (const std::string& deep : {std::string(100000, '['), std::string(65, '[')}) {
        // The brackets are closed again, so the document is valid JSON and its depth is the one
        // thing that can fail it.
        Answer(200, R"({"AdsInterval":30,"x":)" + deep + std::string(deep.size(), ']') + "}");
        auto client = MakeClient();
        gbtest::LogCapture log;
        EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
        EXPECT_EQ(client->LastFetch().failureReason, FetchFailureReason::Error) << deep.size();
        EXPECT_TRUE(log.Contains("nested deeper than 64 levels"));
    }
    // The object counts as a level: 63 arrays inside it make 64, the deepest document accepted.
    Answer(200, R"({"x":)" + std::string(63, '[') + std::string(63, ']') + "}");
    auto client = MakeClient();
    EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
    EXPECT_EQ(client->LastFetch().status, LastFetchStatus::Success) << "64 levels in all are within the limit";
}

TEST_F(HttpRemoteConfigClientTest, ANumberBeyondADoubleIsAFailedFetch) {
    // The text is well-formed JSON, but a double ends near 1.8e308. The whole document is refused,
    // including members that would be readable.
    Answer(200, R"({"AdsInterval":1e400})");
    auto client = MakeClient();
    EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
    EXPECT_EQ(client->LastFetch().failureReason, FetchFailureReason::Error);
}

TEST_F(HttpRemoteConfigClientTest, TheServersWaitIsHonouredAfterARestart) {
    auto store = eng::MakeMemoryStore();
    gb::HttpRemoteConfigOptions options;
    // The options hold a bare pointer, so the store has to outlive the clients made with it.
    // Handing the same store to a second client is what makes it a restart.
    options.throttleStore = store.get();
    Answer(429, "slow down", "600");
    {
        auto client = MakeClient("/config", options);
        EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
        EXPECT_EQ(client->LastFetch().failureReason, FetchFailureReason::Throttled);
    }
    EXPECT_EQ(requests.load(), 1);

    Answer(200, kGoodDocument);
    // Halfway through the 600 s. The new client has seen no 429 itself and can know of the wait
    // only from the store.
    fakeNow += 300s;
    {
        auto restarted = MakeClient("/config", options);
        EXPECT_EQ(Fetch(*restarted), FetchTaskResult::Completed);
        EXPECT_EQ(restarted->LastFetch().failureReason, FetchFailureReason::Throttled);
        EXPECT_EQ(requests.load(), 1) << "the restarted game must not ask inside the window";
    }
    // Now exactly 600 s after the 429, which is the first moment at which asking is allowed again.
    fakeNow += 300s;
    auto later = MakeClient("/config", options);
    EXPECT_EQ(Fetch(*later), FetchTaskResult::Completed);
    EXPECT_EQ(later->LastFetch().status, LastFetchStatus::Success);
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(HttpRemoteConfigClientTest, AStoredWaitIsNeverLongerThanADayAndBadTextIsIgnored) {
    auto store = eng::MakeMemoryStore();
    gb::HttpRemoteConfigOptions options;
    options.throttleStore = store.get();
    // Taken at its word, this would keep the game from fetching for ages. The wait is cut to 24
    // hours from the current time, the same cap as for the header.
    store->SetString(gb::REMOTE_CONFIG_THROTTLED_UNTIL, "99999999999999");  // far future: a clock moved back
    {
        auto client = MakeClient("/config", options);
        EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
        EXPECT_EQ(client->LastFetch().throttledEndTime, fakeNow + 24h);
    }
    // Unreadable text counts as no wait at all, so the fetch goes out and succeeds; a damaged
    // entry cannot block the configuration.
    for (const char* bad : {"soon", "-5", ""}) {
        store->SetString(gb::REMOTE_CONFIG_THROTTLED_UNTIL, bad);
        auto client = MakeClient("/config", options);
        EXPECT_EQ(Fetch(*client), FetchTaskResult::Completed);
        EXPECT_EQ(client->LastFetch().status, LastFetchStatus::Success) << bad;
    }
}

TEST_F(HttpRemoteConfigClientTest, RedirectsStayOnTheConfiguredHostUnlessAllowed) {
    // The same server under another host name stands in for someone else's server.
    const std::string elsewhere = "http://localhost:" + std::to_string(loopback.Port()) + "/config";
    // The relative target resolves to the same host and port, so it is followed without the
    // cross-host option.
    loopback.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/config"); });
    loopback.server.Get("/away",
                        [elsewhere](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere); });

    auto same = MakeClient("/moved");
    EXPECT_EQ(Fetch(*same), FetchTaskResult::Completed);
    EXPECT_EQ(same->LastFetch().status, LastFetchStatus::Success);

    // The redirecting routes do not raise the counter; only "/config" does. An unchanged count
    // therefore shows that the redirect was not followed.
    const int before = requests.load();
    auto away = MakeClient("/away");
    gbtest::LogCapture log;
    EXPECT_EQ(Fetch(*away), FetchTaskResult::Completed);
    EXPECT_EQ(away->LastFetch().failureReason, FetchFailureReason::Error);
    EXPECT_EQ(requests.load(), before) << "the other host must not be asked";
    EXPECT_TRUE(log.Contains("to another host"));

    gb::HttpRemoteConfigOptions allow;
    // The route and the redirect are the same as before, so the option alone turns the failure
    // into a success.
    allow.allowCrossHostRedirects = true;
    auto allowed = MakeClient("/away", allow);
    EXPECT_EQ(Fetch(*allowed), FetchTaskResult::Completed);
    EXPECT_EQ(allowed->LastFetch().status, LastFetchStatus::Success);
}

}  // namespace
