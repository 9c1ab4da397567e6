// The analytics journal opened on arbitrary file contents: a damaged, torn or hostile
// analytics.jsonl. The reader goes through the file in blocks, so a line may end in a
// later block than it starts.
//
// Properties: opening never crashes; the entries the file reader returns are exactly
// those of the input's complete lines (split in memory, the last line without a
// newline left out as torn); and the uploader's batches, read in steps of a few lines,
// give the same sequence numbers in the same order.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/services/EventJournal.h"

namespace {

const std::filesystem::path& JournalFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("gb_fuzz_journal_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const std::string_view bytes = gbfuzz::Text(data, size);
    const std::filesystem::path path = JournalFolder() / "analytics.jsonl";
    std::filesystem::remove(path.string() + ".ack");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));

    std::vector<uint64_t> expected;
    for (std::size_t start = 0, nl; (nl = bytes.find('\n', start)) != std::string_view::npos; start = nl + 1)
        if (auto e = gb::ParseJournalLine(bytes.substr(start, nl - start))) expected.push_back(e->seq);

    std::vector<uint64_t> read;
    for (const auto& e : gb::ReadJournalFile(path.string())) read.push_back(e.seq);
    gbfuzz::Check(read == expected, "the file reader's entries are the input's complete lines");

    gb::EventJournal journal(path.string());
    std::vector<uint64_t> batched;
    for (gb::EventJournal::Batch b = journal.ReadBatch(3); !b.Empty(); b = journal.ReadBatch(3)) {
        for (const auto& e : b.entries) batched.push_back(e.seq);
        journal.Acknowledge(b);
    }
    gbfuzz::Check(batched == expected, "the batches give the same entries in order");
    return 0;
}
