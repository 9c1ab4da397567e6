// The single entry point of analytics: a caller names an event, its parameters and a
// channel selector; the service logs a diagnostic line and forwards the event to the
// selected channels, always in the order engine, event analytics, attribution.
//
// On the desktop every channel ends in the analytics journal (EventJournal, one JSON
// line per event with its channel), which the uploader sends to the operator's
// collector. The event-analytics channel is handed in as `EventsChannel` (the remote
// configuration service's client, which also carries the remote configuration); when
// it is not set, that channel writes to the journal directly.
//
// Everything this service needs from higher floors is handed in by the composition
// root: the days since first play, the revenue thresholds of the remote
// configuration, the clock. The last 4096 events stay in `events` for tests and the
// developer panel.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "game/services/EventAnalyticsClient.h"
#include "game/services/ImpressionData.h"

namespace gb {

class EventJournal;

/// Which outside channels an event reaches (see AnalyticService::ChannelsOf).
enum class ANALYTIC_MODULE : int {
    ALL = 0,
    ENGINE = 1,
    EVENTS = 2,
    ATTRIBUTION = 3,
    SOCIAL = 4,
    ENGINE_EVENTS = 5,
    ENGINE_ATTRIBUTION = 6,
    ENGINE_SOCIAL = 7,
    ENGINE_EVENTS_ATTRIBUTION = 8,
    ENGINE_ATTRIBUTION_SOCIAL = 9,
    ENGINE_SOCIAL_EVENTS = 10,
    ALL_EXCLUDE_ATTRIBUTION = 11,
    EVENTS_ATTRIBUTION = 12,
};

class AnalyticService : public SingletonMonoDontDestroy<AnalyticService> {
public:
    struct AnalycticEventData {
        std::string eventName;
        EventDictionary eventData;
        ANALYTIC_MODULE type = ANALYTIC_MODULE::EVENTS;
    };
    struct Channels {
        bool engine = false, events = false, attribution = false;
        bool operator==(const Channels&) const = default;
    };
    /// The revenue report thresholds of the remote configuration.
    struct RevenueRule {
        double minValueRevenue = 1;
        double maxDaySendRevenue = 1;
    };

    /// The channels of a selector; a value outside the table reaches all three, and
    /// ENGINE_SOCIAL none (there is no social channel on the desktop).
    static Channels ChannelsOf(ANALYTIC_MODULE type);
    /// The event-analytics channel's name rule: every blank and hyphen becomes "_".
    static std::string EventsChannelName(std::string_view name);

    /// Logs "EventName: <name> | PARA NAME: k - PARA VALUE: v ||..." and forwards.
    void LogEvent(const std::string& customEventName, EventDictionary eventData = {},
                  ANALYTIC_MODULE type = ANALYTIC_MODULE::EVENTS);

    /// "First_game_win_on_D0" / "First_game_lose_on_D0", once each, on the first day.
    void LogEventGameResult(bool isWin);
    /// "Progression_leve{v}_on_D0" when v <= 10 on the first day.
    void LogEventLevelUpD0(int value);
    /// "Unlock_map1"/"Unlock_map2" with "day", plus "unlock_map<n>_d<d>" when d < 4, for
    /// the first and the second map the progression track unlocks (MapUnlockOrder);
    /// any other map sends nothing. The event names number maps, not name them, so a
    /// map renamed or added in the content keeps the reports comparable.
    void UnlockMapEvent(const std::string& mapId);

    /// "ad_impression" with the eight revenue parameters.
    void SendEventRealtime(const ImpressionData& impression);
    /// Adds the revenue to the format's stored total; sends "ad_impression_threshold"
    /// with the total once it reaches the minimum or enough days passed since the last
    /// report, then starts again from 0.
    void SendEventThreshold(const ImpressionData& impression, AdFormat format);

    // The advertising service's hooks.
    void OnFullAds_Ready();
    void OnFullAds_NotReady();
    void OnFullAds_Failed();
    void OnFullAds_Show();
    void OnFullAds_Finish();
    void OnFullAds_Click();
    void OnVideoAds_Ready();
    void OnVideoAds_NotReady();
    void OnVideoAds_Failed();
    void OnVideoAds_Show();
    void OnVideoAds_Finish();
    void OnVideoAds_Click();

    /// This device's attribution id: the device identifier (DeviceIdentifier), made once,
    /// flushed when made and kept in the store.
    std::string GetAttributionId();

    /// Names of the recorded events, in order.
    std::vector<std::string> Names() const;
    bool Has(const std::string& name) const;

    // --- wiring (the composition root) ---------------------------------------------------
    /// The journal every channel writes to; null: events are only logged and recorded.
    EventJournal* journal = nullptr;
    /// The event-analytics client; gets the name already passed through the name rule.
    std::function<void(const std::string&, const EventDictionary&)> EventsChannel;
    /// Whole days since the first play; unset counts as 0.
    std::function<int()> DaysSinceFirstPlay;
    /// Which map of the track's order `mapId` is (1 the first the track unlocks, 2 the
    /// second, ...; 0 a map the track does not name); unset: every map is 0.
    std::function<int(const std::string& mapId)> MapUnlockOrder;
    std::function<RevenueRule()> RevenueRules;
    std::function<std::chrono::system_clock::time_point()> Now;

    /// The placement of the rewarded video being shown (set by the advertising service).
    std::string CurrentPlacement;
    /// The attribution channel may be used; the boot sets it once the services started.
    bool isInitAttributionSuccess = false;
    /// The latest events (at most kRecorded), oldest first.
    std::deque<AnalycticEventData> events;
    static constexpr std::size_t kRecorded = 4096;

private:
    void SendEngine(const std::string& name, const EventDictionary& data);
    void SendEvents(const std::string& name, const EventDictionary& data);
    void SendAttribution(const std::string& name, const EventDictionary& data);
    int Days() const { return DaysSinceFirstPlay ? DaysSinceFirstPlay() : 0; }
    std::chrono::system_clock::time_point Clock() const { return Now ? Now() : std::chrono::system_clock::now(); }
    EventDictionary RevenueParams(const ImpressionData& impression, double value) const;
    void VideoEvent(const char* name);

    /// Reused for every attribution event.
    std::vector<std::pair<std::string, std::string>> attributionParams;
};

/// One method per gameplay event; each sends one event on the EVENTS channel without
/// parameters; the battle ones put the started-match count into the name.
struct GameAnalytics {
    static void Log(const std::string& name) {
        if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
    }
    static std::string Battle(int matchStarted, const char* what) {
        return "battle_" + std::to_string(matchStarted) + "_" + what;
    }
    static std::string Tutorial(int matchStarted, const char* what) {
        return "tutorial_" + std::to_string(matchStarted) + "_" + what;
    }
    static void LogBattleStart(int n) { Log(Battle(n, "start")); }
    static void LogBattleStrike(int n) { Log(Battle(n, "strike")); }
    static void LogBattleDash(int n) { Log(Battle(n, "dash")); }
    static void LogBattleKill(int n) { Log(Battle(n, "kill")); }
    static void LogBattleCollectHealth(int n) { Log(Battle(n, "health")); }
    static void LogBattleLevelUp(int n) { Log(Battle(n, "levelup")); }
    static void LogBattleKilledByBot(int n) { Log(Battle(n, "killed_byBOT")); }
    static void LogBattleKilledByArea(int n) { Log(Battle(n, "killed_byArea")); }
    static void LogBattleRevive(int n) { Log(Battle(n, "revive_RW")); }
    static void LogBattleWin(int n) { Log(Battle(n, "win")); }
    static void LogBattleLose(int n) { Log(Battle(n, "lose")); }
    static void LogBattleRetry(int n) { Log(Battle(n, "retry")); }
    static void LogBattleNewGame(int n) { Log(Battle(n, "newgame")); }
    static void LogTutorialStrike(int n) { Log(Tutorial(n, "strike")); }
    static void LogTutorialDash(int n) { Log(Tutorial(n, "dash")); }
};

}  // namespace gb
