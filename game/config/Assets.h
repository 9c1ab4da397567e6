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
//   audio/effects.json, music.json the synthesised sound (game/audio/GameSounds.h)
//   art/<kind>/<name>.svg         the pictures
//
// What a file may cost is bounded before it is parsed: a JSON file holds at most
// kMaxContentJsonBytes, a picture keeps within kArtLimits. Both leave ample room over
// the shipped files (their maxima beside the caps below); a file over them is refused
// unread, named in the log, and the code defaults (a plain shape for a picture) stand in.
//
// Asset names are given without the ".json" suffix ("configs/remoteconfig").
// The same layout is written down for content authors in content/README.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/SvgCost.h"
#include "game/core/JsonRecord.h"

namespace gb {

/// The most bytes a JSON content file may hold: 256 KiB. The largest shipped one
/// (catalogue/fish.json) is 13 KB; the bound is there so a runaway file (a list pasted
/// a hundred times) is refused before it is read, not parsed for seconds.
inline constexpr std::size_t kMaxContentJsonBytes = 256 * 1024;

/// What a picture may cost the rasteriser: 64 KiB, 1,024 elements, 128 gradient stops.
/// The shipped art (scripts/make-art.py) peaks at 8.0 KB (obstacle/Grass), 93 elements
/// (tile/Burn) and 8 stops (glove/Trident_3); a picture is a few shapes with a shared
/// light gradient, so eight to sixteen times that is room for far richer art while a
/// file of tens of thousands of stops, which keeps the rasteriser busy for seconds, is
/// refused.
inline constexpr eng::SvgLimits kArtLimits{64 * 1024, 1024, 128};

/// Reads `file` if it holds at most `maxBytes`; never reads more than maxBytes + 1.
/// Nothing when it is missing or unreadable, or larger: `problem` (when given) then
/// says which ("missing or unreadable", "300000 bytes or more, more than the 262144 a
/// content file may hold").
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* problem);

/// Sets the content folder (the app passes --content). Takes effect for later reads.
/// The process's one setting, read by every thread: set it before engines run on
/// other threads (at start-up), never while they do.
void SetContentDir(std::string path);

/// The content folder: the last SetContentDir, else the build's GB_CONTENT_DIR.
const std::string& ContentDir();

/// The text of `<ContentDir>/<name>.json`, or nothing when the file is missing or
/// unreadable. Names must be relative and stay inside the content folder: an empty or
/// absolute name, or one with a ".." component or a backslash, is refused with an error
/// log (nothing is read). A missing file is logged at warning level.
std::optional<std::string> LoadTextAsset(std::string_view name);

/// The text of the content file at `path` (relative, with its own suffix: "art/fish/Koi.svg"),
/// under the same name rules as LoadTextAsset and at most `maxBytes` long; nothing when
/// it is refused (error log: a bad name, or too large) or missing or unreadable (no log:
/// the caller names what it stands in for).
std::optional<std::string> LoadContentFile(std::string_view path, std::size_t maxBytes = kMaxContentJsonBytes);

/// Why an SVG text is over kArtLimits ("50000 gradient stops, more than 128"); empty
/// when the rasteriser may have it.
std::string ArtRefusal(std::string_view svg);

/// The SVG text of the picture `name` ("fish/Koi": art/fish/Koi.svg), within
/// kArtLimits. Nothing when the file is missing ("Art 'fish/Koi' is missing; drawn as a
/// plain shape") or over the limits ("Art 'fish/Koi' (art/fish/Koi.svg) is refused:
/// ...; drawn as a plain shape"), each logged at warning level.
std::optional<std::string> LoadArtFile(std::string_view name);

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
