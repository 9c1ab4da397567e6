/*
 * Keeps events and user properties in one SQLite database and reads them back as summaries, ad
 * days or a full list. Callers of Store queue up, and one of them commits the whole queue in a
 * single transaction while the others wait for its result. queueMutex_ guards the queue and the
 * committing_ flag; mutex_ guards the connection and is held for a whole transaction or read. The
 * two are not held together, so callers can keep queueing during a commit. A failed step leaves as
 * a StoreError.
 */
#include "server/SqliteEventStore.h"

#include <sqlite3.h>

#include <charconv>
#include <memory>

namespace gb::server {
namespace {

// Finalises the statement on every way out of a scope, exceptions included.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
    return Statement(s);
}

// NULL becomes "". The byte count is asked for after the text, because fetching the text may
// convert the value; using it keeps embedded zero bytes.
std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy. Callers pass temporaries, such as dumped
// params, that are gone before the statement runs. Indexes start at 1.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The key (journal, seq) is what identifies a resent event. `day` is derived from `t` when the row
// is written, so the summaries can group by it directly. IF NOT EXISTS lets the script run at each
// opening.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS events(
  journal TEXT NOT NULL, seq INTEGER NOT NULL, device TEXT NOT NULL, ch TEXT NOT NULL,
  event TEXT NOT NULL, t INTEGER NOT NULL, day INTEGER NOT NULL, params TEXT NOT NULL,
  PRIMARY KEY (journal, seq)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS events_device ON events(device);
CREATE INDEX IF NOT EXISTS events_event ON events(event);
CREATE TABLE IF NOT EXISTS user_properties(
  device TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, t INTEGER NOT NULL,
  PRIMARY KEY (device, name)) WITHOUT ROWID;
)";

// The latest write wins; an older one arriving late (a resent batch) does not.
constexpr const char* kUpsertProperty =
    "INSERT INTO user_properties(device, name, value, t) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(device, name) DO UPDATE SET value = excluded.value, t = excluded.t WHERE excluded.t >= t";

}  // namespace

SqliteEventStore::SqliteEventStore(std::string path) : path_(std::move(path)) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the close.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path_ + ": " + why);
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        // With the write-ahead log, FULL syncs the log at each commit, so a finished commit
        // outlasts a power cut. That sync is the cost Store shares among queued callers.
        Exec("PRAGMA synchronous=FULL");
        Exec(kSchema);
    } catch (const StoreError&) {
        // A constructor that throws gets no destructor call, so the connection has to be closed
        // here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteEventStore::~SqliteEventStore() { sqlite3_close(db_); }

void SqliteEventStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError("SQLite " + path_ + ": " + why);
    }
}

// The queue holds pointers to `me` on each caller's stack, valid because the caller stays here
// until its entry is done. If A is committing while B and C arrive, both wait; when A finishes,
// whichever wakes first commits B and C together, and the other finds its entry done.
StoreOutcome SqliteEventStore::Store(const CollectorBatch& batch, const std::string& device) {
    Pending me{&batch, &device, {}, nullptr};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&me);
    queueCv_.wait(lock, [&] { return me.done || !committing_; });
    if (!me.done) {
        // No commit under way: this caller commits everything queued, its own included.
        committing_ = true;
        std::vector<Pending*> group;
        group.swap(queue_);
        // Released during the disk work, so that new callers can join the next group.
        lock.unlock();
        std::exception_ptr error;
        try {
            CommitGroup(group);
        } catch (...) {
            // The error is held back until the flags are reset. If it left here, committing_ would
            // stay true and the waiting callers would sleep on.
            error = std::current_exception();
        }
        lock.lock();
        // The group is one transaction, so a failure is the failure of every member, even one
        // whose own events were fine. `done` is set under the lock, since a caller that sees it
        // may return and destroy its entry.
        for (Pending* p : group) {
            p->error = error;
            p->done = true;
        }
        committing_ = false;
        // Everyone is woken: members of this group have to return, and one of the later arrivals
        // has to start the next commit.
        queueCv_.notify_all();
    }
    if (me.error) std::rethrow_exception(me.error);
    return me.outcome;
}

void SqliteEventStore::CommitGroup(const std::vector<Pending*>& group) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the inserts.
    Exec("BEGIN IMMEDIATE");
    try {
        Statement insert = Prepare(db_,
                                   "INSERT OR IGNORE INTO events(journal, seq, device, ch, event, t, day, params) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        Statement property = Prepare(db_, kUpsertProperty);
        for (Pending* p : group) {
            const CollectorBatch& batch = *p->batch;
            const std::string& device = *p->device;
            StoreOutcome& out = p->outcome;
            out = {};
            for (const JournalEntry& e : batch.events) {
                sqlite3_reset(insert.get());
                BindText(insert.get(), 1, batch.journal);
                sqlite3_bind_int64(insert.get(), 2, static_cast<sqlite3_int64>(e.seq));
                BindText(insert.get(), 3, device);
                BindText(insert.get(), 4, e.channel);
                BindText(insert.get(), 5, e.event);
                sqlite3_bind_int64(insert.get(), 6, e.timeMs);
                sqlite3_bind_int64(insert.get(), 7, DayOf(e.timeMs));
                // Invalid UTF-8 is replaced by a substitute character; the default handler would
                // throw and undo the whole group.
                BindText(insert.get(), 8, e.params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                if (sqlite3_step(insert.get()) != SQLITE_DONE)
                    throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
                // No changed row means the key was already there, from an earlier batch or from
                // this same group. The `continue` also skips the property, which was written
                // together with the first copy.
                if (sqlite3_changes(db_) == 0) {
                    ++out.repeats;
                    continue;
                }
                ++out.stored;
                // The game's own user properties arrive as journal lines on their channel.
                if (e.channel == "user_property" && e.params.contains("value") && e.params["value"].is_string()) {
                    sqlite3_reset(property.get());
                    BindText(property.get(), 1, device);
                    BindText(property.get(), 2, e.event);
                    BindText(property.get(), 3, e.params["value"].get<std::string>());
                    sqlite3_bind_int64(property.get(), 4, e.timeMs);
                    if (sqlite3_step(property.get()) != SQLITE_DONE)
                        throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
                }
            }
        }
        insert.reset();
        property.reset();
        Exec("COMMIT");
    } catch (...) {
        // Unwinding has already finalised both statements. Exec is avoided because its own
        // exception would replace the one being passed on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Runs as a transaction of its own, outside the queue. The lock keeps it from landing between a
// group's BEGIN and COMMIT, where a rollback would take it along.
void SqliteEventStore::SetUserProperty(const std::string& device, const std::string& name, const std::string& value,
                                       int64_t timeMs) {
    std::lock_guard lock(mutex_);
    Statement s = Prepare(db_, kUpsertProperty);
    BindText(s.get(), 1, device);
    BindText(s.get(), 2, name);
    BindText(s.get(), 3, value);
    sqlite3_bind_int64(s.get(), 4, timeMs);
    if (sqlite3_step(s.get()) != SQLITE_DONE) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
}

std::vector<DeviceSummary> SqliteEventStore::Summaries() {
    std::lock_guard lock(mutex_);
    std::vector<DeviceSummary> out;
    std::map<std::string, std::size_t> index;
    // Comparisons give 0 or 1, so MAX means "at least once" and SUM counts. 'battle_[0-9]*_win'
    // asks for one digit and then anything: "battle_12_win" counts, "battle_x_win" does not. TOTAL
    // gives 0.0 where SUM would give NULL, and values that are not numbers add nothing.
    Statement s = Prepare(db_, R"(
SELECT device, MIN(day), group_concat(DISTINCT day),
  MAX(event = 'gameplay_show'),
  MAX(event GLOB 'tutorial_[0-9]*_strike'), MAX(event GLOB 'tutorial_[0-9]*_run'),
  MAX(event GLOB 'tutorial_[0-9]*_dash'),
  SUM(event GLOB 'battle_[0-9]*_win'), SUM(event GLOB 'battle_[0-9]*_lose'),
  SUM(event = 'ad_impression'),
  TOTAL(CASE WHEN event = 'ad_impression' AND json_type(params, '$.value') IN ('integer', 'real')
        THEN json_extract(params, '$.value') END)
FROM events WHERE ch = 'events' GROUP BY device ORDER BY device)");
    for (int rc; (rc = sqlite3_step(s.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        DeviceSummary d;
        d.device = Text(s.get(), 0);
        d.firstDay = sqlite3_column_int64(s.get(), 1);
        const std::string days = Text(s.get(), 2);
        // Splits text such as "20000,20001": the first comma is at 5, giving 20000; the next
        // search finds none, so the end, 11, closes 20001 and `at` becomes 12. The list has no
        // promised order, which is why firstDay comes from MIN(day).
        for (std::size_t at = 0; at < days.size();) {
            std::size_t comma = days.find(',', at);
            if (comma == std::string::npos) comma = days.size();
            int64_t day = 0;
            std::from_chars(days.data() + at, days.data() + comma, day);
            d.days.insert(day);
            at = comma + 1;
        }
        d.gameplayShow = sqlite3_column_int(s.get(), 3) != 0;
        d.tutorialStrike = sqlite3_column_int(s.get(), 4) != 0;
        d.tutorialRun = sqlite3_column_int(s.get(), 5) != 0;
        d.tutorialDash = sqlite3_column_int(s.get(), 6) != 0;
        d.matchesWon = sqlite3_column_int64(s.get(), 7);
        d.matchesLost = sqlite3_column_int64(s.get(), 8);
        d.adImpressions = sqlite3_column_int64(s.get(), 9);
        d.adRevenue = sqlite3_column_double(s.get(), 10);
        // Recorded before the move empties `d`. Positions stay valid when the vector grows, unlike
        // pointers.
        index[d.device] = out.size();
        out.push_back(std::move(d));
    }
    Statement p = Prepare(db_,
                          "SELECT device, name, value FROM user_properties "
                          "WHERE name = 'lvl' OR name GLOB 'experiment_*'");
    for (int rc; (rc = sqlite3_step(p.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        const auto it = index.find(Text(p.get(), 0));
        if (it == index.end()) continue;  // assigned, but no event came yet
        DeviceSummary& d = out[it->second];
        const std::string name = Text(p.get(), 1);
        if (name == "lvl") d.level = Text(p.get(), 2);
        else d.arms[name.substr(std::string_view("experiment_").size())] = Text(p.get(), 2);
    }
    return out;
}

std::vector<AdDay> SqliteEventStore::AdsPerDay() {
    std::lock_guard lock(mutex_);
    std::vector<AdDay> out;
    // Impressions without an "ad_format" are grouped under "?". An impression whose value is not a
    // number is still counted but adds no revenue. Rows come by day, then format.
    Statement s = Prepare(db_, R"(
SELECT COALESCE(json_extract(params, '$.ad_format'), '?'), day, COUNT(*),
  TOTAL(CASE WHEN json_type(params, '$.value') IN ('integer', 'real') THEN json_extract(params, '$.value') END)
FROM events WHERE ch = 'events' AND event = 'ad_impression' GROUP BY 1, 2 ORDER BY 2, 1)");
    for (int rc; (rc = sqlite3_step(s.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        out.push_back({Text(s.get(), 0), sqlite3_column_int64(s.get(), 1), sqlite3_column_int64(s.get(), 2),
                       sqlite3_column_double(s.get(), 3)});
    }
    return out;
}

std::vector<StoredEvent> SqliteEventStore::Events() {
    std::lock_guard lock(mutex_);
    std::vector<StoredEvent> out;
    // Journal and seq settle equal times, so repeated reads of the same data give the same order.
    // The whole table is loaded into memory.
    Statement s = Prepare(db_,
                          "SELECT journal, device, seq, ch, event, t, params FROM events ORDER BY t, journal, seq");
    for (int rc; (rc = sqlite3_step(s.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        StoredEvent e;
        e.journal = Text(s.get(), 0);
        e.device = Text(s.get(), 1);
        e.entry.seq = static_cast<uint64_t>(sqlite3_column_int64(s.get(), 2));
        e.entry.channel = Text(s.get(), 3);
        e.entry.event = Text(s.get(), 4);
        e.entry.timeMs = sqlite3_column_int64(s.get(), 5);
        // Parsing with exceptions off gives a discarded value for broken text. That is not an
        // object, so the next line turns it into {} and one bad row does not end the read.
        e.entry.params = nlohmann::json::parse(Text(s.get(), 6), nullptr, false);
        if (!e.entry.params.is_object()) e.entry.params = nlohmann::json::object();
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace gb::server
