// A file the player picked to watch, with arbitrary contents: any bytes at all, of any
// size up to the page's limit and past it.
//
// Properties: loading never crashes; either a recording that plays here or a refusal,
// and always the line the screen shows (a refusal names its reason).
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/session/ReplayExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const gb::LoadedReplay loaded = gb::CheckLoadedReplay(gbfuzz::Text(data, size));
    const std::string refused = "Replay not loaded: ";
    if (loaded.recording) {
        gbfuzz::Check(loaded.message == "Replay loaded", "an accepted file says so");
    } else {
        gbfuzz::Check(loaded.message.rfind(refused, 0) == 0 && loaded.message.size() > refused.size(),
                      "a refusal names its reason");
    }
    return 0;
}
