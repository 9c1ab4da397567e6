// The embedded store: one SQLite database in the server's folder (events.db).
//
//   events(journal TEXT, seq INTEGER, device TEXT, ch TEXT, event TEXT, t INTEGER,
//          day INTEGER, params TEXT, PRIMARY KEY (journal, seq)) WITHOUT ROWID
//   user_properties(device TEXT, name TEXT, value TEXT, t INTEGER, PRIMARY KEY (device, name))
//   (indexes on events(device) and events(event))
//
// Write-ahead log with synchronous=FULL: a batch is acknowledged only after its
// transaction's commit reached the disk, so neither a kill of the server nor a power
// cut loses an acknowledged event. A repeat is an INSERT OR IGNORE on the primary key.
// One connection, its writes serialised by a mutex (SQLite has one writer anyway).
// Batches arriving together share a transaction (group commit): while one commit is
// on its way to the disk the next batches queue, and the first of them commits them
// all at once when it is done, so the disk's sync time is paid once per group, not
// once per batch. Each batch is still all or nothing: a failed group commit fails
// every batch in it (the games send them again).
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>
#include <string>

#include "server/EventStore.h"

struct sqlite3;

namespace gb::server {

class SqliteEventStore final : public EventStore {
public:
    /// Opens (or creates) the database at `path`. Throws StoreError when it cannot.
    explicit SqliteEventStore(std::string path);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    StoreOutcome Store(const CollectorBatch& batch, const std::string& device) override;
    void SetUserProperty(const std::string& device, const std::string& name, const std::string& value,
                         int64_t timeMs) override;
    std::vector<DeviceSummary> Summaries() override;
    std::vector<AdDay> AdsPerDay() override;
    std::vector<StoredEvent> Events() override;
    std::string Describe() const override { return "SQLite " + path_; }

private:
    struct Pending {
        const CollectorBatch* batch;
        const std::string* device;
        StoreOutcome outcome;
        std::exception_ptr error;
        bool done = false;
    };
    void Exec(const char* sql);
    /// One transaction for every batch of `group`; fills in their outcomes. Throws.
    void CommitGroup(const std::vector<Pending*>& group);
    std::string path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::vector<Pending*> queue_;
    bool committing_ = false;
};

}  // namespace gb::server
