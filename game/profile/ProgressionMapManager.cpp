/*
 * Walks the player along a track of items to win. A refresh compares the fragments in the profile
 * with the target; a reached target is recorded as won and, on a move-on, reported and followed by
 * a search for the next step. The current step lives in the profile's DefaultProgressionInfo and
 * is edited there in place, while this object keeps the track, a finished flag and a one-entry
 * step cache. RefreshProgressStatus checks that profile and track exist; the private helpers below
 * it rely on that and dereference both directly.
 */
#include "game/profile/ProgressionMapManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/Assets.h"
#include "game/config/GameConfigManager.h"
#include "game/profile/UserDataService.h"
#include "game/services/AnalyticService.h"

namespace gb {
namespace {

// Expects one of the four known type texts. Any other text would come out as a map, so
// ReportLevelUp turns unknown types away before it calls this.
const char* RewardSource(const std::string& typeText) {
    if (typeText == ProgressionMapManager::fishType) return "Unlock_Hero";
    if (typeText == ProgressionMapManager::bladeType) return "Unlock_Glove";
    if (typeText == ProgressionMapManager::variantType) return "Unlock_Variant";
    return "Unlock_Map";
}

}  // namespace

std::string ProgressionMapManager::TypeText(ShopItemType type) {
    switch (type) {
        case ShopItemType::Fish: return fishType;
        case ShopItemType::Blade: return bladeType;
        case ShopItemType::Map: return mapType;
        case ShopItemType::Variant: return variantType;
    }
    return {};
}

// --- wiring -----------------------------------------------------------------------

void ProgressionMapManager::Use(UserDataService* p, const FishDataConfig* c) {
    profile = p;
    catalogue = c;
}

// Looked up on each call instead of being stored, so without an explicit profile a service that
// starts later is still found. Null while there is neither.
UserDataService* ProgressionMapManager::Profile() const { return profile ? profile : UserDataService::Instance(); }

const FishDataConfig* ProgressionMapManager::Catalogue() const {
    if (catalogue) return catalogue;
    auto* configs = GameConfigManager::Instance();
    return configs ? &configs->FishDataConfig : nullptr;
}

// The cache is keyed by position alone. Without this reset, a position cached under the old track
// would answer with the old track's step.
void ProgressionMapManager::UseTrack(ProgressionMap track) {
    progressMap = std::move(track);
    cachedPosition = -1;
    cachedStep.reset();
}

bool ProgressionMapManager::LoadTrack(std::string_view text) {
    try {
        // The parse is finished before UseTrack is entered, so a throw leaves both the held track
        // and its cached step as they were.
        UseTrack(json::ParseRecord<ProgressionMap>(text));
        return true;
    } catch (const json::RecordError& e) {
        eng::log::Error("ProgressionMapManager: the progression track is unreadable: {}", e.what());
        return false;
    }
}

void ProgressionMapManager::Init() {
    const std::optional<std::string> text = LoadTextAsset(PROGRESSION_MAP_ASSET);
    // Each of these exits also skips the subscription and the first refresh, so without a readable
    // track the profile gets no callback from here.
    if (!text || text->empty() || !LoadTrack(*text)) return;
    eng::log::Info("Load Map");
    // The callback captures this manager, which is why OnDestroy takes it back. A repeated Init on
    // the same profile keeps the existing subscription.
    if (UserDataService* p = Profile(); p && p != subscribed) {
        p->onRefreshProgressStatus = [this](bool moveOn) { RefreshProgressStatus(moveOn); };
        subscribed = p;
    }
    // Picks the first step for a new profile, and moves on from a step that was completed in an
    // earlier run but not yet advanced.
    RefreshProgressStatus(true);
}

// The stored pointer is compared with the running service before it is used, so a service that is
// already gone is not touched.
void ProgressionMapManager::OnDestroy() {
    // The profile outlives no manager's callback: a dead manager must not be called.
    if (subscribed && UserDataService::Instance() == subscribed) subscribed->onRefreshProgressStatus = {};
    subscribed = nullptr;
}

// --- the track --------------------------------------------------------------------

void ProgressionMapManager::RefreshProgressStatus(bool isMoveToNextProgress) {
    UserDataService* p = Profile();
    if (!p || !progressMap) return;
    // A reference into the profile: once SetupNextProgress has run, it shows the new step and no
    // longer the completed one.
    ProgressionUserInfo& info = p->UserData.DefaultProgressionInfo;
    // No step has been chosen yet, so there is nothing to record. Position 0 is set up even when
    // the caller did not ask to move on.
    if (info.CurrentIDProgression.empty()) {
        SetupNextProgress(0);
        return;
    }
    // With a target of 30, 29 fragments wait here, while 30 or more count as complete.
    if (info.CurrentFragmentProgression < info.TargetFragmentProgression) return;
    // A completed step comes through here at every refresh until the position moves, so RecordWin
    // has to bear being repeated for the same item.
    RecordWin(info);
    if (!isMoveToNextProgress) return;
    // When the track was already found finished in this run and CheckNewData() answers false, the
    // report and the search are both skipped; only the match counter is cleared.
    const bool wasFinished = isFinishProgressMap && !p->CheckNewData();
    // Must come before the two steps below: the report reads the match counter, which is then
    // zeroed, and the completed position and type, which SetupNextProgress overwrites.
    if (!wasFinished) ReportLevelUp(info);
    p->UserData.GameCountBetweenLevelProgress = 0;
    if (!wasFinished) {
        // Position 4 leads to 5, a damaged -3 is taken as 0 and leads to 1, and INT_MAX - 1 stays
        // where it is, so the addition cannot overflow.
        SetupNextProgress(info.CurrentIndexProgression < INT_MAX - 1 ? std::max(0, info.CurrentIndexProgression) + 1
                                                                     : INT_MAX - 1);
    } else {
        eng::log::Error("Out of new content");
    }
}

// Each branch asks whether the item is already passed before it records it, so a second call for
// the same step changes nothing.
void ProgressionMapManager::RecordWin(const ProgressionUserInfo& info) {
    UserDataService& p = *Profile();
    const std::string& id = info.CurrentIDProgression;
    const std::string& type = info.CurrentTypeProgression;
    if (type == fishType) {
        if (!p.IsFishPassProgresison(id)) p.PassProgressFish(id);
    } else if (type == bladeType) {
        if (!p.IsBladePassProgression(id)) p.PassProgressBlade(id);
    } else if (type == mapType) {
        // The whole block runs once per map, and the event comes last, so its listener finds the
        // map already recorded and unlocked in the profile.
        if (!p.IsMapPassProgression(id)) {
            p.PassProgressMap(id);
            p.UnlockMap(id);
            p.UserData.IsActiveMapOcean = true;
            // The flag above is written straight into the record and not through a method of the
            // service, hence the explicit mark.
            p.SetDirty();
            if (UnlockMapEvent) UnlockMapEvent(id);
        }
    } else if (type == variantType) {
        if (!p.IsVariantPassProgression(id)) p.PassProgressVariant(id);
    } else {
        eng::log::Error("unknow type {}", type);
    }
}

// The two level numbers differ by one: completing position 4 calls LogEventLevelUpD0 with 6, while
// the analytics events carry level 5.
void ProgressionMapManager::ReportLevelUp(const ProgressionUserInfo& info) {
    const int i = std::max(0, info.CurrentIndexProgression);
    if (LogEventLevelUpD0) LogEventLevelUpD0(i + 2);
    const std::string& type = info.CurrentTypeProgression;
    // The callback above has been called by now even for an unknown type; only the analytics
    // events need a type that RewardSource can name.
    if (type != fishType && type != bladeType && type != mapType && type != variantType) return;
    auto* analytics = AnalyticService::Instance();
    if (!analytics) return;
    const std::string level = std::to_string(static_cast<long long>(i) + 1);
    analytics->LogEvent("progress_level_up_" + level,
                        {{"level_id", level},
                         {"reward_source", std::string(RewardSource(type))},
                         {"game_count_last_level_up",
                          std::to_string(Profile()->UserData.GameCountBetweenLevelProgress)}},
                        ANALYTIC_MODULE::EVENTS);
    analytics->LogEvent("new_level_" + level, {}, ANALYTIC_MODULE::ATTRIBUTION);
}

// Being won on the track or being unlocked both count, except for variants, which have only the
// won list. A number that is no kind answers false, so such a step is not skipped.
bool ProgressionMapManager::AlreadyHas(const ProgressUnlockItem& step) const {
    const UserDataService& p = *Profile();
    switch (step.type) {
        case ShopItemType::Map: return p.IsMapUnlocked(step.id) || p.IsMapPassProgression(step.id);
        case ShopItemType::Blade: return p.IsBladePassProgression(step.id) || p.IsBladeUnlocked(step.id);
        case ShopItemType::Fish: return p.IsFishPassProgresison(step.id) || p.IsFishUnlocked(step.id);
        case ShopItemType::Variant: return p.IsVariantPassProgression(step.id);
    }
    return false;
}

// Tries positions from n upwards until one gives an item to collect for, then stores that as the
// current step with no fragments. Steps the player already has are passed over, and a filler step
// is settled by PickFiller.
void ProgressionMapManager::SetupNextProgress(int n) {
    UserDataService& p = *Profile();
    ProgressionUserInfo& current = p.UserData.DefaultProgressionInfo;
    // The search writes each position it tries into the profile's record, so finish() needs this
    // copy to put the last step back.
    const ProgressionUserInfo before = current;
    const long long orderedLength = static_cast<long long>(progressMap->ListProgressUnlockInOrder.size());
    const long long loopLength = static_cast<long long>(progressMap->ListProgressLoop.size());
    // Counts owned loop steps in this search. With 3 ordered steps and a loop of 2, both owned,
    // position 3 makes it 1 and position 4 makes it 2, which ends the search. A step that is not
    // skipped returns at once, so the count is an unbroken run.
    long long loopSkips = 0;
    auto finish = [&] {
        isFinishProgressMap = true;
        current = before;  // the last won step stays, its position included
        cachedPosition = -1;
        cachedStep.reset();
        eng::log::Info("CurrentID Collect: {} Index: {}", current.CurrentIDProgression,
                       current.CurrentIndexProgression);
    };
    for (;; n = n < INT_MAX - 1 ? n + 1 : n) {
        // Built from defaults, so LastFragmentProgression also returns to 0 and nothing of the
        // completed step carries over.
        ProgressionUserInfo next;
        next.CurrentIndexProgression = n;
        next.CurrentFragmentProgression = 0;
        current.CurrentIndexProgression = n;
        cachedPosition = -1;
        cachedStep.reset();
        const std::optional<ProgressUnlockItem> step = progressMap->StepAt(n);
        if (!step) return finish();  // past the ordered list, and no loop
        eng::log::Info("CurrentProgressItem:: {}", step->id);

        if (IsFillerStep(*step)) {
            const FishDataConfig* c = Catalogue();
            // The won test looks at track wins only, so a hero unlocked by an advert but not yet
            // won can still be offered by a filler.
            const std::optional<FillerPick> pick = c ? PickFiller(*c, step->type, WonOnTrack(), Playable())
                                                     : std::nullopt;
            // No catalogue and no item left to win end the track in the same way.
            if (!pick) return finish();
            next.CurrentIDProgression = pick->id;
            // The kind comes from the pick and not from the step, since a filler of type Map may
            // settle on a hero or a glove. The fragment target is still the step's own.
            next.CurrentTypeProgression = TypeText(pick->kind);
            next.TargetFragmentProgression = step->fragmentRequire;
            next.IsFillterProgression = true;
            current = next;
            p.Save(true);
            eng::log::Info("CurrentID Collect: {} Index: {}", current.CurrentIDProgression, n);
            return;
        }

        if (AlreadyHas(*step)) {
            // Past the ordered list only the loop is left: once every loop step has been
            // skipped in a row there is nothing more to find.
            if (n >= orderedLength && ++loopSkips >= loopLength) return finish();
            // At the highest position the loop header no longer raises n, so going on would only
            // test this same step again.
            if (n == INT_MAX - 1) return finish();
            continue;
        }
        next.CurrentIDProgression = step->id;
        next.TargetFragmentProgression = step->fragmentRequire;
        next.IsFillterProgression = false;
        next.CurrentTypeProgression = TypeText(step->type);
        current = next;
        // Saved only after the whole record is in place, so the stored profile does not get a
        // position without its item and target.
        p.Save(true);
        eng::log::Info("CurrentID Collect: {} Index: {}", current.CurrentIDProgression, n);
        return;
    }
}

std::optional<ProgressUnlockItem> ProgressionMapManager::CurrentProgressItem() {
    if (!progressMap) return std::nullopt;
    const UserDataService* p = Profile();
    if (!p) return std::nullopt;
    int position = p->UserData.DefaultProgressionInfo.CurrentIndexProgression;
    // Only the local value is corrected. The profile keeps the negative number, so the warning
    // returns on each call until a new step is set up.
    if (position < 0) {
        eng::log::Warn("ProgressionMapManager: stored track position {} read as 0", position);
        position = 0;
    }
    // The position is at least 0 here, so the reset value -1 can never match. A position without a
    // step is cached too, as an empty answer.
    if (position == cachedPosition) return cachedStep;
    cachedStep = progressMap->StepAt(position);
    cachedPosition = position;
    return cachedStep;
}

// Only the ordered list is searched: an item named solely by the loop list gives -1, and for a
// repeated item the first place counts.
int ProgressionMapManager::GetLevelUnlockItem(const std::string& id, ShopItemType type) const {
    if (!progressMap) return -1;
    const auto& steps = progressMap->ListProgressUnlockInOrder;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].type == type && steps[i].id == id) return static_cast<int>(i) + 1;
    return -1;
}

// The returned function keeps a raw profile pointer and reads the won lists when it is called, so
// it needs a live profile and must not outlast it. Unlike AlreadyHas, it ignores unlocks.
IsWonOnTrack ProgressionMapManager::WonOnTrack() const {
    const UserDataService* p = Profile();
    return [p](ShopItemType kind, const std::string& id) {
        switch (kind) {
            case ShopItemType::Fish: return p->IsFishPassProgresison(id);
            case ShopItemType::Blade: return p->IsBladePassProgression(id);
            case ShopItemType::Map: return p->IsMapPassProgression(id);
            case ShopItemType::Variant: return p->IsVariantPassProgression(id);
        }
        return false;
    };
}

// A hero or glove that is won but neither free nor unlocked answers false. Without shop data only
// the unlock counts, and maps, variants and unknown ids are false as well.
IsWonOnTrack ProgressionMapManager::Playable() const {
    const UserDataService* p = Profile();
    const FishDataConfig* c = Catalogue();
    return [p, c](ShopItemType kind, const std::string& id) {
        if (!c) return false;
        if (kind == ShopItemType::Fish) {
            const FishData* f = c->GetFishShopById(id);
            return f && ((f->ShopData && f->ShopData->UnlockType == FishUnlockType::Free) || p->IsFishUnlocked(id));
        }
        if (kind == ShopItemType::Blade) {
            const BladeData* b = c->GetBladeShopById(id);
            return b && ((b->ShopData && b->ShopData->UnlockType == BladeUnlockType::Free) || p->IsBladeUnlocked(id));
        }
        return false;
    };
}

// Nothing is drawn by chance: the answer stays the same until the won lists or the catalogue
// change. Without a catalogue it is empty.
std::string ProgressionMapManager::RandomFishShopItem() const {
    const FishDataConfig* c = Catalogue();
    return c ? FirstItemToWin(*c, ShopItemType::Fish, WonOnTrack()) : std::string();
}

std::string ProgressionMapManager::RandomBladeShopItem() const {
    const FishDataConfig* c = Catalogue();
    return c ? FirstItemToWin(*c, ShopItemType::Blade, WonOnTrack()) : std::string();
}

std::string ProgressionMapManager::RandomMapItem() const {
    const FishDataConfig* c = Catalogue();
    return c ? FirstItemToWin(*c, ShopItemType::Map, WonOnTrack()) : std::string();
}

eng::Routine ProgressionMapManager::OverviewAllData() {
    auto* configs = GameConfigManager::Instance();
    if (!configs || !progressMap) co_return;
    const auto& steps = progressMap->ListProgressUnlockInOrder;
    // Compares type as well as id, so a hero and a glove sharing an id are kept apart. Loop steps
    // do not count as named.
    auto named = [&](ShopItemType type, const std::string& id) {
        return std::any_of(steps.begin(), steps.end(),
                           [&](const ProgressUnlockItem& s) { return s.type == type && s.id == id; });
    };
    // A copy, because the loop is suspended between records and the catalogue's own list might
    // change in the meantime.
    const std::vector<FishData> heroes = configs->FishDataConfig.FishDatas;
    for (const FishData& f : heroes) {
        // A record without an asset gets this one message only; its unlock type is not checked
        // against the track.
        if (!configs->FishAssetsConfig.FindFishAssetById(f.Id)) {
            eng::log::Error("Erorr, Assset Null Hero ID: {}", f.Id);
        } else if (f.ShopData) {
            if (f.ShopData->UnlockType == FishUnlockType::Progression && !named(ShopItemType::Fish, f.Id))
                eng::log::Error("This Hero didn't on Order List, ID: {}", f.Id);
            if (f.ShopData->UnlockType == FishUnlockType::VideoReward && named(ShopItemType::Fish, f.Id))
                eng::log::Error("This Hero Has VideoAds and Progression, ID: {}", f.Id);
        }
        co_await eng::NextFrame();
    }
    const std::vector<BladeData> gloves = configs->FishDataConfig.BladeDatas;
    for (const BladeData& b : gloves) {
        if (!configs->FishAssetsConfig.FindBladeAssetById(b.Id)) {
            eng::log::Error("Erorr, Assset Null Hero ID: {}", b.Id);
        } else if (b.ShopData) {
            if (b.ShopData->UnlockType == BladeUnlockType::VideoReward && named(ShopItemType::Blade, b.Id))
                eng::log::Error("This Glove Has VideoAds and Progression, ID: {}", b.Id);
            if (b.ShopData->UnlockType == BladeUnlockType::Progression && !named(ShopItemType::Blade, b.Id))
                eng::log::Error("This Glove didn't on Order List, ID: {}", b.Id);
        }
        co_await eng::NextFrame();
    }
}

}  // namespace gb
