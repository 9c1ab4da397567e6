/*
 * Finds visual assets by id: the four lookups pass their own list to one shared linear search, so
 * a change to the matching rule there reaches them all.
 */
#include "game/config/FishAssetsConfig.h"

#include <algorithm>

namespace gb {
namespace {
template <class Asset>
const Asset* FirstWithId(const std::vector<Asset>& list, const std::string& id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Asset& a) { return a.Id == id; });
    // The end test must come first; `&*it` then points at the vector's own element, not a copy.
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

const FishAsset* FishAssetsConfig::FindFishAssetById(const std::string& id) const {
    return FirstWithId(FishAssets, id);
}
const FishAsset* FishAssetsConfig::FindBossAssetById(const std::string& id) const {
    return FirstWithId(BossAssets, id);
}
const BladeAsset* FishAssetsConfig::FindBladeAssetById(const std::string& id) const {
    return FirstWithId(BladeAssets, id);
}
const MapAsset* FishAssetsConfig::FindMapAssetById(const std::string& id) const { return FirstWithId(MapAssets, id); }

}  // namespace gb
