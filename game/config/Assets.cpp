/*
 * Turns a content name into a path under one process-wide folder and reads the file whole, within
 * a byte limit. Each loader checks the name first, then goes through ReadBoundedFile, and reports
 * failure as an empty optional so that the caller can fall back. The loaders differ in what they
 * add to the name and how they log; pictures also pass a second check on their parsed cost.
 */
#include "game/config/Assets.h"

#include "engine/core/RegularFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#ifndef GB_CONTENT_DIR
#define GB_CONTENT_DIR "content"
#endif

namespace gb {
namespace {

// A function-local static is built on first use, so the folder is ready even for a call made while
// other statics are being initialised.
std::string& ContentDirSlot() {
    static std::string dir = GB_CONTENT_DIR;
    return dir;
}

/// A name may only address files below the content folder: content names come from
/// data (map ids, asset ids), so a crafted one must not read elsewhere on the disk.
bool IsSafeAssetName(std::string_view name) {
    // An embedded NUL would end the path early once it reaches the system as a C string, and a
    // backslash separates folders on some platforms but not others.
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(name)};
    // On Windows a name such as "C:x" is not absolute yet still carries a root, so both tests are
    // needed.
    if (p.is_absolute() || p.has_root_path()) return false;
    // Whole components are compared: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

void SetContentDir(std::string path) { ContentDirSlot() = std::move(path); }

// The reference is to the live setting, so a caller that holds on to it sees the next
// SetContentDir.
const std::string& ContentDir() { return ContentDirSlot(); }

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* problem) {
    // The engine's reader opens without blocking and refuses what is not a regular
    // file, so a pipe or device put in the content folder cannot stall loading, and it
    // never reads past the bound (a file can grow while it is read).
    eng::FileText got = eng::ReadRegularFile(file.string(), maxBytes);
    if (got.missing || !got.problem.empty()) {
        // The loaders below recognise an absent file by this text's leading "missing"; changing
        // the wording means changing their tests too.
        if (problem) *problem = got.missing ? std::string("missing or unreadable") : std::move(got.problem);
        return std::nullopt;
    }
    return std::move(got.bytes);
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
        else eng::log::Warn("LoadTextAsset: no asset '{}' ({})", name, file.string());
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
    // rfind from position 0 can match only at the start, so this is a "starts with" test.
    if (!text && problem.rfind("missing", 0) != 0)
        eng::log::Error("Content file {} is refused: {}", file.string(), problem);
    return text;
}

std::string ArtRefusal(std::string_view svg) { return eng::SvgOverLimits(eng::MeasureSvg(svg), kArtLimits); }

std::optional<std::string> LoadArtFile(std::string_view name) {
    // The name is wrapped before it is checked, so the rules apply to the full relative path:
    // "fish/Koi" is tested as "art/fish/Koi.svg".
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
    // The byte limit was enforced while reading, but elements and gradient stops can be counted
    // only in the text: a small file with 129 stops gets this far and is refused here.
    if (const std::string why = ArtRefusal(*text); !why.empty()) {
        eng::log::Warn("Art '{}' ({}) is refused: {}; drawn as a plain shape", name, path, why);
        return std::nullopt;
    }
    return text;
}

}  // namespace gb
