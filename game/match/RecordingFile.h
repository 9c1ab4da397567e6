// A recording's file form, and the folder of the player's recordings.
//
// The file: the eight bytes "GBREPLAY", a version (u16, kRecordingVersion), the length
// of the body once decompressed (u32), then the body as one zlib stream. The body is
// little-endian: the setup (fingerprints, seed, ids, profile facts, run options, who
// played), the result and the final state hash, the reason it cannot be replayed (version 2
// on), the frame count, then one entry per
// frame: a byte of flags (steering, strike, power strike, channel; "a new frame
// length follows", "a new steer follows") and only the values that changed since the
// frame before. A frame length that is a whole number of nanoseconds (what the
// window's clock measures) is stored as the change of that number as a varint, any
// one that is a float exactly (what the window's engine measures) as its four bytes,
// any other as its eight; so a simulated match, every frame alike, is a byte a frame
// before compression, and a played one stays far under 64 KB for two minutes. After
// the frames (version 2): the answers outside the command (pause, the panels that hold
// the match; see RecordedAnswer), each as the change of its frame and its kind.
//
// The reader trusts nothing: the file is refused over kMaxRecordingFileBytes before it
// is read, the declared body length over kMaxRecordingBodyBytes before anything is
// decompressed, and decompression stops at the declared length. Every field is
// range-checked; the first problem found is the error, a sentence naming the field
// ("frame 12: a frame length of 7 s, outside 0-1 s"). No partial recording is
// returned.
//
// Recordings are kept in a folder of their own (replays/ in the data folder), written
// atomically (a temporary beside the target, renamed), named
// "<stamp>-<map>-<seed>.gbreplay" so the names sort by age (to the stamp's second; a
// second save under the same name gets "-2" and so on); after each save only the
// newest kKeptRecordings names stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/match/MatchRecording.h"

namespace gb {

/// Version 2 added the online flag, the answers and the reason a match cannot be
/// replayed, and frame lengths as floats; version 3 the player's run of losses and
/// wins going into the match. Older files are still read (with no run).
inline constexpr uint16_t kRecordingVersion = 3;
inline constexpr std::string_view kRecordingMagic = "GBREPLAY";
inline constexpr std::string_view kRecordingSuffix = ".gbreplay";
/// A two-minute match takes tens of kilobytes; 2 MiB leaves room for the longest
/// match the simulator allows without letting a file cost real memory.
inline constexpr std::size_t kMaxRecordingFileBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxRecordingBodyBytes = 8 * 1024 * 1024;
/// Thirty minutes at 60 frames a second: past any match's clock and the simulator's
/// 900 s limit.
inline constexpr std::size_t kMaxRecordedFrames = 60 * 60 * 30;
inline constexpr int kKeptRecordings = 20;

/// The file's bytes.
std::string EncodeRecording(const MatchRecording& recording);

struct RecordingRead {
    std::optional<MatchRecording> recording;
    std::string problem;  ///< empty when `recording` is set
};

/// The recording held by `bytes`, or why they are not one.
RecordingRead DecodeRecording(std::string_view bytes);

/// Reads the file at `path` (a regular file, at most kMaxRecordingFileBytes).
RecordingRead ReadRecordingFile(const std::string& path);

/// Writes the file atomically; nothing on success, else why it failed.
std::optional<std::string> WriteRecordingFile(const std::string& path, const MatchRecording& recording);

struct SavedRecording {
    std::string path;  ///< the file written, when `problem` is empty
    std::string problem;
};

/// Saves `recording` into `folder` (made when missing) under a name starting with
/// `stamp` (a sortable time, "20270101-201530"), then removes all but the newest
/// kKeptRecordings recordings there. Other files in the folder are left alone.
SavedRecording SaveRecording(const std::string& folder, const std::string& stamp, const MatchRecording& recording);

}  // namespace gb
