// The remote configuration from the wire to the record in force: the server's answer
// body through the client's answer handling, then the manager's rebuilding, checking
// and caching of the document, and the record read over the shipped one; plus a cached
// document from the store read at start-up.
//
// Input: "<cached text>\0<answer body>" (no NUL: everything is the answer body).
// Properties: nothing crashes; whatever was cached is text the next start accepts.
#include <cstdint>
#include <string>

#include "engine/kv/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/RemoteConfigManager.h"
#include "game/services/HttpRemoteConfigClient.h"

namespace {

/// Completes every call at once with the values an answer produced.
class ReplayClient : public gb::IRemoteConfigClient {
public:
    explicit ReplayClient(gb::RemoteConfigAnswer a) : answer(std::move(a)) {}
    void CheckAndFixDependenciesAsync(std::function<void(gb::DependencyStatus)> done) override {
        done(gb::DependencyStatus::Available);
    }
    void SetDefaults(std::map<std::string, std::string>) override {}
    void FetchAsync(std::chrono::seconds, std::function<void(gb::FetchTaskResult)> done) override {
        info.status = answer.kind == gb::RemoteConfigAnswer::Kind::Fetched ? gb::LastFetchStatus::Success
                                                                           : gb::LastFetchStatus::Failure;
        done(gb::FetchTaskResult::Completed);
    }
    gb::FetchInfo LastFetch() const override { return info; }
    void ActivateAsync(std::function<void(bool)> done) override { done(true); }
    std::vector<std::string> ActiveKeys() const override {
        std::vector<std::string> keys;
        for (const auto& [k, v] : answer.values) keys.push_back(k);
        return keys;
    }
    std::string GetValueString(const std::string& key) const override {
        for (const auto& [k, v] : answer.values)
            if (k == key) return v;
        return {};
    }

private:
    gb::RemoteConfigAnswer answer;
    gb::FetchInfo info;
};

class NoAnalytics : public gb::IEventAnalyticsClient {
public:
    void LogEvent(const std::string&, const std::vector<gb::EventParameter>&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const std::string_view input = gbfuzz::Text(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view cached = nul == std::string_view::npos ? std::string_view{} : input.substr(0, nul);
    const std::string_view body = nul == std::string_view::npos ? input : input.substr(nul + 1);

    eng::HttpResponse response;
    response.ok = true;
    response.status = 200;
    response.body = std::string(body);
    ReplayClient client(gb::HttpRemoteConfigClient::InterpretAnswer(response));
    NoAnalytics analytics;
    auto store = eng::MakeMemoryStore();
    if (nul != std::string_view::npos) store->SetString(gb::CONFIG_REMOTE_LOCAL, std::string(cached));

    {
        gb::RemoteConfigManager manager(client, analytics, *store);
        manager.Init();
        (void)manager.ParseConfig();
    }
    // The next start reads what this one cached: it must be accepted as it is.
    if (store->HasKey(gb::CONFIG_REMOTE_LOCAL)) {
        const std::string text = store->GetString(gb::CONFIG_REMOTE_LOCAL);
        if (!text.empty() && text != cached) {
            try {
                (void)gb::json::ParseRecord<gb::RemoteConfigData>(text);
            } catch (const gb::json::RecordError&) {
                gbfuzz::Fail("a cached document is refused at the next start");
            }
        }
    }
    return 0;
}
