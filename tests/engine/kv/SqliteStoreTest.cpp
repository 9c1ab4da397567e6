// Durability and recovery of the SQLite-backed store.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/kv/KeyValueStore.h"
#include "tests/engine/kv/KvTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

/// A second, plain connection to a store file: to look at it from outside, or to
/// build files the store must cope with.
class RawDb {
public:
    // Creates the file when it is missing, so a test can build a database from nothing at a path
    // no store has opened yet.
    explicit RawDb(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close_v2(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        // SQLite allocates the message, so it has to go back through sqlite3_free, which accepts
        // null when there was no error.
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }

    /// First column of the first row, as text ("" when there is none).
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and dies with sqlite3_finalize, so it is copied
            // into out first. An SQL NULL comes back as a null pointer and becomes "".
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out = t ? t : "";
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db = nullptr;
};

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own folder and store path. The order of members matters: path is built from
// dir, so dir must come first. The error recorder is in place before a test body opens a store, so
// errors from opening are caught too.
class SqliteStore : public testing::Test {
protected:
    std::unique_ptr<eng::KeyValueStore> Open() { return eng::MakeSqliteStore(path); }

    kvtest::TempDir dir;
    kvtest::ErrorLog errors;
    std::string path = dir.File("prefs.db");
};

TEST_F(SqliteStore, FlushedValuesSurviveReopen) {
    // The explicit length keeps the bytes after the NUL; without it the string would end up as
    // just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = Open();
        store->SetInt("int", -123456);
        store->SetFloat("float", 3.14159f);
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("json", R"({"level":3,"name":"O'Brien"})");
        store->SetString("nul", withNul);
        store->SetInt("replaced", 1);
        store->SetString("replaced", "now text");
        store->SetInt("deleted", 1);
        ASSERT_TRUE(store->Flush());
        // Deleted only after a flush has written the row, so the second flush must remove it from
        // the file and not merely forget a pending write.
        store->DeleteKey("deleted");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("int", 0), -123456);
    EXPECT_EQ(store->GetFloat("float", 0.0f), 3.14159f);
    EXPECT_EQ(store->GetFloat("inf", 0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0.0f)));
    EXPECT_EQ(store->GetString("json", ""), R"({"level":3,"name":"O'Brien"})");
    EXPECT_EQ(store->GetString("nul", ""), withNul);
    EXPECT_EQ(store->GetString("replaced", ""), "now text");
    // The later text replaced the integer under the same key, so an integer read falls back to the
    // default, -1.
    EXPECT_EQ(store->GetInt("replaced", -1), -1);
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"float", "inf", "int", "json", "nan", "nul", "replaced"}));
    EXPECT_TRUE(errors.lines.empty());
}

// Destroying a store does not flush it. The three pending changes cover a new key, an overwritten
// one and a deleted one, and after reopening each must show its state as of the last Flush.
TEST_F(SqliteStore, UnflushedChangesAreDroppedWhenTheStoreIsDestroyed) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetInt("overwritten", 1);
        store->SetInt("deleted", 1);
        ASSERT_TRUE(store->Flush());
        store->SetInt("new", 2);
        store->SetInt("overwritten", 2);
        store->DeleteKey("deleted");
        EXPECT_EQ(store->GetInt("new", 0), 2);  // visible within the run
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_EQ(store->GetInt("overwritten", 0), 1);
    EXPECT_EQ(store->GetInt("deleted", 0), 1);
    EXPECT_EQ(store->GetInt("kept", 0), 1);
}

TEST_F(SqliteStore, DeleteAllIsPersistedByFlushTogetherWithLaterWrites) {
    {
        auto store = Open();
        store->SetInt("old1", 1);
        store->SetString("old2", "x");
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();
        // Written after DeleteAll but before the flush, so the flush must clear the old rows
        // without taking this one along.
        store->SetInt("fresh", 7);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"fresh"});
    EXPECT_EQ(store->GetInt("fresh", 0), 7);
}

TEST_F(SqliteStore, FileIsInWalModeAndUsesTheDocumentedTable) {
    {
        auto store = Open();
        store->SetInt("k", 4);
        ASSERT_TRUE(store->Flush());
        RawDb raw(path);
        EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
        // Pins the format on disk: an integer is stored under type 0 with its plain value, so 4
        // reads as "0:4". Existing files depend on it.
        EXPECT_EQ(raw.Text("SELECT type || ':' || value FROM kv WHERE key = 'k'"), "0:4");
    }
}

TEST_F(SqliteStore, FailedFlushKeepsChangesForTheNextFlush) {
    const gbtest::ExpectErrorLogs errorsExpected;
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("a", 2);
    store->SetString("b", "pending");
    {
        RawDb other(path);
        // SQLite allows one writer at a time, even in WAL mode, so the flush below cannot get the
        // write lock until the ROLLBACK.
        other.Exec("BEGIN IMMEDIATE");  // another writer holds the lock
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(errors.Contains("flush of '" + path + "' failed"));
        EXPECT_EQ(store->GetInt("a", 0), 2);  // the mirror keeps the change
        other.Exec("ROLLBACK");
    }
    // Nothing is set again in between, so this flush can only write what the failed one kept
    // pending.
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("a", 0), 2);
    EXPECT_EQ(reopened->GetString("b", ""), "pending");
}

// Files that are not a store of ours: each is moved aside and a fresh store starts.
struct BadFile {
    // Becomes part of the test's name, so it must be unique and made of characters gtest accepts
    // there.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// The cases run from bytes that are no database, through a damaged one, to sound databases whose
// tables do not fit the store.
const BadFile kBadFiles[] = {
    {"GarbageBytes",
     [](const std::string& path) {
         WriteFile(path, std::string(4096, '\x5a') + "not a database at all");
         WriteFile(path + "-wal", "stale wal");
     }},
    {"DamagedPages",
     [](const std::string& path) {
         {
             auto store = eng::MakeSqliteStore(path);
             // 50 values of 200 bytes make 10,000 bytes, more than the 100 + 8192 = 8292 reached
             // by the damage below, so it overwrites existing content.
             for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
             ASSERT_TRUE(store->Flush());
         }  // closing folds the WAL into the file
         // Opening for both in and out keeps the content; out alone would truncate the file.
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(100);  // keep the 100-byte header, ruin the pages behind it
         file << std::string(8192, '\x33');
     }},
    {"DatabaseOfSomethingElse",
     [](const std::string& path) { RawDb(path).Exec("CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"TableWithWrongColumns",
     [](const std::string& path) { RawDb(path).Exec("CREATE TABLE kv (name TEXT, data BLOB)"); }},
    {"TableWithoutUniqueKey",
     [](const std::string& path) { RawDb(path).Exec("CREATE TABLE kv (key TEXT, type INTEGER, value)"); }},
};

class SqliteStoreBadFile : public SqliteStore, public testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFile, testing::ValuesIn(kBadFiles),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(SqliteStoreBadFile, IsMovedAsideAndAFreshStoreStarts) {
    const gbtest::ExpectErrorLogs errorsExpected;
    GetParam().make(path);
    // Read before Open, which moves the file away from this path.
    const std::string original = ReadFile(path);
    const bool hadWal = fs::exists(path + "-wal");

    auto store = Open();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(errors.Contains("'" + path + "' is not a valid store")) << ::testing::PrintToString(errors.lines);
    ASSERT_TRUE(fs::exists(path + ".corrupt"));
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(ReadFile(path + ".corrupt") == original) << "the bad file must be moved unchanged";
    if (hadWal) {
        EXPECT_EQ(ReadFile(path + ".corrupt-wal"), "stale wal");
    }

    store->SetInt("k", 1);
    ASSERT_TRUE(store->Flush());
    store.reset();
    // Drops the errors of the first opening, so the check at the end speaks for the fresh store
    // alone.
    errors.lines.clear();
    EXPECT_EQ(Open()->GetInt("k", 0), 1);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(SqliteStore, UnreadableEntriesAreSkippedAndTheRestLoads) {
    {
        RawDb raw(path);
        raw.Exec("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        // Three of the five rows cannot be read: 'tag' has an unknown type, 'big' exceeds the
        // 32-bit maximum of 2147483647, and 'textAsInt' holds text under the integer type.
        raw.Exec(
            "INSERT INTO kv VALUES ('good', 0, 5), ('tag', 9, 5), ('big', 0, 5000000000), "
            "('textAsInt', 0, 'five'), ('blobText', 2, x'00ff')");
    }
    auto store = Open();
    // A text written as a blob reads as its bytes (its reader decides what they are).
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"blobText", "good"}));
    EXPECT_EQ(store->GetInt("good", 0), 5);
    EXPECT_EQ(store->GetString("blobText", ""), std::string("\0\xff", 2));
    // Single bad rows do not condemn the file; it stays in place with its good entries.
    EXPECT_FALSE(fs::exists(path + ".corrupt"));

    // An unreadable entry can still be overwritten or deleted.
    store->SetInt("tag", 1);
    // Rows that were skipped on loading are still in the table, so the flush has to replace or
    // remove them though Keys() never listed them. 'textAsInt' is left alone and stays hidden,
    // which gives three keys below.
    store->DeleteKey("big");
    ASSERT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"blobText", "good", "tag"}));
}

TEST_F(SqliteStore, UnopenablePathWorksInMemoryAndReportsFlushFailure) {
    const gbtest::ExpectErrorLogs errorsExpected;
    const std::string missingFolder = dir.File("no/such/folder/prefs.db");
    const std::string directory = dir.File("a_directory");
    fs::create_directory(directory);

    // Two ways to fail: a parent folder that does not exist, and a path that is itself a
    // directory. In both the store still serves reads and writes from memory, but Flush must not
    // claim success.
    for (const std::string& where : {missingFolder, directory}) {
        SCOPED_TRACE(where);
        errors.lines.clear();
        auto store = eng::MakeSqliteStore(where);
        EXPECT_TRUE(errors.Contains("'" + where + "' unusable"));
        store->SetString("k", "v");
        EXPECT_EQ(store->GetString("k", ""), "v");
        EXPECT_FALSE(store->Flush());
    }
    EXPECT_TRUE(fs::is_directory(directory));
    // A directory in the way is not treated as a damaged store and is not moved aside.
    EXPECT_FALSE(fs::exists(directory + ".corrupt"));
}

// A process killed between a write and its flush: the flushed value is there after
// restart, the unflushed one is not, and the file is intact.
TEST_F(SqliteStore, ProcessKilledBeforeFlushKeepsTheLastFlushedState) {
    // The child reports on ready that A is flushed and B is pending; hold keeps it waiting, since
    // the parent writes nothing to it.
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No gtest in here: any failure ends the child without a ready byte.
        ::close(ready[0]);
        ::close(hold[1]);
        // Opened after the fork, because an SQLite connection must not be carried from parent to
        // child.
        auto store = eng::MakeSqliteStore(path);
        store->SetString("value", "A");
        // _exit skips destructors and exit handlers, and its code shows up in the status printed
        // by the parent.
        if (!store->Flush()) ::_exit(2);
        store->SetString("value", "B");
        store->SetInt("unflushed", 1);
        if (::write(ready[1], "r", 1) != 1) ::_exit(3);
        char c;
        (void)::read(hold[0], &c, 1);  // blocks until killed (or the parent is gone)
        ::_exit(4);
    }

    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    // If the child ends early, this read returns 0 instead of blocking, because the parent has
    // closed its own copy of the write end.
    const bool childReady = ::read(ready[0], &c, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(hold[1]);
    // Checked only after the child is reaped and the pipes are closed, since a failed ASSERT
    // returns at once and would leave them behind.
    ASSERT_TRUE(childReady) << "child failed before writing B, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The child never closed its store, so this opening works from the files just as the kill left
    // them.
    auto store = Open();
    EXPECT_EQ(store->GetString("value", ""), "A");
    EXPECT_FALSE(store->HasKey("unflushed"));
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
    EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
}

}  // namespace
