// The ClickHouse store against real ClickHouse servers started for the test, each
// with a config of its own on local ports in a temporary folder: one server alone,
// and two as the shards of a cluster behind Distributed tables. Skipped, saying so,
// where clickhouse-server is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <set>
#include <thread>

#include "engine/net/HttpClient.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/EventJournal.h"
#include "server/BackOffice.h"
#include "server/ClickHouseEventStore.h"
#include "server/Figures.h"
#include "server/SqliteEventStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

// Handed to posix_spawn so that the servers inherit the environment of the test.
extern char** environ;

namespace gb::server {
namespace {

// Returns the first executable match on PATH, or an empty string, which the caller turns into a
// reason to skip.
std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/usr/sbin");
    for (std::string d; std::getline(dirs, d, ':');)
        if (::access((d + "/" + program).c_str(), X_OK) == 0) return d + "/" + program;
    // An ordinary user's PATH often leaves out /usr/sbin, so both usual folders are tried even
    // when PATH is set.
    for (const char* d : {"/usr/sbin", "/usr/bin"})
        if (::access((std::string(d) + "/" + program).c_str(), X_OK) == 0) return std::string(d) + "/" + program;
    return {};
}

// ClickHouse takes the statement as the body of a POST. Callers must check both ok and the status,
// because a rejected statement is still an HTTP answer.
eng::HttpResponse Query(int httpPort, const std::string& sql) {
    eng::HttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(httpPort) + "/";
    r.method = "POST";
    r.body = sql;
    r.totalTimeoutMs = 10000;
    return eng::HttpPerform(r);
}

/// Two ClickHouse servers; each knows the cluster "gbtest" of both as its two shards.
class ClickHouseServers {
public:
    // A pid of -1 means that no process was started, and the destructor passes over such a node.
    struct Node {
        int http = 0, tcp = 0;
        pid_t pid = -1;
        // Url("database=single") ends in "/?database=single". Without parameters the question mark
        // is left out.
        std::string Url(const std::string& params = "") const {
            return "http://127.0.0.1:" + std::to_string(http) + "/" + (params.empty() ? "" : "?" + params);
        }
    };
    Node nodes[2];
    // Stays empty when both servers answer. The constructor reports through it instead of
    // throwing, and the fixture reads it to decide whether to skip.
    std::string problem;

    explicit ClickHouseServers(const std::filesystem::path& dir) {
        const std::string binary = Which("clickhouse-server");
        if (binary.empty()) {
            problem = "clickhouse-server is not installed (Debian: apt-get install clickhouse-server)";
            return;
        }
        // All four ports are picked before any configuration is written, because each file names
        // the TCP ports of both nodes.
        for (auto& n : nodes) {
            n.http = gbtest::UnusedLoopbackPort();
            n.tcp = gbtest::UnusedLoopbackPort();
        }
        for (int i = 0; i < 2; ++i) {
            const std::filesystem::path home = dir / ("clickhouse" + std::to_string(i));
            std::filesystem::create_directories(home / "data");
            std::filesystem::create_directories(home / "tmp");
            // The default user has no password but may connect only from the loopback address.
            // Quota values of 0 mean no limit, so a busy test is not cut off.
            std::ofstream(home / "users.xml") << R"(<yandex>
  <profiles><default><max_memory_usage>1000000000</max_memory_usage></default></profiles>
  <users><default><password></password><networks><ip>127.0.0.1</ip></networks><profile>default</profile>
    <quota>default</quota></default></users>
  <quotas><default><interval><duration>3600</duration><queries>0</queries><errors>0</errors><result_rows>0</result_rows>
    <read_rows>0</read_rows><execution_time>0</execution_time></interval></default></quotas>
</yandex>
)";
            // Both files list the same two shards in the same order, so either node can be asked
            // about the whole cluster. Shards reach each other over the TCP ports, while the tests
            // use the HTTP ones.
            std::ofstream(home / "config.xml")
                << "<yandex>\n  <logger><level>warning</level><log>" << (home / "server.log").string()
                << "</log><errorlog>" << (home / "error.log").string() << "</errorlog><console>0</console></logger>\n"
                << "  <http_port>" << nodes[i].http << "</http_port><tcp_port>" << nodes[i].tcp << "</tcp_port>\n"
                << "  <listen_host>127.0.0.1</listen_host>\n  <path>" << (home / "data").string()
                << "/</path><tmp_path>" << (home / "tmp").string() << "/</tmp_path>\n  <users_config>"
                << (home / "users.xml").string()
                << "</users_config>\n  "
                   "<default_profile>default</default_profile><default_database>default</default_database>\n"
                << "  "
                   "<mark_cache_size>268435456</mark_cache_size><uncompressed_cache_size>0</uncompressed_cache_size>\n"
                << "  <max_concurrent_queries>50</max_concurrent_queries>\n"
                << "  <remote_servers><gbtest>\n"
                << "    <shard><replica><host>127.0.0.1</host><port>" << nodes[0].tcp << "</port></replica></shard>\n"
                << "    <shard><replica><host>127.0.0.1</host><port>" << nodes[1].tcp << "</port></replica></shard>\n"
                << "  </gbtest></remote_servers>\n</yandex>\n";
            // Needs a name of its own because argv points into it, so the text has to live until
            // posix_spawn returns.
            const std::string config = "--config-file=" + (home / "config.xml").string();
            char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(config.c_str()), nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // The server's standard output is dropped, while its standard error goes to a file in
            // its own folder, where a failed start can be looked into.
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, (home / "stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            // After a failed spawn the pid has no dependable value, so it is set back to -1 to
            // keep the destructor from signalling some other process.
            if (posix_spawn(&nodes[i].pid, binary.c_str(), &actions, nullptr, argv, environ) != 0) nodes[i].pid = -1;
            posix_spawn_file_actions_destroy(&actions);
        }
        // One limit of 60 seconds covers both servers together: if the first needs 50, the second
        // has 10 left.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (auto& n : nodes) {
            while (true) {
                const eng::HttpResponse r = Query(n.http, "SELECT 1");
                if (r.ok && r.status == 200) break;
                if (std::chrono::steady_clock::now() > limit) {
                    // Returning, unlike throwing, leaves a finished object, so the destructor
                    // still runs and stops whatever has started.
                    problem = "a ClickHouse server did not start (see " + dir.string() + ")";
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }
    ~ClickHouseServers() {
        // Both get the signal before either is waited for, so they shut down side by side.
        for (auto& n : nodes)
            if (n.pid > 0) ::kill(n.pid, SIGTERM);
        for (auto& n : nodes) {
            if (n.pid <= 0) continue;
            // waitpid returns 0 while the server still runs. The loop therefore ends as soon as it
            // is gone, or after 100 waits of 50 ms, about five seconds.
            for (int i = 0; i < 100 && ::waitpid(n.pid, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(n.pid, SIGKILL);
            ::waitpid(n.pid, nullptr, 0);
        }
    }
};

class ClickHouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own pair of servers with empty data, so the tables of one test cannot
        // affect another. A skip in SetUp also keeps the test body from running.
        servers = std::make_unique<ClickHouseServers>(dir.path);
        if (!servers->problem.empty()) GTEST_SKIP() << servers->problem << ": the ClickHouse store is not tested here";
    }
    // Creating a store has a lasting effect on its server: it sets up the tables there. That is
    // why a test may create one and drop it at once.
    std::unique_ptr<ClickHouseEventStore> Store(int node, const std::string& params) {
        ClickHouseEventStore::Options o;
        o.url = servers->nodes[node].Url(params);
        return std::make_unique<ClickHouseEventStore>(o);
    }
    // A failed query gives -1, which cannot be taken for an empty table and fails the checks for
    // more than 0. Counting the local table shows what one shard holds, not the whole cluster.
    int64_t LocalRows(int node, const std::string& table) {
        const eng::HttpResponse r = Query(servers->nodes[node].http, "SELECT count() FROM " + table);
        return r.ok && r.status == 200 ? std::stoll(r.body) : -1;
    }
    // Declared before servers so that it is destroyed after them: the processes have stopped by
    // the time their folder goes.
    gbtest::TempDir dir{"gb_clickhouse"};
    std::unique_ptr<ClickHouseServers> servers;
};

/// Seeded players over nine days: every figure's inputs, in batches that each arrive twice.
std::vector<std::pair<CollectorBatch, std::string>> SeededBatches() {
    // The fixed seed gives the same players and events on each run, so a mismatch can be
    // reproduced.
    std::mt19937 rng(7);
    std::vector<std::pair<CollectorBatch, std::string>> out;
    constexpr int64_t D = 20800;
    const char* kinds[] = {"gameplay_show", "tutorial_0_strike", "tutorial_0_run", "tutorial_0_dash",
                           "battle_1_win",  "battle_2_lose",     "ad_impression",  "user_property"};
    for (int p = 0; p < 24; ++p) {
        const std::string device = "device" + std::to_string(p);
        CollectorBatch batch;
        batch.journal = "journal" + std::to_string(p);
        const int64_t first = D + static_cast<int64_t>(rng() % 3);
        for (uint64_t seq = 1; seq <= 30; ++seq) {
            JournalEntry e;
            e.seq = seq;
            // A player's first event falls on the first day, which is 20800, 20801 or 20802
            // counted from the epoch. Each later one falls 0 to 8 days after it, in no order, so
            // sequence and time disagree on purpose.
            const int64_t day = first + (seq == 1 ? 0 : static_cast<int64_t>(rng() % 9));
            e.timeMs = day * 86400000 + static_cast<int64_t>(rng() % 86400000);
            const std::string kind = kinds[rng() % 8];
            // A property travels on a channel of its own, with the property's name in place of the
            // event and its value as text.
            e.channel = kind == "user_property" ? "user_property" : "events";
            e.event = kind == "user_property" ? "lvl" : kind;
            if (kind == "user_property") e.params = {{"value", std::to_string(1 + rng() % 4)}};
            // The values are 0.125, 0.25, 0.375 or 0.5, all exact in binary. Sums then come out
            // the same in whatever order a store adds them, and the figures can be compared as
            // text.
            if (kind == "ad_impression")
                e.params = {{"ad_format", rng() % 2 ? "rewarded" : "interstitial"}, {"value", 0.125 * (1 + rng() % 4)}};
            batch.events.push_back(std::move(e));
            // Thirty events make batches of 7, 7, 7, 7 and 2. With each sent twice that is ten per
            // player and 240 in all. Only the events are cleared afterwards, so the journal name
            // carries over to the next batch.
            if (batch.events.size() == 7 || seq == 30) {
                out.emplace_back(batch, device);
                out.emplace_back(batch, device);  // sent again
                batch.events.clear();
            }
        }
    }
    // Mixes the players and moves resends away from their originals, so a repeat may arrive after
    // many other batches and later events before earlier ones.
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Joins the fields of an event into one string, so a store that changes a time, a channel or a
// parameter gives a different key. The set makes the order of reading irrelevant.
std::set<std::string> Keys(EventStore& store) {
    std::set<std::string> keys;
    for (const auto& e : store.Events())
        keys.insert(e.journal + "/" + std::to_string(e.entry.seq) + "/" + e.device + "/" + e.entry.channel + "/" +
                    e.entry.event + "/" + std::to_string(e.entry.timeMs) + "/" + e.entry.params.dump());
    return keys;
}

// SQLite serves as the reference: the same batches go to all three stores in the same order, and
// the other two must match its repeats, figures and events.
TEST_F(ClickHouseTest, TheSameEventsCountTheSameInSqliteInOneServerAndAcrossTwoShards) {
    SqliteEventStore sqlite(dir.File("events.db"));
    auto single = Store(0, "database=single");
    // Not among the stores compared below. It has to exist before the first batch, because node 0
    // passes part of the rows on to this shard.
    auto shardB = Store(1, "database=sharded&cluster=gbtest");  // sets up the second shard's tables
    auto sharded = Store(0, "database=sharded&cluster=gbtest");
    EventStore* stores[] = {&sqlite, single.get(), sharded.get()};
    std::size_t repeats[3] = {};
    for (const auto& [batch, device] : SeededBatches())
        for (int i = 0; i < 3; ++i) repeats[i] += stores[i]->Store(batch, device).repeats;
    // Only these two devices are put in an arm, which is why the arm "off" is expected to have
    // exactly one player.
    for (EventStore* s : stores) s->SetUserProperty("device3", "experiment_revive", "off", 1);
    for (EventStore* s : stores) s->SetUserProperty("device4", "experiment_revive", "control", 1);

    const std::vector<Experiment> experiments = {{"revive", {{"control", 0.5, {}}, {"off", 0.5, {}}}}};
    const nlohmann::json expected = ComputeFigures(sqlite.Summaries(), sqlite.AdsPerDay(), experiments);
    // Makes sure that the reference holds data, since three empty stores would agree as well.
    ASSERT_EQ(expected["players"], 24);
    EXPECT_EQ(expected["experiments"][0]["arms"][1]["players"], 1);
    const std::set<std::string> events = Keys(sqlite);
    ASSERT_EQ(events.size(), 24u * 30u);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(repeats[i], repeats[0]) << stores[i]->Describe();
        // Comparing the printed JSON makes a failure show both documents in full. nlohmann keeps
        // object keys sorted, so equal contents print alike.
        EXPECT_EQ(ComputeFigures(stores[i]->Summaries(), stores[i]->AdsPerDay(), experiments).dump(2), expected.dump(2))
            << stores[i]->Describe();
        EXPECT_EQ(Keys(*stores[i]), events) << stores[i]->Describe();
    }
    // The cluster's events live on both shards, each holding a part.
    const int64_t onA = LocalRows(0, "sharded.events_local"), onB = LocalRows(1, "sharded.events_local");
    EXPECT_GT(onA, 0);
    EXPECT_GT(onB, 0);
    EXPECT_EQ(onA + onB, 24 * 30);
}

// Six games send through two collectors, each writing through its own node. Lost answers make a
// game repeat a batch, often to the other collector, so repeats have to be recognised across the
// whole cluster and not just within one process.
TEST_F(ClickHouseTest, TwoCollectorsWritingToOneClusterAtOnceLoseAndDuplicateNothing) {
    const std::string params = "database=game&cluster=gbtest";
    Store(1, params);  // each shard set up once, as the README says
    Store(0, params);
    // Picked before forking, so that the parent and its game threads know where the children
    // listen.
    const int ports[2] = {gbtest::UnusedLoopbackPort(), gbtest::UnusedLoopbackPort()};
    pid_t collectors[2];
    for (int i = 0; i < 2; ++i) {
        std::fflush(nullptr);
        // Done while the test has started no game threads: a forked child keeps only the calling
        // thread, and a lock held by another would stay locked in it for good.
        collectors[i] = ::fork();
        if (collectors[i] == 0) {
            const gbtest::ExpectErrorLogs theChildsBusiness;
            eng::log::SetEnabled(false);
            BackOfficeOptions o;
            // Separate folders leave the cluster as the only thing the two collectors share.
            o.folder = dir.File("collector" + std::to_string(i));
            std::filesystem::create_directories(o.folder);
            o.port = ports[i];
            o.collectLimits = {1000, 1000, 1000};
            ClickHouseEventStore::Options ch;
            ch.url = servers->nodes[i].Url(params);
            BackOffice office(o, std::make_unique<ClickHouseEventStore>(ch),
                              ServerSettings{"collector-token-0123456789"});
            std::string problem;
            // _exit matters here: the child holds a copy of the fixture, and an ordinary way out
            // could run its destructors and stop the ClickHouse servers that the parent still
            // uses.
            if (!office.Start(problem)) ::_exit(3);
            for (;;) ::pause();
        }
    }
    // Wait for both to answer.
    for (int port : ports) {
        // Up to 200 tries 50 ms apart for each collector, so that the games do not spend their
        // first attempts on a port where nobody listens yet.
        for (int i = 0; i < 200; ++i) {
            eng::HttpRequest r;
            r.url = "http://127.0.0.1:" + std::to_string(port) + "/health";
            if (eng::HttpPerform(r).status == 200) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    constexpr int kGames = 6;
    constexpr uint64_t kEvents = 200;
    std::vector<std::thread> games;
    std::atomic<int> lostAnswers{0};
    for (int g = 0; g < kGames; ++g) {
        games.emplace_back([&, g] {
            EventJournal journal(dir.File("game" + std::to_string(g) + ".jsonl"));
            // The generator and its mutex are declared before the uploader because the perform
            // function refers to them and must not outlive them.
            std::mt19937 rng(100 + g);
            std::mutex rngMutex;
            AnalyticsUploader::Options up;
            // Never requested as it stands: the perform function below puts in the collector's
            // port and the player's device for each attempt.
            up.url = "http://127.0.0.1/collect";
            up.batchSize = 20;
            up.firstBackoffSeconds = 0.01;
            up.maxBackoffSeconds = 0.05;
            up.idleSeconds = 0.01;
            // Each request goes to either collector; some answers are lost on the way, so
            // the same batch is often sent again, to the other collector as likely as not.
            up.perform = [&](const eng::HttpRequest& req) {
                // Only the address changes in the copy. The body stays as it was, so a resend
                // carries the same events.
                eng::HttpRequest to = req;
                bool lose = false;
                {
                    // Covers just the random draws. The request itself runs outside the lock.
                    std::lock_guard lock(rngMutex);
                    to.url = "http://127.0.0.1:" + std::to_string(ports[rng() % 2]) + "/collect?device=player" +
                             std::to_string(g);
                    lose = rng() % 3 == 0;
                }
                eng::HttpResponse res = eng::HttpPerform(to);
                // The request has already been carried out, so the collector may well have stored
                // the batch. Turning the good answer into a failure makes the uploader send it
                // again, which is what produces the duplicates.
                if (lose && res.ok) {
                    ++lostAnswers;
                    res.ok = false;
                    res.error = "answer lost";
                }
                return res;
            };
            AnalyticsUploader uploader(journal, up);
            uploader.Start();
            for (uint64_t i = 0; i < kEvents; ++i) journal.Append(JournalChannel::Events, "e", {{"i", i}});
            // A game that cannot finish stops waiting after two minutes, and its missing events
            // then show up in the checks at the end.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (journal.AckedSeq() < kEvents && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            uploader.Stop();
        });
    }
    const gbtest::ExpectErrorLogs lostAnswersAreWarned;
    // The collectors are killed only after all games have finished, since until then they are
    // still needed for the last acknowledgements.
    for (auto& t : games) t.join();
    for (pid_t pid : collectors) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // 1200 events in batches of at most 20 need 60 or more good answers. With one in three lost,
    // about 30 losses are to be expected, so 10 leaves room for chance and still proves that
    // resending took place.
    EXPECT_GT(lostAnswers.load(), 10);

    // Reads through node 0 alone, yet gets the events of both shards.
    auto reader = Store(0, params);
    std::map<std::string, std::vector<uint64_t>> perJournal;
    std::set<std::string> devices;
    for (const auto& e : reader->Events()) {
        perJournal[e.journal].push_back(e.entry.seq);
        devices.insert(e.device);
    }
    // One journal and one device for each game: a batch filed under another player's name would
    // change one of these counts.
    ASSERT_EQ(perJournal.size(), static_cast<std::size_t>(kGames));
    EXPECT_EQ(devices.size(), static_cast<std::size_t>(kGames));
    for (auto& [journal, seqs] : perJournal) {
        std::sort(seqs.begin(), seqs.end());
        ASSERT_EQ(seqs.size(), kEvents) << journal;
        for (uint64_t i = 0; i < kEvents; ++i) ASSERT_EQ(seqs[i], i + 1) << journal;
    }
    // Only a lower bound, as the local tables may hold more rows than the 1200 events. The exact
    // count is required of what the reader returns, which was checked above.
    const int64_t rows = LocalRows(0, "game.events_local") + LocalRows(1, "game.events_local");
    EXPECT_GE(rows, kGames * static_cast<int64_t>(kEvents));
    EXPECT_GT(LocalRows(0, "game.events_local"), 0);
    EXPECT_GT(LocalRows(1, "game.events_local"), 0);
    std::cout << "[ cluster ] " << lostAnswers.load() << " answers lost and batches resent; " << rows
              << " rows stored for " << kGames * kEvents << " events\n";
}

}  // namespace
}  // namespace gb::server
