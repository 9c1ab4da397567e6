// The progression track: heroes, gloves and maps won by collecting heads.
//
// The track (content/configs/progressionmap.json, a ProgressionMap) is an ordered list
// of steps, then a loop list repeated once the ordered list is used up. The step at
// track position n is ListProgressUnlockInOrder[n] while n < L (its length), and
// ListProgressLoop[(n − L) mod M] beyond it (M: the loop's length). A step names an
// item (`id` and its `type`) or, with an empty id, is a filler: the first catalogue
// item of a kind the player has yet to win, the kinds tried in an order set by the
// step's type (Map: map, hero, glove; Fish: hero, glove, map; Blade or anything else:
// glove, hero, map). A named step whose item the player already has (won on the track
// or unlocked by an advert) is skipped.
//
// The current step lives in the profile (UserData::DefaultProgressionInfo). Heads are
// added there by UserDataService::AddFragmentToProgress after each match, which asks
// this manager to refresh without move-on: a completed step is recorded as won at
// once (and a won map is unlocked and turns on the ocean map), but the position only
// moves at the next refresh with move-on (boot's Init, every match request, the
// progression screen closing). Only a move-on sends the level-up reports
// ("progress_level_up_{i+1}" with its parameters, the attribution event
// "new_level_{i+1}").
//
// Which catalogue items take part: heroes with FishUnlockType::Progression, gloves with
// BladeUnlockType::Progression, maps with MapUnlockType::Progression or
// ProgressionSkipReward whose event is not Hidden, and (ours) every colour variant of
// VariantDatas: what the track gives once the catalogue's own items are all won. A won
// variant goes into the profile's listVariantPassProgression and can be worn at once;
// heroes and gloves won here still want their advert before they can be played, as
// the shop's lock rules say.
//
// Decisions of ours, where the design leaves the choice:
//  - `type` is written as its number (0 hero, 1 glove, 2 map), like every enumeration
//    of our content.
//  - The search for the next step ends instead of running on: past the ordered list an
//    empty loop list, or a loop whose every step names an item the player already has
//    (M skipped loop steps in a row), finishes the track exactly as a filler that finds
//    nothing does: IsFinishProgressMap() turns true and the profile's current step is
//    left as it was (the last won step, its position included). The search is a loop
//    over positions, never a recursion, so any track length is safe.
//  - A profile position that cannot be a track position (negative, from a damaged
//    record) is logged and read as 0; positions stop at INT_MAX − 1 instead of wrapping.
//  - After the track is finished, a refresh with move-on still finds the last step
//    complete and would send its level-up reports again; it does not while the track
//    is known to be finished in this run. The finished flag is not stored, so the
//    first move-on of a later run sends them once more before finding nothing again.
//  - A map the track names but the catalogue's map screen never reaches (or a hero or
//    glove of another unlock type) is a content mistake `validate-content` reports;
//    the track itself still gives it.
#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "game/config/ProgressionMap.h"
#include "game/core/Singleton.h"

namespace gb {

class UserDataService;
struct ProgressionUserInfo;

class ProgressionMapManager : public SingletonMonoDontDestroy<ProgressionMapManager> {
public:
    /// The texts of ProgressionUserInfo::CurrentTypeProgression ("map" is lower case).
    static constexpr const char* fishType = "Hero";
    static constexpr const char* bladeType = "Glove";
    static constexpr const char* mapType = "map";
    /// Ours: a colour variant of a hero or a glove (VariantData). Won, it is worn at once.
    static constexpr const char* variantType = "Variant";
    /// The type text of a kind ("" for a number that is no kind).
    static std::string TypeText(ShopItemType type);

    /// Analytics of other features that this manager triggers; each unset does nothing.
    /// The first-day level report, with the level (the completed position + 2).
    std::function<void(int level)> LogEventLevelUpD0;
    /// A map was won on the track.
    std::function<void(const std::string& mapId)> UnlockMapEvent;

    /// Boot's step: loads the track from its asset (a missing or empty asset leaves it
    /// unloaded; unreadable text is logged and leaves it unloaded too), logs "Load Map",
    /// subscribes to the profile's fragment additions, and refreshes with move-on.
    void Init();
    /// Loads a track from text instead of the asset (tools, tests, the fuzz target).
    /// False, with an error log naming the problem, when the text is no track; the
    /// track held before is kept then.
    bool LoadTrack(std::string_view text);
    /// Holds this track.
    void UseTrack(ProgressionMap track);
    /// Whom the manager works on; unset, the running profile service and the config
    /// manager's catalogue.
    void Use(UserDataService* profile, const FishDataConfig* catalogue);

    /// Records a completed step as won and, with move-on, advances (see the top).
    void RefreshProgressStatus(bool isMoveToNextProgress);

    /// The step at the profile's current position; none when no track is loaded.
    std::optional<ProgressUnlockItem> CurrentProgressItem();
    /// The 1-based position in the ordered list of the first step with this type and
    /// id; −1 when there is none.
    int GetLevelUnlockItem(const std::string& id, ShopItemType type) const;
    /// Whether no item is left to win (this run).
    bool IsFinishProgressMap() const { return isFinishProgressMap; }
    const std::optional<ProgressionMap>& Track() const { return progressMap; }

    /// The first catalogue item of each kind that takes part and is not yet won; "".
    std::string RandomFishShopItem() const;
    std::string RandomBladeShopItem() const;
    std::string RandomMapItem() const;

    /// The content authors' catalogue check: logs progression heroes and gloves the
    /// ordered list does not name, advert ones it does, and ones without an asset.
    /// Runs over several frames (one per record); the game's own flow never starts it.
    eng::Routine OverviewAllData();

protected:
    void OnDestroy() override;

private:
    void SetupNextProgress(int n);
    UserDataService* Profile() const;
    const FishDataConfig* Catalogue() const;
    bool AlreadyHas(const ProgressUnlockItem& step) const;
    IsWonOnTrack WonOnTrack() const;
    /// Whether the player can play a hero or glove now (free, or unlocked): a filler's
    /// variant goes to one of those first.
    IsWonOnTrack Playable() const;
    void RecordWin(const ProgressionUserInfo& info);
    void ReportLevelUp(const ProgressionUserInfo& info);

    std::optional<ProgressionMap> progressMap;
    bool isFinishProgressMap = false;
    int cachedPosition = -1;
    std::optional<ProgressUnlockItem> cachedStep;
    UserDataService* profile = nullptr;
    const FishDataConfig* catalogue = nullptr;
    UserDataService* subscribed = nullptr;
};

}  // namespace gb
