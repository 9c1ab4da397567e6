#include "app/commands/SimulateCommand.h"

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "engine/core/Log.h"
#include "game/session/MatchSimulator.h"

namespace gb {

namespace {

struct SimulateArgs {
    SimulationOptions options;
    bool json = false;
    bool timing = false;
    bool log = false;
    bool untimed = false;
};

/// Peak resident set size of this process in kilobytes (Linux reports ru_maxrss in KiB).
long PeakResidentKb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    return usage.ru_maxrss;
}

void ReportTiming(const MatchResult& m, void*) {
    std::fprintf(stderr, "match %d: %.1f ms wall for %.1f s of virtual time, peak RSS %ld KiB\n", m.index + 1,
                 m.wallSeconds * 1000.0, m.virtualSeconds, PeakResidentKb());
}

}  // namespace

void AddSimulateCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("simulate", "Play whole matches headless with the autopilot and print the results");
    auto args = std::make_shared<SimulateArgs>();
    SimulationOptions& o = args->options;
    cmd->add_option("--map", o.mapId, "Map id (default: the catalogue's first)");
    cmd->add_option("--hero", o.heroId, "Hero id (default: the catalogue's first)");
    cmd->add_option("--glove", o.gloveId, "Glove id (default: the catalogue's first)");
    cmd->add_option("--seed", o.seed, "Seed of the first match; match i uses seed + i")->default_val(1);
    cmd->add_option("--matches", o.matches, "Number of matches")->default_val(1);
    cmd->add_option("--wins", o.wins, "Matches the profile has won (chooses the bot line-up)")->default_val(0);
    cmd->add_option_function<int>(
        "--max-bot", [args](int n) { args->options.maxBot = n; },
        "Bots kept by the line-up (-1: each map entry's own count; default: the tuning's)");
    cmd->add_option_function<int>(
        "--match-time", [args](int n) { args->options.matchTime = n; },
        "Seconds on the match clock (default: the tuning's TimeMatch)");
    cmd->add_option_function<int>(
        "--played", [args](int n) { args->options.playedBefore = n; },
        "Matches the profile has played before (default: a new profile, whose first match is scripted and coached)");
    cmd->add_option("--pilot", o.pilotProfile, "AI profile of the autopilot (default: hunter)");
    cmd->add_option("--time-limit", o.timeLimit, "Seconds of virtual time after which a match is cut")
        ->default_val(900);
    cmd->add_flag("--untimed", args->untimed, "Play until the last fish stands instead of the match clock");
    cmd->add_flag("--immortal", args->options.immortal, "Turn on the developer switch: the player takes no damage");
    cmd->add_flag("--json", args->json, "Print JSON instead of a table");
    cmd->add_flag("--timing", args->timing, "Print wall time per match and peak memory on standard error");
    cmd->add_flag("--log", args->log, "Keep the game's log on while matches run");
    cmd->callback([args] {
        args->options.timed = !args->untimed;
        if (auto problem = ValidateSimulationOptions(args->options)) {
            std::cerr << "simulate: " << *problem << std::endl;
            throw CLI::RuntimeError(2);
        }
        if (!args->log) eng::log::SetEnabled(false);
        const SimulationSummary summary = RunSimulation(args->options, args->timing ? ReportTiming : nullptr);
        if (!args->log) eng::log::SetEnabled(true);
        std::cout << (args->json ? FormatSummaryJson(args->options, summary)
                                 : FormatSummaryTable(args->options, summary))
                  << std::flush;
        if (args->timing) {
            double wall = 0;
            for (const MatchResult& m : summary.matches) wall += m.wallSeconds;
            std::fprintf(stderr, "total: %.1f ms wall for %zu match(es), peak RSS %ld KiB\n", wall * 1000.0,
                         summary.matches.size(), PeakResidentKb());
        }
    });
}

}  // namespace gb
