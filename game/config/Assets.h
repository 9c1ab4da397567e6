// Shipped text assets: the game's content folder and how a named asset is read.
//
// File layout under the content folder (each file holds one JSON object; records are
// JSON objects by member name, read with the replace rule of JsonRecord.h):
//
//   configs/remoteconfig.json     RemoteConfigData: the remote defaults before the first fetch
//   configs/progressionmap.json   the progression track
//   configs/gloves.json           GloveShapesConfig (each glove's hit area per level)
//   catalogue/gameplay.json       GamePlayConfig
//   catalogue/fish.json           FishDataConfig (heroes, bosses, gloves, maps, shop items)
//   catalogue/fish_assets.json    FishAssetsConfig
//   catalogue/bot_levels.json     BotLevelConfig
//   catalogue/bot_names.json      BotNameConfig
//   catalogue/flags.json          FlagAssetConfig (procedural flag descriptions)
//   arenas/<mapId>.json           an arena environment
//
// Asset names are given without the ".json" suffix ("configs/remoteconfig").
// The same layout is written down for content authors in content/README.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/JsonRecord.h"

namespace gb {

/// Sets the content folder (the app passes --content). Takes effect for later reads.
void SetContentDir(std::string path);

/// The content folder: the last SetContentDir, else the build's GB_CONTENT_DIR.
const std::string& ContentDir();

/// The text of `<ContentDir>/<name>.json`, or nothing when the file is missing or
/// unreadable. Names must be relative and stay inside the content folder: an empty or
/// absolute name, or one with a ".." component or a backslash, is refused with an error
/// log (nothing is read). A missing file is logged at warning level.
std::optional<std::string> LoadTextAsset(std::string_view name);

/// The text of the content file at `path` (relative, with its own suffix: "art/fish/Koi.svg"),
/// under the same name rules as LoadTextAsset; nothing when it is refused (error log) or
/// missing or unreadable (no log: the caller names what it stands in for).
std::optional<std::string> LoadContentFile(std::string_view path);

/// The record stored in the asset `name`, read with the replace rule. Nothing when the
/// asset is missing (warning, from LoadTextAsset) or unusable: text that does not parse
/// or a member of the wrong form is logged as an error with the file, the parser's
/// position or the member path, and the caller's defaults stand in for the whole record.
template <json::Record T>
std::optional<T> LoadRecordAsset(std::string_view name) {
    const std::optional<std::string> text = LoadTextAsset(name);
    if (!text) return std::nullopt;
    try {
        return json::ParseRecord<T>(*text);
    } catch (const json::RecordError& e) {
        eng::log::Error("Content file {}/{}.json is unusable, code defaults used instead: {}", ContentDir(), name,
                        e.what());
        return std::nullopt;
    }
}

}  // namespace gb
