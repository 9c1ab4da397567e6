// Where a player's settings, profile store and logs live.
#pragma once

#include <stdexcept>
#include <string>

namespace gb::app {

struct DataDir {
    std::string root;         // the folder itself
    std::string settingsFile; // settings.json
    std::string storeFile;    // profile.db (the key-value store)
    std::string logFile;      // gillblade.log
};

/// The data folder cannot be used; the message names the folder and the reason.
class DataDirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// `override` wins when set; else $XDG_DATA_HOME/gillblade, else
/// ~/.local/share/gillblade. The folder is created when missing and must accept a new
/// file. Throws DataDirError when it cannot be created or written, or when neither
/// XDG_DATA_HOME nor HOME is set: there is deliberately no fallback, because the only
/// place left would be a folder in the system's temporary directory that every user
/// of the machine shares (anyone could read or plant the profile there). The commands
/// turn the error into a message and exit status 2; the player passes --data-dir.
DataDir ResolveDataDir(const std::string& override);

}  // namespace gb::app
