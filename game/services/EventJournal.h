// The analytics journal: every event of every channel as one JSON object a line in
// the user's data folder, so nothing is lost while offline or when the game is killed.
//
//   {"seq":12,"ch":"events","t":1766545200123,"event":"battle_3_win","params":{}}
//
// `seq` grows by one per line across the whole journal and across runs; it is what the
// uploader acknowledges. `t` is the wall-clock time in milliseconds since 1970 (UTC).
//
// Delivery to a collector is at least once: a batch the collector took is sent again
// when the game is killed between the collector's answer and the acknowledgement on
// disk (see AnalyticsUploader). A collector drops such repeats by the pair (the batch's
// "journal" id, the event's "seq"): the id is made when the journal is first created
// and kept in the state file, and no two lines of one journal share a number.
//
// Beside the journal, "<journal>.ack" keeps the last sequence number the collector
// acknowledged and how many events were dropped for the cap; it is replaced atomically
// (written aside, then renamed), so a kill at any point leaves either the old or the new
// state. Lines up to that number are never read for upload again; they are cut off the
// journal by compaction once enough of them piled up.
//
// Decisions:
//  - A kill while a line is written leaves a line without its newline at the end; the
//    next open cuts it off (that one event is lost, it was never reported as written).
//  - A line that does not parse is skipped with a warning and counted; it is treated as
//    sent, so one broken line never blocks the lines behind it.
//  - The journal holds at most `maxPendingEvents` unacknowledged events (50,000 by
//    default, a few megabytes). Beyond that the oldest are dropped, counted in the ack
//    file ("dropped") and reported with every batch, so the operator sees the gap.
//  - The journal and its state are opened without blocking and must be regular files
//    (eng::OpenRegularFile), the journal at most kMaxJournalBytes. Anything else (a
//    named pipe, a device, a folder, a link to one, a journal grown far past any cap)
//    is logged as an error once and left as it is; analytics are off for that run and
//    its events are dropped: the game goes on, and nothing of the old journal is lost.
//    The journal's folder must exist; it is not made.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/RegularFile.h"
#include "game/services/EventAnalyticsClient.h"

namespace gb {

/// The journal's channel names, as written in the "ch" field.
struct JournalChannel {
    static constexpr const char* Engine = "engine";
    static constexpr const char* Events = "events";
    static constexpr const char* Attribution = "attribution";
};

struct JournalEntry {
    uint64_t seq = 0;
    std::string channel;
    int64_t timeMs = 0;
    std::string event;
    /// An object of parameter name → value.
    nlohmann::json params = nlohmann::json::object();
};

/// One line (without its newline) → an entry; nothing when it is not a JSON object with
/// a positive integer "seq", string "ch" and "event", integer "t" and object "params".
/// Never throws, whatever the bytes.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);
/// The entry as one line, without the newline.
std::string FormatJournalLine(const JournalEntry& entry);
/// Largest journal file that is opened: 256 MiB, about a million and a half events,
/// thirty times the cap on unsent events.
inline constexpr std::uint64_t kMaxJournalBytes = 256ull * 1024 * 1024;
/// Largest state file ("<journal>.ack", one small JSON object) that is read.
inline constexpr std::uint64_t kMaxJournalStateBytes = 64 * 1024;

/// Every complete, well-formed line of the file at `path` in file order; `skipped`
/// (when given) counts the lines that did not parse. A file that is missing, not a
/// regular file or larger than kMaxJournalBytes gives no entries, and `problem` (when
/// given) says why; it is empty when the file was read.
std::vector<JournalEntry> ReadJournalFile(const std::string& path, std::size_t* skipped = nullptr,
                                          std::string* problem = nullptr);

/// Converts the game's parameter values to JSON (nulls skipped, bools as booleans).
nlohmann::json ParamsToJson(const EventDictionary& params);
nlohmann::json ParamsToJson(const std::vector<EventParameter>& params);

class EventJournal final : public IEventAnalyticsClient {
public:
    struct Options {
        std::size_t maxPendingEvents = 50000;
        /// Acknowledged bytes at the head of the file before it is rewritten without them.
        std::size_t compactAfterBytes = 256 * 1024;
    };

    /// Opens (or creates) the journal at `path`, cutting a torn last line off. When it
    /// cannot be opened (see above), that is logged as an error once and events are
    /// dropped.
    explicit EventJournal(std::string path);
    EventJournal(std::string path, Options options);

    /// The event-analytics client: appends on the "events" channel.
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
    /// Appends one line and flushes it to the operating system before returning (a kill
    /// of the process after that keeps it). Returns its sequence number, 0 when dropped.
    uint64_t Append(std::string_view channel, std::string_view name, nlohmann::json params);

    // --- for the uploader (one thread at a time) ------------------------------------------
    struct Batch {
        std::vector<JournalEntry> entries;
        /// Lines consumed, broken ones included; the byte offset just after them.
        std::size_t lines = 0;
        std::size_t endOffset = 0;
        uint64_t lastSeq = 0;
        bool Empty() const { return lines == 0; }
    };
    /// Up to `maxEvents` lines after the acknowledged ones. Reads without holding the
    /// writers' lock, so appends go on meanwhile.
    Batch ReadBatch(std::size_t maxEvents);
    /// The collector has `batch`: it is never read again, in this run or a later one.
    void Acknowledge(const Batch& batch);
    /// When more than the cap are waiting, acknowledges the oldest without sending them
    /// and counts them as dropped. Returns how many were dropped now.
    std::size_t DropOverCap();
    /// Rewrites the file without its acknowledged head when that head is big enough (or
    /// is the whole file). The copy runs without the writers' lock; only the tail written
    /// meanwhile is copied under it.
    void CompactIfWorthIt();
    /// Called (on the writer's thread) after every append; the uploader wakes on it.
    void SetAppendListener(std::function<void()> listener);

    const std::string& Path() const { return path_; }
    /// A random id made when the journal was first created; batches carry it.
    std::string JournalId() const;
    uint64_t AckedSeq() const;
    uint64_t Dropped() const;
    std::size_t Pending() const;

private:
    void Open();
    /// True when there is no state file yet (a new journal).
    bool LoadState();
    /// Writes the state file; only the constructor and the uploader's thread call it.
    void SaveState();
    std::string StatePath() const { return path_ + ".ack"; }

    std::string path_;
    Options options_;
    mutable std::mutex mutex_;
    eng::FileHandle file_;  // open for reading and appending; closed when broken at open
    bool broken_ = false;
    std::function<void()> listener_;
    uint64_t nextSeq_ = 1;
    uint64_t ackedSeq_ = 0;
    uint64_t dropped_ = 0;
    std::string journalId_;
    std::size_t fileSize_ = 0;     // bytes of complete lines in the file
    std::size_t ackedOffset_ = 0;  // the first line not yet acknowledged starts here
    std::size_t pending_ = 0;      // lines after ackedOffset_
};

}  // namespace gb
