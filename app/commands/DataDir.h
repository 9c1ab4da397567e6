// Where a player's settings, profile store and logs live.
#pragma once

#include <string>

namespace gb::app {

struct DataDir {
    std::string root;         // the folder itself
    std::string settingsFile; // settings.json
    std::string storeFile;    // profile.db (the key-value store)
    std::string logFile;      // gillblade.log
};

/// `override` wins when set; else $XDG_DATA_HOME/gillblade, else
/// ~/.local/share/gillblade. The folder is created when missing; when it cannot be,
/// a folder under the system temp dir is used and a warning logged.
DataDir ResolveDataDir(const std::string& override);

}  // namespace gb::app
