/*
 * Checks the arena of each map asset in the fish catalogue by reading, parsing and judging its
 * file in turn, and turns whatever step fails into a ContentProblem tied to that file.
 */
#include "game/arena/ArenaValidation.h"

#include <filesystem>

#include "game/config/Assets.h"
#include "game/config/FishAssetsConfig.h"
#include "game/core/JsonRecord.h"
#include "game/arena/ArenaLoader.h"

namespace gb {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    return ReadBoundedFile(p, kMaxContentJsonBytes, nullptr);
}

}  // namespace

std::vector<ContentProblem> ValidateArenaFiles(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<ContentProblem> problems;
    auto catalogue = ReadFile(fs::path(contentDir) / "catalogue" / "fish_assets.json");
    if (!catalogue) return problems;
    FishAssetsConfig assets;
    try {
        assets = json::ParseRecord<FishAssetsConfig>(*catalogue);
    } catch (const json::RecordError&) {
        return problems;
    }
    for (const MapAsset& m : assets.MapAssets) {
        // ArenaAssetName supplies the folder too, so an EnvTemplate of "Reef" becomes
        // "arenas/Reef.json" under contentDir. Maps sharing a template are each checked and
        // reported.
        const std::string file = ArenaAssetName(m.EnvTemplate) + ".json";
        const std::string entry = "MapAssets[" + m.Id + "].EnvTemplate";
        std::string why;
        auto text = ReadBoundedFile(fs::path(contentDir) / file, kMaxContentJsonBytes, &why);
        if (!text) {
            problems.push_back({file, entry, "the arena file is " + why});
            continue;
        }
        try {
            ArenaData data = json::ParseRecord<ArenaData>(*text);
            // ValidateArenaData stops at its first problem, so a file with several faults shows
            // the next one only after the first is mended.
            if (auto invalid = ValidateArenaData(data)) problems.push_back({file, "(arena)", *invalid});
        } catch (const json::RecordError& e) {
            // An error that carries no member path is filed against the whole file.
            problems.push_back({file, e.Path().empty() ? "(file)" : e.Path(), e.what()});
        }
    }
    return problems;
}

}  // namespace gb
