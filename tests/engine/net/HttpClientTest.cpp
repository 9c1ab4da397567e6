#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
protected:
    gbtest::LoopbackHttpServer loopback;
    httplib::Server& server = loopback.server;

    eng::HttpResponse Get(const std::string& path, long totalTimeoutMs = 2000) {
        eng::HttpRequest request;
        request.url = loopback.Url(path);
        request.totalTimeoutMs = totalTimeoutMs;
        return eng::HttpPerform(request);
    }
};

TEST_F(HttpClientTest, GetReturnsBodyStatusAndHeadersLookedUpCaseInsensitively) {
    std::string seenToken;
    server.Get("/doc", [&](const httplib::Request& req, httplib::Response& res) {
        seenToken = req.get_header_value("X-Token");
        res.set_header("X-Config-Version", "7");
        res.set_content("{\"a\":1}", "application/json");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    loopback.Start();

    eng::HttpRequest request;
    request.url = loopback.Url("/doc");
    request.headers = {{"X-Token", "abc"}};
    const eng::HttpResponse ok = eng::HttpPerform(request);
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "{\"a\":1}");
    EXPECT_EQ(seenToken, "abc");
    EXPECT_TRUE(ok.error.empty());
    ASSERT_TRUE(ok.headers.contains("x-config-version"));
    EXPECT_EQ(ok.headers.at("X-CONFIG-VERSION"), "7");
    EXPECT_EQ(ok.headers.at("content-type"), "application/json");

    // An HTTP error status is still a completed exchange.
    const eng::HttpResponse missing = Get("/missing");
    EXPECT_TRUE(missing.ok) << missing.error;
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "nope");
}

TEST_F(HttpClientTest, PostSendsMethodBodyAndHeaders) {
    std::string seenBody, seenType;
    server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenType = req.get_header_value("Content-Type");
        res.status = 201;
        res.set_content("stored", "text/plain");
    });
    loopback.Start();

    eng::HttpRequest request;
    request.url = loopback.Url("/collect");
    request.method = "POST";
    request.body = "{\"event\":\"first_open\"}\n";
    request.headers = {{"Content-Type", "application/x-ndjson"}};
    const eng::HttpResponse response = eng::HttpPerform(request);
    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "stored");
    EXPECT_EQ(seenBody, request.body);
    EXPECT_EQ(seenType, "application/x-ndjson");
}

TEST_F(HttpClientTest, ServerSlowerThanTotalTimeoutIsATransportError) {
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        loopback.gate.Wait(1s);
        res.set_content("late", "text/plain");
    });
    loopback.Start();

    const eng::HttpResponse response = Get("/slow", 300);
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.status, 0);
}

TEST_F(HttpClientTest, BodyShorterThanContentLengthIsATransportError) {
    // Announces 100 bytes, sends 7 and drops the connection.
    server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("{\"a\":12", 7);
            return false;
        });
    });
    loopback.Start();

    const eng::HttpResponse response = Get("/cut");
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, BodyOverTheLimitIsRefusedWithOrWithoutContentLength) {
    const std::string big(64, 'x');
    server.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
    server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            sink.write(big.data(), big.size());
            sink.done();
            return true;
        });
    });
    loopback.Start();

    for (const char* path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        eng::HttpRequest request;
        request.url = loopback.Url(path);
        request.maxBodyBytes = 16;
        const eng::HttpResponse response = eng::HttpPerform(request);
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.error, "response body exceeds 16 bytes");
        EXPECT_LE(response.body.size(), 16u);

        request.maxBodyBytes = big.size();  // exactly at the limit is fine
        const eng::HttpResponse fits = eng::HttpPerform(request);
        EXPECT_TRUE(fits.ok) << fits.error;
        EXPECT_EQ(fits.body, big);
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttpAndKeepOnlyTheFinalHeaders) {
    server.Get("/old", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Hop", "first");
        res.set_redirect("/new");
    });
    server.Get("/new", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    server.Get("/to-file",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    loopback.Start();

    const eng::HttpResponse moved = Get("/old");
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "here");
    EXPECT_FALSE(moved.headers.contains("X-Hop"));

    const eng::HttpResponse toFile = Get("/to-file");
    EXPECT_FALSE(toFile.ok);
    EXPECT_FALSE(toFile.error.empty());
}

TEST(HttpClient, RefusesNonHttpSchemesAndHeaderInjection) {
    eng::HttpRequest file;
    file.url = "file:///etc/hostname";
    const eng::HttpResponse fileResponse = eng::HttpPerform(file);
    EXPECT_FALSE(fileResponse.ok);
    EXPECT_TRUE(fileResponse.body.empty());

    eng::HttpRequest injected;
    injected.url = "http://127.0.0.1:" + std::to_string(gbtest::UnusedLoopbackPort()) + "/";
    injected.headers = {{"X-Token", "abc\r\nX-Admin: 1"}};
    const eng::HttpResponse injectedResponse = eng::HttpPerform(injected);
    EXPECT_FALSE(injectedResponse.ok);
    EXPECT_EQ(injectedResponse.error, "invalid request header");
}

TEST(HttpClient, ConnectionRefusedIsATransportError) {
    eng::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(gbtest::UnusedLoopbackPort()) + "/config";
    const eng::HttpResponse response = eng::HttpPerform(request);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, ConcurrentCallsFromSeveralThreadsEachGetTheirOwnAnswer) {
    server.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.matches[1].str(), "text/plain");
    });
    loopback.Start();

    constexpr int kThreads = 8;
    std::vector<std::string> bodies(kThreads);
    std::atomic<int> failures{0};
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                const eng::HttpResponse r = Get("/echo/" + std::to_string(i));
                if (!r.ok) ++failures;
                bodies[i] = r.body;
            });
    }
    EXPECT_EQ(failures.load(), 0);
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(bodies[i], std::to_string(i));
}

TEST(UrlOriginForLog, KeepsSchemeAndHostOnly) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"https://config.example.com/v1/params?token=s3cret#x", "https://config.example.com"},
        {"https://user:pa55@config.example.com:8443/p", "https://config.example.com:8443"},
        {"http://127.0.0.1:8080?key=1", "http://127.0.0.1:8080"},
        {"https://a@b@host/x", "https://host"},
        {"", "(no url)"},
        {"config.example.com/params?token=1", "(invalid url)"},
        {"https:///path-only", "(invalid url)"},
        {"://host", "(invalid url)"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::UrlOriginForLog(c.url), c.logged) << c.url;
}

}  // namespace
