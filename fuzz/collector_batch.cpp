// The back office's collector on an arbitrary request body: a hostile or broken
// analytics upload.
//
// Properties: reading never crashes; a batch it takes holds at most the event limit,
// a journal id and event names within their limits, and sequence numbers from 1 up;
// and its events, written back as the uploader writes them, read to the same batch.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "server/CollectorBatch.h"
#include "server/ServeConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const gb::server::BatchReading r = gb::server::ReadCollectorBatch(gbfuzz::Text(data, size));
    if (!r.batch) {
        gbfuzz::Check(!r.problem.empty(), "a refused batch says why");
        return 0;
    }
    const gb::server::CollectorBatch& b = *r.batch;
    gbfuzz::Check(b.events.size() <= gb::server::kMaxBatchEvents, "the event limit holds");
    gbfuzz::Check(gb::server::IsPlainId(b.journal), "the journal id is a plain id");
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : b.events) {
        gbfuzz::Check(e.seq >= 1 && e.seq <= (1ull << 53), "sequence numbers are from 1 to 2^53");
        gbfuzz::Check(!e.event.empty() && e.event.size() <= gb::server::kMaxEventNameBytes, "event names are bounded");
        gbfuzz::Check(e.params.is_object(), "parameters are an object");
        events.push_back(
            {{"seq", e.seq}, {"ch", e.channel}, {"t", e.timeMs}, {"event", e.event}, {"params", e.params}});
    }
    const std::string again = nlohmann::json{{"journal", b.journal}, {"dropped", b.dropped}, {"events", events}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    const gb::server::BatchReading r2 = gb::server::ReadCollectorBatch(again);
    gbfuzz::Check(r2.batch && r2.batch->events.size() == b.events.size(), "a batch written back reads again");
    return 0;
}
