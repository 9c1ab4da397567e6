// The event-analytics service's user properties: counters, a few setters and the
// total time in the app. One instance per run: a second one destroys itself.
//
// On the desktop a property is one journal line on the "user_property" channel:
//   {"ch":"user_property","event":"<property name>","params":{"value":"<text>"}}
// Properties are sent only once the event-analytics client is ready (`AnalyticsReady`,
// handed in); before that they are only stored. The game itself calls the counters
// nowhere yet; the tracker sits on the analytics service's object so the total time
// is kept.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "game/core/Singleton.h"

namespace gb {

class EventJournal;

class UserPropertiesTracker : public SingletonMono<UserPropertiesTracker> {
public:
    /// The property name a key is sent under; nothing for a key that is not tracked.
    static std::optional<std::string> PropertyName(const std::string& key);

    /// Sends `value` (empty for none) under the key's property name. An unknown key
    /// logs an error and is dropped.
    void SetUserProperty(const std::string& key, const std::optional<std::string>& value);

    // Counters: add one to the stored int of the same name and send it.
    void TrackFullAdsFinish() { Count("fullads_finish"); }
    void TrackVideoAdsShow() { Count("videoads_show"); }
    void TrackSession() { Count("session"); }
    void TrackSongStart() { Count("song_start"); }
    void TrackSongEnd() { Count("song_end"); }
    void TrackSongBuy() { Count("song_buy"); }
    void SetLevel(int level) { SetUserProperty("lvl", std::to_string(level)); }
    void SetUid(const std::string& uid) { SetUserProperty("uid", uid); }
    void SetAttributionId(const std::string& id) { SetUserProperty("attribution_id", id); }
    /// Adds `seconds` to the stored "play_time" and sends it.
    void AddPlayTime(float seconds);

    /// The app goes to the background (true) or comes back (false).
    void OnApplicationPause(bool paused);

    // --- wiring ----------------------------------------------------------------------
    EventJournal* journal = nullptr;
    /// Whether the event-analytics client is ready; unset counts as ready.
    std::function<bool()> AnalyticsReady;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Count(const std::string& key);
    std::optional<double> lastResume;
    eng::ConnectionId pauseConnection = 0;
    bool duplicate = false;
};

}  // namespace gb
