#include "app/commands/Commands.h"

#include <CLI/CLI.hpp>

#include "app/commands/DataDir.h"
#include "engine/core/Log.h"

namespace gb::app {

int Run(int argc, char** argv) {
    CLI::App app{"Gillblade: steer a blade-armed fish through the arena and outlast the bots."};
    app.require_subcommand(0, 1);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder for settings, the profile store and logs (default: $XDG_DATA_HOME/gillblade)");

    bool ran = false;
    auto* play = app.add_subcommand("play", "Start the game");
    play->callback([&] { ran = true; });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    DataDir dirs = ResolveDataDir(dataDir);
    eng::log::SetFile(dirs.logFile);
    if (app.get_subcommands().empty()) {
        std::puts(app.help().c_str());
        return 0;
    }
    (void)ran;
    return 0;
}

}  // namespace gb::app
