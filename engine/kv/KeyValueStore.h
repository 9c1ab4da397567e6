// The persistent key-value store: typed values under text keys, made durable by an
// explicit Flush().
//
// Contract shared by every implementation:
//  - A key holds one value of one type at a time; setting a key with another type
//    replaces the old value and type.
//  - Getters return the fallback when the key is missing or holds another type.
//  - Writes are visible to readers of the same store at once; they become durable
//    only at Flush(). A crash between flushes loses the unflushed writes and nothing
//    else: the last flushed state stays readable.
//  - All calls are made from the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback = {}) const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    /// Makes every write so far durable. Returns false (and logs) when the backing
    /// storage refused; the writes then stay pending for the next flush.
    virtual bool Flush() = 0;

    /// All keys currently present, sorted byte-wise (as std::string compares).
    virtual std::vector<std::string> Keys() const = 0;
};

/// A store that lives in memory only (tests, tools). Flush() always succeeds.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

/// A store backed by an SQLite file in WAL mode at `path` (created when absent; its
/// folder must exist already, creating it is the caller's job).
///
///  - Every entry is loaded into memory at open; reads never touch the file.
///  - Writes wait in memory; Flush() writes them all in one transaction and commits it.
///    A flushed write survives the process being killed (synchronous=NORMAL; only a
///    power cut may lose the latest flushes, never the file's integrity).
///  - Flush() does not wait for a lock held by another process: it returns false at
///    once, logs, and keeps the writes for the next flush.
///  - Destroying the store does NOT flush: unflushed writes are dropped, exactly as if
///    the process had crashed. The owner calls Flush() when the game is paused or quits.
///  - A file that is no database, a database without this store's table, or one that
///    fails SQLite's structural check at open (a damaged page a later write could
///    spread) is logged as an error, moved aside with its WAL files ("<path>.corrupt",
///    "<path>.corrupt-wal", "<path>.corrupt-shm", replacing an older copy) and a fresh
///    store is started holding every entry that could still be read (written at the
///    next flush).
///    Single unreadable entries are logged and skipped; the rest loads. A text stored
///    as a blob is no such entry: it reads as a text of the blob's bytes.
///  - A store whose "-shm" companion cannot be created (read-only or full folder, a
///    directory in its place) is opened for this process alone (exclusive locking
///    keeps the WAL index in memory) with a warning: the saved entries load and
///    flushes work.
///  - A path that cannot be opened at all (missing folder, a directory, locked) is
///    logged as an error and left untouched; the store then works in memory only and
///    every Flush() with pending writes returns false. So is a store StoreFileProblem
///    refuses: SQLite is never handed a named pipe (its open would wait for ever), a
///    device or an oversized file.
std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path);

/// Largest store file (and "-wal" companion) MakeSqliteStore opens. A profile with its
/// cached configuration is a few hundred kilobytes; every entry is loaded into memory
/// and every page read by the check at open, so a bigger file is no profile of ours.
inline constexpr std::uint64_t kMaxStoreFileBytes = 64ull * 1024 * 1024;

/// Why the store at `path` must not be opened: something other than a regular file
/// stands at `path`, `path`-wal or `path`-shm (checked without blocking; a folder at
/// `path`-shm is let through, see above), or the store or its WAL is larger than
/// kMaxStoreFileBytes. Nothing when they are regular files or missing. Touches nothing.
std::optional<std::string> StoreFileProblem(const std::string& path);

}  // namespace eng
