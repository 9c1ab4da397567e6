/*
 * Keeps one process-wide pair of save and pick callbacks, the platform's until replaced, and
 * routes requests through it, turning a missing service or a refusal into a warning and false.
 */
#include "engine/core/FileExchange.h"


#include "engine/core/Log.h"

namespace eng {
namespace {

// Read on first use, so the page's piece is in place without a start-up call.
FileExchange& Current() {
    static FileExchange exchange = PlatformFileExchange();
    return exchange;
}

}  // namespace

// Even when this is the first use, the platform's exchange is built before being overwritten.
void SetFileExchange(FileExchange exchange) { Current() = std::move(exchange); }

bool CanSaveFiles() { return static_cast<bool>(Current().save); }
bool CanPickFiles() { return static_cast<bool>(Current().pick); }

bool SaveFileForPlayer(const std::string& name, std::string_view bytes) {
    // Calling an empty std::function throws std::bad_function_call, so a missing service is caught
    // first.
    if (!Current().save) {
        log::Warn("Saving a file: this platform cannot hand files to the player; not saved: {}", name);
        return false;
    }
    if (!Current().save(name, bytes)) {
        log::Warn("Saving a file: the platform refused {}", name);
        return false;
    }
    return true;
}

bool PickFileFromPlayer(const std::string& suffix, std::size_t maxBytes, std::function<void(PickedFile)> done) {
    if (!Current().pick) {
        log::Warn("Picking a file: this platform has no file picker");
        return false;
    }
    // True means only that the platform accepted the request, not that a file was chosen; `done`
    // is given away here.
    if (!Current().pick(suffix, maxBytes, std::move(done))) {
        log::Warn("Picking a file: the platform could not open its picker");
        return false;
    }
    return true;
}

}  // namespace eng
