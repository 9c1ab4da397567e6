#include "app/commands/Commands.h"

#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/commands/AnalyticsCommand.h"
#include "app/commands/DataDir.h"
#include "app/commands/Options.h"
#include "app/commands/PlayCommand.h"
#include "app/commands/ReplayCommand.h"
#ifndef __EMSCRIPTEN__
#include "app/commands/ServeCommand.h"
#endif
#include "app/commands/SimulateCommand.h"
#include "app/commands/Settings.h"
#include "app/commands/ValidateContentCommand.h"
#include "engine/core/Log.h"
#include "game/config/Assets.h"

namespace gb::app {

int Run(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) would otherwise kill the process
    // with SIGXFSZ; ignored, it fails with EFBIG, which the store, the settings and
    // the log handle like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);

    CLI::App app{"Gillblade: steer a blade-armed fish through the arena and outlast the bots."};
    // A usage error quotes what was typed; control characters in it reach the terminal
    // escaped. Set before the subcommands are added: they copy it.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return eng::log::Printable(e.what()) + "\nRun with --help for more information.\n";
    });
    app.require_subcommand(0, 1);
    app.fallthrough();  // global options may also follow the subcommand
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder for settings, the profile store and logs (default: $XDG_DATA_HOME/gillblade)");
    // Applied while parsing, so every subcommand sees it.
    app.add_option_function<std::string>(
           "--content", [](const std::string& d) { SetContentDir(d); },
           "Folder of the shipped content (default: the build's content/)")
        ->check(ContentFolder());
    bool quiet = false;
    app.add_flag("--quiet", quiet,
                 "Keep info lines out of the log file too (the terminal shows warnings and errors only either way)");
    // Applied while parsing, so every subcommand's log has it.
    app.add_flag_callback(
        "--debug", [] { eng::log::SetLevel(eng::log::Level::Debug); },
        "Also log debug lines, on the terminal and in the log file");

    // Everything below runs after parsing, when the global options are known.
    auto setup = [&](DataAccess access) {
        if (quiet) eng::log::SetLevel(eng::log::Level::Warn);
        DataDir dirs;
        try {
            dirs = ResolveDataDir(dataDir, access);
        } catch (const DataDirError& e) {
            std::fprintf(stderr, "gillblade: %s\n", eng::log::Printable(e.what()).c_str());
            throw CLI::RuntimeError(2);
        }
        if (access == DataAccess::ReadWrite) eng::log::SetFile(dirs.logFile);
        return dirs;
    };

    AddPlayCommand(app, setup);
    AddSimulateCommand(app);
    AddReplayCommand(app);
    AddValidateContentCommand(app);
    AddAnalyticsCommand(app, setup);
#ifndef __EMSCRIPTEN__
    AddServeCommand(app, setup);  // a desktop server; a page cannot listen
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and the commands' own statuses pass through; every usage error (an
        // unknown option, a value out of its range) is status 2.
        const int status = app.exit(e);
        if (status == 0 || dynamic_cast<const CLI::RuntimeError*>(&e)) return status;
        return 2;
    }
    if (app.get_subcommands().empty()) std::puts(app.help().c_str());
    return 0;
}

}  // namespace gb::app
