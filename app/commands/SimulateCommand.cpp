#include "app/commands/SimulateCommand.h"

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>

#include "app/commands/Options.h"
#include "engine/core/Log.h"
#include "game/services/EventJournal.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/session/MatchSimulator.h"
#include "game/session/SessionRun.h"
#include "game/session/TrackPace.h"

namespace gb {

namespace {

struct SimulateArgs {
    SimulationOptions options;
    bool json = false;
    bool timing = false;
    bool log = false;
    bool untimed = false;
    bool track = false;
    std::string journal;
    SessionOptions session;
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
    cmd->add_option("--seed", o.seed, "Seed of the first match; match i uses seed + i")
        ->default_val(1)
        ->check(app::SeedNumber());
    cmd->add_option("--matches", o.matches, "Number of matches")->default_val(1)->check(app::WholeNumber(1, 1000000));
    cmd->add_option("--wins", o.wins, "Matches the profile has won (chooses the bot line-up)")
        ->default_val(0)
        ->check(app::WholeNumber(0, std::numeric_limits<int>::max()));
    cmd->add_option_function<int>(
        "--max-bot", [args](int n) { args->options.maxBot = n; },
        "Bots kept by the line-up (-1: each map entry's own count; default: the tuning's)")
        ->check(app::WholeNumber(-1, 10000));
    cmd->add_option_function<int>(
        "--match-time", [args](int n) { args->options.matchTime = n; },
        "Seconds on the match clock (default: the tuning's TimeMatch)")
        ->check(app::WholeNumber(1, static_cast<long long>(app::kMaxTimeLimitSeconds)));
    cmd->add_option_function<int>(
        "--played", [args](int n) { args->options.playedBefore = n; },
        "Matches the profile has played before (default: a new profile, whose first match is scripted and coached)");
    cmd->add_option("--pilot", o.pilotProfile, "AI profile of the autopilot (default: hunter)");
    cmd->add_option("--time-limit", o.timeLimit, "Seconds of virtual time after which a match is cut")
        ->default_val(900)
        ->check(app::PositiveSeconds(app::kMaxTimeLimitSeconds));
    cmd->add_flag("--untimed", args->untimed, "Play until the last fish stands instead of the match clock");
    cmd->add_flag("--immortal", args->options.immortal, "Turn on the developer switch: the player takes no damage");
    cmd->add_flag("--json", args->json, "Print JSON instead of a table");
    cmd->add_flag("--timing", args->timing, "Print wall time per match and peak memory on standard error");
    cmd->add_flag("--log", args->log, "Keep the game's log on while matches run");
    cmd->add_flag("--track", args->track,
                  "After the results, walk a new profile along the progression track with each match's heads "
                  "and print where it stood and what was won when");
    cmd->add_option("--journal", args->journal,
                    "Play the matches as one player's session, with adverts, writing analytics to FILE");
    cmd->add_option("--session", args->session.matches,
                    "Play K matches in a row on one new profile through the real boot and screens, printing the "
                    "progression after each")
        ->check(app::WholeNumber(1, 100000));
    cmd->add_flag("--session-adverts", args->session.watchAdverts,
                  "In a session, take every offer that costs a rewarded video (declined by default)");
    cmd->callback([args, cmd] {
        if (cmd->count("--session") > 0) {
            args->session.seed = args->options.seed;
            if (const int code = PrintSession(args->session, args->json)) throw CLI::RuntimeError(code);
            return;
        }
        args->options.timed = !args->untimed;
        if (auto problem = ValidateSimulationOptions(args->options)) {
            std::cerr << "simulate: " << *problem << std::endl;
            throw CLI::RuntimeError(2);
        }
        if (!args->log) eng::log::SetEnabled(false);
        std::unique_ptr<EventJournal> journal;
        std::unique_ptr<SimulatedAdNetwork> network;
        if (!args->journal.empty()) {
            journal = std::make_unique<EventJournal>(args->journal);
            AdNetworkSettings ads;
            ads.seed = args->options.seed;
            network = std::make_unique<SimulatedAdNetwork>(ads);
            args->options.journal = journal.get();
            args->options.adNetwork = network.get();
        }
        const SimulationSummary summary = RunSimulation(args->options, args->timing ? ReportTiming : nullptr);
        std::vector<TrackPaceRow> pace;
        if (args->track) {
            std::vector<int> heads;
            for (const MatchResult& m : summary.matches) heads.push_back(m.heads);
            pace = WalkTrackPace(heads);
        }
        if (!args->log) eng::log::SetEnabled(true);
        std::cout << (args->json ? FormatSummaryJson(args->options, summary)
                                 : FormatSummaryTable(args->options, summary))
                  << std::flush;
        if (args->track) std::cout << "\nProgression track (a new profile, every match after the scripted ones):\n"
                                   << FormatTrackPace(pace) << std::flush;
        if (args->timing) {
            double wall = 0;
            for (const MatchResult& m : summary.matches) wall += m.wallSeconds;
            std::fprintf(stderr, "total: %.1f ms wall for %zu match(es), peak RSS %ld KiB\n", wall * 1000.0,
                         summary.matches.size(), PeakResidentKb());
        }
    });
}

}  // namespace gb
