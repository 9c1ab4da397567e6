/*
 * Walks the map assets of the catalogue on disk and puts each one's arena file through the same
 * parser and playability check that loading uses. Problems are collected across maps, with at most
 * one per map since the check stops at its first finding.
 */
#include "game/match/arena/ArenaValidation.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/config/FishAssetsConfig.h"
#include "game/core/JsonRecord.h"
#include "game/match/arena/ArenaLoader.h"

namespace gb {
namespace {

// An empty file gives an empty string, not nullopt, so it reaches the parser instead of being
// reported as missing.
std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
    // Maps that share an EnvTemplate are checked separately, so a broken shared file is listed
    // once per map.
    for (const MapAsset& m : assets.MapAssets) {
        const std::string file = ArenaAssetName(m.EnvTemplate) + ".json";
        const std::string entry = "MapAssets[" + m.Id + "].EnvTemplate";
        auto text = ReadFile(fs::path(contentDir) / file);
        if (!text) {
            problems.push_back({file, entry, "the arena file is missing"});
            continue;
        }
        try {
            ArenaData data = json::ParseRecord<ArenaData>(*text);
            if (auto why = ValidateArenaData(data)) problems.push_back({file, "(arena)", *why});
        } catch (const json::RecordError& e) {
            problems.push_back({file, e.Path().empty() ? "(file)" : e.Path(), e.what()});
        }
    }
    return problems;
}

}  // namespace gb
