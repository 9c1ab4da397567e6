/*
 * Names a recording for download and decides whether a picked file can be played. The checks run
 * in order (the page's own problem, the size, the decoding, the replay's setup), and the first to
 * fail supplies the message.
 */
#include "game/session/ReplayExchange.h"

#include <ctime>

#include <fmt/format.h>

#include "game/match/RecordingFile.h"
#include "game/session/MatchSimulator.h"

namespace gb {
namespace {

LoadedReplay Refused(std::string_view why) {
    LoadedReplay out;
    out.message = "Replay not loaded: " + std::string(why);
    return out;
}

}  // namespace

std::string ReplayDownloadName(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    // tm_year counts from 1900 and tm_mon from 0, hence the additions; zero padding keeps the
    // fields at a fixed width, so names sort by time.
    return fmt::format("gillblade-replay-{:04}{:02}{:02}-{:02}{:02}{:02}{}", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, kRecordingSuffix);
}

LoadedReplay CheckLoadedReplay(std::string_view bytes, std::string_view pickProblem) {
    if (!pickProblem.empty()) return Refused(pickProblem);
    if (bytes.size() > kMaxLoadedReplayBytes)
        return Refused(fmt::format("the file is too big ({} bytes, a replay takes at most {} KiB)", bytes.size(),
                                   kMaxLoadedReplayBytes / 1024));
    RecordingRead read = DecodeRecording(bytes);
    if (!read.recording) return Refused(read.problem);
    // Built only for its verdict, and before the recording is moved out below.
    const ReplaySetup setup = ReplaySetupOf(*read.recording);
    if (!setup.options) return Refused(setup.problem);
    LoadedReplay out;
    out.recording = std::move(read.recording);
    out.message = "Replay loaded";
    return out;
}

}  // namespace gb
