// Opening a web page: only plain http(s) addresses reach the platform, as one value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/UrlOpener.h"

namespace {

TEST(UrlOpener, OnlyPlainWebAddressesReachThePlatform) {
    std::vector<std::string> opened;
    // Stands in for the platform and records what gets through; returning true makes OpenURL
    // report success.
    eng::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/game", true},
        {"http://example.org/?q=a&b=c", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(eng::OpenURL(c.url), c.opens) << c.url;
        // A refused address must also leave the opener uncalled, so the record is checked beside
        // the result.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    // The opener outlives this test, and the lambda holds a reference to opened, so it has to be
    // cleared before returning.
    eng::SetUrlOpener({});
    EXPECT_FALSE(eng::OpenURL("https://example.org"));  // no platform browser
}

TEST(UrlOpener, APlatformFailureIsReported) {
    eng::SetUrlOpener([](const std::string&) { return false; });
    // The address is acceptable, so the false comes from the opener.
    EXPECT_FALSE(eng::OpenURL("https://example.org"));
    eng::SetUrlOpener({});
}

}  // namespace
