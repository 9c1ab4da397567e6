#include "app/commands/ReplayCommand.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/match/RecordingFile.h"
#include "game/session/MatchSimulator.h"

namespace gb::app {

namespace {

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
    if (!log) eng::log::SetEnabled(true);
    if (!replayed.problem.empty()) {
        std::cerr << "replay: " << eng::log::Printable(path) << ": " << replayed.problem << std::endl;
        return 2;
    }
    std::cout << replayed.result << "\nfinal state " << Hex(replayed.finalStateHash) << "\n" << std::flush;
    if (replayed.Matches(recorded)) return 0;
    std::cerr << "replay: the replay ended differently from the recording\n  recorded: " << recorded.result
              << ", final state " << Hex(recorded.finalStateHash) << "\n  replayed: " << replayed.result
              << ", final state " << Hex(replayed.finalStateHash) << std::endl;
    return 1;
}

}  // namespace

void AddReplayCommand(CLI::App& app) {
    struct Args {
        std::string file;
        bool headless = false;
        bool log = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* cmd = app.add_subcommand("replay", "Play a recorded match again (a .gbreplay file)");
    cmd->add_option("FILE", args->file, "The recording")->required();
    cmd->add_flag("--headless", args->headless,
                  "Replay at full speed without a window and check the result against the recorded one");
    cmd->add_flag("--log", args->log, "Keep the game's log on while the match replays");
    cmd->callback([args] {
        if (!args->headless) {
            std::cerr << "replay: playback in the window is not available yet; use --headless" << std::endl;
            throw CLI::RuntimeError(2);
        }
        if (const int code = ReplayHeadless(args->file, args->log)) throw CLI::RuntimeError(code);
    });
}

}  // namespace gb::app
