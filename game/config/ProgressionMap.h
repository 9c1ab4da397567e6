// The progression track as content: its records, which catalogue items take part, and
// which item a filler step gives. The rules of walking it with a player's profile
// belong to ProgressionMapManager (game/profile); content validation reads the same
// records and the same filler rule, so the check and the game never disagree.
//
// Position n of the track is ListProgressUnlockInOrder[n] while n < L (its length),
// ListProgressLoop[(n − L) mod M] beyond it (M: the loop's length).
// `type` is stored as its number: 0 hero, 1 glove, 2 map, 3 a colour variant (ours: see
// VariantData in FishDataConfig.h; every catalogue variant takes part).
//
// A step is never more than kMostMatchesOnAStep matches long: the end of the third
// match collected on one step completes it whatever the heads (UserDataService::
// AddFragmentToProgress). Heads still speed a player along (a good match completes a
// step at once); the rule only keeps a run of poor matches from leaving a player with
// nothing new for long.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/config/Enums.h"
#include "game/core/JsonRecord.h"

namespace gb {

struct FishDataConfig;

/// One step of the track.
struct ProgressUnlockItem {
    std::string id;                          ///< empty: a filler step
    ShopItemType type = ShopItemType::Fish;  ///< Fish 0 hero, Blade 1 glove, Map 2 map, Variant 3
    int fragmentRequire = 0;                 ///< heads needed

    bool operator==(const ProgressUnlockItem&) const = default;
};
GB_JSON_RECORD(ProgressUnlockItem, id, type, fragmentRequire)

/// The whole track, as read from "configs/progressionmap".
struct ProgressionMap {
    std::vector<ProgressUnlockItem> ListProgressUnlockInOrder;
    int FragmentRequirePlusForCollected = 0;  ///< part of the stored form; not read
    std::vector<ProgressUnlockItem> ListProgressLoop;

    /// The step at track position `n`; none for a negative position, or past the
    /// ordered list when the loop list is empty.
    std::optional<ProgressUnlockItem> StepAt(int n) const;
};
GB_JSON_RECORD(ProgressionMap, ListProgressUnlockInOrder, FragmentRequirePlusForCollected, ListProgressLoop)

/// Which map of the track `mapId` is, counting the maps its ordered list names in
/// their order: 1 for the first, 2 for the second, ...; 0 for a map the ordered list
/// does not name. The loop's fillers are not counted: they only give items the ordered
/// list already names. The one place a map's number in the reports comes from.
int MapUnlockOrdinal(const ProgressionMap& track, const std::string& mapId);

/// Matches collected on one step at the most (see the top of this file).
inline constexpr int kMostMatchesOnAStep = 3;

/// The text asset of the track.
inline constexpr const char* PROGRESSION_MAP_ASSET = "configs/progressionmap";

/// Whether `type` is one of the three kinds (a stored number may be anything).
bool IsShopItemKind(ShopItemType type);
/// A step that names no item, or names it with a number that is no kind.
inline bool IsFillerStep(const ProgressUnlockItem& step) { return step.id.empty() || !IsShopItemKind(step.type); }

/// Whether a catalogue item takes part in the track: heroes with
/// FishUnlockType::Progression, gloves with BladeUnlockType::Progression, maps with
/// MapUnlockType::Progression or ProgressionSkipReward whose event is not Hidden, and
/// every colour variant of the catalogue.
bool IsProgressionHero(const FishDataConfig& catalogue, const std::string& id);
bool IsProgressionBlade(const FishDataConfig& catalogue, const std::string& id);
bool IsProgressionMap(const FishDataConfig& catalogue, const std::string& id);
bool IsProgressionItem(const FishDataConfig& catalogue, ShopItemType kind, const std::string& id);

/// Whether the player has won an item of a kind on the track.
using IsWonOnTrack = std::function<bool(ShopItemType kind, const std::string& id)>;

/// The first catalogue item of `kind`, in catalogue order, that takes part and is not
/// won; "" when there is none. No chance is involved. For variants, with `isPlayable`
/// (asked of the base hero or glove: can the player play it now?), the first variant of
/// an item the player can play comes before the others: a colour to wear today is worth
/// more than one for a fish still locked.
std::string FirstItemToWin(const FishDataConfig& catalogue, ShopItemType kind, const IsWonOnTrack& isWon,
                           const IsWonOnTrack& isPlayable = {});

/// What a filler step of `stepType` gives: the first item still to win, the kinds
/// tried in the step's order (Map: map, hero, glove; Fish: hero, glove, map; Blade or
/// any other number: glove, hero, map; each then a variant; Variant: variant, glove,
/// hero, map). None when every item is won.
struct FillerPick {
    ShopItemType kind = ShopItemType::Fish;
    std::string id;
};
std::optional<FillerPick> PickFiller(const FishDataConfig& catalogue, ShopItemType stepType, const IsWonOnTrack& isWon,
                                     const IsWonOnTrack& isPlayable = {});

}  // namespace gb
