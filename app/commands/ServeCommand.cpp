/*
 * Registers the `serve` subcommand and, when it is chosen, runs the back office until a stop
 * signal arrives. The callback works in a fixed order: data folder, server settings, event store,
 * signal mask, server start, then a blocking wait. A failure in the settings, the store or the
 * start prints one line to stderr and leaves with CLI::RuntimeError(2), so nothing after it runs.
 * The store is handed over to the BackOffice, which lives on the callback's stack until the
 * command ends.
 */
#include "app/commands/ServeCommand.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>

#include <pthread.h>

#include "engine/core/Log.h"
#include "game/config/Assets.h"
#include "game/config/RemoteConfigManager.h"
#include "server/BackOffice.h"
#include "server/ClickHouseEventStore.h"
#include "server/SqliteEventStore.h"

namespace gb::app {

void AddServeCommand(CLI::App& app, DataDirSetup setup) {
    auto* cmd =
        app.add_subcommand("serve",
                           "Run the back office: the remote configuration, the analytics collector and the dashboard");
    struct Args {
        int port = 8090;
        std::string host = "127.0.0.1";
        std::string clickhouse;
    };
    // Shared because CLI11 keeps references to these fields and fills them while parsing, after
    // this function has returned; the callback's copy of the pointer keeps them alive until then.
    auto args = std::make_shared<Args>();
    cmd->add_option("--port", args->port, "Port to listen on (default 8090; 0: any free one, printed)")
        ->check(CLI::Range(0, 65535));
    cmd->add_option("--host", args->host,
                    "Address to listen on (default 127.0.0.1; put a TLS proxy in front before opening it to players)");
    cmd->add_option("--clickhouse", args->clickhouse,
                    "Keep events in ClickHouse at this HTTP address instead of the embedded SQLite store "
                    "(e.g. http://127.0.0.1:8123/?database=gillblade&cluster=events)");
    cmd->callback([args, setup] {
        const DataDir dirs = setup(DataAccess::ReadWrite);
        server::BackOfficeOptions options;
        options.folder = dirs.root + "/server";
        options.host = args->host;
        options.port = args->port;
        // Without the shipped asset the starter document is an empty JSON object, so its absence
        // does not stop the command.
        options.starterDocument = LoadTextAsset(REMOTE_CONFIG_ASSET).value_or("{}");
        std::error_code ec;
        std::filesystem::create_directories(options.folder, ec);
        // Replaces the mode with 0700, also on a folder that already existed: the operator token
        // and the embedded event store are kept in here.
        std::filesystem::permissions(options.folder, std::filesystem::perms::owner_all, ec);

        std::string problem;
        const auto settings = server::LoadOrCreateServerSettings(options.folder + "/settings.json", problem);
        if (!settings) {
            std::cerr << "serve: " << eng::log::Printable(problem) << std::endl;
            throw CLI::RuntimeError(2);
        }
        std::unique_ptr<server::EventStore> store;
        try {
            if (args->clickhouse.empty()) {
                store = std::make_unique<server::SqliteEventStore>(options.folder + "/events.db");
            } else {
                server::ClickHouseEventStore::Options ch;
                ch.url = args->clickhouse;
                store = std::make_unique<server::ClickHouseEventStore>(ch);
            }
        } catch (const server::StoreError& e) {
            std::cerr << "serve: " << eng::log::Printable(e.what()) << std::endl;
            throw CLI::RuntimeError(2);
        }

        // Every thread started from here on inherits the blocked signals, so only the
        // wait below receives them.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        server::BackOffice office(options, std::move(store), *settings);
        if (!office.Start(problem)) {
            std::cerr << "serve: " << problem << std::endl;
            throw CLI::RuntimeError(2);
        }
        // The port comes from the started server, not from the options: with --port 0 the option
        // still says 0, while office.Port() gives the one to connect to.
        std::cout << "Back office on http://" << options.host << ":" << office.Port() << "/\n"
                  << "  point the game at it: \"backOfficeUrl\": \"http://" << options.host << ":" << office.Port()
                  << "\" in its settings.json\n"
                  << "  configuration: " << office.ConfigPath() << "\n"
                  << "  operator token: in " << options.folder << "/settings.json\n"
                  << std::flush;
        int received = 0;
        // Holds the callback here until SIGINT or SIGTERM is pending. Both must already be
        // blocked, or their default action would end the process before Stop() runs.
        sigwait(&stopSignals, &received);
        eng::log::Info("Back office: stopping ({})", received == SIGINT ? "interrupted" : "terminated");
        office.Stop();
    });
}

}  // namespace gb::app
