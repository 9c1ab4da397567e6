/*
 * Keeps running totals in the game store and reports them as user properties. Counters and time
 * totals take the same path: read the stored value, add to it, write it back, then hand the new
 * total to SetUserProperty, which maps the key to a property name and writes the journal line.
 * Storing comes before sending, so a total grows even while analytics is not ready and the next
 * send carries it whole. lastResume marks where the current stretch of app time began.
 */
#include "game/services/UserPropertiesTracker.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Store.h"
#include "game/services/EventJournal.h"

namespace gb {

std::optional<std::string> UserPropertiesTracker::PropertyName(const std::string& key) {
    static const std::map<std::string, std::string> kNames = [] {
        std::map<std::string, std::string> m;
        for (const char* k : {"ab",
                              "uid",
                              "bannerads_click",
                              "bannerads_show",
                              "fullads_click",
                              "fullads_finish",
                              "fullads_show",
                              "videoads_click",
                              "videoads_finish",
                              "videoads_show",
                              "iapltv",
                              "lvl",
                              "screen",
                              "session",
                              "session_duration",
                              "song_buy",
                              "song_end",
                              "song_start",
                              "total_time",
                              "play_time",
                              "attribution_id"})
            m[k] = k;
        // These four keys share a property with another key: sending "ccol" writes a song_end line
        // just as sending "song_end" does.
        m["ccol"] = "song_end";
        m["cown"] = "song_start";
        m["scol"] = "total_time";
        m["sown"] = "play_time";
        return m;
    }();
    auto it = kNames.find(key);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
}

void UserPropertiesTracker::Awake() {
    if (UserPropertiesTracker* first = Instance(); first && first != this) {
        // Set before Destroy, so that OnDestroy skips the disconnect and the time total for an
        // instance that never connected.
        duplicate = true;
        engine().Destroy(gameObject());
        return;
    }
    pauseConnection = engine().applicationPause.Connect([this](bool p) { OnApplicationPause(p); });
}

void UserPropertiesTracker::OnDestroy() {
    if (duplicate) return;
    engine().applicationPause.Disconnect(pauseConnection);
    OnApplicationPause(true);  // quitting counts like going to the background
}

void UserPropertiesTracker::SetUserProperty(const std::string& key, const std::optional<std::string>& value) {
    const auto name = PropertyName(key);
    if (!name) {
        eng::log::Error("UserPropertiesTracker you are not init for this key, and it not be tracked!");
        return;
    }
    // A value that comes before the client is ready is dropped here, not queued. The name check
    // stands first, so an unknown key is reported either way.
    if (AnalyticsReady && !AnalyticsReady()) return;
    const std::string text = value.value_or("");
    if (journal) journal->Append("user_property", *name, {{"value", text}});
    eng::log::Info("UserPropertiesTracker [{}] : {}", key, text);
}

void UserPropertiesTracker::Count(const std::string& key) {
    auto& store = GameStore();
    // A key not stored yet counts from 0; a stored 4 becomes 5 and is sent as "5".
    const int n = store.GetInt(key, 0) + 1;
    store.SetInt(key, n);
    SetUserProperty(key, std::to_string(n));
}

void UserPropertiesTracker::AddPlayTime(float seconds) {
    auto& store = GameStore();
    const float total = store.GetFloat("play_time", 0) + seconds;
    store.SetFloat("play_time", total);
    SetUserProperty("play_time", fmt::format("{}", total));
}

void UserPropertiesTracker::OnApplicationPause(bool paused) {
    const double now = engine().RealtimeSinceStartup();
    if (!paused) {
        lastResume = now;
        return;
    }
    // The first pause after the start only records the time.
    const double added = lastResume ? now - *lastResume : 0.0;
    // The mark moves on a pause too, so a second pause without a resume adds only the time since
    // the first: after a resume at 10, a pause at 70 adds 60 and another at 75 adds 5.
    lastResume = now;
    auto& store = GameStore();
    const float total = store.GetFloat("total_time", 0) + static_cast<float>(added);
    store.SetFloat("total_time", total);
    SetUserProperty("total_time", fmt::format("{}", total));
}

}  // namespace gb
