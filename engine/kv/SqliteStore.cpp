// The SQLite-backed store.
//
// Layout on disk: one table
//     kv(key TEXT PRIMARY KEY, type INTEGER, value)
// where type is a StoredType tag and value holds an INTEGER, REAL or TEXT accordingly.
//
// Reads never touch SQL: every row is loaded into the mirror at open. Writes change the
// mirror and are remembered as pending changes (last change per key, plus a "cleared"
// mark for DeleteAll). Flush() writes all pending changes in one transaction and
// commits it, so the file only ever moves from one flushed state to the next.
//
// Why the changes wait in memory rather than in a transaction held open between
// flushes: a statement that fails inside an open SQLite transaction (disk full, I/O
// error) can make SQLite roll the whole transaction back on its own, and earlier
// writes would then be gone from disk while the mirror still showed them and the next
// Flush() reported success. Replaying the pending set at Flush() keeps every change
// until a commit has really succeeded, and no write lock is held between flushes.
#include "engine/kv/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/kv/MirroredStore.h"

namespace eng {
namespace {

using kv_detail::Value;
using kv_detail::ValueMap;

// Tags in the "type" column. They are on disk: never renumber.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// Changes made since the last successful flush.
struct Pending {
    bool cleared = false;  // DeleteAll() was called: empty the table before the changes
    std::map<std::string, std::optional<Value>, std::less<>> changes;  // nullopt: delete

    bool Empty() const { return !cleared && changes.empty(); }
};

enum class OpenStatus {
    Ok,
    NotAStore,    // the file is there but is no database of ours: move it aside
    Unavailable,  // the file cannot be opened at all (missing folder, directory, locked)
};

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
    /// NotAStore: the entries that could still be read before the damage showed.
    ValueMap salvaged;
};

/// Runs a statement that returns no rows (or whose rows are not wanted) and resets it.
int StepToDone(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

/// Reads one row of the table. Returns nothing (and says why) for a row the API could
/// not have written; such rows are skipped, not fatal.
std::optional<Value> ReadValue(sqlite3_stmt* row, std::string& why) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        why = "type tag is not an integer";
        return std::nullopt;
    }
    const int tag = sqlite3_column_int(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    switch (static_cast<StoredType>(tag)) {
        case StoredType::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max()) {
                why = "not a 32-bit integer";
                return std::nullopt;
            }
            return Value{static_cast<int32_t>(v)};
        }
        case StoredType::Float:
            // SQLite stores a NaN double as NULL, so NULL is how a NaN float comes back.
            if (valueType == SQLITE_NULL) return Value{std::numeric_limits<float>::quiet_NaN()};
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) {
                why = "not a number";
                return std::nullopt;
            }
            return Value{static_cast<float>(sqlite3_column_double(row, 2))};
        case StoredType::String: {
            // A text written as a blob (by another tool) reads as its bytes: whoever
            // reads the key then judges them, and a reader that cannot use them keeps
            // them aside rather than losing them to the next write.
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) {
                why = "not a text";
                return std::nullopt;
            }
            const void* raw = valueType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, 2))
                                                       : sqlite3_column_blob(row, 2);
            const int bytes = sqlite3_column_bytes(row, 2);
            const auto* text = static_cast<const char*>(raw);
            return Value{std::string(text ? text : "", text ? static_cast<size_t>(bytes) : 0)};
        }
    }
    why = "unknown type tag " + std::to_string(tag);
    return std::nullopt;
}

constexpr const char* kUpsertSql =
    "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kEraseSql = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kSelectSql = "SELECT key, type, value FROM kv";

/// True when the file is absent, empty, or starts like an SQLite database. Checked
/// before SQLite opens it, because SQLite may reset a stray WAL file next to a file it
/// cannot read, and that WAL belongs to the evidence moved aside. Called after
/// StoreFileProblem, so the file is a regular one.
bool LooksLikeDatabase(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminator
    const OpenedFile file = OpenRegularFile(path, O_RDONLY, kMaxStoreFileBytes);
    if (!file.file) return true;
    char header[sizeof kMagic] = {};
    const ssize_t n = ::pread(file.file.Get(), header, sizeof header, 0);
    if (n <= 0) return true;
    return n == static_cast<ssize_t>(sizeof header) && std::equal(header, header + sizeof header, kMagic);
}

/// One open database file with the statements the store uses.
class Connection {
public:
    /// Opens (creating when absent) the file at `path`, checks that it is a store and
    /// fills `values` with its rows. On failure the connection is unusable and `values`
    /// may hold part of the rows (the caller discards them).
    /// `exclusive`: lock the file for this connection alone. SQLite then keeps the WAL
    /// index in this process's memory and never needs the "-shm" file.
    OpenResult Open(const std::string& path, ValueMap& values, bool exclusive);

    /// Writes `pending` in one transaction and commits it. On failure rolls back,
    /// leaves the file at its previous flushed state and returns SQLite's message.
    std::optional<std::string> Commit(const Pending& pending);

private:
    StmtPtr Prepare(const char* sql);
    OpenResult Failure(std::string_view what) const;
    bool Write(const std::string& key, const std::optional<Value>& change);

    DbPtr db;  // declared first: closed after the statements are finalised
    StmtPtr begin, commit, rollback, upsert, erase, eraseAll;
};

StmtPtr Connection::Prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return StmtPtr(stmt);
}

OpenResult Connection::Failure(std::string_view what) const {
    const int code = sqlite3_errcode(db.get()) & 0xff;
    const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return {damaged ? OpenStatus::NotAStore : OpenStatus::Unavailable,
            fmt::format("{}: {}", what, sqlite3_errmsg(db.get()))};
}

OpenResult Connection::Open(const std::string& path, ValueMap& values, bool exclusive) {
    if (auto problem = StoreFileProblem(path)) return {OpenStatus::Unavailable, *problem};
    if (!LooksLikeDatabase(path)) return {OpenStatus::NotAStore, "no database header"};
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        return {OpenStatus::Unavailable,
                fmt::format("cannot open: {}", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))};
    }
    // No busy timeout on purpose: a flush runs on the main thread and must not stall a
    // frame waiting for another process; it reports false and retries at the next flush.
    if (exclusive) {
        // Must come before the first read: only then does WAL mode skip the -shm file.
        StmtPtr mode = Prepare("PRAGMA locking_mode=EXCLUSIVE");
        if (!mode || StepToDone(mode.get()) != SQLITE_DONE) return Failure("cannot lock exclusively");
    }

    // Everything up to the table check only reads, so a file that turns out not to be
    // ours is moved aside exactly as it was found.
    bool hasTable = false;
    bool hasOtherTables = false;
    {
        // The first statement reads the file header: a file that is no database fails here.
        StmtPtr tables = Prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
        if (!tables) return Failure("cannot read");
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(tables.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
            const std::string_view n = name ? name : "";
            if (n == "kv") hasTable = true;
            else if (!n.starts_with("sqlite_")) hasOtherTables = true;
        }
        if (step != SQLITE_DONE) return Failure("cannot read the schema");
    }
    if (!hasTable && hasOtherTables) return {OpenStatus::NotAStore, "a database of something else (no table 'kv')"};

    // Preparing these also checks the columns: a table 'kv' without them, or without a
    // unique key, fails here.
    StmtPtr select;
    if (hasTable) {
        for (auto [stmt, sql] : {std::pair{&upsert, kUpsertSql}, {&erase, kEraseSql}, {&select, kSelectSql}}) {
            *stmt = Prepare(sql);
            if (!*stmt) {
                const OpenResult failure = Failure("table 'kv' has the wrong layout");
                return {failure.status == OpenStatus::Unavailable ? OpenStatus::NotAStore : failure.status,
                        failure.reason};
            }
        }
    }

    StmtPtr journal = Prepare("PRAGMA journal_mode=WAL");
    if (!journal || sqlite3_step(journal.get()) != SQLITE_ROW) return Failure("cannot switch to WAL");
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (!mode || std::string_view(mode) != "wal") {
        log::Warn("KeyValueStore: '{}' could not switch to WAL journaling (mode is '{}')", path, mode ? mode : "?");
    }
    journal.reset();

    // WAL with synchronous=NORMAL: a commit is in the WAL file before COMMIT returns, so a
    // flushed write survives the process being killed; only a power cut can lose the
    // last flushes (never the file's integrity). FULL would add an fsync to every flush,
    // a stall the main thread would feel, for protection against power loss only.
    StmtPtr sync = Prepare("PRAGMA synchronous=NORMAL");
    if (!sync || StepToDone(sync.get()) != SQLITE_DONE) return Failure("cannot configure");
    sync.reset();

    if (!hasTable) {
        StmtPtr create = Prepare("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        if (!create || StepToDone(create.get()) != SQLITE_DONE) return Failure("cannot create the table");
        upsert = Prepare(kUpsertSql);
        erase = Prepare(kEraseSql);
        select = Prepare(kSelectSql);
        if (!upsert || !erase || !select) return Failure("cannot prepare");
    }
    eraseAll = Prepare("DELETE FROM kv");
    begin = Prepare("BEGIN IMMEDIATE");
    commit = Prepare("COMMIT");
    rollback = Prepare("ROLLBACK");
    if (!eraseAll || !begin || !commit || !rollback) return Failure("cannot prepare");

    // When the "-shm" file cannot be made SQLite still reads a WAL database, but only
    // read-only: every later flush would fail. Finding that out now lets the caller
    // reopen exclusively (no -shm needed) instead of dropping the player's writes.
    if (StepToDone(begin.get()) == SQLITE_DONE) {
        StepToDone(rollback.get());
    } else if ((sqlite3_errcode(db.get()) & 0xff) == SQLITE_READONLY) {
        return {OpenStatus::Unavailable, fmt::format("cannot write: {}", sqlite3_errmsg(db.get()))};
    }

    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        std::string why;
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            log::Warn("KeyValueStore: '{}' has an entry whose key is not a text; skipped", path);
        } else if (auto value = ReadValue(select.get(), why)) {
            values.insert_or_assign(key, std::move(*value));
        } else {
            log::Warn("KeyValueStore: '{}' has an unreadable entry '{}' ({}); skipped", path, key, why);
        }
    }
    if (step != SQLITE_DONE) return Failure("cannot read the entries");
    select.reset();

    // A file can read cleanly and still be damaged where no read went: a later write
    // into such a page would then lose the entry, or the whole file, at the next open.
    // The check reads every page once (milliseconds for a profile).
    StmtPtr check = Prepare("PRAGMA quick_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return Failure("cannot check the file");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok")
        return {OpenStatus::NotAStore, fmt::format("damaged: {}", verdict ? verdict : "no verdict")};
    return {};
}

bool Connection::Write(const std::string& key, const std::optional<Value>& change) {
    if (!change) {
        sqlite3_bind_text64(erase.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return StepToDone(erase.get()) == SQLITE_DONE;
    }
    sqlite3_stmt* s = upsert.get();
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::visit(
        [s](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Int));
                sqlite3_bind_int(s, 3, v);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Float));
                sqlite3_bind_double(s, 3, static_cast<double>(v));
            } else {
                sqlite3_bind_int(s, 2, static_cast<int>(StoredType::String));
                sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        },
        *change);
    return StepToDone(s) == SQLITE_DONE;
}

std::optional<std::string> Connection::Commit(const Pending& pending) {
    if (StepToDone(begin.get()) != SQLITE_DONE) return std::string(sqlite3_errmsg(db.get()));
    bool ok = !pending.cleared || StepToDone(eraseAll.get()) == SQLITE_DONE;
    for (auto it = pending.changes.begin(); ok && it != pending.changes.end(); ++it) {
        ok = Write(it->first, it->second);
    }
    ok = ok && StepToDone(commit.get()) == SQLITE_DONE;
    if (ok) return std::nullopt;
    std::string message = sqlite3_errmsg(db.get());
    // A failed COMMIT (e.g. busy) leaves the transaction open; some errors end it already.
    if (!sqlite3_get_autocommit(db.get())) StepToDone(rollback.get());
    return message;
}

/// Moves `path` and its WAL companions to `path.corrupt`, `path.corrupt-wal`, ... so the
/// bad copy stays together (and openable by SQLite tools) for a later look. An older
/// copy of the same name is replaced.
bool MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = path + suffix;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        const std::string to = path + ".corrupt" + suffix;
        // An older copy is replaced, but never a folder, pipe or device of that name.
        if (const OutputTarget target = ResolveOutputPath(to); !target.problem.empty()) {
            log::Error("KeyValueStore: cannot move '{}' aside: '{}' {}", from.string(), to, target.problem);
            return false;
        }
        fs::rename(from, to, ec);
        if (ec) {
            log::Error("KeyValueStore: cannot move '{}' aside: {}", from.string(), ec.message());
            return false;
        }
    }
    return true;
}

class SqliteStore final : public kv_detail::MirroredStore {
public:
    explicit SqliteStore(std::string filePath) : path(std::move(filePath)) { OpenOrRecover(); }

    ~SqliteStore() override {
        if (!pending.Empty()) {
            log::Warn("KeyValueStore: closing '{}' with unflushed changes; they are dropped", path);
        }
    }

    bool Flush() override {
        if (pending.Empty()) return true;
        if (!connection) {
            log::Error("KeyValueStore: '{}' could not be opened; changes are kept in memory only", path);
            return false;
        }
        if (auto error = connection->Commit(pending)) {
            log::Error("KeyValueStore: flush of '{}' failed ({}); changes stay pending for the next flush", path,
                       *error);
            return false;
        }
        pending = {};
        return true;
    }

private:
    void OnSet(const std::string& key, const Value& value) override { pending.changes.insert_or_assign(key, value); }
    void OnDelete(const std::string& key) override { pending.changes.insert_or_assign(key, std::nullopt); }
    void OnDeleteAll() override {
        pending.cleared = true;
        pending.changes.clear();
    }

    // Leaves `connection` empty when no file can be used; the store then works from
    // memory and every Flush() with changes reports false.
    void OpenOrRecover() {
        OpenResult result = TryOpen();
        if (result.status == OpenStatus::NotAStore) {
            log::Error(
                "KeyValueStore: '{}' is not a valid store ({}); moving it aside to '{}.corrupt' and starting empty",
                path, result.reason, path);
            ValueMap salvaged = std::move(result.salvaged);
            if (!MoveAside(path)) {
                log::Error("KeyValueStore: '{}' stays untouched; working from memory only", path);
                Mirror() = std::move(salvaged);
                return;
            }
            result = TryOpen();
            if (!salvaged.empty()) {
                // What could be read survives in the fresh store (written at the next
                // flush); the damaged copy stays aside for a closer look.
                log::Warn("KeyValueStore: {} entries of the damaged '{}' recovered", salvaged.size(), path);
                for (auto& [key, value] : salvaged) {
                    pending.changes.insert_or_assign(key, value);
                    Mirror().insert_or_assign(key, std::move(value));
                }
            }
        }
        if (result.status == OpenStatus::Unavailable) {
            // Most often the "-shm" file next to the store cannot be made (a read-only
            // or full folder, a stray directory of that name). Without it WAL still
            // works when this process holds the file alone, and the player keeps the
            // saved profile and their writes; a second process is then kept out.
            const OpenResult alone = TryOpen(/*exclusive=*/true);
            if (alone.status == OpenStatus::Ok) {
                log::Warn("KeyValueStore: '{}' could not be opened shared ({}); opened for this process alone", path,
                          result.reason);
                return;
            }
        }
        if (result.status != OpenStatus::Ok) {
            log::Error("KeyValueStore: '{}' unusable ({}); working from memory only, nothing will be saved", path,
                       result.reason);
        }
    }

    OpenResult TryOpen(bool exclusive = false) {
        connection.reset();
        Mirror().clear();
        auto candidate = std::make_unique<Connection>();
        OpenResult result = candidate->Open(path, Mirror(), exclusive);
        if (result.status == OpenStatus::Ok) {
            connection = std::move(candidate);
        } else {
            if (result.status == OpenStatus::NotAStore) result.salvaged = std::move(Mirror());
            Mirror().clear();
        }
        return result;
    }

    std::string path;
    std::unique_ptr<Connection> connection;
    Pending pending;
};

}  // namespace

std::optional<std::string> StoreFileProblem(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const bool shm = std::string_view(suffix) == "-shm";
        // The -shm file is a memory map SQLite sizes itself: only its kind matters, and
        // a folder there is the one thing the exclusive reopen gets by without.
        const OpenedFile file = OpenRegularFile(path + suffix, O_RDONLY, shm ? kAnySize : kMaxStoreFileBytes);
        if (file.missing || file.file) continue;
        struct stat st {};
        if (shm && ::stat((path + suffix).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return path + suffix + " " + file.problem;
    }
    return std::nullopt;
}

std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace eng
