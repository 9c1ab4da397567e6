/*
 * Applies the game's rules to the player's profile: skill level and win or loss runs, unlock
 * lists, worn colour variants and progress towards the next reward. Changes are made in place on
 * UserData and reach the store through the base's Save, which skips a clean record unless forced,
 * so how an operation marks or forces its save decides when it is written. The match count, first
 * day and offered heroes live outside the record: each is read on first use, cached in a member
 * and flushed when written. Catalogue and tuning are looked up again on each call, with a fallback
 * while no config manager exists.
 */
#include "game/profile/UserDataService.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/config/RemoteConfigData.h"
#include "game/config/GameConfigManager.h"
#include "game/config/ProgressionMap.h"
#include "game/core/Constants.h"
#include "game/profile/StorageDataBase.h"

namespace gb {
namespace {

using Clock = std::chrono::system_clock;

// The fallback is a function static, so the returned reference stays valid after the call
// whichever record is chosen.
const RemoteConfigData& Remote(const RemoteConfigData* handedIn) {
    static const RemoteConfigData defaults;
    return handedIn ? *handedIn : defaults;
}

const GamePlayConfig& Gameplay() {
    static const GamePlayConfig defaults;
    auto* configs = GameConfigManager::Instance();
    return configs ? configs->GamePlayConfig : defaults;
}

// Null means there is no config manager yet; callers test for it before they look anything up.
const FishDataConfig* Catalogue() {
    auto* configs = GameConfigManager::Instance();
    return configs ? &configs->FishDataConfig : nullptr;
}

std::vector<std::string> SplitOffered(const std::string& text) {
    std::vector<std::string> ids;
    size_t start = 0;
    // The bound is <= so that the last part, which has no ':' after it, ends the loop by moving
    // start to size + 1. For "a::b": "a" is taken, start 2 finds an empty part and skips it, start
    // 3 takes "b", and start 5 is past size 4.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        // "" and "a::b" hold empty parts; an empty id was never offered.
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

// Inverse of SplitOffered as long as no id is empty or contains ':'; such an id would not come
// back as it was written.
std::string JoinOffered(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) {
        if (!text.empty()) text += ':';
        text += id;
    }
    return text;
}

}  // namespace

std::string ShortDateText(Clock::time_point t) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(t)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

// Accepts a text only when all three numbers are read and nothing follows them. %n is not counted
// in sscanf's result, hence 3 and not 4; it stores how many characters were used, so a date with
// trailing text fails the size comparison.
std::optional<Clock::time_point> ParseShortDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &y, &m, &d, &consumed) != 3 ||
        consumed != static_cast<int>(text.size()))
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // The scan checks digits only; this refuses days the calendar lacks, such as 30 February or
    // month 13.
    if (!day.ok()) return std::nullopt;
    return std::chrono::sys_days{day};
}

bool UserDataService::GamePlayIsPlaying() const {
    const eng::Scene* match = engine().GetSceneByName(SceneName::GamePlay);
    return match && match->isLoaded();
}

// The base call has to come first: it replaces UserData with a blank record, which would wipe a
// selection filled in earlier. Nothing is saved here.
void UserDataService::CreateNewUserData() {
    UserDataServiceBase::CreateNewUserData();
    const FishDataConfig* catalogue = Catalogue();
    UserData.SetDefault(catalogue);
    if (!catalogue || catalogue->FishDatas.empty() || catalogue->BladeDatas.empty() || catalogue->MapDatas.empty())
        eng::log::Error(
            "UserDataService: the catalogue lacks a hero, glove or map; the new profile's selection is incomplete");
}

// Runs inside Load, after the stored record has been moved into UserData. Without a catalogue the
// selection stays as it was stored.
void UserDataService::OnRecordLoaded() {
    if (const FishDataConfig* catalogue = Catalogue()) UserData.FillEmptySelection(*catalogue);
}

int UserDataService::UserPlayedCount() {
    // A negative cache means "not read yet", so the store is read, and a damaged value set aside,
    // only once per service.
    if (userPlayedCount >= 0) return userPlayedCount;
    const int stored = PrefsHelper::GetInt(PrefsKeys::USER_PLAYED_COUNT, 0);
    if (stored < 0 || stored > kMaxPlayedCount) {
        storage_detail::KeepUnreadable(PrefsKeys::USER_PLAYED_COUNT, std::to_string(stored),
                                       "a match count out of 0.." + std::to_string(kMaxPlayedCount), "0 is used");
        userPlayedCount = 0;
    } else {
        userPlayedCount = stored;
    }
    return userPlayedCount;
}

// Pass a value within 0..kMaxPlayedCount: it is not checked here, and a negative one would look
// like an unread cache to the getter.
void UserDataService::UserPlayedCount(int value) {
    userPlayedCount = value;
    PrefsHelper::SetInt(PrefsKeys::USER_PLAYED_COUNT, value);
    PrefsHelper::Save();
}

double UserDataService::DayUserPlayed() {
    const Clock::time_point now = utcNow();
    if (!PrefsHelper::HasKey(PrefsKeys::DAY_USER_PLAYED)) {
        // The exact moment is kept for this run while only the date is stored, so the first run
        // starts at 0 days and a later run counts from that day's midnight.
        dateUserLogined = now;
        PrefsHelper::SetString(PrefsKeys::DAY_USER_PLAYED, ShortDateText(now));
        PrefsHelper::Save();
    }
    if (!dateUserLogined) {
        const std::string stored = PrefsHelper::GetString(PrefsKeys::DAY_USER_PLAYED, ShortDateText(now));
        if (auto day = ParseShortDate(stored)) {
            dateUserLogined = *day;
        } else {
            eng::log::Error("UserDataService: '{}' holds '{}', not a date; counted from today",
                            PrefsKeys::DAY_USER_PLAYED, stored);
            // Rounded down to midnight so that the result matches what a stored date of today
            // would give.
            dateUserLogined = std::chrono::floor<std::chrono::days>(now);
        }
    }
    // The ratio makes one unit 86400 seconds, and double keeps the fraction: a stored day two
    // midnights before today, read at 06:00 UTC, gives 2.25.
    const double days = std::chrono::duration<double, std::ratio<86400>>(now - *dateUserLogined).count();
    eng::log::Info("====> DayUserPlayed:: {}", days);
    return days;
}

const std::vector<std::string>& UserDataService::FishOffered() {
    // The optional tells "not read yet" from "read, and nothing offered", so an empty list is not
    // read again.
    if (!fishOffered) fishOffered = SplitOffered(PrefsHelper::GetString(PrefsKeys::FISH_OFFERED, ""));
    return *fishOffered;
}

void UserDataService::AddFishOffer(const std::string& fishId) {
    // Called for its side effect: it fills the cache that the next line dereferences.
    FishOffered();
    if (fishId.empty() || !AddUnique(*fishOffered, fishId)) return;
    PrefsHelper::SetString(PrefsKeys::FISH_OFFERED, JoinOffered(*fishOffered));
    PrefsHelper::Save();
}

void UserDataService::AddLevel(int level, bool isWin) {
    if (isWin) {
        UserData.Level += level;
    } else {
        UserData.LoseMatch += 1;
        // With Level 3 and `level` 1, the first weak match sets LoseMatch to 1 and the second
        // lowers Level to 2 and resets the count. While Level is below 1 the count is not reset,
        // so it stays at 2 or more until Level can be lowered again.
        if (UserData.LoseMatch >= 2 && UserData.Level >= 1) {
            UserData.Level -= level;
            UserData.LoseMatch = 0;
        }
    }
    SetDirty();
    Save(false);
}

void UserDataService::RecordMatchForm(bool isWin) {
    // Both runs are computed from the old form before either is stored, so the second assignment
    // does not depend on the first.
    const MatchForm next = NextForm(Form(), isWin);
    UserData.LossStreak = next.lossStreak;
    UserData.WinStreak = next.winStreak;
    SetDirty();
}

float UserDataService::GetScaleSpeed() const {
    const RemoteConfigData& rc = Remote(remoteConfig);
    // The cap applies to the top only. For example, with a minimum of 1, a step of 0.1 and a
    // maximum of 1.5, Level 3 gives 1.3 and Level 8 gives 1.5 instead of 1.8.
    return std::min(rc.GamePlayMinScaleSpeed + rc.GamePlayStepScaleSpeed * static_cast<float>(UserData.Level),
                    rc.GamePlayMaxScaleSpeed);
}
float UserDataService::GetSpeedRation() const { return Gameplay().SpeedRatio * GetScaleSpeed(); }
float UserDataService::GetRushRation() const { return Gameplay().RushRatio * GetScaleSpeed(); }

void UserDataService::SetUserName(const std::string& name) {
    // Before Load or CreateNewUserData has run, a name set here would be overwritten by the record
    // that arrives. The record is not marked dirty, so the name goes out with a save that
    // something else causes.
    if (hasRecord) UserData.PlayerName = name;
}

void UserDataService::UnlockFish(const std::string& id) {
    // The force is needed: adding an id does not mark the record dirty, so Save(false) could
    // return without writing. A repeated id costs no write.
    if (AddUnique(UserData.listFishUnlocked, id)) Save(true);
}
// The dirty flag is left alone here and in UnlockMap, so the caller has to see to the save.
void UserDataService::UnlockBlade(const std::string& id) { AddUnique(UserData.listBladeUnlocked, id); }
void UserDataService::UnlockMap(const std::string& id) { AddUnique(UserData.listMapUnlocked, id); }
void UserDataService::PassProgressFish(const std::string& id) {
    if (AddUnique(UserData.listFishPassProgression, id)) Save(true);
}
void UserDataService::PassProgressBlade(const std::string& id) {
    if (AddUnique(UserData.listBladePassProgression, id)) Save(true);
}
void UserDataService::PassProgressMap(const std::string& id) {
    if (AddUnique(UserData.listMapPassProgression, id)) Save(true);
}
void UserDataService::PassProgressVariant(const std::string& id) {
    if (AddUnique(UserData.listVariantPassProgression.value, id)) Save(true);
}
bool UserDataService::IsVariantPassProgression(const std::string& id) const {
    return Contains(UserData.listVariantPassProgression.value, id);
}

void UserDataService::WearVariant(ShopItemType of, const std::string& baseId, const std::string& variantId) {
    const FishDataConfig* catalogue = Catalogue();
    // Without the catalogue no worn id can be matched to its item, so the list is left untouched.
    if (!catalogue) return;
    std::vector<std::string>& worn = UserData.listVariantSelected.value;
    // One variant per item: whatever this item wore goes first.
    std::erase_if(worn, [&](const std::string& id) {
        const VariantData* v = catalogue->GetVariantById(id);
        // Ids the catalogue no longer knows are dropped too, whichever item they belonged to.
        return !v || (v->Of == of && v->BaseId == baseId);
    });
    const VariantData* v = variantId.empty() ? nullptr : catalogue->GetVariantById(variantId);
    // The variant must belong to this very item and be won. Otherwise nothing is added, and the
    // removal above has already put the item back in its own colours.
    if (v && v->Of == of && v->BaseId == baseId && IsVariantPassProgression(variantId)) worn.push_back(variantId);
    SetDirty();
    Save(false);
}

std::string UserDataService::WornVariant(ShopItemType of, const std::string& baseId) const {
    const FishDataConfig* catalogue = Catalogue();
    if (!catalogue) return {};
    for (const std::string& id : UserData.listVariantSelected.value) {
        const VariantData* v = catalogue->GetVariantById(id);
        // Ownership is checked again on reading, because the stored list may name a variant that
        // is not in the won list.
        if (v && v->Of == of && v->BaseId == baseId && IsVariantPassProgression(id)) return id;
    }
    return {};
}

std::vector<std::string> UserDataService::WonVariantsOf(ShopItemType of, const std::string& baseId) const {
    std::vector<std::string> out;
    if (const FishDataConfig* catalogue = Catalogue())
        for (const VariantData* v : catalogue->VariantsOf(of, baseId))
            if (IsVariantPassProgression(v->Id)) out.push_back(v->Id);
    return out;
}

std::string UserDataService::WearNextVariant(ShopItemType of, const std::string& baseId) {
    const std::vector<std::string> won = WonVariantsOf(of, baseId);
    if (won.empty()) return {};
    // With "a" and "b" won, repeated calls go from own colours to "a", then "b", then "" and round
    // again. WornVariant answers "" for own colours, which is not found in the list and so leads
    // to the first.
    const auto at = std::find(won.begin(), won.end(), WornVariant(of, baseId));
    // Own colours (not in the list) go to the first; the last goes back to own colours.
    const std::string next = at == won.end() ? won.front() : at + 1 == won.end() ? std::string() : *(at + 1);
    WearVariant(of, baseId, next);
    return next;
}

bool UserDataService::IsFishUnlocked(const std::string& id) const { return Contains(UserData.listFishUnlocked, id); }
bool UserDataService::IsBladeUnlocked(const std::string& id) const { return Contains(UserData.listBladeUnlocked, id); }
bool UserDataService::IsMapUnlocked(const std::string& id) const { return Contains(UserData.listMapUnlocked, id); }
bool UserDataService::IsFishPassProgresison(const std::string& id) const {
    return Contains(UserData.listFishPassProgression, id);
}
bool UserDataService::IsBladePassProgression(const std::string& id) const {
    return Contains(UserData.listBladePassProgression, id);
}
bool UserDataService::IsMapPassProgression(const std::string& id) const {
    return Contains(UserData.listMapPassProgression, id);
}

void UserDataService::AddFragmentToProgress(int numberofFragment) {
    ProgressionUserInfo& p = UserData.DefaultProgressionInfo;
    // Must be taken before the sum is stored, or the count from before this addition is lost.
    p.LastFragmentProgression = p.CurrentFragmentProgression;
    // In 64 bits: a huge addition must clamp, not wrap.
    const long long sum = static_cast<long long>(p.CurrentFragmentProgression) + numberofFragment;
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. At 8 of 10, adding 5 stores 10 and adding -20 stores 0.
    p.CurrentFragmentProgression = static_cast<int>(
        std::clamp<long long>(sum, 0, std::max(0, p.TargetFragmentProgression)));
    // A negative number never triggers the completion, so taking fragments away cannot finish a
    // target.
    if (numberofFragment >= 0 && UserData.GameCountBetweenLevelProgress >= kMostMatchesOnAStep &&
        p.CurrentFragmentProgression < p.TargetFragmentProgression) {
        eng::log::Info("Progression: target {} completed at the end of its match {}", p.CurrentIDProgression,
                       UserData.GameCountBetweenLevelProgress);
        p.CurrentFragmentProgression = std::max(0, p.TargetFragmentProgression);
    }
    if (onRefreshProgressStatus) onRefreshProgressStatus(false);
    Save(false);
}

bool UserDataService::IsCompleteProgress() const {
    const ProgressionUserInfo& p = UserData.DefaultProgressionInfo;
    // Uses >= and not ==, so a target of 0 counts as complete at once.
    return p.CurrentFragmentProgression >= p.TargetFragmentProgression;
}

bool UserDataService::CheckNewData() const {
    const FishDataConfig* catalogue = Catalogue();
    if (!catalogue) return false;
    // The loops do not stop at the first hit, so that each new hero and map gets its log line.
    bool found = false;
    for (const BladeData& b : catalogue->BladeDatas)
        if (b.ShopData && b.ShopData->UnlockType == BladeUnlockType::Progression &&
            !Contains(UserData.listBladePassProgression, b.Id))
            found = true;
    for (const FishData& f : catalogue->FishDatas)
        if (f.ShopData && f.ShopData->UnlockType == FishUnlockType::Progression &&
            !Contains(UserData.listFishPassProgression, f.Id)) {
            eng::log::Info("Found New Fish");
            found = true;
        }
    for (const MapData& m : catalogue->MapDatas) {
        const MapShopItem& shop = m.ShopData;
        // Maps tied to another event are left out, and both progression unlock types count as
        // given by the track.
        if (shop.MapEvent == MapEvent::Default &&
            (shop.UnlockType == MapUnlockType::Progression ||
             shop.UnlockType == MapUnlockType::ProgressionSkipReward) &&
            !Contains(UserData.listMapPassProgression, m.Id)) {
            eng::log::Info("Found New Map");
            found = true;
        }
    }
    // Variants have no unlock type to test here: any one not yet won counts as new.
    for (const VariantData& v : catalogue->VariantDatas)
        if (!IsVariantPassProgression(v.Id)) found = true;
    return found;
}

std::string UserDataService::GetMapIdSelected() const {
    if (!UserData.MapIdSelected.empty()) return UserData.MapIdSelected;
    const FishDataConfig* catalogue = Catalogue();
    // The emptiness test guards front(), which is undefined on an empty vector. The fallback is
    // only returned, not stored in the record.
    return catalogue && !catalogue->MapDatas.empty() ? catalogue->MapDatas.front().Id : std::string();
}

}  // namespace gb
