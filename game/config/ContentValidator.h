// Offline check of the shipped content folder: every file parses into its record and
// every id one record hands to another resolves. The game itself falls back quietly
// (a missing hero logs "hero not valid" and the bot simply never appears), so a broken
// cross-reference would otherwise surface only as a thinner match. Content authors run
// it through `gillblade validate-content`; the test suite runs it on the shipped folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/JsonRecord.h"

namespace gb {

/// One thing wrong with the content.
struct ContentProblem {
    std::string File;     // path relative to the content folder, e.g. "catalogue/fish.json"
    std::string Entry;    // the offending entry, e.g. "MapDatas[KelpForest].BossId"
    std::string Message;  // what is wrong, in words a content author can act on
};

/// "<file>: <entry>: <message>", the form the command prints.
std::string FormatProblem(const ContentProblem& problem);

/// The text of `file` (relative to `contentDir`), within kMaxContentJsonBytes
/// (game/config/Assets.h); nothing, with one problem for the file, when it is missing,
/// unreadable or larger.
std::optional<std::string> ReadContentText(const std::string& contentDir, std::string_view file,
                                           std::vector<ContentProblem>& problems);

/// The problem of a record that did not read: the member path as the entry, or
/// "(file)" when the text is not JSON.
void ReportRecordError(std::string_view file, const json::RecordError& e, std::vector<ContentProblem>& problems);

/// The record in `file` as the game reads it, or nothing with one problem.
template <json::Record T>
std::optional<T> LoadContentRecord(const std::string& contentDir, std::string_view file,
                                   std::vector<ContentProblem>& problems) {
    const std::optional<std::string> text = ReadContentText(contentDir, file, problems);
    if (!text) return std::nullopt;
    try {
        return json::ParseRecord<T>(*text);
    } catch (const json::RecordError& e) {
        ReportRecordError(file, e, problems);
        return std::nullopt;
    }
}

/// Every picture under art/ (each *.svg) held to the art limits (kArtLimits): one
/// problem, entry "(picture)", per file over them or unreadable, in path order.
std::vector<ContentProblem> ValidateArtFiles(const std::string& contentDir);

/// The files ValidateContent reads, relative to the content folder.
inline constexpr std::array<std::string_view, 9> kValidatedContentFiles = {
    "configs/remoteconfig.json",  "catalogue/gameplay.json",     "catalogue/fish.json",
    "catalogue/fish_assets.json", "catalogue/bot_levels.json",   "catalogue/bot_names.json",
    "catalogue/flags.json",       "configs/progressionmap.json", "configs/gloves.json",
};

/// Reads every file of kValidatedContentFiles under `contentDir` and returns all
/// problems found, in file order (empty: the content is sound). A file that is
/// missing, larger than kMaxContentJsonBytes, is not JSON or holds a value of the wrong
/// form is one problem naming the
/// file (and the member path when there is one); checks that need that file's record
/// are then skipped rather than reported as a cascade. Never throws for bad content;
/// reads nothing outside `contentDir`.
///
/// Checked beyond parsing:
///  - remote record: every nested record present; level steps strictly ascending by
///    `kill_required`, map configurations by `winRequired` (the first at 0, so a new
///    player has one), respawn records by `time`; AI profile ids used by map
///    configurations exist; a drop row for level 1 and for every step's `levelID`;
///  - gameplay record: `ListFishLevelUp` strictly ascending by `KillCount`; `MaxBot`
///    spawns bots (-1 or positive);
///  - catalogue: at least one hero, glove and map; no duplicate ids; every hero has a
///    glove of its own id; every map's boss exists;
///  - ids the game can spawn (every hero, the bots' heroes of `BotAppears`, "Dozir"
///    forced by the developer switch, the scripted matches' heroes, the maps' bosses,
///    the boss clone): known to the catalogue, with combat stats in
///    `hero_datas.heroes` and a glove of the same id (the clone draws a random glove
///    but carries its own for the shop preview and is checked the same way);
///  - assets: a hero asset per hero, a boss asset per boss and for the clone (clones
///    are boss-side fish and take boss bodies), a glove asset per glove, a map asset
///    per map's `AssetId`;
///  - bots: at least 3 bot levels (the scripted matches draw from the lowest three),
///    a boss level, a hero for the first match, no bot hero with `ReviveOncePerGame`
///    (that revive always revives the player's fish); a "us" name pool, 20 distinct
///    names per pool, boss names, and a flag for every pool's country and for "US";
///  - progression track: every step's `type` is a kind (0 hero, 1 glove, 2 map) and
///    needs at least one head; a named step's id is an item of that kind that takes
///    part in the track (a progression hero or glove, a progression map that is not
///    hidden); walking the ordered list on a new profile (each step won in turn,
///    fillers as the game picks them) wins every item that takes part. Steps of the
///    loop list are checked the same way; the loop may be empty (the track then ends);
///  - glove shapes: the default and every level's shape within the bounds of
///    GloveShapes.h, at most three levels a glove, each glove listed once and known to
///    the catalogue's `BladeDatas`.
std::vector<ContentProblem> ValidateContent(const std::string& contentDir);

}  // namespace gb
