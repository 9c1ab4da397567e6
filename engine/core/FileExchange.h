// Handing a file to the player and taking one from them, through whatever the
// platform offers: the browser page saves a download and opens its file picker; the
// desktop has no such service (its files sit in the data folder, where the player
// finds them), so there nothing is offered and the game hides the buttons.
//
// The platform's piece is PlatformFileExchange (engine/web/FileExchange.cpp on the
// page, engine/core/FileExchangeDesktop.cpp elsewhere); a test installs its own with
// SetFileExchange. Picking is asynchronous: the page's picker answers after the
// player chose (or never, when they cancel), between frames, on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// What the picker hands back: the file's name and bytes, or why there are none
/// (`problem` set, `bytes` empty: too big, unreadable).
struct PickedFile {
    std::string name;
    std::string bytes;
    std::string problem;
};

struct FileExchange {
    /// Offers `bytes` to the player as a file named `name`; true when the platform
    /// took it.
    std::function<bool(const std::string& name, std::string_view bytes)> save;
    /// Opens the picker for files ending in `suffix`; a file over `maxBytes` is not
    /// read (its answer names the problem). `done` is called once a file was chosen.
    std::function<bool(const std::string& suffix, std::size_t maxBytes, std::function<void(PickedFile)> done)> pick;
};

/// The platform's own (empty members where it has none).
FileExchange PlatformFileExchange();

/// Installs `exchange` in place of the platform's; empty members: none. Set at
/// start-up or in a test, not while engines run on other threads.
void SetFileExchange(FileExchange exchange);

/// Whether files can be saved for the player / picked by them here.
bool CanSaveFiles();
bool CanPickFiles();

/// Offers a file to the player. False, with a warning, where the platform has no such
/// service or refused.
bool SaveFileForPlayer(const std::string& name, std::string_view bytes);

/// Asks the player for a file (see FileExchange::pick). False, with a warning, where
/// the platform has no picker.
bool PickFileFromPlayer(const std::string& suffix, std::size_t maxBytes, std::function<void(PickedFile)> done);

}  // namespace eng
