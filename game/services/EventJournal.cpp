/*
 * Stores analytics events as numbered JSON lines in an append-only file and tracks how far they
 * have been acknowledged. Opening loads the state file first, then scans the journal to find the
 * first unacknowledged line and the next number. Append() adds at the end, while ReadBatch() and
 * Acknowledge() move through the file from the front, and CompactIfWorthIt() cuts off the
 * acknowledged head. mutex_ guards offsets, counters and the listener, but batch reads and most
 * copying run outside it, so reading, acknowledging, dropping and compacting belong on one thread.
 * A failed write sets broken_, after which appends are refused.
 */
#include "game/services/EventJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/kv/AtomicFile.h"

namespace gb {

namespace {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string RandomId() {
    std::random_device rd;
    // The clock is mixed into the seed beside the two entropy draws; each digit below then takes
    // the low four bits of one generator step.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(NowMs()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(32, '0');
    for (char& c : id) c = kHex[gen() & 15];
    return id;
}

/// Calls `f(line, endOffset)` for each complete line (without its newline) of the
/// bytes [from, to) of `fd`, read in blocks with pread, until `f` returns false. Returns
/// the offset just after the last line passed to `f`.
template <class F>
std::size_t ScanJournalLines(int fd, std::size_t from, std::size_t to, F&& f) {
    std::string partial;  // the start of a line that runs past the blocks read so far
    std::vector<char> block(64 * 1024);
    std::size_t offset = from;  // where the next read starts
    std::size_t done = from;    // just after the last line passed on
    while (offset < to) {
        const ssize_t n = ::pread(fd, block.data(), std::min(block.size(), to - offset), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // A read error, or a file that ends before `to`, stops the scan quietly; the returned
        // offset still marks the end of the last complete line.
        if (n <= 0) break;
        offset += static_cast<std::size_t>(n);
        std::string_view chunk(block.data(), static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(nl + 1)) {
            std::string_view line = chunk.substr(0, nl);
            if (!partial.empty()) {
                partial.append(line);
                // `line` now points into `partial`, which is cleared right after the call, so `f`
                // has to copy whatever it wants to keep.
                line = partial;
            }
            // `line` includes any part carried over from earlier blocks, and the 1 is its newline.
            // Scanning "ab\ncd" from 0 passes on "ab" and returns 3; "cd" has no newline and is
            // not counted.
            done += line.size() + 1;
            const bool more = f(line, done);
            partial.clear();
            if (!more) return done;
        }
        partial.append(chunk);
    }
    return done;
}

}  // namespace

// Parses without exceptions and checks presence and type of all five fields before reading them,
// so a damaged line yields nothing instead of throwing. Unknown extra fields are ignored.
std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
    nlohmann::json j = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto seq = j.find("seq");
    auto ch = j.find("ch");
    auto t = j.find("t");
    auto ev = j.find("event");
    auto params = j.find("params");
    if (seq == j.end() || !seq->is_number_unsigned() || ch == j.end() || !ch->is_string() || t == j.end() ||
        !t->is_number_integer() || ev == j.end() || !ev->is_string() || params == j.end() || !params->is_object())
        return std::nullopt;
    JournalEntry e;
    e.seq = seq->get<uint64_t>();
    // Zero is not a valid number: Append() returns it when nothing was written.
    if (e.seq == 0) return std::nullopt;
    e.channel = ch->get<std::string>();
    e.timeMs = t->get<int64_t>();
    e.event = ev->get<std::string>();
    e.params = std::move(*params);
    return e;
}

std::string FormatJournalLine(const JournalEntry& e) {
    nlohmann::json j{{"seq", e.seq}, {"ch", e.channel}, {"t", e.timeMs}, {"event", e.event}, {"params", e.params}};
    // Invalid UTF-8 in a name or value is replaced rather than thrown on: an event
    // is worth more than the exact bytes of one odd character.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads a whole journal without changing it. Broken complete lines are counted in `skipped`, but a
// last line lacking its newline is neither returned nor counted. Both out-parameters may be null.
std::vector<JournalEntry> ReadJournalFile(const std::string& path, std::size_t* skipped, std::string* problem) {
    std::vector<JournalEntry> out;
    std::size_t bad = 0;
    const eng::OpenedFile file = eng::OpenRegularFile(path, O_RDONLY, kMaxJournalBytes);
    if (problem) *problem = file.missing ? std::string("does not exist") : file.problem;
    if (file.file) {
        ScanJournalLines(file.file.Get(), 0, static_cast<std::size_t>(file.size),
                         [&](std::string_view line, std::size_t) {
                             if (auto e = ParseJournalLine(line)) out.push_back(std::move(*e));
                             else ++bad;
                             return true;
                         });
    }
    if (skipped) *skipped = bad;
    return out;
}

// The JSON object sorts its keys, so the dictionary's order is not kept. When a name occurs twice
// the later value wins, though a later null entry leaves the earlier value in place.
nlohmann::json ParamsToJson(const EventDictionary& params) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, value] : params)
        std::visit(
            [&, &key = name](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (!std::is_same_v<V, std::nullptr_t>) j[key] = v;
            },
            value);
    return j;
}

nlohmann::json ParamsToJson(const std::vector<EventParameter>& params) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& p : params) std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
    return j;
}

EventJournal::EventJournal(std::string path) : EventJournal(std::move(path), Options{}) {}

// The state has to be loaded before Open(), whose scan compares each line with ackedSeq_. A new
// state file is written only once the journal itself has opened.
EventJournal::EventJournal(std::string path, Options options) : path_(std::move(path)), options_(options) {
    const bool fresh = LoadState();
    if (!broken_) Open();
    if (fresh && !broken_) SaveState();  // the journal's id stays the same from its first run on
}

// Returns true only when no state file exists, which tells the constructor to save the new id. An
// unreadable state file sets broken_, and the constructor then leaves the journal unopened.
bool EventJournal::LoadState() {
    const eng::FileText state = eng::ReadRegularFile(StatePath(), kMaxJournalStateBytes);
    if (!state.problem.empty()) {
        // Without its state the journal would offer everything again under a new id,
        // and no new state could be written in its place: analytics stop for this run.
        broken_ = true;
        eng::log::Error("Analytics journal state {} {}; analytics are off for this run", StatePath(), state.problem);
        return false;
    }
    if (state.missing) {
        journalId_ = RandomId();
        return true;
    }
    nlohmann::json j = nlohmann::json::parse(state.bytes, nullptr, false);
    // is_object() is tested first because value() throws on other JSON types; text that failed to
    // parse is not an object either and takes the other branch.
    if (j.is_object() && j.value("acked", nlohmann::json()).is_number_unsigned()) {
        ackedSeq_ = j["acked"].get<uint64_t>();
        dropped_ = j.value("dropped", uint64_t{0});
        journalId_ = j.value("journal", std::string());
    } else {
        // Unknown progress: everything in the journal is offered again; the batches'
        // sequence numbers let the collector drop what it already has.
        eng::log::Error("Analytics journal state {} is broken; the journal will be uploaded again", StatePath());
    }
    if (journalId_.empty()) journalId_ = RandomId();
    return false;
}

void EventJournal::Open() {
    // The folder is not made: the data folder exists, and a journal path typed with a
    // missing folder is a mistake to report, not to build.
    eng::OpenedFile opened = eng::OpenRegularFile(path_, O_RDWR | O_APPEND | O_CREAT, kMaxJournalBytes);
    if (!opened.file) {
        broken_ = true;
        eng::log::Error("Analytics journal {} {}; analytics are off for this run", path_, opened.problem);
        return;
    }
    file_ = std::move(opened.file);
    // Scan: cut a torn tail, find the first unacknowledged line and the last number.
    uint64_t maxSeq = 0;
    bool headDone = false;
    fileSize_ = ScanJournalLines(file_.Get(), 0, static_cast<std::size_t>(opened.size),
                                 [&](std::string_view line, std::size_t next) {
                                     auto e = ParseJournalLine(line);
                                     if (e && e->seq > maxSeq) maxSeq = e->seq;
                                     const bool acked = e ? e->seq <= ackedSeq_ : !headDone;
                                     if (!headDone && acked) {
                                         ackedOffset_ = next;
                                     } else {
                                         headDone = true;
                                         ++pending_;
                                     }
                                     return true;
                                 });
    // Bytes after the last newline come from a write that was cut short. Left in place, they would
    // run together with the next appended line and make that one unreadable too.
    if (opened.size > fileSize_) {
        eng::log::Warn("Analytics journal {}: cut off a torn last line of {} bytes", path_, opened.size - fileSize_);
        if (::ftruncate(file_.Get(), static_cast<off_t>(fileSize_)) != 0)
            eng::log::Warn("Analytics journal {}: the torn line stays ({})", path_, std::strerror(errno));
    }
    // The acknowledged number counts as well, because compaction can leave the file empty: with
    // ackedSeq_ 120 and no lines, numbering goes on at 121 and does not repeat numbers already
    // sent.
    nextSeq_ = std::max(maxSeq, ackedSeq_) + 1;
}

void EventJournal::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    Append(JournalChannel::Events, name, ParamsToJson(parameters));
}

// Returns the event's number, or 0 when the journal is broken or the write fails. Number and write
// share one lock, so the order in the file is the order of the numbers even with several writing
// threads. Parameters that are not a JSON object are replaced by an empty one.
uint64_t EventJournal::Append(std::string_view channel, std::string_view name, nlohmann::json params) {
    std::function<void()> listener;
    uint64_t seq = 0;
    {
        std::lock_guard lock(mutex_);
        if (broken_) return 0;
        JournalEntry e;
        e.seq = nextSeq_;
        e.channel = std::string(channel);
        e.timeMs = NowMs();
        e.event = std::string(name);
        e.params = params.is_object() ? std::move(params) : nlohmann::json::object();
        const std::string line = FormatJournalLine(e) + '\n';
        if (!eng::WriteAll(file_.Get(), line)) {
            // The failed write may have left part of a line behind, so nothing more is appended in
            // this run; the next Open() cuts off an unfinished tail.
            broken_ = true;
            eng::log::Error("Analytics journal {}: a write failed; events will be dropped", path_);
            return 0;
        }
        seq = nextSeq_++;
        fileSize_ += line.size();
        ++pending_;
        listener = listener_;
    }
    // Called on a copy after the lock is released, so the listener can take its own lock, as the
    // uploader's does, without holding mutex_ at the same time.
    if (listener) listener();
    return seq;
}

// Returns up to `maxEvents` lines from the acknowledged offset without moving it, so reading again
// before Acknowledge() gives the same lines. The limits are copied under the lock and the file is
// read outside it: appends only add bytes beyond `to`.
EventJournal::Batch EventJournal::ReadBatch(std::size_t maxEvents) {
    std::size_t from, to;
    {
        std::lock_guard lock(mutex_);
        from = ackedOffset_;
        to = fileSize_;
    }
    Batch b;
    b.endOffset = from;
    if (from >= to || maxEvents == 0) return b;
    std::size_t skipped = 0;
    ScanJournalLines(file_.Get(), from, to, [&](std::string_view line, std::size_t next) {
        b.endOffset = next;
        ++b.lines;
        if (auto e = ParseJournalLine(line)) {
            b.lastSeq = e->seq;
            b.entries.push_back(std::move(*e));
        } else {
            ++skipped;
        }
        return b.lines < maxEvents;
    });
    if (skipped) eng::log::Warn("Analytics journal {}: skipped {} broken lines", path_, skipped);
    return b;
}

// Expects the batch most recently read, since its endOffset simply replaces ackedOffset_. Memory
// is updated before the state file, so stopping between the two means the batch is offered again
// after a restart.
void EventJournal::Acknowledge(const Batch& batch) {
    if (batch.Empty()) return;
    {
        std::lock_guard lock(mutex_);
        ackedOffset_ = batch.endOffset;
        if (batch.lastSeq > ackedSeq_) ackedSeq_ = batch.lastSeq;
        // The counter is unsigned; the min keeps it from wrapping below zero.
        pending_ -= std::min(pending_, batch.lines);
    }
    SaveState();
}

// A failed write is only logged. Progress in memory stands, and the next successful save stores it
// along with whatever came later.
void EventJournal::SaveState() {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        text = nlohmann::json{{"acked", ackedSeq_}, {"dropped", dropped_}, {"journal", journalId_}}.dump();
    }
    // Written (and synced) outside the lock: appends on the game's thread never wait on it.
    if (auto problem = eng::WriteFileAtomically(StatePath(), text))
        eng::log::Error("Analytics journal state {} cannot be written ({}); some events may be uploaded again",
                        StatePath(), *problem);
}

// Drops the oldest lines by reading and acknowledging them unsent. With a limit of 1000 and 1003
// pending, the first three go and later events stay.
std::size_t EventJournal::DropOverCap() {
    std::size_t over;
    {
        std::lock_guard lock(mutex_);
        over = pending_ > options_.maxPendingEvents ? pending_ - options_.maxPendingEvents : 0;
    }
    if (over == 0) return 0;
    Batch b = ReadBatch(over);
    {
        std::lock_guard lock(mutex_);
        // Raised before Acknowledge(), so that the state it saves holds the new drop count
        // together with the new position.
        dropped_ += b.lines;
    }
    Acknowledge(b);
    eng::log::Warn("Analytics journal {} is full: dropped the {} oldest events ({} in all)", path_, b.lines, Dropped());
    return b.lines;
}

// Copies the unacknowledged rest to a new file and renames that over the journal. The long copy
// runs without the lock, and only the lines added meanwhile are copied under it, so appends are
// held up briefly.
void EventJournal::CompactIfWorthIt() {
    std::size_t from, to;
    {
        std::lock_guard lock(mutex_);
        if (broken_ || ackedOffset_ == 0) return;
        // A fully acknowledged file is always worth it, as there is nothing to copy but late
        // appends. Otherwise the head has to reach compactAfterBytes: with a limit of 1000, 800
        // acknowledged bytes out of 5000 are left alone.
        if (ackedOffset_ < fileSize_ && ackedOffset_ < options_.compactAfterBytes) return;
        from = ackedOffset_;
        to = fileSize_;
    }
    // The copy goes to a fresh file beside the journal, renamed over it when whole.
    eng::TempFile copy = eng::CreateTempBeside(path_, 0600);
    auto copyRange = [&](std::size_t a, std::size_t b) {
        std::vector<char> buf(64 * 1024);
        while (a < b) {
            const ssize_t n = ::pread(file_.Get(), buf.data(), std::min(buf.size(), b - a), static_cast<off_t>(a));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || !eng::WriteAll(copy.file.Get(), std::string_view(buf.data(), static_cast<std::size_t>(n))))
                return false;
            a += static_cast<std::size_t>(n);
        }
        return true;
    };
    // Until the rename succeeds, file_ and the offsets are untouched, so after a failure the
    // journal carries on with the old file and just the copy is removed.
    auto fail = [&] {
        eng::log::Warn("Analytics journal {}: compaction failed; the file keeps its sent head", path_);
        copy.file.Reset();
        if (!copy.path.empty()) ::unlink(copy.path.c_str());
    };
    if (!copy.file || !copyRange(from, to)) return fail();
    std::lock_guard lock(mutex_);
    // Lines appended while the head was copied.
    if (!copyRange(to, fileSize_) || !copy.file.Reset()) return fail();
    if (::rename(copy.path.c_str(), path_.c_str()) != 0) return fail();
    // Both offsets shift by the removed head: with from = 900 and a size of 1000, the new size is
    // 100 and ackedOffset_ is 0.
    fileSize_ -= from;
    ackedOffset_ -= from;
    // The old descriptor still refers to the replaced file, where further appends would be lost.
    // O_CREAT is left out, so a journal that has vanished is reported and not silently started
    // empty.
    eng::OpenedFile reopened = eng::OpenRegularFile(path_, O_RDWR | O_APPEND, kMaxJournalBytes);
    file_ = std::move(reopened.file);
    if (!file_) {
        broken_ = true;
        eng::log::Error("Analytics journal {} cannot be reopened ({}); events will be dropped", path_,
                        reopened.problem);
    }
}

// Replaces the earlier listener; an empty function turns notification off, because Append() tests
// it before calling.
void EventJournal::SetAppendListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

std::string EventJournal::JournalId() const {
    std::lock_guard lock(mutex_);
    return journalId_;
}
uint64_t EventJournal::AckedSeq() const {
    std::lock_guard lock(mutex_);
    return ackedSeq_;
}
uint64_t EventJournal::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}
// Counts lines, including broken ones after the first unacknowledged event, so it can exceed the
// number of events ReadBatch() will hand out.
std::size_t EventJournal::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

}  // namespace gb
