#include "app/commands/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace gb::app {

DataDir ResolveDataDir(const std::string& override) {
    namespace fs = std::filesystem;
    fs::path root;
    if (!override.empty()) {
        root = override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        root = fs::path(xdg) / "gillblade";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        root = fs::path(home) / ".local" / "share" / "gillblade";
    } else {
        root = fs::temp_directory_path() / "gillblade";
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) {
        fs::path fallback = fs::temp_directory_path() / "gillblade";
        eng::log::Warn("Cannot create data folder {} ({}); using {}", root.string(), ec.message(), fallback.string());
        root = fallback;
        fs::create_directories(root, ec);
    }
    return {root.string(), (root / "settings.json").string(), (root / "profile.db").string(),
            (root / "gillblade.log").string()};
}

}  // namespace gb::app
