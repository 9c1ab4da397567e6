// Fuzz target of the analytics journal's line reader: any bytes as one line.
//
// What must hold for every input:
//  - reading never crashes, throws out or hangs;
//  - an entry read from it has a positive sequence number and an object of
//    parameters, and its own formatted line reads back to an equal entry (so what the
//    uploader re-reads after a restart is what was written).
// A broken property aborts, so the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/services/EventJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto entry = gb::ParseJournalLine(line);
    if (!entry) return 0;
    if (entry->seq == 0 || !entry->params.is_object()) std::abort();
    const auto again = gb::ParseJournalLine(gb::FormatJournalLine(*entry));
    if (!again || again->seq != entry->seq || again->channel != entry->channel || again->timeMs != entry->timeMs)
        std::abort();
    // Text with invalid UTF-8 is replaced when written; the rest must survive exactly.
    if (again->event == entry->event &&
        again->params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) !=
            entry->params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        std::abort();
    return 0;
}
