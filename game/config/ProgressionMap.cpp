/*
 * Answers what the progression track gives at a step, and which catalogue item can be given as a
 * filler. StepAt and MapUnlockOrdinal read the track alone. PickFiller tries the four item kinds
 * in an order set by the step's own kind and asks FirstItemToWin about each, which walks the
 * catalogue in list order and skips what `isWon` reports. The order of the catalogue's lists
 * therefore matters: it settles which of several open items comes first.
 */
#include "game/config/ProgressionMap.h"

#include <algorithm>

#include "game/config/FishDataConfig.h"

namespace gb {

std::optional<ProgressUnlockItem> ProgressionMap::StepAt(int n) const {
    if (n < 0) return std::nullopt;
    const size_t position = static_cast<size_t>(n);
    if (position < ListProgressUnlockInOrder.size()) return ListProgressUnlockInOrder[position];
    if (ListProgressLoop.empty()) return std::nullopt;
    // With 10 ordered steps and a loop of 3, `n` = 14 gives (14 - 10) % 3 = 1, the loop's second
    // entry. The empty-loop return above keeps the modulo from dividing by zero.
    return ListProgressLoop[(position - ListProgressUnlockInOrder.size()) % ListProgressLoop.size()];
}

// Counts the distinct maps up to the wanted one: steps naming maps A, B, A, C give C the ordinal
// 3. The result is 0 when the ordered list does not name the map; the loop list is not searched.
int MapUnlockOrdinal(const ProgressionMap& track, const std::string& mapId) {
    std::vector<const std::string*> seen;  // a map named twice counts once
    for (const ProgressUnlockItem& step : track.ListProgressUnlockInOrder) {
        if (step.type != ShopItemType::Map || step.id.empty()) continue;
        if (step.id == mapId) return static_cast<int>(seen.size()) + 1;
        if (std::none_of(seen.begin(), seen.end(), [&](const std::string* s) { return *s == step.id; }))
            seen.push_back(&step.id);
    }
    return 0;
}

bool IsShopItemKind(ShopItemType t) {
    return t == ShopItemType::Fish || t == ShopItemType::Blade || t == ShopItemType::Map || t == ShopItemType::Variant;
}

bool IsProgressionHero(const FishDataConfig& catalogue, const std::string& id) {
    const FishData* f = catalogue.GetFishShopById(id);
    // An unknown id or an entry without ShopData counts as not on the track.
    return f && f->ShopData && f->ShopData->UnlockType == FishUnlockType::Progression;
}

bool IsProgressionBlade(const FishDataConfig& catalogue, const std::string& id) {
    const BladeData* b = catalogue.GetBladeShopById(id);
    return b && b->ShopData && b->ShopData->UnlockType == BladeUnlockType::Progression;
}

bool IsProgressionMap(const FishDataConfig& catalogue, const std::string& id) {
    for (const MapData& m : catalogue.MapDatas) {
        if (m.Id != id) continue;
        const MapShopItem& s = m.ShopData;
        // Hidden wins over the unlock type: a hidden map is off the track even when its type is
        // Progression.
        return s.MapEvent != MapEvent::Hidden &&
               (s.UnlockType == MapUnlockType::Progression || s.UnlockType == MapUnlockType::ProgressionSkipReward);
    }
    return false;
}

bool IsProgressionItem(const FishDataConfig& catalogue, ShopItemType kind, const std::string& id) {
    switch (kind) {
        case ShopItemType::Fish: return IsProgressionHero(catalogue, id);
        case ShopItemType::Blade: return IsProgressionBlade(catalogue, id);
        case ShopItemType::Map: return IsProgressionMap(catalogue, id);
        // Variants have no unlock type to test here, so being in the catalogue is enough.
        case ShopItemType::Variant: return catalogue.GetVariantById(id) != nullptr;
    }
    return false;
}

std::string FirstItemToWin(const FishDataConfig& catalogue, ShopItemType kind, const IsWonOnTrack& isWon,
                           const IsWonOnTrack& isPlayable) {
    // Variants get an extra first pass: one whose base item `isPlayable` accepts goes ahead of an
    // earlier one it rejects. When none fits, or no `isPlayable` is given, the plain search below
    // still returns the first variant not yet won.
    if (kind == ShopItemType::Variant && isPlayable)
        for (const VariantData& v : catalogue.VariantDatas)
            if (!isWon(kind, v.Id) && isPlayable(v.Of, v.BaseId)) return v.Id;
    auto first = [&](const auto& list) -> std::string {
        for (const auto& item : list)
            if (IsProgressionItem(catalogue, kind, item.Id) && !isWon(kind, item.Id)) return item.Id;
        return {};
    };
    switch (kind) {
        case ShopItemType::Fish: return first(catalogue.FishDatas);
        case ShopItemType::Blade: return first(catalogue.BladeDatas);
        case ShopItemType::Map: return first(catalogue.MapDatas);
        case ShopItemType::Variant: return first(catalogue.VariantDatas);
    }
    return {};
}

std::optional<FillerPick> PickFiller(const FishDataConfig& catalogue, ShopItemType stepType, const IsWonOnTrack& isWon,
                                     const IsWonOnTrack& isPlayable) {
    using K = ShopItemType;
    // Variants come last for the three kinds: they are what the track gives once the
    // catalogue's own items are all won.
    const K mapFirst[] = {K::Map, K::Fish, K::Blade, K::Variant};
    const K heroFirst[] = {K::Fish, K::Blade, K::Map, K::Variant};
    const K gloveFirst[] = {K::Blade, K::Fish, K::Map, K::Variant};
    const K variantFirst[] = {K::Variant, K::Blade, K::Fish, K::Map};
    // Blade, and any type not named here, takes the glove order, so even a step that is no shop
    // item can get a filler.
    const K* order = stepType == K::Map       ? mapFirst
                     : stepType == K::Fish    ? heroFirst
                     : stepType == K::Variant ? variantFirst
                                              : gloveFirst;
    // An empty id means that kind has nothing left, so the next is tried: a Map step with every
    // track map won moves on to heroes. Only when all four kinds are used up is there no filler.
    for (int i = 0; i < 4; ++i) {
        std::string id = FirstItemToWin(catalogue, order[i], isWon, isPlayable);
        if (!id.empty()) return FillerPick{order[i], std::move(id)};
    }
    return std::nullopt;
}

}  // namespace gb
