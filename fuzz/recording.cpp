// A recording file with arbitrary contents: a damaged, truncated or hostile .gbreplay.
//
// Properties: reading never crashes nor allocates past the caps; a file that is read
// gives a recording whose fields keep their ranges, which written again reads back
// equal (what the reader accepts, the writer can say).
#include <cmath>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/match/RecordingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const gb::RecordingRead read = gb::DecodeRecording(gbfuzz::Text(data, size));
    gbfuzz::Check(read.recording.has_value() != !read.problem.empty(), "either a recording or a problem");
    if (!read.recording) return 0;
    const gb::MatchRecording& r = *read.recording;
    gbfuzz::Check(!r.mapId.empty() && !r.heroId.empty() && !r.gloveId.empty(), "the ids are named");
    gbfuzz::Check(r.frames.size() <= gb::kMaxRecordedFrames, "the frames keep to their cap");
    for (const gb::RecordedFrame& f : r.frames) {
        gbfuzz::Check(f.dt >= 0 && f.dt <= 1, "a frame lasts 0-1 s");
        gbfuzz::Check(std::isfinite(f.command.steer.x) && std::isfinite(f.command.steer.y), "a steer is finite");
    }
    const gb::RecordingRead again = gb::DecodeRecording(gb::EncodeRecording(r));
    gbfuzz::Check(again.recording && *again.recording == r, "a recording read is written and read back equal");
    return 0;
}
