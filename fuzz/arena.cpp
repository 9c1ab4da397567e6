// An arena file (content/arenas/<id>.json) from arbitrary text, through the loader's
// reading and playability check. Properties: never crashes; the loader always hands
// out a playable arena (the file's or the built-in one); a readable arena writes back
// to text that reads to the same text again.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/arena/ArenaLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const std::string_view text = gbfuzz::Text(data, size);
    const gb::ArenaData arena = gb::ParseArenaData(text, "fuzz.json");
    gbfuzz::Check(!gb::ValidateArenaData(arena), "the loader hands out only playable arenas");
    try {
        const auto read = gb::json::ParseRecord<gb::ArenaData>(text);
        const std::string once = gb::json::ToJsonText(read);
        gbfuzz::Check(gb::json::ToJsonText(gb::json::ParseRecord<gb::ArenaData>(once)) == once,
                      "a written arena reads back to the same text");
    } catch (const gb::json::RecordError&) {
    }
    return 0;
}
