// Stand-in for the analytics service: keeps every event with its parameters in memory
// so a match's reporting can be checked headless. Replaced by the analytics feature
// (journal, upload, channels); the names and signatures below are the ones it keeps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "game/services/EventAnalyticsClient.h"

namespace gb {

/// Which outside channels an event reaches.
enum class ANALYTIC_MODULE : int {
    ALL = 0, ENGINE = 1, EVENTS = 2, ATTRIBUTION = 3, SOCIAL = 4, ENGINE_EVENTS = 5, ENGINE_ATTRIBUTION = 6,
    ENGINE_SOCIAL = 7, ENGINE_EVENTS_ATTRIBUTION = 8, ENGINE_ATTRIBUTION_SOCIAL = 9, ENGINE_SOCIAL_EVENTS = 10,
    ALL_EXCLUDE_ATTRIBUTION = 11, EVENTS_ATTRIBUTION = 12,
};

class AnalyticService : public SingletonMonoDontDestroy<AnalyticService> {
public:
    struct AnalycticEventData {
        std::string eventName;
        EventDictionary eventData;
        ANALYTIC_MODULE type = ANALYTIC_MODULE::EVENTS;
    };

    /// Records one event (and logs "EventName: <name>").
    void LogEvent(const std::string& customEventName, EventDictionary eventData = {},
                  ANALYTIC_MODULE type = ANALYTIC_MODULE::EVENTS) {
        eng::log::Info("EventName: {}", customEventName);
        events.push_back({customEventName, std::move(eventData), type});
    }
    /// First-day result event; the stand-in records the call as "GameResult:<win|lose>".
    void LogEventGameResult(bool isWin) { LogEvent(isWin ? "GameResult:win" : "GameResult:lose"); }

    /// Names of the recorded events, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.eventName);
        return out;
    }
    bool Has(const std::string& name) const {
        for (const auto& e : events)
            if (e.eventName == name) return true;
        return false;
    }

    std::vector<AnalycticEventData> events;
    /// The attribution channel may be used; boot sets it once the services started.
    bool isInitAttributionSuccess = false;
};

/// One method per gameplay event, as the analytics feature will offer them.
struct GameAnalytics {
    static void Log(const std::string& name) {
        if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
    }
    static std::string Battle(int matchStarted, const char* what) {
        return "battle_" + std::to_string(matchStarted) + "_" + what;
    }
    static void LogBattleCollectHealth(int matchStarted) { Log(Battle(matchStarted, "health")); }
    static void LogBattleLevelUp(int matchStarted) { Log(Battle(matchStarted, "levelup")); }
};

}  // namespace gb
