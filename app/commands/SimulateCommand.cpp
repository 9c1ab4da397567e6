/*
 * Registers the simulate subcommand and runs it: the flags fill one shared SimulateArgs, and once
 * parsing is done a callback reads it and picks a mode. Sessions are taken first and return early;
 * otherwise the options, the journal paths and the recording folder are checked, and then either a
 * matrix of cells or a single run is played. Both of these go through Play, which runs the matches
 * and sums them up. Results printed here go to standard output, errors and timings to standard
 * error. Options refused by these checks throw CLI::RuntimeError(2) before a match is played, and
 * a failed run throws 1.
 */
#include "app/commands/SimulateCommand.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>

#include "app/commands/MatchMatrix.h"
#include "app/commands/Options.h"
#include "app/commands/SimJobs.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "game/profile/UserDataService.h"
#include "game/services/EventJournal.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/session/MatchSimulator.h"
#include "game/session/SessionFigures.h"
#include "game/session/SessionRun.h"
#include "game/session/TrackPace.h"

namespace gb {

namespace {

// Everything the command line can set. The parser writes into these fields directly, so an object
// of this type must stay at one address from registration until the callback has run.
struct SimulateArgs {
    SimulationOptions options;
    bool json = false;
    bool timing = false;
    bool log = false;
    // Held the other way round from options.timed; the callback turns it over before the options
    // are validated.
    bool untimed = false;
    bool track = false;
    // Empty means no journal, and then no advert network is made either.
    std::string journal;
    SessionOptions session;
    // 0 stands for "not given": the flag accepts 1 and up, so the callback can test for a value
    // above 0.
    int sessions = 0;
    int jobs = 1;
    bool matrix = false;
    MatrixChoice choice;
};

/// Peak resident set size of this process in kilobytes (Linux reports ru_maxrss in KiB).
long PeakResidentKb() {
    // A failed call gives -1, which the timing lines print as it is; it does not stop the run.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    return usage.ru_maxrss;
}

// Declared ahead of its definition because Play hands it to RunMatches as the per-match callback.
// The unnamed pointer is there for the callback's signature and is not used.
void ReportTiming(const MatchResult& m, void*);

/// Wall-clock throughput of a run: matches per second over the whole run (all
/// threads together) and the speed-up over real time of the matches' play.
void ReportThroughput(const std::vector<MatchResult>& matches, double elapsed, int jobs) {
    double virtualSeconds = 0;
    for (const MatchResult& m : matches) virtualSeconds += m.virtualSeconds;
    // Both values are divisors below, so a run without matches or without measurable time prints
    // nothing.
    if (elapsed <= 0 || matches.empty()) return;
    // For example, 10 matches in 2 s on 4 threads with 600 s of play give 5.0 matches/s, 2 * 1000
    // * 4 / 10 = 800 ms per match per thread, and 600 / 2 = 300x real time.
    std::fprintf(stderr,
                 "throughput: %zu match(es) in %.2f s wall on %d thread(s): %.1f matches/s, %.1f ms per match "
                 "per thread, %.0fx real time\n",
                 matches.size(), elapsed, jobs, static_cast<double>(matches.size()) / elapsed,
                 elapsed * 1000.0 * jobs / static_cast<double>(matches.size()), virtualSeconds / elapsed);
}

/// A run's matches on the chosen threads, or the command's failure.
SimulationSummary Play(const SimulationOptions& options, int jobs, bool timing) {
    // Without timing the callback is null, so no line is printed per match.
    const MatchRun run = RunMatches(options, jobs, timing ? ReportTiming : nullptr);
    if (run.error) {
        std::cerr << "simulate: " << eng::log::Printable(*run.error) << std::endl;
        // 1 marks a run that failed, as opposed to the 2 used for bad options. The throw also
        // means that callers receive only summaries of runs that finished without an error.
        throw CLI::RuntimeError(1);
    }
    return Summarize(run.matches);
}

// Plans all the cells first, so that a bad choice ends the command before a match is played, then
// plays the cells one after another. The threads work inside a cell, not across cells. A cell that
// fails throws out of Play, and no table is printed.
void RunMatrix(const SimulateArgs& args) {
    const MatrixPlan plan = PlanMatrix(args.options, args.choice);
    if (plan.problem) {
        std::cerr << "simulate: " << eng::log::Printable(*plan.problem) << std::endl;
        throw CLI::RuntimeError(2);
    }
    std::vector<MatrixCell> cells;
    std::vector<MatchResult> all;
    const auto start = std::chrono::steady_clock::now();
    for (const SimulationOptions& cell : plan.cells) {
        // Timing is passed as false to keep per-match lines out of a matrix; the throughput of the
        // whole run is reported once at the end.
        cells.push_back({cell.mapId, cell.heroId, cell.gloveId, Play(cell, args.jobs, false)});
        // A second copy of the cell's matches, gathered only for the throughput figures; the table
        // is built from the cells.
        all.insert(all.end(), cells.back().summary.matches.begin(), cells.back().summary.matches.end());
    }
    std::cout << FormatMatrix(args.options, cells) << std::flush;
    if (args.timing)
        ReportThroughput(all, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                         args.jobs);
}

/// `simulate --session K --sessions N`: the sessions of N new profiles on the chosen
/// threads, a line each and the spread of their figures.
void RunManySessions(const SimulateArgs& args) {
    eng::log::SetEnabled(false);
    const auto start = std::chrono::steady_clock::now();
    const SessionsRun run = RunSessions(args.session, args.sessions, args.jobs);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Logging comes back on before the error is looked at, so both the failing and the normal way
    // out leave it on.
    eng::log::SetEnabled(true);
    if (run.error) {
        std::cerr << "simulate: " << eng::log::Printable(*run.error) << std::endl;
        throw CLI::RuntimeError(1);
    }
    std::cout << (args.json ? FormatSessionsJson(args.session, run.sessions)
                            : FormatSessionsTable(args.session, run.sessions))
              << std::flush;
    // A session is the unit of work here, so no more threads are reported than there are sessions:
    // 8 jobs for 3 sessions print as 3 threads.
    if (args.timing)
        std::fprintf(stderr, "throughput: %d session(s) of %d match(es) in %.2f s wall on %d thread(s)\n",
                     args.sessions, args.session.matches, elapsed, std::min(args.jobs, args.sessions));
    // A session that met a problem does not hide the others: the figures are already printed,
    // every problem is then listed, and only after the loop does the command fail.
    bool stopped = false;
    for (size_t i = 0; i < run.sessions.size(); ++i)
        if (!run.sessions[i].problem.empty()) {
            stopped = true;
            // The position in the list gives the seed: with --seed 10 the third session (i = 2) is
            // reported as seed 12, which can be passed to --seed to play that session alone.
            std::fprintf(stderr, "simulate: seed %llu: %s\n", static_cast<unsigned long long>(args.session.seed + i),
                         eng::log::Printable(run.sessions[i].problem).c_str());
        }
    if (stopped) throw CLI::RuntimeError(1);
}

// Prints one line for a finished match, counting from 1 where the index counts from 0. The peak
// memory belongs to the whole process and is a high-water mark, so it never falls from one line to
// the next and cannot be read as the cost of that one match.
void ReportTiming(const MatchResult& m, void*) {
    std::fprintf(stderr, "match %d: %.1f ms wall for %.1f s of virtual time, peak RSS %ld KiB\n", m.index + 1,
                 m.wallSeconds * 1000.0, m.virtualSeconds, PeakResidentKb());
}

}  // namespace

void AddSimulateCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("simulate", "Play whole matches headless with the autopilot and print the results");
    // Shared with the callbacks, which outlive this function: the options below keep references
    // into this object, and the captured pointers keep it alive until the app itself goes.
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
    // Set through a function rather than bound to the field, so that options.maxBot is touched
    // only when the flag is given. That keeps "not given" (the tuning's count) apart from an
    // explicit -1 (each map entry's own count). --match-time and --played work the same way.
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
           "Matches the profile has played before (default: a new profile, whose first match is scripted and coached)")
        ->check(app::WholeNumber(0, UserDataService::kMaxPlayedCount));
    cmd->add_option("--pilot", o.pilotProfile, "AI profile of the autopilot (default: hunter)");
    cmd->add_option("--pilot-skill", o.pilotSkill,
                    "How well the autopilot plays: novice (slow, only leaves the burning water, fights anything), "
                    "average (keeps inside the ring, drinks when hurt, runs from a crowd) or expert (quick, careful, "
                    "picks its fights)")
        ->default_val("average");
    // The flag switches something off, so it writes false itself; the count it is handed does not
    // matter.
    cmd->add_flag_function(
        "--no-bosses", [args](std::int64_t) { args->options.bosses = false; },
        "Play without bosses, to measure what a boss costs or pays the player");
    cmd->add_option("--jobs", args->jobs,
                    "Play the matches on N threads side by side; the output is the same as with one")
        ->default_val(1)
        ->check(app::WholeNumber(1, kMaxJobs));
    cmd->add_flag("--matrix", args->matrix,
                  "Play the run for every hero on every map (or the --heroes, --gloves and --maps given) and print "
                  "one table, a row per cell");
    // The delimiter lets one argument carry several ids: "--heroes a,b" gives two entries. The
    // three lists are read only by RunMatrix.
    cmd->add_option("--heroes", args->choice.heroes, "With --matrix: the heroes (default: all)")->delimiter(',');
    cmd->add_option("--maps", args->choice.maps, "With --matrix: the maps (default: all)")->delimiter(',');
    cmd->add_option("--gloves", args->choice.gloves,
                    "With --matrix: the gloves, each played by every hero (default: each hero's own)")
        ->delimiter(',');
    cmd->add_option("--time-limit", o.timeLimit, "Seconds of virtual time after which a match is cut")
        ->default_val(900)
        ->check(app::PositiveSeconds(app::kMaxTimeLimitSeconds));
    cmd->add_flag("--untimed", args->untimed, "Play until the last fish stands instead of the match clock");
    cmd->add_flag("--immortal", args->options.immortal, "Turn on the developer switch: the player takes no damage");
    cmd->add_option("--record", o.recordFolder,
                    "Write each match's recording into folder DIR (match-001.gbreplay, ...; made when missing), "
                    "for `replay`");
    cmd->add_flag("--json", args->json, "Print JSON instead of a table");
    cmd->add_flag("--timing", args->timing, "Print wall time per match and peak memory on standard error");
    cmd->add_flag("--log", args->log, "Keep the game's log on while matches run");
    cmd->add_flag("--track", args->track,
                  "After the results, walk a new profile along the progression track with each match's heads "
                  "and print where it stood and what was won when");
    cmd->add_option("--journal", args->journal,
                    "Play the matches as one player's session, with adverts, writing analytics to FILE");
    // The option is kept in a variable so that --sessions can name it as a requirement below.
    auto* sessionOption = cmd->add_option("--session", args->session.matches,
                                          "Play K matches in a row on one new profile through the real boot and "
                                          "screens, printing the progression after each and the session's figures")
                              ->check(app::WholeNumber(1, 100000));
    // needs() makes the parser refuse --sessions without --session, so the callback looks at the
    // count of sessions only inside the session branch.
    cmd->add_option("--sessions", args->sessions,
                    "With --session K: play the sessions of N new profiles (seeds seed .. seed+N-1, on --jobs "
                    "threads) and print each one's figures and their median, quartiles and extremes")
        ->check(app::WholeNumber(1, 100000))
        ->needs(sessionOption);
    cmd->add_flag("--session-adverts", args->session.watchAdverts,
                  "In a session, take every offer that costs a rewarded video (declined by default)");
    // Runs after parsing, when the fields are filled. The order of the steps matters: sessions
    // return before the match options are checked, and all checks come before logging is switched
    // off, so a refused option leaves logging as it was.
    cmd->callback([args, cmd] {
        // Asks whether the flag was given instead of looking at session.matches, so the test does
        // not depend on that field's default.
        if (cmd->count("--session") > 0) {
            // Seed and pilot skill are the only match options carried into a session; the others,
            // such as --map or --hero, are not passed on.
            args->session.seed = args->options.seed;
            args->session.pilotSkill = args->options.pilotSkill;
            if (args->sessions > 0) {
                RunManySessions(*args);
                return;
            }
            // Any code other than 0 becomes the command's exit code.
            if (const int code = PrintSession(args->session, args->json)) throw CLI::RuntimeError(code);
            return;
        }
        // Has to come before the validation and before either way of playing, as they all read
        // options.timed.
        args->options.timed = !args->untimed;
        if (auto problem = ValidateSimulationOptions(args->options)) {
            std::cerr << "simulate: " << eng::log::Printable(*problem) << std::endl;
            throw CLI::RuntimeError(2);
        }
        // The journal and the state file beside it must both be files we may write.
        for (const std::string& path : {args->journal, args->journal + ".ack"}) {
            // Without a journal the list still holds an empty path and ".ack", so the loop is left
            // before either is checked.
            if (args->journal.empty()) break;
            if (const eng::OutputTarget out = eng::ResolveOutputPath(path); !out.problem.empty()) {
                std::cerr << "simulate: --journal " << eng::log::Printable(path) << " " << out.problem << std::endl;
                throw CLI::RuntimeError(2);
            }
        }
        if (!args->options.recordFolder.empty()) {
            std::error_code ec;
            // The error_code form reports a failure through ec instead of throwing. Its return
            // value is no use as a test, since it is also false when the folder already exists.
            std::filesystem::create_directories(args->options.recordFolder, ec);
            // A matrix would write every cell's match-001; a session's adverts are not
            // part of a recording.
            // Nor does a recording say that bosses were off.
            const bool combined = args->matrix || !args->journal.empty() || !args->options.bosses;
            if (combined || ec || !std::filesystem::is_directory(args->options.recordFolder)) {
                std::cerr << "simulate: --record " << eng::log::Printable(args->options.recordFolder)
                          << (combined ? " cannot be combined with --matrix, --journal or --no-bosses"
                                       : " is not a folder that can be made")
                          << std::endl;
                throw CLI::RuntimeError(2);
            }
        }
        if (!args->log) eng::log::SetEnabled(false);
        if (args->matrix) {
            RunMatrix(*args);
            if (!args->log) eng::log::SetEnabled(true);
            return;
        }
        // Declared at this level so that both live until the run is over and reported: the options
        // hold only plain pointers to them.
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
        const auto start = std::chrono::steady_clock::now();
        const SimulationSummary summary = Play(args->options, args->jobs, args->timing);
        // Read before anything is formatted or printed, so the throughput covers the playing
        // alone.
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<TrackPaceRow> pace;
        // Walked while logging is still as it was for the matches, so the walk adds no log lines
        // of its own unless --log is given. The heads are passed on in the order of the summary's
        // matches.
        if (args->track) {
            std::vector<int> heads;
            for (const MatchResult& m : summary.matches) heads.push_back(m.heads);
            pace = WalkTrackPace(heads);
        }
        if (!args->log) eng::log::SetEnabled(true);
        std::cout << (args->json ? FormatSummaryJson(args->options, summary)
                                 : FormatSummaryTable(args->options, summary))
                  << std::flush;
        if (args->track)
            std::cout << "\nProgression track (a new profile, every match after the scripted ones):\n"
                      << FormatTrackPace(pace) << std::flush;
        if (args->timing) {
            double wall = 0;
            // A sum over matches, not elapsed time: 4 matches of 500 ms give 2000 ms even if two
            // threads finished them in about one second.
            for (const MatchResult& m : summary.matches) wall += m.wallSeconds;
            std::fprintf(stderr, "total: %.1f ms wall for %zu match(es), peak RSS %ld KiB\n", wall * 1000.0,
                         summary.matches.size(), PeakResidentKb());
            // A run with a journal is one player's session, so it is counted as one thread
            // whatever --jobs says.
            ReportThroughput(summary.matches, elapsed, args->options.journal ? 1 : args->jobs);
        }
    });
}

}  // namespace gb
