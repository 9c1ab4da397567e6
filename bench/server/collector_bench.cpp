// The collector under load: how many events per second one core stores, and how long
// the acknowledgement takes at that rate.
//
//   bench_collector [--clickhouse URL] [--seconds S] [--batch N] [--clients C]
//
// The server runs in a child process pinned to one CPU (so "one core" is the whole
// server: HTTP, reading and storing; its request threads share that CPU); C client threads on the
// other CPUs send batches of N events, a connection each as the game's uploader does,
// as fast as they are acknowledged, each batch from its own journal and sequence range. Prints the stored
// events per second and the median and 99th percentile of the acknowledgement times
// (a closed loop: the rate is the one the server sustains). Default: the embedded
// SQLite store in a temporary folder; with --clickhouse, that server (database
// bench_collector, dropped first).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "server/BackOffice.h"
#include "server/ClickHouseEventStore.h"
#include "server/SqliteEventStore.h"

namespace {

int FreePort() {
    // Bound, read and closed: nothing of ours keeps listening on it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string BatchBody(int client, uint64_t firstSeq, int n) {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        events.push_back({{"seq", firstSeq + i},
                          {"ch", "events"},
                          {"t", 1798832919291 + static_cast<int64_t>(firstSeq + i) * 1000},
                          {"event", i % 10 == 0 ? "battle_1_win" : "battle_1_strike"},
                          {"params", {{"n", i}}}});
    return nlohmann::json{{"journal", "bench" + std::to_string(client)}, {"dropped", 0}, {"events", events}}.dump();
}

}  // namespace

int main(int argc, char** argv) {
    std::string clickhouse;
    double seconds = 5;
    int batch = 100, clients = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--clickhouse") clickhouse = argv[i + 1];
        else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--batch") batch = std::atoi(argv[i + 1]);
        else if (a == "--clients") clients = std::atoi(argv[i + 1]);
    }
    eng::log::SetLevel(eng::log::Level::Warn);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("gb_bench_collector_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    if (!clickhouse.empty()) {
        eng::HttpRequest drop;
        drop.url = clickhouse.substr(0, clickhouse.find('?'));
        drop.method = "POST";
        drop.body = "DROP DATABASE IF EXISTS bench_collector";
        eng::HttpPerform(drop);
        clickhouse += (clickhouse.find('?') == std::string::npos ? "?" : "&") + std::string("database=bench_collector");
    }
    const int port = FreePort();
    std::fflush(nullptr);
    const pid_t server = ::fork();
    if (server == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        sched_setaffinity(0, sizeof one, &one);
        gb::server::BackOfficeOptions o;
        o.folder = folder.string();
        o.port = port;
        o.threads = clients + 2;  // all on the one CPU: they wait on the network and the disk, not compute
        o.collectLimits = {1e9, 1e9, 1000};
        std::unique_ptr<gb::server::EventStore> store;
        if (clickhouse.empty()) {
            store = std::make_unique<gb::server::SqliteEventStore>((folder / "events.db").string());
        } else {
            gb::server::ClickHouseEventStore::Options ch;
            ch.url = clickhouse;
            store = std::make_unique<gb::server::ClickHouseEventStore>(ch);
        }
        const std::string describe = store->Describe();
        gb::server::BackOffice office(o, std::move(store), gb::server::ServerSettings{"bench-token-0123456789"});
        std::string problem;
        if (!office.Start(problem)) ::_exit(3);
        for (;;) ::pause();
    }
    for (int i = 0; i < 200; ++i) {
        httplib::Client probe("127.0.0.1", port);
        if (auto r = probe.Get("/health"); r && r->status == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Bodies made before the clock starts: the figure is the server's, not JSON writing.
    const int perClient = 4000;
    std::vector<std::vector<std::string>> bodies(clients);
    for (int c = 0; c < clients; ++c)
        for (int b = 0; b < perClient; ++b) bodies[c].push_back(BatchBody(c, 1 + uint64_t(b) * batch, batch));

    std::atomic<bool> stop{false};
    std::atomic<uint64_t> stored{0};
    std::mutex latMutex;
    std::vector<double> latencies;
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", port);
            cli.set_tcp_nodelay(true);  // as the game's HTTP client does (and, like it, a connection per batch)
            std::vector<double> mine;
            for (int b = 0; b < perClient && !stop; ++b) {
                const auto t0 = std::chrono::steady_clock::now();
                auto r = cli.Post("/collect?device=bench" + std::to_string(c), bodies[c][b], "application/json");
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (!r || r->status != 200) {
                    std::fprintf(stderr, "batch refused: %s\n",
                                 r ? (std::to_string(r->status) + " " + r->body).c_str()
                                   : httplib::to_string(r.error()).c_str());
                    continue;
                }
                stored += nlohmann::json::parse(r->body)["stored"].get<uint64_t>();
                mine.push_back(ms);
            }
            std::lock_guard lock(latMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    std::filesystem::remove_all(folder);
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, std::size_t(p * latencies.size()))];
    };
    std::printf(
        "collector on %s, server on one core, %d clients, batches of %d: %.0f events/s stored; "
        "acknowledgement p50 %.2f ms, p99 %.2f ms (%zu batches in %.1f s)\n",
        clickhouse.empty() ? "SQLite" : "ClickHouse", clients, batch, stored / elapsed, pct(0.5), pct(0.99),
        latencies.size(), elapsed);
    return 0;
}
