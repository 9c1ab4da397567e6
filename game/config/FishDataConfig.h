// The catalogue of heroes, bosses, gloves and maps (content/catalogue/fish.json),
// optionally replaced at boot by the developer panel's override under
// "FishDataConfigKey".
//
// Ids are strings compared exactly (case-sensitive). Pictures ("images") are asset
// references: the id of a procedural art description that the renderer resolves;
// an unknown reference draws a placeholder, it never fails a load.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/config/Enums.h"
#include "game/core/JsonRecord.h"

namespace gb {

/// A reference to a picture or template object of the content (see the file comment).
using AssetRef = std::string;

/// Shop presentation shared by every kind of shop item. `Type` is fixed by the kind
/// (the struct used), so it is not part of the JSON text.
struct ShopItem {
    ShopItemType Type = ShopItemType::Fish;
};

struct FishShopItem : ShopItem {
    FishUnlockType UnlockType = FishUnlockType::Progression;
    std::string Description;
    AssetRef boosterIcon;
    std::vector<AssetRef> statsIcon;
};
GB_JSON_RECORD(FishShopItem, UnlockType, Description, boosterIcon, statsIcon)

struct BladeShopItem : ShopItem {
    BladeShopItem() { Type = ShopItemType::Blade; }
    BladeUnlockType UnlockType = BladeUnlockType::VideoReward;
    bool IsOverflowImg = false;  // the glove's picture overflows its shop frame
};
GB_JSON_RECORD(BladeShopItem, UnlockType, IsOverflowImg)

struct MapShopItem : ShopItem {
    MapShopItem() { Type = ShopItemType::Map; }
    MapUnlockType UnlockType = MapUnlockType::Progression;
    gb::MapEvent MapEvent = gb::MapEvent::Default;
};
GB_JSON_RECORD(MapShopItem, UnlockType, MapEvent)

/// A hero or boss. Matches work on copies (Clone) so that in-play changes (remote
/// stats, skills added during a match) never reach the catalogue.
struct FishData {
    std::string Id;
    gb::UnlockType UnlockBy = gb::UnlockType::None;
    int NumberFragment = 0;  // not read
    float HP = 0;
    float StrikeDamage = 0;
    float PowerStrikeDamage = 0;
    float PowerStrikeCoolDown = 0;
    float MoveSpeed = 0;
    float RushSpeed = 0;
    float MaxEnergy = 0;
    /// Passive skills; "none" is the empty list.
    std::vector<SkillEnum> Skills;
    /// Absent on copies made by Clone (the match never needs shop data).
    std::optional<FishShopItem> ShopData = FishShopItem{};

    /// A copy with the id, the stats and the skills; `UnlockBy`, `NumberFragment` and
    /// `ShopData` are left at 0, 0 and absent.
    FishData Clone() const;
};
GB_JSON_RECORD(FishData, Id, UnlockBy, NumberFragment, HP, StrikeDamage, PowerStrikeDamage, PowerStrikeCoolDown,
               MoveSpeed, RushSpeed, MaxEnergy, Skills, ShopData)

struct BladeData {
    std::string Id;
    /// Absent on copies made by Clone.
    std::optional<BladeShopItem> ShopData = BladeShopItem{};

    /// A copy of the id only.
    BladeData Clone() const;
};
GB_JSON_RECORD(BladeData, Id, ShopData)

struct MapData {
    std::string Id;
    std::string AssetId;   // id of the map's MapAsset
    std::string Title;     // display title
    std::string Message;   // text of the map's popup
    std::string BossId;    // id in BossDatas of the map's boss
    float BossScale = 70;  // shown scale of the boss on the map popup
    MapShopItem ShopData;
};
GB_JSON_RECORD(MapData, Id, AssetId, Title, Message, BossId, BossScale, ShopData)

/// A colour variant: a hero or a glove drawn in other colours, a look and nothing else
/// (it plays exactly as its base item). The track gives them once the catalogue's own
/// items are all won; a won variant can be worn at once, without an advert. Its
/// pictures are drawn by scripts/make-art.py like every other: "fish/<Id>" for a hero's,
/// "glove/<Id>_<level>" for a glove's; a missing picture draws the base item's.
struct VariantData {
    std::string Id;                        ///< "Gladiator-Ember"; no other item or variant has it
    ShopItemType Of = ShopItemType::Fish;  ///< Fish: a hero's variant; Blade: a glove's
    std::string BaseId;                    ///< the hero or glove it recolours
    std::string Title;                     ///< the colour's name, shown after the item's ("Ember")
};
GB_JSON_RECORD(VariantData, Id, Of, BaseId, Title)

struct FishDataConfig {
    std::vector<FishData> FishDatas;  // heroes; the first is a new profile's hero
    std::vector<FishData> BossDatas;
    std::vector<BladeData> BladeDatas;      // the first is the default glove
    std::vector<MapData> MapDatas;          // the first is the default map and GetMapById's fallback
    FishData CloneSmallBoss;                // shared record of the small clones a boss spawns
    std::vector<VariantData> VariantDatas;  // colour variants, in the order the shop lists them

    /// A copy (Clone) of the first hero with this id, or nothing.
    std::optional<FishData> GetFishById(const std::string& id) const;
    /// The catalogue's own hero entry (valid until the list changes), or null.
    FishData* GetFishShopById(const std::string& id);
    const FishData* GetFishShopById(const std::string& id) const;
    /// Index of the first hero with this id, or -1.
    int GetFishIndexById(const std::string& id) const;
    /// A copy (Clone) of the first boss with this id, or nothing.
    std::optional<FishData> GetBossById(const std::string& id) const;
    /// A copy (Clone) of the first glove with this id, or nothing.
    std::optional<BladeData> GetBladeById(const std::string& id) const;
    BladeData* GetBladeShopById(const std::string& id);
    const BladeData* GetBladeShopById(const std::string& id) const;
    int GetBladeIndexById(const std::string& id) const;
    /// The catalogue's own map entry. An unknown id logs the error
    /// "Didn't found this map, id: <id>" and yields the first map; null only when the
    /// catalogue has no map at all (logged as well).
    MapData* GetMapById(const std::string& id);
    const MapData* GetMapById(const std::string& id) const;
    /// A copy of a glove drawn uniformly from all gloves; nothing when there is none.
    std::optional<BladeData> RandomBlade(eng::Random& rng) const;
    /// The variant with this id, or null.
    const VariantData* GetVariantById(const std::string& id) const;
    /// The variants of one hero (`of` Fish) or glove (`of` Blade), in catalogue order.
    std::vector<const VariantData*> VariantsOf(ShopItemType of, const std::string& baseId) const;
};
GB_JSON_RECORD(FishDataConfig, FishDatas, BossDatas, BladeDatas, MapDatas, CloneSmallBoss, VariantDatas)

}  // namespace gb
