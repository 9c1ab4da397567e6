// The keys the game keeps in its key-value store, with their type and their value when
// absent (the configuration keys are named here and owned by their loaders). Keys are on players' devices: never rename one.
//
// Flags are integers: 1 when set; 0 or no key means not set.
#pragma once

#include <string>

namespace gb::PrefsKeys {

// --- the profile -------------------------------------------------------------------
/// text (JSON): the whole UserData record. Absent: a new profile is made.
inline constexpr const char* USER_DATA_PREF = "USER_DATA_PREF";
/// int, 0: matches started, counted when a match is requested.
inline constexpr const char* USER_PLAYED_COUNT = "USER_PLAYED_COUNT";
/// text (date "YYYY-MM-DD", UTC), written on first read: the date of the first run.
inline constexpr const char* DAY_USER_PLAYED = "DAY_USER_PLAYED";
/// text, "": ids of heroes already offered for a trial, joined by ":".
inline constexpr const char* FISH_OFFERED = "FISH_OFFERED";

// --- boot and the first match ---------------------------------------------------------
/// int flag: the first-open event has been sent.
inline constexpr const char* isFirstOpen = "isFirstOpen";
/// int flag: the in-match tutorial is finished or skipped.
inline constexpr const char* IsFinishTutorial = "IsFinishTutorial";
/// int flag: the player's first kill happened.
inline constexpr const char* isFirstKill = "isFirstKill";
/// int flag: the player's first death happened.
inline constexpr const char* isFirstDie = "isFirstDie";
/// int, 0, per hero: −1 keeps the hero out of trial offers. Nothing in the game
/// writes it; an operator may.
inline std::string UnlockStatus(const std::string& heroId) { return heroId + "_UnlockStatus"; }

// --- configuration --------------------------------------------------------------------
// Owned by their loaders, under these names: "GamePlayConfigKey" and "FishDataConfigKey"
// (text, JSON; absent: shipped values), the developer overrides of the gameplay record
// and the catalogue (GAME_PLAY_CONFIG_KEY, FISH_DATA_CONFIG_KEY in GameConfigManager.h);
// "CONFIG_REMOTE_LOCAL" (text, JSON; absent: no cached values), the last remote
// configuration received (CONFIG_REMOTE_LOCAL in RemoteConfigManager.h).

// --- developer switches (int) -----------------------------------------------------------
inline constexpr const char* GameConfig_EnableAds = "GameConfig_EnableAds";                        ///< 1
inline constexpr const char* GameConfig_EnableUI = "GameConfig_EnableUI";                          ///< 1
inline constexpr const char* GameConfig_EnablePoppy = "GameConfig_EnablePoppy";                    ///< 0
inline constexpr const char* GameConfig_EnableBotDebug = "GameConfig_EnableBotDebug";              ///< 0
inline constexpr const char* GameConfig_EnablePlayerImmortal = "GameConfig_EnablePlayerImmortal";  ///< 0
inline constexpr const char* GameConfig_EnableOneHitKill = "GameConfig_EnableOneHitKill";          ///< 0
/// 0; only the value 1 makes a match yield 100 heads.
inline constexpr const char* GameConfig_EnableHead100 = "GameConfig_EnableHead100";

// --- screens ----------------------------------------------------------------------------
/// int flag, per map: the map-screen tutorial was shown for the latest unlocked map.
inline std::string MapOceanTutorialFinished(const std::string& mapId) { return "MapOceanTutorialFinished_" + mapId; }
/// int, 0: the rating prompt is finished with; only the value 1 counts.
inline constexpr const char* IS_RATED = "IS_RATED";
/// int, 0: how far the rating prompt's schedule has advanced.
inline constexpr const char* CUR_RATE_STEP = "CUR_RATE_STEP";

// --- adverts and analytics ----------------------------------------------------------------
/// int, 0: app-open adverts shown.
inline constexpr const char* AppOpenCount = "AppOpenCount";
/// int flags: the first win / loss of the first day has been reported.
inline constexpr const char* Day0FirstWin = "Day0FirstWin";
inline constexpr const char* Day0FirstLose = "Day0FirstLose";
/// float, 0, per ad format: accumulated advert revenue.
inline std::string RevenueAd(const std::string& adFormat) { return "revenueAd" + adFormat; }
/// text (date), absent: now. When revenue was last reported, per ad format.
inline std::string TimeLoginCheckRev(const std::string& adFormat) { return "time_login_check_rev" + adFormat; }
/// int counters, 0: analytics user properties.
inline constexpr const char* fullads_finish = "fullads_finish";
inline constexpr const char* videoads_show = "videoads_show";
inline constexpr const char* session = "session";
inline constexpr const char* song_start = "song_start";
inline constexpr const char* song_end = "song_end";
inline constexpr const char* song_buy = "song_buy";
/// float sums in seconds, 0: analytics user properties.
inline constexpr const char* total_time = "total_time";
inline constexpr const char* play_time = "play_time";

// --- device -------------------------------------------------------------------------------
// Both owned by DeviceIdentifier (game/services/DeviceInfo.h, kDeviceIdKey and
// kOldAttributionIdKey), which reads, makes and merges them.
/// text, absent until assigned (then flushed at once): the device identifier, which is
/// also the attribution id analytics and the adverts report.
inline constexpr const char* DEVICE_ID_PREF = "DEVICE_ID_PREF";
/// text, absent: where analytics once kept an identifier of its own. When present it
/// wins (it is the one already reported): it moves under DEVICE_ID_PREF and is deleted.
inline constexpr const char* ATTRIBUTION_DEVICE_ID = "ATTRIBUTION_DEVICE_ID";
/// float in 0..1, 0: device performance penalty.
inline constexpr const char* fpsPenalty = "fpsPenalty";

}  // namespace gb::PrefsKeys
