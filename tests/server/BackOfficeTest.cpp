// The back office through real sockets: the configuration it serves (and never serves),
// the operator token, the collector's answers, and the game's real uploader against a
// server that is killed, while the game is killed too.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "game/services/AnalyticsUploader.h"
#include "game/services/EventJournal.h"
#include "server/BackOffice.h"
#include "server/SqliteEventStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace gb::server {
namespace {

// Shared by the servers and the operator requests. One test cuts its first ten characters, both as
// a wrong token and as the text to look for in the log.
const std::string kToken = "test-operator-token-0123456789";

// The arms differ only in AB_Revive, true for control and false for off, so the value served to a
// device tells which arm it is in. AdsInterval 25 differs from the 20, 30 and 40 used elsewhere,
// which shows which document was served.
const std::string kGoodConfig = R"({"document": {"AdsInterval": 25, "AB_Revive": true},
  "experiments": [{"name": "revive", "arms": [{"name": "control", "share": 0.5},
                   {"name": "off", "share": 0.5, "overrides": {"AB_Revive": false}}]}]})";

// The temporary stream closes at the end of the statement, so the whole text is in the file before
// the caller goes on to reload or start a server.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// With port 0 the system picks a free port, so tests read the real one from Port(). The kill test
// passes a fixed port because a restarted server must come back at the same address.
BackOfficeOptions Options(const std::string& folder, int port = 0) {
    BackOfficeOptions o;
    o.folder = folder;
    o.port = port;
    o.reloadSeconds = 0.05;
    o.threads = 4;
    o.collectLimits = {1000, 1000, 1000};
    o.configLimits = {1000, 1000, 10000};
    // Served only when the folder has no configuration file. A file that is there but broken gives
    // 503 instead.
    o.starterDocument = R"({"AdsInterval": 20})";
    return o;
}

// The database lies in the given folder, so a second office on the same folder finds the events of
// the first. A failed start is recorded with its reason, but the test goes on and still gets the
// object.
std::unique_ptr<BackOffice> StartOffice(const std::string& folder, BackOfficeOptions options) {
    auto office = std::make_unique<BackOffice>(std::move(options),
                                               std::make_unique<SqliteEventStore>(folder + "/events.db"),
                                               ServerSettings{kToken});
    std::string problem;
    if (!office->Start(problem)) ADD_FAILURE() << problem;
    return office;
}

// Status 0 means that no HTTP answer came at all, so a refused connection fails a status check
// rather than crashing the test.
struct Answer {
    int status = 0;
    std::string body;
    std::string retryAfter;
    // The last argument turns parse exceptions off: a body that is not JSON becomes a discarded
    // value, and the comparison made with it fails.
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

Answer Get(int port, const std::string& path, const std::string& token = "") {
    httplib::Client cli("127.0.0.1", port);
    httplib::Headers headers;
    // An empty token sends no Authorization header at all, which is a different case from sending
    // a wrong one.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto res = cli.Get(path.c_str(), headers);
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Retry-After")};
}

Answer Post(int port, const std::string& path, const std::string& body) {
    httplib::Client cli("127.0.0.1", port);
    auto res = cli.Post(path.c_str(), body, "application/json");
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Retry-After")};
}

// Sequence numbers run from firstSeq to firstSeq + count - 1, so Batch("j1", 3, 5) carries 3 to 7.
// Tests overlap these ranges to provoke repeats. The fixed default time keeps the events
// independent of the clock.
std::string Batch(const std::string& journal, uint64_t firstSeq, int count, const std::string& event = "e",
                  int64_t t = 1798832919291) {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        events.push_back({{"seq", firstSeq + i}, {"ch", "events"}, {"t", t}, {"event", event}, {"params", {{"i", i}}}});
    return nlohmann::json{{"journal", journal}, {"dropped", 0}, {"events", events}}.dump();
}

class BackOfficeTest : public ::testing::Test {
protected:
    // Must stay above folder, which is initialised from it: members are built in the order they
    // are declared.
    gbtest::TempDir dir{"gb_backoffice"};
    std::string folder = dir.path.string();
    std::string ConfigFile() const { return folder + "/config.json"; }
};

TEST_F(BackOfficeTest, ABrokenConfigurationFileIsNeverServedAndTheLastGoodOneStays) {
    WriteFile(ConfigFile(), kGoodConfig);
    auto office = StartOffice(folder, Options(folder));
    const int port = office->Port();
    ASSERT_EQ(Get(port, "/config").Json()["AdsInterval"], 25);

    const gbtest::ExpectErrorLogs brokenFilesAreReported;
    gbtest::LogCapture log;
    // Each text breaks at a different depth: cut-off JSON, a wrong type in the document, a wrong
    // type inside an arm's override, and an empty file. The reason is a fragment that the reported
    // problem must contain.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {R"({"document": {"AdsInterval": 30})", "not valid JSON"},  // saved half-way
        {R"({"document": {"AdsInterval": "30"}})", "AdsInterval"},
        {R"({"document": {"AdsInterval": 30}, "experiments": [{"name": "r", "arms": [
             {"name": "x", "share": 1, "overrides": {"AB_Revive": "no"}}]}]})",
         "AB_Revive"},
        {"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        WriteFile(ConfigFile(), c.text);
        // Called directly so that the new text has been judged before the requests below, without
        // waiting for the watcher.
        EXPECT_FALSE(office->ReloadConfig());
        const Answer served = Get(port, "/config?device=d1");
        EXPECT_EQ(served.status, 200);
        EXPECT_EQ(served.Json()["AdsInterval"], 25) << c.text;
        // A null problem cannot convert to a string and throws, so a broken file that goes
        // unreported fails here too.
        const std::string problem = Get(port, "/api/status", kToken).Json()["config"]["problem"];
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_TRUE(log.Contains(eng::log::Level::Error, "is not served"));
    }
    // Mended: picked up by the watcher on its own.
    WriteFile(ConfigFile(), R"({"document": {"AdsInterval": 40}})");
    // Nobody calls ReloadConfig here, so only the watcher, set to 0.05 seconds, can bring in the
    // 40. After ten seconds the loop gives up, and the check below it reports the failure instead
    // of the test hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Get(port, "/config").Json()["AdsInterval"] != 40 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Get(port, "/config").Json()["AdsInterval"], 40);
    EXPECT_TRUE(Get(port, "/api/status", kToken).Json()["config"]["problem"].is_null());
}

// The file has a boolean where a number belongs, and no good version came before it. The answer
// has to be 503 with a Retry-After, not the starter document, which would hide the mistake.
TEST_F(BackOfficeTest, AServerStartedOnABrokenFileServesNothingRatherThanAGuess) {
    const gbtest::ExpectErrorLogs brokenFilesAreReported;
    WriteFile(ConfigFile(), R"({"document": {"AdsInterval": true}})");
    auto office = StartOffice(folder, Options(folder));
    const Answer a = Get(office->Port(), "/config?device=d1");
    EXPECT_EQ(a.status, 503);
    EXPECT_FALSE(a.retryAfter.empty());
}

TEST_F(BackOfficeTest, ASecondServerOnTheSamePortIsRefusedRatherThanSharingThePlayers) {
    auto office = StartOffice(folder, Options(folder));
    gbtest::TempDir other{"gb_backoffice_other"};
    // The second office has a folder and a database of its own, so the port is the only thing the
    // two share and the only cause for the refusal.
    BackOffice second(Options(other.path.string(), office->Port()),
                      std::make_unique<SqliteEventStore>(other.File("events.db")), ServerSettings{kToken});
    std::string problem;
    EXPECT_FALSE(second.Start(problem));
    EXPECT_NE(problem.find("cannot listen"), std::string::npos) << problem;
}

TEST_F(BackOfficeTest, ANewFolderStartsServingTheShippedDocumentAtOnce) {
    auto office = StartOffice(folder, Options(folder));
    const Answer a = Get(office->Port(), "/config?device=d1");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.Json()["AdsInterval"], 20);
    // Without experiments the key is still served, as an empty object, so a reader need not handle
    // its absence.
    EXPECT_EQ(a.Json()["experiments"], nlohmann::json::object());
}

TEST_F(BackOfficeTest, AssignmentsAreTheSameAfterARestartAndReachTheFiguresAsAUserProperty) {
    WriteFile(ConfigFile(), kGoodConfig);
    std::map<std::string, std::string> first;
    int off = 0;
    {
        // The inner scope destroys this office before the next one opens the same folder, which
        // makes it a real restart: what the second one knows comes from the files or is worked out
        // again.
        auto office = StartOffice(folder, Options(folder));
        for (int i = 0; i < 200; ++i) {
            const std::string device = "device" + std::to_string(i);
            const nlohmann::json doc = Get(office->Port(), "/config?device=" + device).Json();
            first[device] = doc["experiments"]["revive"];
            EXPECT_EQ(doc["AB_Revive"], first[device] == "control") << device;
            off += first[device] == "off";
        }
        // Three wins from device0 alone. They should show up below as one player with a win count
        // of 3 in that device's arm.
        ASSERT_EQ(Post(office->Port(), "/collect?device=device0", Batch("journal0", 1, 3, "battle_1_win")).status, 200);
    }
    // With 200 devices at a share of 0.5, about 100 are expected in each arm with a standard
    // deviation near 7. The bounds lie more than five deviations out, so only a skewed split
    // misses them.
    EXPECT_GT(off, 60);
    EXPECT_LT(off, 140);
    auto office = StartOffice(folder, Options(folder));
    for (const auto& [device, arm] : first)
        EXPECT_EQ(Get(office->Port(), "/config?device=" + device).Json()["experiments"]["revive"], arm) << device;
    const nlohmann::json figures = Get(office->Port(), "/api/figures", kToken).Json();
    const auto& arms = figures["experiments"][0]["arms"];
    // The figures list the arms in the order of the configuration: control at 0, off at 1.
    const int armOfDevice0 = first["device0"] == "control" ? 0 : 1;
    EXPECT_EQ(arms[armOfDevice0]["players"], 1);
    EXPECT_EQ(arms[armOfDevice0]["winRate"]["count"], 3);
    // The other 199 devices fetched a configuration but sent no events, so they do not count as
    // players.
    EXPECT_EQ(arms[1 - armOfDevice0]["players"], 0);
}

TEST_F(BackOfficeTest, TheOperatorsEndpointsNeedTheTokenAndTheTokenIsNeverLogged) {
    // Capturing starts before the server does, so the lines logged at startup are searched as
    // well.
    gbtest::LogCapture log;
    auto office = StartOffice(folder, Options(folder));
    for (const std::string path : {"/api/figures", "/api/status"}) {
        EXPECT_EQ(Get(office->Port(), path).status, 401) << path;
        // One character too many here and a ten-character prefix below: only the whole token opens
        // an endpoint, not one that merely begins alike.
        EXPECT_EQ(Get(office->Port(), path, kToken + "x").status, 401) << path;
        EXPECT_EQ(Get(office->Port(), path, kToken.substr(0, 10)).status, 401) << path;
        EXPECT_EQ(Get(office->Port(), path, kToken).status, 200) << path;
    }
    EXPECT_EQ(Get(office->Port(), "/").status, 200);  // the page itself holds no figures
    EXPECT_EQ(Get(office->Port(), "/health").status, 200);
    // Searching for the prefix also catches a shortened token, and the wrong tokens sent above,
    // which begin the same way.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(kToken.substr(0, 10)), std::string::npos) << line.text;
}

TEST_F(BackOfficeTest, TheCollectorRefusesWhatItCannotTakeWithAClearStatusAndStoresARepeatOnce) {
    BackOfficeOptions options = Options(folder);
    options.collectLimits = {0.001, 3, 1000};
    auto office = StartOffice(folder, options);
    const int port = office->Port();
    Answer a = Post(port, "/collect?device=dev1", Batch("j1", 1, 5));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.Json(), nlohmann::json({{"stored", 5}, {"repeats", 0}}));
    // The first batch held 1 to 5 and this one holds 3 to 7, so 3, 4 and 5 are repeats and only 6
    // and 7 are new.
    a = Post(port, "/collect?device=dev1", Batch("j1", 3, 5));  // an overlapping resend
    EXPECT_EQ(a.Json(), nlohmann::json({{"stored", 2}, {"repeats", 3}}));
    // A malformed batch spends the allowance too: with the two before it, it uses up the burst of
    // three, so the valid batch that follows gets 429.
    a = Post(port, "/collect?device=dev1", R"({"journal": "j1", "events": [{"seq": "one"}]})");
    EXPECT_EQ(a.status, 400);
    EXPECT_NE(a.Json()["error"].get<std::string>().find("\"seq\""), std::string::npos);
    a = Post(port, "/collect?device=dev1", Batch("j1", 100, 1));  // the fourth within the burst of three
    EXPECT_EQ(a.status, 429);
    EXPECT_EQ(a.retryAfter, "1");
    // Sent as dev2 because dev1 has used up its allowance. The body is only spaces, so 413 rather
    // than 400 shows that size is judged before content.
    EXPECT_EQ(Post(port, "/collect?device=dev2", std::string(kMaxBatchBytes + 10, ' ')).status, 413);
    // %2F decodes to a slash, which a device id may not contain.
    EXPECT_EQ(Post(port, "/collect?device=bad%2Fid", Batch("j2", 1, 1)).status, 400);

    // Reads the file through a second store while the office still runs. Sequence 100 must be
    // missing, since its batch was answered with 429.
    SqliteEventStore store(folder + "/events.db");
    std::vector<uint64_t> seqs;
    for (const auto& e : store.Events()) {
        seqs.push_back(e.entry.seq);
        EXPECT_EQ(e.device, "dev1");
    }
    std::sort(seqs.begin(), seqs.end());
    EXPECT_EQ(seqs, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7}));
}

// Writers 2k and 2k + 1 send the same journal, device and sequence numbers 1 to 400, in 40 batches
// of 10. Of 3200 events sent, 1600 must be stored and 1600 reported as repeats, whichever twin
// comes first.
TEST_F(BackOfficeTest, BatchesCommittedTogetherAreEachStoredOnceAndEachToldItsOwnOutcome) {
    // Eight writers at once, so batches share transactions; half of what each sends
    // overlaps what another sends.
    SqliteEventStore store(dir.File("events.db"));
    std::atomic<std::size_t> stored{0}, repeats{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&, w] {
            for (int b = 0; b < 40; ++b) {
                CollectorBatch batch;
                batch.journal = "journal" + std::to_string(w / 2);  // two writers per journal
                for (int i = 0; i < 10; ++i) {
                    JournalEntry e;
                    e.seq = static_cast<uint64_t>(b * 10 + i + 1);
                    e.channel = "events";
                    e.event = "e";
                    e.timeMs = 1798832919291;
                    batch.events.push_back(e);
                }
                const StoreOutcome out = store.Store(batch, "device" + std::to_string(w / 2));
                // Checked for each batch, because the totals alone would not show one writer being
                // told the outcome of another's batch.
                EXPECT_EQ(out.stored + out.repeats, 10u);
                stored += out.stored;
                repeats += out.repeats;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(stored.load(), 4u * 400u);
    EXPECT_EQ(repeats.load(), 4u * 400u);
    EXPECT_EQ(store.Events().size(), 4u * 400u);
}

// --- kills --------------------------------------------------------------------------

/// Starts `body` in a forked child that runs until it returns or is killed.
pid_t Fork(const std::function<int()>& body) {
    // The child gets a copy of the parent's unflushed output, which could otherwise be printed
    // twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // The child must leave through _exit: it then never returns into the test, and the exit
    // handlers copied from the parent do not run.
    if (pid == 0) {
        const gbtest::ExpectErrorLogs theChildsBusiness;
        eng::log::SetEnabled(false);
        ::_exit(body());
    }
    return pid;
}

// SIGKILL cannot be caught, so the process gets no chance to tidy up, as in a crash. Waiting for
// its end means the port and files are let go before a replacement starts.
void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST_F(BackOfficeTest, TheGamesUploaderAgainstAServerKilledAtRandomLosesAndDuplicatesNothing) {
    constexpr uint64_t kEvents = 1500;
    // Chosen once by the parent, so that each new server listens where the game already sends.
    const int port = gbtest::UnusedLoopbackPort();
    const std::string journalPath = folder + "/analytics.jsonl";
    const std::string serverFolder = folder + "/server";
    std::filesystem::create_directories(serverFolder);
    WriteFile(serverFolder + "/config.json", R"({"document": {}})");

    // Exits with 3 if it cannot start and otherwise sleeps until killed. Each new server opens the
    // same folder, so it has to carry on from the database its predecessor left.
    auto server = [&] {
        return Fork([&] {
            BackOffice office(Options(serverFolder, port),
                              std::make_unique<SqliteEventStore>(serverFolder + "/events.db"), ServerSettings{kToken});
            std::string problem;
            if (!office.Start(problem)) return 3;
            for (;;) ::pause();
        });
    };
    auto game = [&](unsigned seed) {
        return Fork([&, seed] {
            EventJournal journal(journalPath);
            AnalyticsUploader::Options up;
            up.url = "http://127.0.0.1:" + std::to_string(port) + "/collect?device=dev1";
            up.batchSize = 40;
            up.firstBackoffSeconds = 0.02;
            up.maxBackoffSeconds = 0.1;
            up.idleSeconds = 0.02;
            up.connectTimeoutMs = 500;
            up.totalTimeoutMs = 1000;
            AnalyticsUploader uploader(journal, up);
            uploader.Start();
            std::mt19937 rng(seed);
            // Acknowledged plus pending gives the last number written. With 600 acknowledged and
            // 25 pending, a restarted game goes on at 626 instead of beginning again, so numbering
            // stays unbroken across kills.
            for (uint64_t last = journal.AckedSeq() + journal.Pending(); last < kEvents;) {
                last = journal.Append(JournalChannel::Events, "e", {{"n", last + 1}});
                // About one append in four is followed by a pause of under 3 ms, which spreads the
                // writing out so that kills can land in the middle of it.
                if (rng() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
            }
            while (journal.AckedSeq() < kEvents) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            uploader.Stop();
            return 0;
        });
    };

    // The fixed seed repeats the choices from run to run, though not the exact moment at which a
    // kill strikes.
    std::mt19937 rng(20270101);
    pid_t serverPid = server();
    pid_t gamePid = game(rng());
    int serverKills = 0, gameKills = 0;
    bool gameDone = false;
    int gameStatus = 0;
    for (int round = 0; round < 16 && !gameDone; ++round) {
        // Waits 30 to 249 ms, so a process is sometimes killed soon after starting and sometimes
        // well into its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 220));
        // With WNOHANG the call returns 0 while the game runs. It has to come before the kill,
        // since a finished game is reaped here and its pid must not be used again.
        if (::waitpid(gamePid, &gameStatus, WNOHANG) == gamePid) {
            gameDone = true;
            break;
        }
        if (rng() % 2) {
            KillAndReap(serverPid);
            serverPid = server();
            ++serverKills;
        } else {
            KillAndReap(gamePid);
            gamePid = game(rng());
            ++gameKills;
        }
    }
    // The killing is over. The last server and game now have 90 seconds undisturbed to deliver the
    // rest.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!gameDone && std::chrono::steady_clock::now() < limit) {
        if (::waitpid(gamePid, &gameStatus, WNOHANG) == gamePid) gameDone = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Both children are ended before the ASSERT, which leaves the test at once and would let them
    // run on.
    if (!gameDone) KillAndReap(gamePid);
    KillAndReap(serverPid);
    ASSERT_TRUE(gameDone) << "the game never saw every event acknowledged";
    EXPECT_TRUE(WIFEXITED(gameStatus) && WEXITSTATUS(gameStatus) == 0);
    // Too few kills would let the test pass without having tried anything.
    EXPECT_GT(serverKills + gameKills, 3);

    SqliteEventStore store(serverFolder + "/events.db");
    const std::vector<StoredEvent> stored = store.Events();
    std::vector<uint64_t> seqs;
    for (const auto& e : stored) {
        seqs.push_back(e.entry.seq);
        EXPECT_EQ(e.device, "dev1");
    }
    std::sort(seqs.begin(), seqs.end());
    // The count and the sorted values work together: if 700 were lost and 701 stored twice, the
    // size would still be 1500, but the check at index 699 would find 701.
    ASSERT_EQ(seqs.size(), kEvents) << serverKills << " server kills, " << gameKills << " game kills";
    for (uint64_t i = 0; i < kEvents; ++i) ASSERT_EQ(seqs[i], i + 1);
    std::cout << "[ kills ] " << serverKills << " of the server, " << gameKills << " of the game\n";
}

}  // namespace
}  // namespace gb::server
