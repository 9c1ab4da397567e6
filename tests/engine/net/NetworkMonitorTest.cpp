// Network reachability: the host probes against loopback servers, and the URL reading
// the probes rely on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/NetworkMonitor.h"
#include "tests/support/LoopbackHttpServer.h"

namespace gbtest {
namespace {

TEST(NetworkMonitor, ReadsTheHostAndPortOfAUrl) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"http://example.org/json", true, "example.org", 80},
        {"https://example.org", true, "example.org", 443},
        {"https://user:secret@example.org:8443/a?b#c", true, "example.org", 8443},
        {"http://[::1]:9000/x", true, "::1", 9000},
        {"http://127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"ftp://example.org", false, "", 0},
        {"example.org", false, "", 0},
        {"http://:80/", false, "", 0},
        {"http://example.org:0", false, "", 0},
        {"http://example.org:99999", false, "", 0},
        {"http://example.org:8o", false, "", 0},
        {"http://[::1", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string host;
        int port = 0;
        ASSERT_EQ(eng::NetworkMonitor::UrlHostPort(c.url, host, port), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(NetworkMonitor, IsReachableWhenAConfiguredHostAcceptsAConnection) {
    LoopbackHttpServer server;
    server.server.Get("/",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();
    const std::string up = server.Url("/json");
    const std::string down = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/json";

    struct Case {
        const char* name;
        std::vector<std::string> urls;
        bool reachable;
    };
    const Case cases[] = {
        {"the one host answers", {up}, true},
        {"the one host refuses", {down}, false},
        {"one of two answers", {down, "", up}, true},
        {"a name that does not resolve", {"http://no-such-host.invalid/"}, false},
        {"an unreadable URL", {"not a url"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::NetworkMonitor monitor({c.urls, 500, 60});
        EXPECT_EQ(monitor.CheckNow(), c.reachable);
        EXPECT_EQ(monitor.Reachable(), c.reachable);
    }
    // No service configured: nothing can answer, whatever route the machine has.
    eng::NetworkMonitor none({{"", ""}, 500, 60});
    EXPECT_FALSE(none.Reachable());
    EXPECT_FALSE(none.CheckNow());
    none.Start();
    EXPECT_TRUE(none.WaitForFirstRound(1));
    EXPECT_FALSE(none.Reachable());
}

// An answer counts for a while only: a host that answered once and then the worker
// never came back (a lookup stuck far longer than a round) is no longer online.
TEST(NetworkMonitor, AnAnswerGoesStale) {
    LoopbackHttpServer server;
    server.Start();
    eng::NetworkMonitor monitor({{server.Url("/")}, 500, 60, 0.05});
    EXPECT_FALSE(monitor.Reachable()) << "nothing has answered yet";
    ASSERT_TRUE(monitor.CheckNow());
    EXPECT_TRUE(monitor.Reachable());
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FALSE(monitor.Reachable());
}

TEST(NetworkMonitor, TheWorkerNoticesAServerGoingAway) {
    auto server = std::make_unique<LoopbackHttpServer>();
    server->Start();
    const std::string url = server->Url("/");
    eng::NetworkMonitor monitor({{url}, 300, 0.02});
    monitor.Start();
    auto waitFor = [&](bool wanted) {
        for (int i = 0; i < 500 && monitor.Reachable() != wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return monitor.Reachable() == wanted;
    };
    EXPECT_TRUE(waitFor(true));
    server.reset();
    EXPECT_TRUE(waitFor(false));
}

}  // namespace
}  // namespace gbtest
