/*
 * Stores events as numbered JSON lines in an append-only file and hands them out in batches,
 * oldest first. Append writes at the end; ReadBatch reads from ackedOffset_, and Acknowledge moves
 * that offset on and saves the last acknowledged number in a separate state file. At start
 * LoadState must run before Open, which compares each line's number with the saved one to find the
 * offset again. mutex_ guards the counters and the output stream. Batches hold file offsets, so
 * reading, acknowledging, dropping and compacting belong on one thread, while other threads may
 * append.
 */
#include "game/services/EventJournal.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace gb {
namespace fs = std::filesystem;

namespace {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string RandomId() {
    std::random_device rd;
    // The clock is mixed into the seed as well, so the id does not rest on the random device
    // alone.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(NowMs()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(32, '0');
    for (char& c : id) c = kHex[gen() & 15];
    return id;
}

/// Writes `text` to `path` through a file beside it and a rename, so a kill leaves the
/// old or the new content, never half of one.
bool ReplaceFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the file before the rename below, so the complete text is handed
        // over and no open handle stands in the way.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
    // With exceptions off, a malformed line comes back as discarded and costs only itself, not the
    // whole read.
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
    // Zero is kept out of the numbering: Append returns it for an event that was not written.
    if (e.seq == 0) return std::nullopt;
    e.channel = ch->get<std::string>();
    e.timeMs = t->get<int64_t>();
    e.event = ev->get<std::string>();
    e.params = std::move(*params);
    return e;
}

std::string FormatJournalLine(const JournalEntry& e) {
    // The dump is compact and escapes line breaks inside strings, so one entry always fills
    // exactly one line, which the readers rely on.
    nlohmann::json j{{"seq", e.seq}, {"ch", e.channel}, {"t", e.timeMs}, {"event", e.event}, {"params", e.params}};
    // Invalid UTF-8 in a name or value is replaced rather than thrown on: an event
    // is worth more than the exact bytes of one odd character.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<JournalEntry> ReadJournalFile(const std::string& path, std::size_t* skipped) {
    std::vector<JournalEntry> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t bad = 0;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no newline after it: a torn last line
        if (auto e = ParseJournalLine(line)) out.push_back(std::move(*e));
        else ++bad;
    }
    if (skipped) *skipped = bad;
    return out;
}

nlohmann::json ParamsToJson(const EventDictionary& params) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, value] : params)
        std::visit(
            [&, &key = name](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // A null value leaves no key at all. When a name occurs twice, the later value
                // replaces the earlier one.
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

EventJournal::EventJournal(std::string path, Options options) : path_(std::move(path)), options_(options) {
    // Checked before anything is written, since the save below creates the state file.
    const bool fresh = !fs::exists(StatePath());
    LoadState();
    Open();
    if (fresh && !broken_) {
        std::lock_guard lock(mutex_);
        SaveStateLocked();  // the journal's id stays the same from its first run on
    }
}

void EventJournal::LoadState() {
    std::ifstream in(StatePath(), std::ios::binary);
    if (!in) {
        journalId_ = RandomId();
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    // Only an unsigned number counts as progress; a missing field, a string or a negative number
    // takes the broken branch.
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
}

void EventJournal::Open() {
    std::error_code ec;
    if (const fs::path parent = fs::path(path_).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    // Scan: cut a torn tail, find the first unacknowledged line and the last number.
    uint64_t maxSeq = 0;
    {
        std::ifstream in(path_, std::ios::binary);
        std::string line;
        std::size_t offset = 0;
        bool headDone = false;
        while (std::getline(in, line)) {
            // The last line has no newline, so it is torn and stays out of fileSize_, which ends
            // at the last complete line.
            if (in.eof()) break;
            const std::size_t next = offset + line.size() + 1;
            auto e = ParseJournalLine(line);
            if (e && e->seq > maxSeq) maxSeq = e->seq;
            const bool acked = e ? e->seq <= ackedSeq_ : !headDone;
            if (!headDone && acked) ackedOffset_ = next;
            else {
                headDone = true;
                ++pending_;
            }
            offset = next;
        }
        fileSize_ = offset;
    }
    std::error_code sizeEc;
    const auto onDisk = fs::exists(path_, sizeEc) ? fs::file_size(path_, sizeEc) : 0;
    if (!sizeEc && onDisk > fileSize_) {
        eng::log::Warn("Analytics journal {}: cut off a torn last line of {} bytes", path_, onDisk - fileSize_);
        // Without the cut, the next append would be glued to the half line and both would be
        // unreadable.
        fs::resize_file(path_, fileSize_, sizeEc);
    }
    // Compaction can leave the file empty, so the saved number counts too: with 40 acknowledged
    // and no lines, numbering goes on at 41 and no number is used twice.
    nextSeq_ = std::max(maxSeq, ackedSeq_) + 1;
    out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_) {
        broken_ = true;
        eng::log::Error("Analytics journal {} cannot be opened; events will be dropped", path_);
    }
}

void EventJournal::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    Append(JournalChannel::Events, name, ParamsToJson(parameters));
}

uint64_t EventJournal::Append(std::string_view channel, std::string_view name, nlohmann::json params) {
    std::function<void()> listener;
    uint64_t seq = 0;
    {
        // Numbering and writing share one lock, so the order of lines in the file is the order of
        // their numbers.
        std::lock_guard lock(mutex_);
        if (broken_) return 0;
        JournalEntry e;
        e.seq = nextSeq_;
        e.channel = std::string(channel);
        e.timeMs = NowMs();
        e.event = std::string(name);
        e.params = params.is_object() ? std::move(params) : nlohmann::json::object();
        const std::string line = FormatJournalLine(e) + '\n';
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
        out_.flush();
        if (!out_) {
            broken_ = true;
            eng::log::Error("Analytics journal {}: a write failed; events will be dropped", path_);
            return 0;
        }
        // The number is used up only after a successful write; sizes and counts follow the bytes
        // handed to the file.
        seq = nextSeq_++;
        fileSize_ += line.size();
        ++pending_;
        listener = listener_;
    }
    // Called on a copy and outside the lock, so the listener may take its own locks or call the
    // journal without a deadlock.
    if (listener) listener();
    return seq;
}

EventJournal::Batch EventJournal::ReadBatch(std::size_t maxEvents) {
    std::size_t from, to;
    {
        // Only the range is fixed under the lock. The reading goes on without it, so writers do
        // not wait; lines appended meanwhile lie beyond `to` and are left for the next batch.
        std::lock_guard lock(mutex_);
        from = ackedOffset_;
        to = fileSize_;
    }
    Batch b;
    b.endOffset = from;
    if (from >= to || maxEvents == 0) return b;
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string line;
    std::size_t skipped = 0;
    // The limit counts lines, broken ones included, so a batch may hold fewer entries than
    // maxEvents.
    while (b.lines < maxEvents && b.endOffset < to && std::getline(in, line)) {
        if (in.eof()) break;
        // The newline that getline removed is counted again: from offset 100, lines of 40 and 30
        // bytes end the batch at 172.
        b.endOffset += line.size() + 1;
        ++b.lines;
        if (auto e = ParseJournalLine(line)) {
            b.lastSeq = e->seq;
            b.entries.push_back(std::move(*e));
        } else {
            ++skipped;
        }
    }
    if (skipped) eng::log::Warn("Analytics journal {}: skipped {} broken lines", path_, skipped);
    return b;
}

void EventJournal::Acknowledge(const Batch& batch) {
    if (batch.Empty()) return;
    std::lock_guard lock(mutex_);
    ackedOffset_ = batch.endOffset;
    // A batch of broken lines only has lastSeq 0 and must not move the number back; just the
    // offset advances.
    if (batch.lastSeq > ackedSeq_) ackedSeq_ = batch.lastSeq;
    // The min keeps the unsigned count from wrapping below zero.
    pending_ -= std::min(pending_, batch.lines);
    SaveStateLocked();
}

void EventJournal::SaveStateLocked() {
    nlohmann::json j{{"acked", ackedSeq_}, {"dropped", dropped_}, {"journal", journalId_}};
    // The file holds the number but not the offset, which Open works out again from the lines.
    if (!ReplaceFile(StatePath(), j.dump()))
        eng::log::Error("Analytics journal state {} cannot be written; some events may be uploaded again",
                        StatePath());
}

std::size_t EventJournal::DropOverCap() {
    std::size_t over;
    {
        std::lock_guard lock(mutex_);
        // With a cap of 1000 and 1003 pending, the 3 oldest lines go. The test also keeps the
        // unsigned subtraction from wrapping.
        over = pending_ > options_.maxPendingEvents ? pending_ - options_.maxPendingEvents : 0;
    }
    if (over == 0) return 0;
    Batch b = ReadBatch(over);
    {
        std::lock_guard lock(mutex_);
        // Raised before Acknowledge, so that its single state write saves the new total together
        // with the new position.
        dropped_ += b.lines;
    }
    Acknowledge(b);
    eng::log::Warn("Analytics journal {} is full: dropped the {} oldest events ({} in all)", path_, b.lines,
                   Dropped());
    return b.lines;
}

void EventJournal::CompactIfWorthIt() {
    std::size_t from, to;
    {
        std::lock_guard lock(mutex_);
        if (broken_ || ackedOffset_ == 0) return;
        // A fully acknowledged file is compacted at any size, since nothing needs copying;
        // otherwise the sent head must first reach compactAfterBytes.
        if (ackedOffset_ < fileSize_ && ackedOffset_ < options_.compactAfterBytes) return;
        from = ackedOffset_;
        to = fileSize_;
    }
    const std::string tmp = path_ + ".compact";
    auto copyRange = [&](std::size_t a, std::size_t b, std::ofstream& out) {
        if (a >= b) return true;
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(a));
        std::vector<char> buf(64 * 1024);
        std::size_t left = b - a;
        while (left > 0 && in) {
            const std::size_t n = std::min(left, buf.size());
            in.read(buf.data(), static_cast<std::streamsize>(n));
            out.write(buf.data(), in.gcount());
            // A short read ends the loop with bytes left over, which the return reports as
            // failure.
            left -= static_cast<std::size_t>(in.gcount());
        }
        return left == 0 && static_cast<bool>(out);
    };
    // Copies in two steps: the bulk of the unsent tail without the lock, then, under it, only what
    // was appended meanwhile. Writers are thus held up just for the short rest and the swap.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !copyRange(from, to, out)) {
        eng::log::Warn("Analytics journal {}: compaction failed; the file keeps its sent head", path_);
        return;
    }
    std::lock_guard lock(mutex_);
    // Lines appended while the head was copied.
    if (!copyRange(to, fileSize_, out)) {
        eng::log::Warn("Analytics journal {}: compaction failed; the file keeps its sent head", path_);
        return;
    }
    out.close();
    // The append stream must let go of the old file before the rename; left open, it could block
    // the rename or keep writing to the replaced file.
    out_.close();
    std::error_code ec;
    fs::rename(tmp, path_, ec);
    if (!ec) {
        // Both offsets shift by the removed head: 1000 acknowledged of 1500 bytes becomes 0 of
        // 500. After a failed rename the old file is still in place, so they stay. The state file
        // needs no update, as line numbers do not change.
        fileSize_ -= from;
        ackedOffset_ -= from;
    }
    out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_) {
        broken_ = true;
        eng::log::Error("Analytics journal {} cannot be reopened; events will be dropped", path_);
    }
}

void EventJournal::SetAppendListener(std::function<void()> listener) {
    // Append copies the listener under the same lock, so it sees either the old one or the new
    // one; null removes it.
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
std::size_t EventJournal::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

}  // namespace gb
