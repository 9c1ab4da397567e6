// The `serve` subcommand: the back office (server/BackOffice.h) on one port until
// interrupted (Ctrl-C or SIGTERM finish the requests in flight, then end).
//
//   gillblade serve [--port N (0: any free port)] [--host ADDR] [--data-dir DIR] [--clickhouse URL]
//
// Its folder is `server` inside the data folder (DIR, or the game's default one): the
// operator's config.json, the server's settings.json (the operator token) and the
// embedded store events.db (with --clickhouse, the events go to ClickHouse instead:
// server/ClickHouseEventStore.h). A new folder is set up at once: the shipped
// configuration with no experiment, a new token, an empty store.
#pragma once

#include <CLI/CLI.hpp>

#include "app/commands/DataDir.h"

namespace gb::app {

void AddServeCommand(CLI::App& app, DataDirSetup setup);

}  // namespace gb::app
