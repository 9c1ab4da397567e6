// Where a player's settings, profile store and logs live.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace gb::app {

struct DataDir {
    std::string root;          // the folder itself
    std::string settingsFile;  // settings.json
    std::string storeFile;     // profile.db (the key-value store)
    std::string logFile;       // gillblade.log
    std::string replayDir;     // replays/: the recordings of the last matches (made when the first is saved)
};

/// What a command does with the data folder. Reading (the `analytics` report) needs
/// neither a folder it may write nor a log file in it.
enum class DataAccess { ReadWrite, ReadOnly };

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
///
/// A profile store that SQLite must not be handed (eng::StoreFileProblem: a named pipe,
/// device or folder at profile.db or its -wal/-shm companions, or a file too big to be
/// a profile) is a DataDirError too: running on would start an empty profile in memory
/// and lose this run's progress, while the file itself may be the player's save moved
/// there by mistake. The other files of the folder are each checked where they are
/// opened, and the game goes on without them (see Settings.h, EventJournal.h,
/// eng::log::SetFile).
///
/// ReadOnly: the folder must exist already; it is neither made nor write-tested.
DataDir ResolveDataDir(const std::string& override, DataAccess access = DataAccess::ReadWrite);

/// How a command gets the data folder once the global options are read.
using DataDirSetup = std::function<DataDir(DataAccess)>;

}  // namespace gb::app
