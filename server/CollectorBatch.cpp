/*
 * Turns the raw body of an upload into a CollectorBatch or a reason for refusing it.
 * ReadCollectorBatch checks the size, then ReadBatch parses the JSON and passes each element of
 * the event list to ReadEvent. The first failed check throws BatchRefused, which unwinds to
 * ReadCollectorBatch and becomes the problem text. The batch is assigned only once ReadBatch has
 * returned, so a refusal leaves no half-filled batch behind.
 */
#include "server/CollectorBatch.h"

#include "game/core/JsonRecord.h"
#include "server/ServeConfig.h"

namespace gb::server {
namespace {

constexpr uint64_t kMaxSeq = 1ull << 53;

struct BatchRefused {
    std::string why;
};

JournalEntry ReadEvent(const nlohmann::json& j, std::size_t i) {
    const std::string at = "events[" + std::to_string(i) + "]";
    if (!j.is_object()) throw BatchRefused{at + " is not an object"};
    JournalEntry e;
    const auto seq = j.find("seq");
    // The type test comes first because get<uint64_t> would convert a negative or fractional
    // number without complaint. -1 and 5.0 fail here, 5 passes.
    if (seq == j.end() || !seq->is_number_unsigned() || seq->get<uint64_t>() == 0 || seq->get<uint64_t>() > kMaxSeq)
        throw BatchRefused{at + ": \"seq\" must be an integer from 1 to 2^53"};
    e.seq = seq->get<uint64_t>();
    const auto t = j.find("t");
    if (t == j.end() || !t->is_number_integer()) throw BatchRefused{at + ": \"t\" must be an integer"};
    e.timeMs = t->get<int64_t>();
    const auto ch = j.find("ch");
    const auto ev = j.find("event");
    // size() counts bytes, so a name in a multi-byte script reaches the limit with fewer
    // characters.
    if (ch == j.end() || !ch->is_string() || ch->get_ref<const std::string&>().empty() ||
        ch->get_ref<const std::string&>().size() > kMaxEventNameBytes)
        throw BatchRefused{at + ": \"ch\" must be a string of 1 to 128 bytes"};
    if (ev == j.end() || !ev->is_string() || ev->get_ref<const std::string&>().empty() ||
        ev->get_ref<const std::string&>().size() > kMaxEventNameBytes)
        throw BatchRefused{at + ": \"event\" must be a string of 1 to 128 bytes"};
    e.channel = ch->get<std::string>();
    e.event = ev->get<std::string>();
    if (const auto p = j.find("params"); p != j.end()) {
        if (!p->is_object()) throw BatchRefused{at + ": \"params\" must be an object"};
        // Measured on the compact form, so whitespace in the upload does not count. A plain dump()
        // throws on invalid UTF-8; the replace handler measures it instead.
        if (p->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size() > kMaxEventParamsBytes)
            throw BatchRefused{at + ": \"params\" is larger than 8 KiB"};
        e.params = *p;
    }
    return e;
}

CollectorBatch ReadBatch(std::string_view body) {
    nlohmann::json j;
    try {
        j = json::ParseText(body);
    } catch (const json::RecordError& e) {
        throw BatchRefused{std::string("not valid JSON: ") + e.what()};
    }
    if (!j.is_object()) throw BatchRefused{"the batch is not a JSON object"};
    CollectorBatch batch;
    const auto journal = j.find("journal");
    if (journal == j.end() || !journal->is_string() || !IsPlainId(journal->get_ref<const std::string&>()))
        throw BatchRefused{"\"journal\" must be 1 to 64 letters, digits, '_' or '-'"};
    batch.journal = journal->get<std::string>();
    if (const auto d = j.find("dropped"); d != j.end()) {
        if (!d->is_number_unsigned()) throw BatchRefused{"\"dropped\" must be a whole number"};
        batch.dropped = d->get<uint64_t>();
    }
    const auto events = j.find("events");
    if (events == j.end() || !events->is_array()) throw BatchRefused{"\"events\" must be a list"};
    // Checked before the reserve and the loop, so the count is bounded before memory is set aside
    // for it.
    if (events->size() > kMaxBatchEvents)
        throw BatchRefused{"more than " + std::to_string(kMaxBatchEvents) + " events in one batch"};
    batch.events.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) batch.events.push_back(ReadEvent((*events)[i], i));
    return batch;
}

}  // namespace

BatchReading ReadCollectorBatch(std::string_view body) {
    BatchReading out;
    if (body.size() > kMaxBatchBytes) {
        out.problem = "the batch is larger than " + std::to_string(kMaxBatchBytes) + " bytes";
        return out;
    }
    try {
        out.batch = ReadBatch(body);
    } catch (const BatchRefused& r) {
        // Filling problem while batch stays empty is how a caller tells a refusal from a batch.
        out.problem = r.why;
    } catch (const nlohmann::json::exception& e) {
        out.problem = e.what();
    }
    return out;
}

}  // namespace gb::server
