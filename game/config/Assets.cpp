#include "game/config/Assets.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"

#ifndef GB_CONTENT_DIR
#define GB_CONTENT_DIR "content"
#endif

namespace gb {
namespace {

std::string& ContentDirSlot() {
    static std::string dir = GB_CONTENT_DIR;
    return dir;
}

/// A name may only address files below the content folder: content names come from
/// data (map ids, asset ids), so a crafted one must not read elsewhere on the disk.
bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_path()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

void SetContentDir(std::string path) { ContentDirSlot() = std::move(path); }

const std::string& ContentDir() { return ContentDirSlot(); }

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return fail("missing or unreadable (a folder)");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("missing or unreadable");
    // Read in pieces, never past the bound: the size on disk is not trusted (a file
    // can grow while it is read, a special file has none).
    std::string text;
    char buffer[16 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes)
            return fail(fmt::format("{} bytes or more, more than the {} a content file may hold", text.size(),
                                    maxBytes));
    }
    if (in.bad()) return fail("unreadable");
    return text;
}

std::optional<std::string> LoadTextAsset(std::string_view name) {
    if (!IsSafeAssetName(name)) {
        eng::log::Error("LoadTextAsset: refused asset name '{}' (must be relative, inside the content folder)", name);
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(ContentDir()) / (std::string(name) + ".json");
    std::string problem;
    auto text = ReadBoundedFile(file, kMaxContentJsonBytes, &problem);
    if (!text) {
        if (std::filesystem::exists(file) && problem.rfind("missing", 0) != 0)
            eng::log::Error("Content file {} is refused, code defaults used instead: {}", file.string(), problem);
        else
            eng::log::Warn("LoadTextAsset: no asset '{}' ({})", name, file.string());
    }
    return text;
}

std::optional<std::string> LoadContentFile(std::string_view path, std::size_t maxBytes) {
    if (!IsSafeAssetName(path)) {
        eng::log::Error("LoadContentFile: refused path '{}' (must be relative, inside the content folder)", path);
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(ContentDir()) / std::string(path);
    std::string problem;
    auto text = ReadBoundedFile(file, maxBytes, &problem);
    if (!text && problem.rfind("missing", 0) != 0)
        eng::log::Error("Content file {} is refused: {}", file.string(), problem);
    return text;
}

std::string ArtRefusal(std::string_view svg) { return eng::SvgOverLimits(eng::MeasureSvg(svg), kArtLimits); }

std::optional<std::string> LoadArtFile(std::string_view name) {
    const std::string path = "art/" + std::string(name) + ".svg";
    if (!IsSafeAssetName(path)) {
        eng::log::Error("LoadArtFile: refused picture name '{}' (must be relative, inside the content folder)", name);
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(ContentDir()) / path;
    std::string problem;
    auto text = ReadBoundedFile(file, kArtLimits.maxBytes, &problem);
    if (!text) {
        if (problem.rfind("missing", 0) == 0) eng::log::Warn("Art '{}' is missing; drawn as a plain shape", name);
        else eng::log::Warn("Art '{}' ({}) is refused: {}; drawn as a plain shape", name, path, problem);
        return std::nullopt;
    }
    if (const std::string why = ArtRefusal(*text); !why.empty()) {
        eng::log::Warn("Art '{}' ({}) is refused: {}; drawn as a plain shape", name, path, why);
        return std::nullopt;
    }
    return text;
}

}  // namespace gb
