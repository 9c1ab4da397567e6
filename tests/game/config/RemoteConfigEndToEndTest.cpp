// The remote configuration service against a real HTTP server on loopback: whatever the
// server does, the text in force parses, and a good text once fetched is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/config/Assets.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Components.h"
#include "game/services/HttpRemoteConfigClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;

// The manager needs an analytics client to be built, but nothing here looks at events, so they are
// dropped.
struct NullAnalytics : gb::IEventAnalyticsClient {
    void LogEvent(const std::string&, const std::vector<gb::EventParameter>&) override {}
};

// Reads the shipped file as raw text. A file that cannot be opened gives empty text, and the parse
// in SetUp would then throw.
std::string ShippedText() {
    std::ifstream in(std::string(GB_CONTENT_DIR) + "/configs/remoteconfig.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// One start of the game: a manager over the shared store, fetching once.
struct StartOutcome {
    gb::RemoteConfigData record;
    bool fetched = false;
};

class RemoteConfigEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        gb::SetContentDir(GB_CONTENT_DIR);
        store = eng::MakeMemoryStore();
        // The handler looks at mode on each request, so a test changes the server's behaviour by
        // assigning mode between two calls of StartGame.
        server.server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            switch (mode) {
                case Mode::Good: res.set_content(good.dump(), "application/json"); break;
                case Mode::Error500: res.status = 500; break;
                case Mode::Throttle:
                    res.status = 429;
                    res.set_header("Retry-After", "120");
                    break;
                case Mode::Slow:
                    // The wait is longer than the client's total timeout of 400 ms, so the client
                    // gives up before the good text is sent.
                    server.gate.Wait(2s);
                    res.set_content(good.dump(), "application/json");
                    break;
                case Mode::InvalidJson: res.set_content("{\"AdsInterval\": 5,", "application/json"); break;
                // Forty characters cut the document off before its closing brace, so a reply that
                // arrives normally still cannot be parsed.
                case Mode::Truncated: res.set_content(good.dump().substr(0, 40), "application/json"); break;
            }
        });
        server.Start();
        good = nlohmann::ordered_json::parse(ShippedText());
        // The shipped value is 180, so 42 in a parsed record shows that the text came from the
        // server or from the cache it left.
        good["AdsInterval"] = 42;
    }

    // Engine, client and manager are new on each call and gone at its end. Only the store lives
    // on, so whatever a later start knows of an earlier fetch was read from there.
    StartOutcome StartGame() {
        eng::Engine engine;
        // The client hands its completions to this component's queue, so it has to exist before
        // Init starts the fetch.
        engine.CreateObject("DoOnMainThread")->AddComponent<gb::DoOnMainThread>();
        gb::HttpRemoteConfigOptions opts;
        opts.connectTimeout = 300ms;
        opts.totalTimeout = 400ms;
        gb::HttpRemoteConfigClient client(
            server.Url("/config"), [](std::function<void()> f) { gb::DoOnMainThread::QueueOnMainThread(std::move(f)); },
            gb::HttpRemoteConfigClient::Clock::now, opts);
        NullAnalytics analytics;
        // Capturing begins before Init so that the outcome line the loop below waits for cannot be
        // missed.
        gbtest::LogCapture logs;
        gb::RemoteConfigManager manager(client, analytics, *store);
        manager.Init();
        // Pump the main thread until the fetch outcome is logged, like the boot's wait.
        auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until && !logs.Contains("[RemoteConfig]")) {
            engine.StepFrame(1.0 / 60);
            std::this_thread::sleep_for(2ms);
        }
        for (int i = 0; i < 10; ++i) engine.StepFrame(1.0 / 60);  // activation completes
        return {manager.ParseConfig(), manager.IsRemoteConfigFetchComplete()};
    }

    enum class Mode { Good, Error500, Throttle, Slow, InvalidJson, Truncated };
    Mode mode = Mode::Good;
    nlohmann::ordered_json good;
    std::unique_ptr<eng::KeyValueStore> store;
    // Declared last, so it is destroyed first, while the mode and text its handler uses still
    // exist.
    gbtest::LoopbackHttpServer server;
};

TEST_F(RemoteConfigEndToEnd, EveryServerFailureKeepsTheLastGoodText) {
    const gbtest::ExpectErrorLogs errorsExpected;
    // Nothing fetched yet and the server fails: the shipped text is in force.
    mode = Mode::Error500;
    StartOutcome first = StartGame();
    EXPECT_FALSE(first.fetched);
    EXPECT_EQ(first.record.AdsInterval, 180);
    // A failed first fetch must leave the key absent; a stored text would take the place of the
    // shipped one at the next start.
    EXPECT_FALSE(store->HasKey(gb::CONFIG_REMOTE_LOCAL));

    mode = Mode::Good;
    StartOutcome second = StartGame();
    EXPECT_TRUE(second.fetched);
    EXPECT_EQ(second.record.AdsInterval, 42);
    const std::string cached = store->GetString(gb::CONFIG_REMOTE_LOCAL);
    ASSERT_FALSE(cached.empty());

    for (Mode m : {Mode::Error500, Mode::Slow, Mode::InvalidJson, Mode::Truncated, Mode::Throttle}) {
        mode = m;
        StartOutcome r = StartGame();
        EXPECT_FALSE(r.fetched) << static_cast<int>(m);
        // Each of these starts fetches nothing, so 42 can only have come from the cache; falling
        // back to the shipped text would give 180.
        EXPECT_EQ(r.record.AdsInterval, 42) << static_cast<int>(m);
        EXPECT_TRUE(r.record.level_up_datas && !r.record.level_up_datas->data.empty()) << static_cast<int>(m);
        EXPECT_EQ(store->GetString(gb::CONFIG_REMOTE_LOCAL), cached) << static_cast<int>(m);
    }
}

}  // namespace
