/*
 * Answers catalogue lookups by scanning the lists from the front. Some results are a Clone that a
 * match may alter freely; others are a pointer or index into the catalogue itself, so writes
 * through a non-const pointer change the shared entry. A miss gives nothing, null or -1, except
 * that a map lookup falls back to the first map.
 */
#include "game/config/FishDataConfig.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gb {
namespace {

// The return type follows the list's constness, so one search serves both overloads; `front()`
// sits inside decltype and is not run, which keeps an empty list harmless.
template <class List>
auto FindById(List& list, const std::string& id) -> decltype(&list.front()) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.Id == id; });
    return it == list.end() ? nullptr : &*it;
}

template <class List>
int IndexById(const List& list, const std::string& id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.Id == id; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class Entry>
auto CloneOf(const Entry* e) -> std::optional<Entry> {
    if (e == nullptr) return std::nullopt;
    return e->Clone();
}

}  // namespace

// Members are copied by hand: a stat added to FishData but not here would keep its default in the
// copies.
FishData FishData::Clone() const {
    FishData copy;
    copy.Id = Id;
    copy.MoveSpeed = MoveSpeed;
    copy.RushSpeed = RushSpeed;
    copy.MaxEnergy = MaxEnergy;
    copy.HP = HP;
    copy.StrikeDamage = StrikeDamage;
    copy.PowerStrikeDamage = PowerStrikeDamage;
    copy.PowerStrikeCoolDown = PowerStrikeCoolDown;
    copy.Skills = Skills;
    // A new FishData starts with a default shop item, so absence has to be set explicitly.
    copy.ShopData.reset();
    return copy;
}

BladeData BladeData::Clone() const {
    BladeData copy;
    copy.Id = Id;
    copy.ShopData.reset();
    return copy;
}

std::optional<FishData> FishDataConfig::GetFishById(const std::string& id) const {
    return CloneOf(FindById(FishDatas, id));
}
FishData* FishDataConfig::GetFishShopById(const std::string& id) { return FindById(FishDatas, id); }
const FishData* FishDataConfig::GetFishShopById(const std::string& id) const { return FindById(FishDatas, id); }
int FishDataConfig::GetFishIndexById(const std::string& id) const { return IndexById(FishDatas, id); }
std::optional<FishData> FishDataConfig::GetBossById(const std::string& id) const {
    return CloneOf(FindById(BossDatas, id));
}
std::optional<BladeData> FishDataConfig::GetBladeById(const std::string& id) const {
    return CloneOf(FindById(BladeDatas, id));
}
BladeData* FishDataConfig::GetBladeShopById(const std::string& id) { return FindById(BladeDatas, id); }
const BladeData* FishDataConfig::GetBladeShopById(const std::string& id) const { return FindById(BladeDatas, id); }
int FishDataConfig::GetBladeIndexById(const std::string& id) const { return IndexById(BladeDatas, id); }

const MapData* FishDataConfig::GetMapById(const std::string& id) const {
    if (const MapData* map = FindById(MapDatas, id)) return map;
    eng::log::Error("Didn't found this map, id: {}", id);
    if (MapDatas.empty()) {
        eng::log::Error("GetMapById: the catalogue has no map");
        return nullptr;
    }
    return &MapDatas.front();
}

MapData* FishDataConfig::GetMapById(const std::string& id) {
    // The cast to const selects the other overload; without it this function would call itself
    // forever.
    return const_cast<MapData*>(static_cast<const FishDataConfig*>(this)->GetMapById(id));
}

}  // namespace gb

namespace gb {

std::optional<BladeData> FishDataConfig::RandomBlade(eng::Random& rng) const {
    if (BladeDatas.empty()) return std::nullopt;
    // The index must stay below the size, so this relies on Range excluding its upper bound: three
    // gloves give Range(0, 3) and indices 0 to 2.
    return BladeDatas[static_cast<std::size_t>(rng.Range(0, static_cast<int>(BladeDatas.size())))].Clone();
}

const VariantData* FishDataConfig::GetVariantById(const std::string& id) const {
    for (const VariantData& v : VariantDatas)
        if (v.Id == id) return &v;
    return nullptr;
}

std::vector<const VariantData*> FishDataConfig::VariantsOf(ShopItemType of, const std::string& baseId) const {
    std::vector<const VariantData*> out;
    // Both tests are needed, since a hero and a glove can share an id.
    for (const VariantData& v : VariantDatas)
        if (v.Of == of && v.BaseId == baseId) out.push_back(&v);
    return out;
}

}  // namespace gb
