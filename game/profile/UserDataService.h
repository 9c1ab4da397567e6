// The player profile service: the UserData record (UserDataServiceBase: load, autosave,
// save) plus the game's own operations on it, and three small values kept under keys
// of their own (matches requested, the first day played, heroes already offered).
//
// For the boot: the service lives on a persistent object for the whole run.
//   1. After the catalogue is loaded (GameConfigManager::Load), start Init() on the
//      service (UserDataService::Instance()->StartRoutine(...->Init())) and wait until
//      IsInited(). A missing profile becomes a new one with the catalogue's first hero,
//      glove and map; an unreadable one is kept aside first (StorageDataBase.h).
//   2. Read DayUserPlayed() once: the first run records its day then.
//   3. Route the platform's pause callback and the window's close through
//      PrefsHelper::ApplicationPause, which has the profile written and the store
//      flushed before the process can be killed.
// Everything runs on the main thread.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/config/Enums.h"
#include "game/config/LineupForm.h"
#include "game/profile/UserData.h"
#include "game/profile/UserDataServiceBase.h"

namespace gb {

struct RemoteConfigData;

class UserDataService : public UserDataServiceBase<UserDataService, gb::UserData> {
public:
    /// The remote record the profile's rules read (the scripted heroes, the skill-level
    /// tuning). The profile sits below the boot, so the boot's service hands its record
    /// in when it is made (and null when it goes); without one the built-in defaults hold.
    static void UseRemoteConfig(const RemoteConfigData* record) { remoteConfig = record; }
    static const RemoteConfigData* RemoteConfigInUse() { return remoteConfig; }

    /// True while a match scene ("GamePlay") is loaded.
    bool GamePlayIsPlaying() const override;
    /// A new record with its defaults and the catalogue's first hero, glove and map.
    void CreateNewUserData() override;

    /// The most matches a profile is taken to have played; a stored count outside 0 to
    /// this is damage, not play (and the next match's + 1 cannot overflow).
    static constexpr int kMaxPlayedCount = 10'000'000;
    /// Matches requested so far; read from "USER_PLAYED_COUNT" (0 when absent) on
    /// first use. A stored count out of 0..kMaxPlayedCount is handled as the profile
    /// handles a record it cannot read: its value is kept aside as text under
    /// "USER_PLAYED_COUNT_UNREADABLE_<n>" (flushed, logged as an error) and the count
    /// starts again from 0, as for a new player: the scripted first matches come back,
    /// which is the safe side (a damaged count must not skip a player past them). The
    /// stored key is left as it is until the next match writes the count.
    int UserPlayedCount();
    /// Caches it, writes "USER_PLAYED_COUNT" and flushes the store.
    void UserPlayedCount(int value);

    /// Days since the first run, as a fraction. The first call of the first run records
    /// today's UTC date under "DAY_USER_PLAYED" (flushed) and counts from that moment;
    /// later runs count from midnight UTC of the stored date. A stored date that does
    /// not parse is logged and counted as today (the stored text is left as it is).
    /// Logs "====> DayUserPlayed:: " and the value.
    double DayUserPlayed();

    /// Heroes already offered for a trial, from "FISH_OFFERED" (ids joined by ":";
    /// empty parts are dropped) on first use.
    const std::vector<std::string>& FishOffered();
    /// Adds a hero to the offered list unless it is empty or there, then writes the
    /// whole list under "FISH_OFFERED" and flushes.
    void AddFishOffer(const std::string& fishId);

    /// After a match outside the tutorial. A good match (isWin) raises Level by
    /// `level`; a weak one counts in LoseMatch, and every second weak match (not reset
    /// by good ones) lowers Level by `level` unless it is already below 1. Marks the
    /// record dirty and saves it without force.
    void AddLevel(int level, bool isWin);
    /// After a match outside the tutorial: the run of wins or losses goes on or
    /// starts again (NextForm, game/config/LineupForm.h). Marks the record dirty; the
    /// end of the match saves it.
    void RecordMatchForm(bool isWin);
    /// The profile's current run.
    MatchForm Form() const { return {UserData.LossStreak, UserData.WinStreak}; }

    /// min(GamePlayMinScaleSpeed + GamePlayStepScaleSpeed × Level, GamePlayMaxScaleSpeed)
    /// of the remote configuration.
    float GetScaleSpeed() const;
    /// The gameplay record's SpeedRatio × GetScaleSpeed().
    float GetSpeedRation() const;
    /// The gameplay record's RushRatio × GetScaleSpeed(): the factor of a fish's rush speed.
    float GetRushRation() const;

    /// Sets PlayerName when a record exists; does not save.
    void SetUserName(const std::string& name);
    /// Unlock lists: each id once, only ever added to. UnlockFish and the PassProgress
    /// operations save with force when they add; UnlockBlade and UnlockMap do not save.
    void UnlockFish(const std::string& id);
    void UnlockBlade(const std::string& id);
    void UnlockMap(const std::string& id);
    void PassProgressFish(const std::string& id);
    void PassProgressBlade(const std::string& id);
    void PassProgressMap(const std::string& id);
    bool IsFishUnlocked(const std::string& id) const;
    bool IsBladeUnlocked(const std::string& id) const;
    bool IsMapUnlocked(const std::string& id) const;
    bool IsFishPassProgresison(const std::string& id) const;
    bool IsBladePassProgression(const std::string& id) const;
    bool IsMapPassProgression(const std::string& id) const;
    /// A colour variant won on the track: added once, saved with force; it can be worn
    /// at once (WearVariant).
    void PassProgressVariant(const std::string& id);
    bool IsVariantPassProgression(const std::string& id) const;
    /// Wears variant `variantId` on its hero or glove, in place of the one worn before;
    /// "" (or a variant not won, or not in the catalogue) puts `baseId` of kind `of` back
    /// in its own colours. Saves without force.
    void WearVariant(ShopItemType of, const std::string& baseId, const std::string& variantId);
    /// The variant worn on hero (`of` Fish) or glove (`of` Blade) `baseId`: its id, or ""
    /// for the item's own colours. A worn id that is no longer won or no longer in the
    /// catalogue reads as "".
    std::string WornVariant(ShopItemType of, const std::string& baseId) const;
    /// The variants of hero or glove `baseId` won so far, in catalogue order.
    std::vector<std::string> WonVariantsOf(ShopItemType of, const std::string& baseId) const;
    /// Wears the next won variant of the item after the one worn now (its own colours
    /// after the last, and the first after its own colours) and answers it ("" for its
    /// own colours). Nothing won: stays in its own colours.
    std::string WearNextVariant(ShopItemType of, const std::string& baseId);

    /// Adds collected fragments (heads) to the progression target, kept within
    /// 0..TargetFragmentProgression (a negative number lowers the count); remembers the
    /// count before in LastFragmentProgression. At the end of the kMostMatchesOnAStep-th
    /// match requested on one target (GameCountBetweenLevelProgress) the target is
    /// completed whatever the heads (ProgressionMap.h says why). Then tells the progression manager
    /// (onRefreshProgressStatus with false: record a completed target, do not move on);
    /// saves without force.
    void AddFragmentToProgress(int numberofFragment);
    /// CurrentFragmentProgression ≥ TargetFragmentProgression.
    bool IsCompleteProgress() const;
    /// Whether the catalogue holds items the progression track has not given yet: a
    /// Progression glove or hero, or a Default-event map unlocked by progression, whose
    /// id is not in its pass-progression list, or a colour variant not won yet. Logs
    /// "Found New Fish" / "Found New Map" (info level: routine, not a fault) for each
    /// such hero and map.
    bool CheckNewData() const;
    /// MapIdSelected when set, else the catalogue's first map ("" without one).
    std::string GetMapIdSelected() const;

    /// Browsing positions of the hero and glove lists of the selection screen; not stored.
    /// Per thread, like the store: the screens of this thread's game.
    static inline thread_local int fishAssetIndex = 0;
    static inline thread_local int bladeAssetIndex = 0;

    /// Set by the progression manager: asked to refresh its status after fragments were
    /// added (the flag: move on to the next target). Empty: nobody to tell.
    std::function<void(bool moveOn)> onRefreshProgressStatus;
    /// The current UTC time (tests set a fixed clock).
    std::function<std::chrono::system_clock::time_point()> utcNow = [] { return std::chrono::system_clock::now(); };

protected:
    void OnRecordLoaded() override;

private:
    // The record of this thread's GameService (a match on another thread has its own).
    static inline thread_local const RemoteConfigData* remoteConfig = nullptr;
    int userPlayedCount = -1;
    std::optional<std::chrono::system_clock::time_point> dateUserLogined;
    std::optional<std::vector<std::string>> fishOffered;
};

/// The short date form of DAY_USER_PLAYED: "YYYY-MM-DD" of the UTC day of `t`.
std::string ShortDateText(std::chrono::system_clock::time_point t);
/// Midnight UTC of a "YYYY-MM-DD" text; none when it is no valid date.
std::optional<std::chrono::system_clock::time_point> ParseShortDate(const std::string& text);

}  // namespace gb
