/*
 * Registers the `replay` subcommand and runs it in one of two ways. Both read the recording first
 * and report a refusal on stderr; the headless way then replays the match in one call and compares
 * the ends, while the windowed way hands the recording to a ReplayViewer, wraps that in a
 * ReplayScreen and lets the window's loop step and draw it. Each returns an exit status, which the
 * subcommand's callback passes on to CLI11. Unless --log is given, the log is off while the match
 * replays.
 */
#include "app/commands/ReplayCommand.h"

#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <memory>
#include <string>

#include "app/commands/Options.h"
#include "app/commands/ReplayScreen.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/StopRequest.h"
#include "engine/sdl/SdlApp.h"
#include "game/match/RecordingFile.h"
#include "game/session/MatchSimulator.h"
#include "game/session/ReplayViewer.h"

namespace gb::app {

namespace {

// Padded to sixteen digits, so two hashes can be compared by eye: 255 gives 0x00000000000000ff.
// The prefix, the digits and the closing NUL fill the 19 bytes exactly.
std::string Hex(uint64_t v) {
    char buf[19];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
    return buf;
}

int ReplayHeadless(const std::string& path, bool log) {
    const RecordingRead read = ReadRecordingFile(path);
    if (!read.recording) {
        std::cerr << "replay: " << eng::log::Printable(path) << ": " << eng::log::Printable(read.problem) << std::endl;
        return 2;
    }
    const MatchRecording& recorded = *read.recording;
    if (!log) eng::log::SetEnabled(false);
    const ReplayOutcome replayed = ReplayMatch(recorded);
    // Turned on again before the outcome is looked at, so neither return below leaves the log off.
    if (!log) eng::log::SetEnabled(true);
    if (!replayed.problem.empty()) {
        std::cerr << "replay: " << eng::log::Printable(path) << ": " << replayed.problem << std::endl;
        return 2;
    }
    // Flushed before anything goes to stderr, so the two streams keep their order when they share
    // a terminal.
    std::cout << replayed.result << "\nfinal state " << Hex(replayed.finalStateHash) << "\n" << std::flush;
    if (replayed.Matches(recorded)) return 0;
    std::cerr << "replay: the replay ended differently from the recording\n  recorded: " << recorded.result
              << ", final state " << Hex(recorded.finalStateHash) << "\n  replayed: " << replayed.result
              << ", final state " << Hex(replayed.finalStateHash) << std::endl;
    return 1;
}

/// Watches the recording in a window; the refusals are said before any window opens.
int ReplayInWindow(const std::string& path, const std::string& screenshot, int afterFrames, bool log) {
    const RecordingRead read = ReadRecordingFile(path);
    if (!read.recording) {
        std::cerr << "replay: " << eng::log::Printable(path) << ": " << eng::log::Printable(read.problem) << std::endl;
        return 2;
    }
    // The log stays off until the window has closed. The setting outlives this function, so every
    // return from here on has to turn it back on first.
    if (!log) eng::log::SetEnabled(false);
    eng::InstallStopSignalHandlers();
    eng::SdlAppOptions appOptions;
    appOptions.quitAfterFrames = afterFrames;
    appOptions.screenshotPath = screenshot;
    // The window's input lands in an engine of its own, which never runs a frame: the
    // frames are the replay's.
    std::string problem;
    std::unique_ptr<ReplayViewer> viewer = ReplayViewer::Open(*read.recording, problem);
    if (!viewer) {
        if (!log) eng::log::SetEnabled(true);
        std::cerr << "replay: " << eng::log::Printable(path) << ": " << problem << std::endl;
        return 2;
    }
    auto window = eng::SdlApp::Create(appOptions);
    if (!window) {
        if (!log) eng::log::SetEnabled(true);
        std::cerr << "replay: no window could be opened; use --headless" << std::endl;
        return 2;
    }
    eng::Engine controls;
    ReplayScreen screen(std::move(viewer));
    // Done after `controls` is built, so that the replay's engine is the current one when the
    // window starts to run.
    screen.viewer().engine().MakeCurrent();
    eng::AppCallbacks callbacks;
    // The callbacks hold this function's locals by reference, so they must not be called after it
    // returns.
    callbacks.step = [&](double realSeconds) {
        if (!screen.Step(controls.input(), realSeconds)) window->RequestQuit();
    };
    callbacks.render = [&](eng::Canvas2D& canvas) { screen.Draw(canvas); };
    // Asked again at each call, because a seek back gives the viewer a new engine and a reference
    // taken once would go stale.
    callbacks.uiOf = [&]() -> eng::Engine& { return screen.viewer().engine(); };
    window->Run(controls, callbacks);
    const std::optional<bool> same = screen.viewer().EndedAsRecorded();
    if (!log) eng::log::SetEnabled(true);
    std::cout << screen.viewer().Strip() << std::endl;
    // An empty answer is no verdict and counts as 0; only a definite "ended differently" gives 1.
    return same && !*same ? 1 : 0;
}

}  // namespace

void AddReplayCommand(CLI::App& app) {
    struct Args {
        std::string file;
        bool headless = false;
        bool log = false;
        std::string screenshot;
        int afterFrames = 0;
    };
    // Shared because CLI11 fills these fields and runs the callback after this function has
    // returned; the callback's copy of the pointer keeps them alive.
    auto args = std::make_shared<Args>();
    CLI::App* cmd = app.add_subcommand("replay", "Play a recorded match again (a .gbreplay file)");
    cmd->add_option("FILE", args->file, "The recording")->required();
    cmd->add_flag("--headless", args->headless,
                  "Replay at full speed without a window and check the result against the recorded one");
    cmd->add_flag("--log", args->log, "Keep the game's log on while the match replays");
    cmd->add_option("--screenshot", args->screenshot, "Write a PNG of the window to FILE (with --after-frames)");
    cmd->add_option("--after-frames", args->afterFrames, "Quit after N frames (writing the screenshot first)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    cmd->callback([args] {
        if (args->headless) {
            // A status other than 0 leaves as a CLI::RuntimeError carrying it; 0 simply returns.
            if (const int code = ReplayHeadless(args->file, args->log)) throw CLI::RuntimeError(code);
            return;
        }
        if (!args->screenshot.empty()) {
            // Resolved before the recording is read, so a target that cannot be written to is
            // reported at once and not after the match has been watched.
            if (const eng::OutputTarget shot = eng::ResolveOutputPath(args->screenshot); !shot.problem.empty()) {
                std::cerr << "replay: --screenshot " << args->screenshot << " " << shot.problem << std::endl;
                throw CLI::RuntimeError(2);
            }
        }
        if (const int code = ReplayInWindow(args->file, args->screenshot, args->afterFrames, args->log))
            throw CLI::RuntimeError(code);
    });
}

}  // namespace gb::app
