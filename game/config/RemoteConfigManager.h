// Starts the remote configuration and event-analytics client, fetches and activates
// the operator's values, turns them into one JSON text, caches it in the key-value
// store and parses it into RemoteConfigData. Also forwards analytics events.
//
// States: not initialised -> (dependency check available) initialised -> (remote module
// on) fetch under way -> fetch complete (activated and cached) or ended without values.
// A failed dependency check leaves the service uninitialised for the run.
//
// Every client completion is expected on the main thread (the client posts them); a
// completion that arrives after the manager is gone is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/kv/KeyValueStore.h"
#include "game/core/JsonRecord.h"
#include "game/config/RemoteConfigData.h"
#include "game/core/Singleton.h"
#include "game/services/EventAnalyticsClient.h"
#include "game/services/RemoteConfigClient.h"

namespace gb {

/// Store key of the cached remote configuration text.
inline constexpr const char* CONFIG_REMOTE_LOCAL = "CONFIG_REMOTE_LOCAL";
/// Name of the shipped defaults asset (content/configs/remoteconfig.json).
inline constexpr const char* REMOTE_CONFIG_ASSET = "configs/remoteconfig";

/// Persistent singleton service (RemoteConfigManager::Instance(), survives scene loads).
class RemoteConfigManager : public SingletonMonoDontDestroy<RemoteConfigManager> {
public:
    /// Without clients until Bind; the cache lives in gb::GameStore().
    RemoteConfigManager();
    /// Bound at once; all three must outlive the manager.
    RemoteConfigManager(IRemoteConfigClient& client, IEventAnalyticsClient& analytics, eng::KeyValueStore& store);
    ~RemoteConfigManager() override;
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

    /// Hands over the clients (GameService does this before Init). Both must outlive
    /// the manager. Init without a remote client logs an error and stays uninitialised;
    /// an event without an analytics client is logged and dropped.
    void Bind(IRemoteConfigClient& client, IEventAnalyticsClient& analytics);

    /// Scene settings: which modules start once the dependency check succeeded.
    bool enableRemoteConfig = true;
    bool enableAnalytic = true;

    /// Raised with false when the fetch task is cancelled or faulted, with true after
    /// fetched values were activated and cached. Not raised for a pending, throttled or
    /// failed fetch outcome.
    eng::Signal<bool> onRemoteConfigFetchComplete;

    /// Starts the client's dependency check. On "available": initialised, analytics
    /// enabled (when enableAnalytic) and the remote module started (when
    /// enableRemoteConfig). Otherwise an error naming the status; stays uninitialised.
    void Init();

    bool IsInitialized() const { return isInitialized; }
    bool IsRemoteConfigFetchComplete() const { return isRemoteConfigFetchComplete; }
    /// The fetch of this run is over, whatever came of it: activated and cached, or
    /// cancelled, faulted, pending, throttled or failed; also true when the remote
    /// module is off (no fetch will come). Boot stops waiting as soon as this holds,
    /// so a start without a service, or with one that refuses, costs no wait.
    bool IsRemoteConfigFetchEnded() const { return isRemoteConfigFetchEnded; }
    /// The JSON text ParseConfig reads over the shipped record: the cache, else the
    /// shipped asset, replaced by a successful fetch.
    const std::string& DefaultsRemoteConfig() const { return defaultsConfig; }
    /// The shipped asset's text as read when the remote module started ("" before that,
    /// or when the asset is missing).
    const std::string& ShippedConfig() const { return shippedConfig; }
    DependencyStatus GetDependencyStatus() const { return dependencyStatus; }
    /// Event analytics may be used (set by Init; a new manager starts without it).
    static bool IsAnalyticInitSuccess() { return isAnalyticInitSuccess; }

    /// The record in force. What a document means, whether fetched, cached or shipped:
    /// a member it holds replaces the default, a member it leaves out keeps it, and the
    /// defaults are the shipped asset's record (the constructor's record for members the
    /// asset leaves out too). So an operator may send only the members they change; a
    /// partial document is cached as it was received and, on every later start, read
    /// over the shipped record again, never dropped in favour of it.
    ///
    /// Empty DefaultsRemoteConfig(): the shipped record. Text (shipped or remote) that
    /// does not parse or holds a wrong-typed or out-of-range value: logs
    /// "ParseConfig: error: <message>" and that text is left out (a broken remote text
    /// leaves the shipped record; a broken shipped text leaves the constructor's).
    template <json::Record T = RemoteConfigData>
    T ParseConfig() const {
        T base{};
        if (!shippedConfig.empty()) {
            try {
                base = json::ParseRecord<T>(shippedConfig);
            } catch (const json::RecordError& e) {
                eng::log::Error("ParseConfig: error: {}", e.what());
            }
        }
        if (defaultsConfig.empty() || defaultsConfig == shippedConfig) return base;
        try {
            return json::ParseRecordOnto<T>(defaultsConfig, base);
        } catch (const json::RecordError& e) {
            eng::log::Error("ParseConfig: error: {}", e.what());
            return base;
        }
    }

    /// Builds the JSON object text of the client's active values, in the client's key
    /// order, each key quoted and escaped as a JSON string and each value inserted
    /// verbatim (so each must be JSON text itself); the empty string when there are no
    /// keys. May throw what the client throws.
    std::string GetRemoteConfigJson() const;

    /// Logs "ShowAllConfigs::: <text>", then caches it under "CONFIG_REMOTE_LOCAL" and
    /// flushes. No keys: the current text is kept and stored again. Anything that throws,
    /// and text that is not a usable RemoteConfigData, is logged as
    /// "GetRemoteConfigJson: <message>"; then nothing changes, so one broken fetch never
    /// replaces a good cache.
    void ShowAllConfigs();

    /// Forward an event; names pass through ValidateEventName. Client exceptions are
    /// caught and logged (the event is then lost).
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, std::vector<EventParameter> parameters);
    /// Each entry becomes one parameter in order: integers as 64-bit integers, floating
    /// values as doubles, anything else as its text; null entries are skipped with the
    /// warning "LogEvent:: Parameter <name> is null". Empty: no parameters.
    void LogEvent(const std::string& eventName, const EventDictionary& parameters);

    /// Replaces every blank and every hyphen by an underscore.
    static std::string ValidateEventName(std::string_view name);

private:
    void InitializeServices();
    void EnableRemoteConfigModule();
    void OnFetchCompleted(FetchTaskResult result);
    /// The cached text if it exists (and is usable), else the shipped asset, else "".
    std::string StartingConfigText() const;
    /// Wraps a continuation so it does nothing once this manager is destroyed.
    template <class... A, class F>
    std::function<void(A...)> Guarded(F f) {
        return [alive = std::weak_ptr<RemoteConfigManager*>(self), f = std::move(f)](A... a) {
            if (auto p = alive.lock()) f(**p, a...);
        };
    }

    eng::KeyValueStore& Store() const;

    IRemoteConfigClient* client = nullptr;
    IEventAnalyticsClient* analytics = nullptr;
    eng::KeyValueStore* store = nullptr;  // null: gb::GameStore()
    std::shared_ptr<RemoteConfigManager*> self;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isInitialized = false;
    bool isRemoteConfigFetchComplete = false;
    bool isRemoteConfigFetchEnded = false;
    std::string defaultsConfig;
    std::string shippedConfig;
    // Per thread: the analytics of this thread's game.
    static inline thread_local bool isAnalyticInitSuccess = false;
};

}  // namespace gb
