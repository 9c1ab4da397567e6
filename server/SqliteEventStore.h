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
// One connection, its writes serialised by a mutex (SQLite has one writer anyway);
// each batch is one transaction.
#pragma once

#include <mutex>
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
    void Exec(const char* sql);
    std::string path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace gb::server
