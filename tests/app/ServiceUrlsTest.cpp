// Where the game sends its configuration fetch and its analytics: the settings' URLs,
// the back office's endpoints, and this device's id filled in.
#include <gtest/gtest.h>

#include "app/commands/GameSetup.h"

namespace gb::app {
namespace {

TEST(ServiceUrlsTest, TheBackOfficeFillsTheEmptyUrlsAndTheDeviceIdIsAskedOnlyWhenNeeded) {
    struct Case {
        std::string remote, collector, backOffice;
        std::string wantRemote, wantCollector;
        bool asksDevice;
    } cases[] = {
        {"", "", "", "", "", false},
        {"https://cfg.example/doc", "https://col.example/up", "", "https://cfg.example/doc", "https://col.example/up",
         false},
        {"", "", "http://127.0.0.1:8090", "http://127.0.0.1:8090/config?device=abc123",
         "http://127.0.0.1:8090/collect?device=abc123", true},
        {"", "", "https://ops.example//", "https://ops.example/config?device=abc123",
         "https://ops.example/collect?device=abc123", true},
        {"https://cfg.example/doc?d={device}&again={device}", "", "http://127.0.0.1:8090",
         "https://cfg.example/doc?d=abc123&again=abc123", "http://127.0.0.1:8090/collect?device=abc123", true},
        {"https://cfg.example/doc", "", "http://127.0.0.1:8090", "https://cfg.example/doc",
         "http://127.0.0.1:8090/collect?device=abc123", true},
    };
    for (const auto& c : cases) {
        GameSettings s;
        s.remoteConfigUrl = c.remote;
        s.analyticsCollectorUrl = c.collector;
        s.backOfficeUrl = c.backOffice;
        int asked = 0;
        const ServiceUrls urls = ResolveServiceUrls(s, [&] {
            ++asked;
            return std::string("abc123");
        });
        EXPECT_EQ(urls.remoteConfig, c.wantRemote) << c.remote << " | " << c.backOffice;
        EXPECT_EQ(urls.collector, c.wantCollector) << c.collector << " | " << c.backOffice;
        EXPECT_EQ(asked, c.asksDevice ? 1 : 0) << c.remote << " | " << c.backOffice;
    }
}

}  // namespace
}  // namespace gb::app
