// Stand-in outside services for tests that boot the game offline: a remote-
// configuration client that initialises at once and never fetches (boot then parses
// the cached or shipped record), and an analytics client that drops every event.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/services/EventAnalyticsClient.h"
#include "game/services/RemoteConfigClient.h"

namespace gbtest {

class OfflineRemoteClient : public gb::IRemoteConfigClient {
public:
    void CheckAndFixDependenciesAsync(std::function<void(gb::DependencyStatus)> done) override {
        done(gb::DependencyStatus::Available);
    }
    void SetDefaults(std::map<std::string, std::string>) override {}
    void FetchAsync(std::chrono::seconds, std::function<void(gb::FetchTaskResult)>) override {}
    gb::FetchInfo LastFetch() const override { return {}; }
    void ActivateAsync(std::function<void(bool)> done) override { done(true); }
    std::vector<std::string> ActiveKeys() const override { return {}; }
    std::string GetValueString(const std::string&) const override { return {}; }
};

class NullAnalytics : public gb::IEventAnalyticsClient {
public:
    void LogEvent(const std::string&, const std::vector<gb::EventParameter>&) override {}
};

}  // namespace gbtest
