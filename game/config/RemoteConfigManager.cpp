/*
 * Drives a chain of client callbacks: dependency check, fetch, activation, then the active values
 * are joined into one JSON text, checked and stored. The text in force lives in defaultsConfig,
 * which is filled from the cache or the shipped asset before the fetch starts and replaced only by
 * a fetched text that parses, so ParseConfig has something to read at every later stage. Clients
 * have to be bound before Init, since the later steps use the client pointer unchecked. Event
 * forwarding stands apart from this chain and needs only the analytics client.
 */
#include "game/config/RemoteConfigManager.h"

#include <ctime>
#include <stdexcept>

#include "game/config/Assets.h"
#include "game/core/Store.h"

namespace gb {
namespace {

// The switch has no default, so a compiler can warn when an enumerator is added; the final return
// covers a number outside the enumeration.
const char* StatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

/// A moment as UTC "YYYY-MM-DD HH:MM:SS" (logs are compared across machines).
std::string FormatTime(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // gmtime_r fills the caller's tm, where gmtime would share one static buffer between threads.
    gmtime_r(&tt, &tm);
    // A four-digit year gives 19 characters plus the terminator, well inside 32.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

// `self` owns a small heap cell holding this pointer. Guarded keeps only a weak reference to it,
// so a pending callback can tell whether the manager still exists without prolonging its life.
RemoteConfigManager::RemoteConfigManager() : self(std::make_shared<RemoteConfigManager*>(this)) {
    // A new service is a new run: analytics is off until this one's dependency check.
    isAnalyticInitSuccess = false;
}

// Delegating first means `self` and the analytics reset are in place before any client is bound.
// Only addresses are kept, nothing is owned.
RemoteConfigManager::RemoteConfigManager(IRemoteConfigClient& client_, IEventAnalyticsClient& analytics_,
                                         eng::KeyValueStore& store_)
    : RemoteConfigManager() {
    Bind(client_, analytics_);
    store = &store_;
}

void RemoteConfigManager::Bind(IRemoteConfigClient& client_, IEventAnalyticsClient& analytics_) {
    client = &client_;
    analytics = &analytics_;
}

eng::KeyValueStore& RemoteConfigManager::Store() const { return store ? *store : GameStore(); }

// Destroying `self` drops the only lasting strong reference, so weak pointers held by pending
// callbacks expire and their bodies are skipped.
RemoteConfigManager::~RemoteConfigManager() = default;

void RemoteConfigManager::Init() {
    if (!client) {
        eng::log::Error("[RemoteConfig] Init without a remote configuration client; staying uninitialised");
        return;
    }
    client->CheckAndFixDependenciesAsync(Guarded<DependencyStatus>([](RemoteConfigManager& m, DependencyStatus status) {
        // Recorded before the branch, so GetDependencyStatus also reports the reason for a
        // failure.
        m.dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            m.isInitialized = true;
            m.InitializeServices();
        } else {
            eng::log::Error("[RemoteConfig] Could not resolve all dependencies: {}", StatusName(status));
        }
    }));
}

void RemoteConfigManager::InitializeServices() {
    if (enableAnalytic) isAnalyticInitSuccess = true;
    if (enableRemoteConfig) EnableRemoteConfigModule();
    else isRemoteConfigFetchEnded = true;
}

std::string RemoteConfigManager::StartingConfigText() const {
    if (Store().HasKey(CONFIG_REMOTE_LOCAL)) {
        std::string cached = Store().GetString(CONFIG_REMOTE_LOCAL);
        // An empty cache entry is legitimate: ShowAllConfigs stores one when the client has no
        // keys and no text was in force. ParseConfig then answers with the shipped record.
        if (cached.empty()) return cached;
        // Only storage damage makes a cached text unusable (fetched texts are checked
        // before caching); the shipped asset is then the better fallback than bare
        // constructor defaults, which lack every nested record.
        try {
            (void)json::ParseRecord<RemoteConfigData>(cached);
            // The parse above is only a test. The text goes back unchanged, so a partial document
            // stays partial and ParseConfig can still lay it over the shipped record.
            return cached;
        } catch (const json::RecordError& e) {
            eng::log::Error("[RemoteConfig] Cached configuration under \"{}\" is unusable, using the shipped one: {}",
                            CONFIG_REMOTE_LOCAL, e.what());
        }
    }
    return shippedConfig;
}

void RemoteConfigManager::EnableRemoteConfigModule() {
    eng::log::Info("Load EnableRemoteConfigModule");
    shippedConfig = LoadTextAsset(REMOTE_CONFIG_ASSET).value_or(std::string{});
    // Must follow the asset load, because StartingConfigText falls back to shippedConfig.
    defaultsConfig = StartingConfigText();
    // The client gets no defaults of its own; falling back is done here through defaultsConfig.
    client->SetDefaults({});
    client->FetchAsync(std::chrono::seconds(0), Guarded<FetchTaskResult>([](RemoteConfigManager& m, FetchTaskResult r) {
                           m.OnFetchCompleted(r);
                       }));
}

// Two results are examined in turn: the task result tells whether the fetch call ran through, and
// only then does LastFetch tell what it brought.
void RemoteConfigManager::OnFetchCompleted(FetchTaskResult result) {
    // Every way out below ends the fetch, except a success, which ends once its values
    // are activated and cached.
    isRemoteConfigFetchEnded = true;
    bool error = true;
    switch (result) {
        case FetchTaskResult::Cancelled: eng::log::Warn("[RemoteConfig] Fetch canceled."); break;
        case FetchTaskResult::Faulted:
            // With no source configured the cached or shipped configuration is the plan.
            if (client->LastFetch().failureReason == FetchFailureReason::NotConfigured)
                eng::log::Info("[RemoteConfig] Fetch encountered an error.");
            else eng::log::Error("[RemoteConfig] Fetch encountered an error.");
            break;
        case FetchTaskResult::Completed:
            eng::log::Info("[RemoteConfig] Fetch completed successfully!");
            error = false;
            break;
    }
    if (error) {
        // The ended flag is already up, so a listener that asks for it sees the fetch as over.
        onRemoteConfigFetchComplete.Emit(false);
        return;
    }
    const FetchInfo info = client->LastFetch();
    switch (info.status) {
        case LastFetchStatus::Pending: eng::log::Error("[RemoteConfig] Latest Fetch call still pending."); return;
        case LastFetchStatus::Failure:
            if (info.failureReason == FetchFailureReason::Throttled)
                eng::log::Error("[RemoteConfig] Fetch throttled until {}", FormatTime(info.throttledEndTime));
            else eng::log::Error("[RemoteConfig] Fetch failed for unknown reason");
            return;
        case LastFetchStatus::Success:
            eng::log::Info("[RemoteConfig] Remote data loaded and ready (last fetch time {0}).",
                           FormatTime(info.fetchTime));
            // Lowered before this function returns, so main-thread code polling the flag never
            // catches the brief true and starts on the old text.
            isRemoteConfigFetchEnded = false;
            client->ActivateAsync(Guarded<bool>([](RemoteConfigManager& m, bool) {
                // Runs before the flags and the signal, so whoever reacts to them reads the new
                // text. It catches standard exceptions itself, so a rejected text still ends the
                // wait, with the previous text in force.
                m.ShowAllConfigs();
                m.isRemoteConfigFetchComplete = true;
                m.isRemoteConfigFetchEnded = true;
                m.onRemoteConfigFetchComplete.Emit(true);
            }));
            return;
    }
}

std::string RemoteConfigManager::GetRemoteConfigJson() const {
    if (!client) throw std::runtime_error("no remote configuration client");
    const std::vector<std::string> keys = client->ActiveKeys();
    if (keys.empty()) return {};
    // Keys AdsInterval and AppId with values 30 and "x" give {"AdsInterval":30,"AppId":"x"}; the
    // quotes around x must already be part of the value.
    std::string text = "{";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string value = client->GetValueString(keys[i]);
        // A key is the operator's text: quoted and escaped as JSON (a '"' or '\\' in it
        // would otherwise end the key early and break the whole document).
        const std::string key = nlohmann::json(keys[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += fmt::format("{0}:{1}", key, value);
        if (i + 1 < keys.size()) text += ',';
    }
    return text + "}";
}

void RemoteConfigManager::ShowAllConfigs() {
    try {
        std::string text = GetRemoteConfigJson();
        // Logged before the check, so a text that is then rejected can still be read in the log.
        eng::log::Info("ShowAllConfigs::: {}", text);
        if (text.empty()) {
            text = defaultsConfig;
        } else {
            // Throws RecordError for a value the record cannot take: caught below, so a
            // broken remote value never reaches the cache.
            (void)json::ParseRecord<RemoteConfigData>(text);
            // Reached only when the parse did not throw; assigning earlier would put a broken text
            // in force.
            defaultsConfig = text;
        }
        Store().SetString(CONFIG_REMOTE_LOCAL, text);
        Store().Flush();
    } catch (const std::exception& e) {
        eng::log::Error("GetRemoteConfigJson: {}", e.what());
    }
}

// "level-up done" becomes "level_up_done". Other characters and the length stay as they are, so
// distinct names such as "a b" and "a-b" can end up equal.
std::string RemoteConfigManager::ValidateEventName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == ' ' || c == '-') c = '_';
    return out;
}

// The vector type is spelled out because a bare {} could also match the EventDictionary overload.
void RemoteConfigManager::LogEvent(const std::string& eventName) { LogEvent(eventName, std::vector<EventParameter>{}); }

// Takes the parameters by value, so names are rewritten in a private copy; parameter values are
// not touched.
void RemoteConfigManager::LogEvent(const std::string& eventName, std::vector<EventParameter> parameters) {
    for (auto& p : parameters) p.name = ValidateEventName(p.name);
    if (!analytics) {
        eng::log::Error("LogEvent:: no analytics client, event {} dropped", eventName);
        return;
    }
    try {
        analytics->LogEvent(ValidateEventName(eventName), parameters);
    } catch (const std::exception& e) {
        eng::log::Error("LogEvent:: {}", e.what());
    } catch (...) {
        eng::log::Error("LogEvent:: unknown error from the analytics client");
    }
}

void RemoteConfigManager::LogEvent(const std::string& eventName, const EventDictionary& parameters) {
    std::vector<EventParameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        // Nulls must be dropped here: the visitor below has no branch for them and would leave the
        // placeholder 0 to be sent as a real value.
        if (std::holds_alternative<std::nullptr_t>(value)) {
            eng::log::Warn("LogEvent:: Parameter {} is null", name);
            continue;
        }
        EventParameter p{name, int64_t{0}};
        // Types are matched exactly, without conversions: int32 7 is sent as 64-bit 7, float 0.5
        // as double 0.5, and true as the text "true" rather than 1.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>)
                    p.value = static_cast<int64_t>(v);
                else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                    p.value = static_cast<double>(v);
                else if constexpr (std::is_same_v<V, bool>) p.value = std::string(v ? "true" : "false");
                else if constexpr (std::is_same_v<V, std::string>) p.value = v;
            },
            value);
        converted.push_back(std::move(p));
    }
    // Names are still raw at this point; the vector overload cleans them and handles a missing
    // client and exceptions.
    LogEvent(eventName, std::move(converted));
}

}  // namespace gb
