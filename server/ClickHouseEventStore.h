// The store for a studio that outgrew one machine: ClickHouse, through its HTTP
// interface (the engine's HTTP client, libcurl). Selected with
// `gillblade serve --clickhouse URL`, where URL is the ClickHouse server's HTTP
// address, e.g. http://127.0.0.1:8123/?database=gillblade&cluster=events. Its query
// parameters: `database` (default "gillblade"), `cluster` (a cluster of the server's
// remote_servers: events are then spread over its shards), and anything else (user,
// password, ...) passed on to ClickHouse as it is.
//
// Schema (written for ClickHouse 18.16 and later), in <database>:
//
//   events_local (day Date, device String, journal String, seq UInt64, ch String,
//                 event String, t Int64, params String)
//     ENGINE = ReplacingMergeTree() PARTITION BY toYYYYMM(day)
//     ORDER BY (day, device, journal, seq)
//   user_properties_local (device String, name String, value String, t Int64)
//     ENGINE = ReplacingMergeTree(t) ORDER BY (device, name)
//
// Without a cluster the store reads and writes those tables (named events and
// user_properties). With one, `events` and `user_properties` are Distributed tables
// over the cluster's *_local tables, sharded by cityHash64(journal) (a journal's events
// all live on one shard) and written with insert_distributed_sync=1, so a batch is
// acknowledged only once every shard it touched has it. The store creates its own
// node's tables when missing; every shard of a cluster is set up the same way, by
// pointing a `gillblade serve` at it once (or by running the statements above).
//
// Exactly once across collectors: before a batch is inserted, the store asks which of
// its (journal, seq) pairs are there already and inserts only the rest, so a batch
// sent again (to the same collector or another) adds nothing. Two collectors racing
// on the same batch at the same instant may both insert a row: the ReplacingMergeTree
// key folds such rows into one at its next merge, and every read of the store groups
// by (journal, seq) first, so no figure ever counts one twice.
//
// Durability: an acknowledged batch is in ClickHouse's parts on every shard it went to
// (a kill of the collector or of ClickHouse loses nothing; ClickHouse itself does not
// sync every insert to the disk, so a power cut may lose the newest inserts).
#pragma once

#include <functional>
#include <string>

#include "engine/net/HttpClient.h"
#include "server/EventStore.h"

namespace gb::server {

class ClickHouseEventStore final : public EventStore {
public:
    struct Options {
        std::string url;
        long timeoutMs = 30000;
        std::function<eng::HttpResponse(const eng::HttpRequest&)> perform = eng::HttpPerform;
    };
    /// Connects and creates the missing tables. Throws StoreError.
    explicit ClickHouseEventStore(Options options);

    StoreOutcome Store(const CollectorBatch& batch, const std::string& device) override;
    void SetUserProperty(const std::string& device, const std::string& name, const std::string& value,
                         int64_t timeMs) override;
    std::vector<DeviceSummary> Summaries() override;
    std::vector<AdDay> AdsPerDay() override;
    std::vector<StoredEvent> Events() override;
    std::string Describe() const override;

    const std::string& Database() const { return database_; }
    const std::string& Cluster() const { return cluster_; }

    /// The statements that set up one node (for the README and the shards).
    static std::string SchemaStatements(const std::string& database, const std::string& cluster);

private:
    /// Runs `sql` (with `data` as the rows of an INSERT); the answer's body. Throws.
    std::string Run(const std::string& sql, const std::string& data = "", bool insert = false);
    std::vector<nlohmann::json> Rows(const std::string& sql);

    Options options_;
    std::string base_;    // scheme, host, port and the pass-through parameters
    std::string origin_;  // for the log: scheme and host only
    std::string database_ = "gillblade";
    std::string cluster_;
};

/// ClickHouse's "YYYY-MM-DD" → days since 1970-01-01; nothing when it is not a date.
std::optional<int64_t> DayNumber(std::string_view date);

}  // namespace gb::server
