/*
 * Turns game happenings into named events and sends each to the engine, events and attribution
 * channels its module type selects. LogEvent is the centre: it writes a log line, hands the data
 * to the chosen senders, then keeps the event in a bounded record that Names and Has read. The
 * other logging methods decide whether an event is due and with which parameters, then go through
 * LogEvent. First-day flags, summed ad revenue and the last send time live in GameStore, so those
 * decisions depend on what earlier calls stored.
 */
#include "game/services/AnalyticService.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include <fmt/format.h>

#include "game/core/Store.h"
#include "game/services/DeviceInfo.h"
#include "game/services/EventJournal.h"

namespace gb {
namespace {

// The bool case must come before the general one, because fmt would print "true" where this gives
// "True". A null value becomes empty text.
std::string ValueText(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) return "";
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else return fmt::format("{}", v);
        },
        value);
}

constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

// Writes UTC, and ParseTime reads UTC back through timegm, so a stored time means the same after
// the device changes time zone. Fractions of a second are lost.
std::string TimeText(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, kTimeFormat);
    return out.str();
}

std::optional<std::chrono::system_clock::time_point> ParseTime(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, kTimeFormat);
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Only white space may follow the time; any other trailing text makes the whole value invalid.
    if (!in.eof()) return std::nullopt;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

}  // namespace

AnalyticService::Channels AnalyticService::ChannelsOf(ANALYTIC_MODULE type) {
    using M = ANALYTIC_MODULE;
    // There is no flag for the social part of a type, so ENGINE_SOCIAL_EVENTS selects the same
    // channels as ENGINE_EVENTS.
    switch (type) {
        case M::ENGINE: return {true, false, false};
        case M::EVENTS: return {false, true, false};
        case M::ATTRIBUTION: return {false, false, true};
        case M::ENGINE_EVENTS:
        case M::ENGINE_SOCIAL_EVENTS:
        case M::ALL_EXCLUDE_ATTRIBUTION: return {true, true, false};
        case M::ENGINE_ATTRIBUTION:
        case M::ENGINE_ATTRIBUTION_SOCIAL: return {true, false, true};
        case M::ENGINE_SOCIAL: return {};
        case M::EVENTS_ATTRIBUTION: return {false, true, true};
        default: return {true, true, true};  // ALL, SOCIAL, ENGINE_EVENTS_ATTRIBUTION, unknown
    }
}

// Replaces only spaces and hyphens, so "a b" and "a-b" both become "a_b"; length and other
// characters stay as they are.
std::string AnalyticService::EventsChannelName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == ' ' || c == '-') c = '_';
    return out;
}

void AnalyticService::LogEvent(const std::string& customEventName, EventDictionary eventData, ANALYTIC_MODULE type) {
    std::string line = "EventName: " + customEventName + " | ";
    for (const auto& [k, v] : eventData) line += "PARA NAME: " + k + " - PARA VALUE: " + ValueText(v) + " ||";
    eng::log::Info("{}", line);

    const Channels ch = ChannelsOf(type);
    if (ch.engine) SendEngine(customEventName, eventData);
    if (ch.events) SendEvents(customEventName, eventData);
    if (ch.attribution) SendAttribution(customEventName, eventData);

    // The data is moved into the record last, since the senders above still read it. The event is
    // recorded even if no channel took it.
    events.push_back({customEventName, std::move(eventData), type});
    if (events.size() > kRecorded) events.pop_front();
}

void AnalyticService::SendEngine(const std::string& name, const EventDictionary& data) {
    if (journal) journal->Append(JournalChannel::Engine, name, ParamsToJson(data));
}

void AnalyticService::SendEvents(const std::string& name, const EventDictionary& data) {
    const std::string valid = EventsChannelName(name);
    // A bound EventsChannel takes the place of the journal, so an event goes to one of them and
    // not to both.
    if (EventsChannel) EventsChannel(valid, data);
    else if (journal) journal->Append(JournalChannel::Events, valid, ParamsToJson(data));
}

void AnalyticService::SendAttribution(const std::string& name, const EventDictionary& data) {
    if (!isInitAttributionSuccess) return;  // the attribution client is not started yet
    // The list stays filled after the call with the latest attribution event, its values already
    // turned to text. It is never left empty: an event without data gets one placeholder pair.
    attributionParams.clear();
    if (data.empty()) attributionParams.emplace_back("test", "test");
    for (const auto& [k, v] : data) attributionParams.emplace_back(k, ValueText(v));
    if (!journal) return;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : attributionParams) params[k] = v;
    try {
        journal->Append(JournalChannel::Attribution, name, std::move(params));
    } catch (const std::exception& e) {
        // The exception ends here, so LogEvent still goes on to record the event.
        eng::log::Error("Attribution event {}: {}", name, e.what());
    }
}

void AnalyticService::LogEventGameResult(bool isWin) {
    if (Days() != 0) return;
    // Win and loss have separate flags, so one player can send both events on day 0, but each only
    // once.
    const char* key = isWin ? "Day0FirstWin" : "Day0FirstLose";
    auto& store = GameStore();
    if (store.GetInt(key, 0) != 0) return;
    LogEvent(isWin ? "First_game_win_on_D0" : "First_game_lose_on_D0");
    store.SetInt(key, 1);
}

void AnalyticService::LogEventLevelUpD0(int value) {
    if (value > 10 || Days() != 0) return;
    // {0} is fmt's argument index, not a digit in the name: value 7 gives
    // "Progression_leve7_on_D0". Nothing is stored, so a repeated call sends the event again.
    LogEvent(fmt::format("Progression_leve{0}_on_D0", value));
}

void AnalyticService::UnlockMapEvent(const std::string& mapId) {
    const int order = MapUnlockOrder ? MapUnlockOrder(mapId) : 0;
    // Only the first two maps in unlock order are reported; without MapUnlockOrder the order is 0
    // and nothing is sent.
    if (order != 1 && order != 2) return;
    const std::string n = std::to_string(order);
    const int d = Days();
    LogEvent("Unlock_map" + n, {{"day", static_cast<double>(d)}}, ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
    // Order 2 on day 3 sends "Unlock_map2" with day 3 and then "unlock_map2_d3"; from day 4 on
    // only the first is sent.
    if (d < 4) LogEvent("unlock_map" + n + "_d" + std::to_string(d), {}, ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
}

// The value is passed apart from the impression because the threshold event reports a sum over
// several impressions, not this one's revenue.
EventDictionary AnalyticService::RevenueParams(const ImpressionData& im, double value) const {
    return {{"ad_platform", std::string("simulated")},
            {"ad_source", im.NetworkName},
            {"ad_unit_name", im.AdUnitIdentifier},
            {"currency", std::string("USD")},
            {"value", value},
            {"placement", im.Placement},
            {"country_code", im.CountryCode},
            {"ad_format", im.AdFormat}};
}

void AnalyticService::SendEventRealtime(const ImpressionData& impression) {
    LogEvent("ad_impression", RevenueParams(impression, impression.Revenue), ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
}

// Saves up revenue per ad format and reports it in one event when the sum is large enough or
// enough days have passed. Each format has its own sum and send time in the store, so formats do
// not affect each other.
void AnalyticService::SendEventThreshold(const ImpressionData& impression, AdFormat format) {
    auto& store = GameStore();
    const std::string revenueKey = std::string("revenueAd") + AdFormatName(format);
    const std::string timeKey = std::string("time_login_check_rev") + AdFormatName(format);
    const RevenueRule rule = RevenueRules ? RevenueRules() : RevenueRule{};
    const double total = static_cast<double>(store.GetFloat(revenueKey, 0)) + impression.Revenue;
    const auto now = Clock();

    bool dayCondition = true;  // a stored time that does not parse counts as due
    // With no stored time, now stands in for it, so the days counted below are just the elapsed
    // part of the current UTC day, less than 1.
    const auto last = store.HasKey(timeKey) ? ParseTime(store.GetString(timeKey)) : std::optional(now);
    if (last) {
        // Days count from the UTC midnight before the last send, not from the send itself. A send
        // at 22:00 checked at 01:00 the next day gives 25/24, about 1.04, so a limit of 1 is
        // already met after three hours.
        const auto midnight = *last - (*last - std::chrono::floor<std::chrono::days>(*last));
        const double days = std::chrono::duration<double, std::ratio<86400>>(now - midnight).count();
        dayCondition = days >= rule.maxDaySendRevenue;
    }
    // Either condition alone is enough to send. With a minimum of 0.05, a total of 0.03 is kept
    // for the next impression unless the day limit is met.
    if (total < rule.minValueRevenue && !dayCondition) {
        store.SetFloat(revenueKey, static_cast<float>(total));
        return;
    }
    LogEvent("ad_impression_threshold", RevenueParams(impression, total), ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
    // The sum restarts only after the event is logged, and the new time starts the next day count.
    store.SetFloat(revenueKey, 0);
    store.SetString(timeKey, TimeText(now));
}

void AnalyticService::OnFullAds_Ready() { LogEvent("fullads_show_ready"); }
void AnalyticService::OnFullAds_NotReady() { LogEvent("fullads_show_notready"); }
void AnalyticService::OnFullAds_Failed() { LogEvent("fullads_show_failed"); }
void AnalyticService::OnFullAds_Show() {
    LogEvent("fullads_show");
    LogEvent("event_interstitial_ad_impression",
             {{"event_interstitial_ad_impression", std::string("event_interstitial_ad_impression")}},
             ANALYTIC_MODULE::ATTRIBUTION);
}
void AnalyticService::OnFullAds_Finish() { LogEvent("fullads_finish"); }
void AnalyticService::OnFullAds_Click() {
    LogEvent("fullads_click");
    LogEvent("event_interstitial_ad_clicked", {{"interstitial_ad_clicked", std::string("interstitial_ad_clicked")}},
             ANALYTIC_MODULE::ATTRIBUTION);
}
// Adds the placement that AdsMediationManager set at the latest rewarded request, so it must be
// set before the video's events arrive.
void AnalyticService::VideoEvent(const char* name) { LogEvent(name, {{"reward_source", CurrentPlacement}}); }
void AnalyticService::OnVideoAds_Ready() { LogEvent("videoads_show_ready"); }
void AnalyticService::OnVideoAds_NotReady() { LogEvent("videoads_show_not_ready"); }
void AnalyticService::OnVideoAds_Failed() { LogEvent("videoads_show_failed"); }
void AnalyticService::OnVideoAds_Show() { VideoEvent("videoads_show"); }
void AnalyticService::OnVideoAds_Finish() { VideoEvent("videoads_finish"); }
void AnalyticService::OnVideoAds_Click() {
    VideoEvent("videoads_click");
    LogEvent("event_video_reward_clicked", {{"clicked_video", std::string("clicked_video")}},
             ANALYTIC_MODULE::ATTRIBUTION);
}

std::string AnalyticService::GetAttributionId() { return DeviceIdentifier(GameStore()); }

std::vector<std::string> AnalyticService::Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.eventName);
    return out;
}

// Compares the name as given to LogEvent, not the form cleaned for the events channel, and finds
// only events still in the bounded record.
bool AnalyticService::Has(const std::string& name) const {
    for (const auto& e : events)
        if (e.eventName == name) return true;
    return false;
}

}  // namespace gb
