// The collector's reader of one upload: the analytics uploader's batch,
//   {"journal": "<id>", "dropped": <n>, "events": [{"seq":..,"ch":..,"t":..,"event":..,"params":{..}}, ...]}
// checked before anything of it is stored. A batch is taken whole or refused whole:
// one bad event refuses the batch (the game keeps it and tries again; a batch that can
// never be taken shows in the log, where an operator sees it).
//
// Limits (what the game itself sends stays far inside them): at most kMaxBatchEvents
// events, an event name or channel of at most 128 bytes, an event's parameters at most
// 8 KiB as JSON, a sequence number from 1 to 2^53 (a JSON number any reader keeps
// exact). The body's size is bounded before it is read (kMaxBatchBytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/EventJournal.h"

namespace gb::server {

inline constexpr std::size_t kMaxBatchBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxBatchEvents = 1000;
inline constexpr std::size_t kMaxEventNameBytes = 128;
inline constexpr std::size_t kMaxEventParamsBytes = 8 * 1024;

struct CollectorBatch {
    std::string journal;
    uint64_t dropped = 0;
    std::vector<JournalEntry> events;
};

struct BatchReading {
    std::optional<CollectorBatch> batch;
    /// Why the batch is refused (for the answer and the log).
    std::string problem;
};

/// Never throws, whatever the bytes.
BatchReading ReadCollectorBatch(std::string_view body);

/// The day (days since 1970-01-01, UTC) of an event time in milliseconds.
inline int64_t DayOf(int64_t timeMs) { return timeMs >= 0 ? timeMs / 86400000 : -((-timeMs + 86399999) / 86400000); }

}  // namespace gb::server
