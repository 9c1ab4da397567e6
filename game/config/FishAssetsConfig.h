// The catalogue of visual assets of heroes, bosses, gloves and maps
// (content/catalogue/fish_assets.json). Every picture and template object is an
// AssetRef: the id of a procedural art description the renderer and the arena builder
// resolve (an unknown one draws a placeholder).
#pragma once

#include <string>
#include <vector>

#include "game/config/FishDataConfig.h"
#include "game/core/JsonRecord.h"

namespace gb {

struct FishAsset {
    std::string Id;
    std::string DisplayName;
    std::string SkinID;
    AssetRef Body;         // template of the fish's body
    AssetRef Head;         // template of the fish's head
    AssetRef Img;          // card picture
    AssetRef DisabledImg;  // locked picture
    AssetRef Icon;         // small icon
};
GB_JSON_RECORD(FishAsset, Id, DisplayName, SkinID, Body, Head, Img, DisabledImg, Icon)

struct BladeAsset {
    std::string Id;
    std::string DisplayName;
    AssetRef Lv1;  // glove template at blade level 1
    AssetRef Lv2;
    AssetRef Lv3;
    AssetRef Img;
};
GB_JSON_RECORD(BladeAsset, Id, DisplayName, Lv1, Lv2, Lv3, Img)

struct MapAsset {
    std::string Id;
    AssetRef EvnCover;
    AssetRef BossIcon;
    AssetRef EnvTemplate;  // the arena environment (an arena file id, content/arenas/<id>.json)
    AssetRef Img;
};
GB_JSON_RECORD(MapAsset, Id, EvnCover, BossIcon, EnvTemplate, Img)

struct FishAssetsConfig {
    std::vector<FishAsset> FishAssets;  // heroes
    std::vector<FishAsset> BossAssets;
    std::vector<BladeAsset> BladeAssets;
    std::vector<MapAsset> MapAssets;

    /// The first entry whose Id equals `id` (exact), or null. Pointers stay valid until
    /// the list changes.
    const FishAsset* FindFishAssetById(const std::string& id) const;
    const FishAsset* FindBossAssetById(const std::string& id) const;
    const BladeAsset* FindBladeAssetById(const std::string& id) const;
    const MapAsset* FindMapAssetById(const std::string& id) const;
};
GB_JSON_RECORD(FishAssetsConfig, FishAssets, BossAssets, BladeAssets, MapAssets)

/// Body and head pictures per fish id. Kept for the record's shape; nothing reads it.
struct FishTexture {
    std::string ID;
    AssetRef FishBody;
    AssetRef FishHead;
};
GB_JSON_RECORD(FishTexture, ID, FishBody, FishHead)

struct FishTextureConfig {
    std::vector<FishTexture> ListFishTexture;
};
GB_JSON_RECORD(FishTextureConfig, ListFishTexture)

}  // namespace gb
