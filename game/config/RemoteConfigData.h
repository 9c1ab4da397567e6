// The remote configuration record: tuning the operators change without a new build.
// Built once per run from JSON text (the last fetched text, else the shipped asset
// content/configs/remoteconfig.json) by RemoteConfigManager::ParseConfig.
//
// Each member is a JSON key of the same spelling. Scalars default as below; nested
// records default to absent (std::nullopt) except `offerInfo` and `sessionTutorial`,
// which carry built-in values. Nested records' own members default to 0, false or
// empty: their values come from the text. The readers of nested records expect them
// present, so any shipped or remote text must carry every nested record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/FishDataConfig.h"
#include "game/core/JsonRecord.h"

namespace gb {

struct OfferInfo {
    std::vector<int> sessions;  // played-match counts at which the hero trial offer is due
    int stepOutSession = 0;
};
GB_JSON_RECORD(OfferInfo, sessions, stepOutSession)

struct SessionTutorial {
    std::vector<std::string> FishId;   // hero of scripted match n is FishId[n]; its length is their number
    std::vector<std::string> BladeId;  // not read
};
GB_JSON_RECORD(SessionTutorial, FishId, BladeId)

struct LevelUpData {
    int levelID = 0;
    int kill_required = 0;
    int additional_damage = 0;
    float scale = 0;
    float speed = 0;
    float strike_zone = 0;
    float additional_energy = 0;
};
GB_JSON_RECORD(LevelUpData, levelID, kill_required, additional_damage, scale, speed, strike_zone, additional_energy)

struct LevelUpDatas {
    std::vector<LevelUpData> data;  // ascending kill_required
};
GB_JSON_RECORD(LevelUpDatas, data)

struct DropAmount {
    int level = 0;
    int small_hp_drop = 0;
    int big_hp_drop = 0;
    int apple_drop = 0;
    int bread_drop = 0;
    int ham_drop = 0;
};
GB_JSON_RECORD(DropAmount, level, small_hp_drop, big_hp_drop, apple_drop, bread_drop, ham_drop)

struct CollectableData {
    std::vector<DropAmount> drop_amount;
    int small_hp_restore = 0;
    int small_max_hp_added = 0;
    int big_hp_restore = 0;
    int big_max_hp_added = 0;
    float apple_energy_added = 0;
    float apple_hp_restore = 0;
    float bread_energy_added = 0;
    float bread_hp_restore = 0;
    float ham_energy_added = 0;
    float ham_hp_restore = 0;
    /// Points a pick-up scores the fish that takes it: `pickup_points` for what
    /// floats in the open water (bots that roam and feed climb the board while the
    /// player fights), `spill_points` for what a dying fish spills (its killer,
    /// already paid by the kill, is the one nearest to it).
    int pickup_points = 10;
    int spill_points = 10;
};
GB_JSON_RECORD(CollectableData, drop_amount, small_hp_restore, small_max_hp_added, big_hp_restore, big_max_hp_added,
               apple_energy_added, apple_hp_restore, bread_energy_added, bread_hp_restore, ham_energy_added,
               ham_hp_restore, pickup_points, spill_points)

struct KnockBackData {
    float distance = 0;
    float duration = 0;
};
GB_JSON_RECORD(KnockBackData, distance, duration)

struct HeroRemoteData {
    std::string id;  // hero id
    float hp = 0;
    float strike_damage = 0;
    float dash_damage = 0;
    float speed = 0;
    float dash_cooldown = 0;
};
GB_JSON_RECORD(HeroRemoteData, id, hp, strike_damage, dash_damage, speed, dash_cooldown)

struct HeroRemoteDatas {
    std::vector<HeroRemoteData> heroes;

    /// The catalogue's copy of hero `id` (`catalogue.GetFishById`) with the remote
    /// stats written over it: HP = hp, StrikeDamage = strike_damage, MoveSpeed = speed,
    /// PowerStrikeDamage = dash_damage, PowerStrikeCoolDown = dash_cooldown. When the
    /// catalogue or `heroes` lacks the id: logs the error "hero not valid <id>" and
    /// yields nothing. The catalogue is not changed.
    std::optional<FishData> GetFishByID(const std::string& id, const FishDataConfig& catalogue) const;
};
GB_JSON_RECORD(HeroRemoteDatas, heroes)

struct AIProfile {
    std::string id;
    bool canChangeToNewTarget = false;
    bool canRevengeOnUserAttack = false;
    bool canSkipRevengeUserOnLowHP = false;
    bool canChaseUserToDieOnUserLowHP = false;
    float reactionTime = 0;
    float attackDelay = 0;
    float rangeOfAttention = 0;
    float dangerRange = 0;
    float scanInterval = 0;
    float scanRange = 0;
};
GB_JSON_RECORD(AIProfile, id, canChangeToNewTarget, canRevengeOnUserAttack, canSkipRevengeUserOnLowHP,
               canChaseUserToDieOnUserLowHP, reactionTime, attackDelay, rangeOfAttention, dangerRange, scanInterval,
               scanRange)

struct AIProfiles {
    std::vector<AIProfile> records;
};
GB_JSON_RECORD(AIProfiles, records)

struct MapAiConfig {
    std::string id;  // an AIProfile id
    int count = 0;   // bots of that profile
};
GB_JSON_RECORD(MapAiConfig, id, count)

struct MapConfig {
    std::string id;
    int winRequired = 0;
    std::vector<MapAiConfig> mapAiConfig;
    /// The share of their heroes' strike and power-strike damage the line-up's bots
    /// deal, in percent (bosses keep their own). Below 100 only on the gentle rungs
    /// that end a losing run (LineupForm.h), where a bot is a sparring partner:
    /// fewer, slower bots alone still out-trade a newcomer. Out of 1..1000 reads as 100.
    int botDamagePercent = 100;
};
GB_JSON_RECORD(MapConfig, id, winRequired, mapAiConfig, botDamagePercent)

struct MapConfigs {
    std::vector<MapConfig> records;  // ascending winRequired
};
GB_JSON_RECORD(MapConfigs, records)

/// Where a banner advert is shown.
struct BannerAdsSettings {
    bool home = false;
    bool home_settings = false;
    bool match_making = false;
    bool gameplay_settings = false;
    bool endgame = false;
};
GB_JSON_RECORD(BannerAdsSettings, home, home_settings, match_making, gameplay_settings, endgame)

struct RespawnData {
    float time = 0;  // seconds of match time
    float respawn_threshold = 0;
};
GB_JSON_RECORD(RespawnData, time, respawn_threshold)

struct RespawnDatas {
    std::vector<RespawnData> records;  // ascending time
};
GB_JSON_RECORD(RespawnDatas, records)

struct EnergyData {
    int random_spawn_count = 0;
    float energy_added_on_attack = 0;
    float energy_added_when_being_hit = 0;
};
GB_JSON_RECORD(EnergyData, random_spawn_count, energy_added_on_attack, energy_added_when_being_hit)

struct SlashData {
    float range = 0;
    float speed = 0;
    float damagePercentage = 0;  // percent of the power-strike damage
    float radius = 0;
};
GB_JSON_RECORD(SlashData, range, speed, damagePercentage, radius)

struct RemoteConfigData {
    bool AB_Revive = true;
    bool AB_Offer = false;
    bool AB_ZoomCamera = false;  // not read
    bool AB_Matching = false;
    int AdsInterval = 20;              // seconds of play (match time) between interstitials
    int AdsFirstShow = 2;              // played-match count from which an interstitial may show
    std::string AppId = "1459316752";  // the app's store identifier; not read
    bool EnableRating = false;
    OfferInfo offerInfo{{5, 9, 12, 15}, 4};
    SessionTutorial sessionTutorial{{"Gladiator"}, {"Gladiator"}};
    int min_value_revenue = 1;
    int config_max_day_send_revenue = 1;
    float GamePlayMinScaleSpeed = 0.6f;
    float GamePlayMaxScaleSpeed = 1.0f;
    float GamePlayStepScaleSpeed = 0.1f;
    int GamePlayKillIncreaseSpeed = 6;
    float character_move_speed = 0;    // not read
    float power_strike_hold_time = 0;  // not read
    float strike_cooldown = 0;         // least real seconds between two strikes
    int character_damage = 0;
    int character_powerstrike_damage = 0;
    int character_max_health = 0;  // not read
    int character_dash_speed = 0;
    float input_disable_dash_strike = 0;
    float scale_per_kill = 0;  // not read
    std::optional<LevelUpDatas> level_up_datas;
    std::optional<CollectableData> collectable_data;
    float character_max_scale = 0;
    float character_hp_cap = 0;
    std::optional<KnockBackData> knock_back_data;
    std::optional<HeroRemoteDatas> hero_datas;
    std::optional<AIProfiles> aiProfiles;
    std::optional<MapConfigs> mapConfigs;
    std::optional<BannerAdsSettings> banner_ads_settings;
    std::optional<RespawnDatas> respawn_datas;
    std::optional<EnergyData> energy_data;
    std::optional<SlashData> slash_data;

    /// The level step reached with `kill` kills: of `level_up_datas.data`, the element
    /// with the highest index whose `kill_required` is at most `kill`; null when none
    /// qualifies, the list is empty or `level_up_datas` is absent. Valid while the
    /// record lives unchanged.
    const LevelUpData* GetLevelUpDataByKill(int kill) const;

    /// The interstitial pacing rule, asked at the end of a match: one may show when
    /// more than `AdsInterval` seconds of play have been counted since the last one
    /// closed (`playSecondsSinceLast`: the advertising service's counter, which runs
    /// only while a match is played and starts at 0 each run) and the played-match
    /// count (raised before each match, so the match just ended counts) has reached
    /// `AdsFirstShow`. So AdsFirstShow 4 first allows one at the end of the fourth
    /// match, and AdsInterval 180 keeps any two at least three minutes of play apart.
    bool IsInterstitialDue(float playSecondsSinceLast, int playedCount) const {
        return playSecondsSinceLast > static_cast<float>(AdsInterval) && playedCount >= AdsFirstShow;
    }
};
GB_JSON_RECORD(RemoteConfigData, AB_Revive, AB_Offer, AB_ZoomCamera, AB_Matching, AdsInterval, AdsFirstShow, AppId,
               EnableRating, offerInfo, sessionTutorial, min_value_revenue, config_max_day_send_revenue,
               GamePlayMinScaleSpeed, GamePlayMaxScaleSpeed, GamePlayStepScaleSpeed, GamePlayKillIncreaseSpeed,
               character_move_speed, power_strike_hold_time, strike_cooldown, character_damage,
               character_powerstrike_damage, character_max_health, character_dash_speed, input_disable_dash_strike,
               scale_per_kill, level_up_datas, collectable_data, character_max_scale, character_hp_cap, knock_back_data,
               hero_datas, aiProfiles, mapConfigs, banner_ads_settings, respawn_datas, energy_data, slash_data)

}  // namespace gb
