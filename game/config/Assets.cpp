/*
 * Reads text files from below one process-wide content folder. Both loaders first pass the name
 * through IsSafeAssetName, then join it to ContentDir() and read the whole file in binary mode.
 * The folder is looked up again on each load, so SetContentDir affects later loads but not text
 * already returned.
 */
#include "game/config/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef GB_CONTENT_DIR
#define GB_CONTENT_DIR "content"
#endif

namespace gb {
namespace {

// Function-local static, so the folder is initialised on first use and does not depend on static
// initialisation order between source files.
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
    // Joining a rooted path with operator/ would replace the content folder instead of extending
    // it. The dots are compared per component, so "a..b" passes while "a/../b" is refused.
    if (p.is_absolute() || p.has_root_path()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

void SetContentDir(std::string path) { ContentDirSlot() = std::move(path); }

const std::string& ContentDir() { return ContentDirSlot(); }

std::optional<std::string> LoadTextAsset(std::string_view name) {
    if (!IsSafeAssetName(name)) {
        eng::log::Error("LoadTextAsset: refused asset name '{}' (must be relative, inside the content folder)", name);
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::path(ContentDir()) / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        eng::log::Warn("LoadTextAsset: no asset '{}' ({})", name, file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on `text`, not badbit on `in`, so it yields an empty string
    // rather than nothing.
    if (in.bad()) {
        eng::log::Error("LoadTextAsset: could not read {}", file.string());
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<std::string> LoadContentFile(std::string_view path) {
    if (!IsSafeAssetName(path)) {
        eng::log::Error("LoadContentFile: refused path '{}' (must be relative, inside the content folder)", path);
        return std::nullopt;
    }
    std::ifstream in(std::filesystem::path(ContentDir()) / std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace gb
