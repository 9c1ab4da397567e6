// The recording's file form: what goes in comes out, a two-minute match stays small,
// and every kind of bad file is refused with a sentence naming what is wrong. The
// folder of recordings keeps the newest twenty.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Compression.h"
#include "game/match/RecordingFile.h"
#include "tests/support/TempDir.h"

namespace {

using namespace gb;

/// A short match with each kind of frame: the simulator's fixed length, a length of
/// whole nanoseconds (the window's clock), one of neither, steering held and let go,
/// strikes and a channelled power strike.
MatchRecording SmallRecording() {
    MatchRecording r;
    r.rulesFingerprint = 0x19f3d4edbc4200bfull;
    r.contentFingerprint = 0x1234;
    r.seed = 42;
    r.mapId = "CoralReef";
    r.heroId = "Gladiator";
    r.gloveId = "Trident";
    r.gloveLevel = 2;
    r.wins = 3;
    r.played = 7;
    r.level = 4;
    r.tutorialStep = 3;
    r.lossStreak = 2;
    r.countryCode = "FR";
    r.matchTime = 30;
    r.pilotSkill = "average";
    r.pilotProfile = "hunter";
    r.result = "win, rank 1, kills 2, heads 2, 30.00 s";
    r.finalStateHash = 0xfeedface;
    auto frame = [&r](double dt, eng::Vec2 steer, bool steering, bool strike = false, bool power = false,
                      bool channel = false) {
        r.frames.push_back({dt, {steer, steering, strike, power, channel}});
    };
    frame(1.0 / 60, {0.6f, 0.8f}, true);
    frame(1.0 / 60, {0.6f, 0.8f}, true, true);
    frame(17000123 / 1e9, {-0.1f, 0.99f}, true);
    frame(16000001 / 1e9, {-0.1f, 0.99f}, false, false, true, true);
    frame(0.0169999, {0, 0}, false);
    frame(0, {0, 0}, false);  // a frame of no time
    frame(0, {0, 0}, false);  // the same again: its flags byte alone
    return r;
}

/// SmallRecording as a person's match in the window: its frame lengths the engine's
/// floats, the answers outside the command, the trial it was offered and the frame
/// loop it started in.
MatchRecording PlayedRecording() {
    MatchRecording r = SmallRecording();
    r.pilotSkill.clear();
    r.pilotProfile.clear();
    r.online = true;
    r.trialHero = "Manta";
    r.trialDraw = 3;
    r.clock = eng::FrameClock{31.25, 32.5, 1781, 0.0125, 1, 0.02f};
    r.frames[4].dt = static_cast<double>(0.0171234f);
    r.answers = {{1, RecordedAnswer::Kind::Paused},
                 {3, RecordedAnswer::Kind::Resumed},
                 {3, RecordedAnswer::Kind::OfferClosed},
                 {6, RecordedAnswer::Kind::ReviveDeclined}};
    return r;
}

TEST(RecordingFileTest, WhatIsWrittenIsReadBackExactly) {
    const MatchRecording r = SmallRecording();
    const RecordingRead back = DecodeRecording(EncodeRecording(r));
    ASSERT_TRUE(back.recording) << back.problem;
    EXPECT_EQ(*back.recording, r);

    MatchRecording bare = r;  // the optional fields absent, a person's match
    bare.matchTime.reset();
    bare.maxBot = -1;
    bare.pilotSkill.clear();
    bare.pilotProfile.clear();
    bare.countryCode.clear();
    const RecordingRead bareBack = DecodeRecording(EncodeRecording(bare));
    ASSERT_TRUE(bareBack.recording) << bareBack.problem;
    EXPECT_EQ(*bareBack.recording, bare);

    const MatchRecording played = PlayedRecording();
    const RecordingRead playedBack = DecodeRecording(EncodeRecording(played));
    ASSERT_TRUE(playedBack.recording) << playedBack.problem;
    EXPECT_EQ(*playedBack.recording, played);
}

TEST(RecordingFileTest, AFileOfTheFirstVersionIsStillRead) {
    // The first version's body is today's without what the later ones added: the
    // fields after the final state hash (two empty texts, the trial's draw, no clock,
    // the two runs) and the answers' count at the end. It was made before the run
    // moved the line-up, so it reads with no run.
    MatchRecording r = SmallRecording();
    r.lossStreak = r.winStreak = 0;
    const std::string file = EncodeRecording(r);
    std::string body = eng::InflateBounded(file.substr(14), 1 << 24).bytes;
    const size_t added = body.find(r.result) + r.result.size() + 8;
    body.erase(added, 2 + 2 + 4 + 1 + 4 + 4);
    body.pop_back();
    std::string v1(kRecordingMagic);
    v1 += '\x01';
    v1 += '\0';
    for (int i = 0; i < 4; ++i) v1 += static_cast<char>((body.size() >> (8 * i)) & 0xff);
    v1 += eng::Deflate(body);
    const RecordingRead back = DecodeRecording(v1);
    ASSERT_TRUE(back.recording) << back.problem;
    EXPECT_EQ(*back.recording, r);
}

TEST(RecordingFileTest, ATwoMinuteMatchPlayedInTheWindowIsWellUnder64KB) {
    // Every frame's length a few hundred microseconds off 1/60 s, as the window's engine
    // measures it (a float); a finger dragging the
    // stick (the direction of a whole-pixel offset) one second in two, holding it still
    // in between, and a strike now and then. (A simulated match, every frame alike, is
    // measured in ReplayTest.)
    MatchRecording played = SmallRecording();
    played.frames.clear();
    uint64_t noise = 12345;
    auto next = [&noise](int range) {
        noise = noise * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((noise >> 33) % static_cast<uint64_t>(range));
    };
    int dx = 0, dy = 40;
    for (int i = 0; i < 120 * 60; ++i) {
        RecordedFrame f;
        f.dt = static_cast<double>(static_cast<float>((16'666'667 + next(600'000) - 300'000) / 1e9));
        if ((i / 60) % 2 == 0) {
            dx = std::clamp(dx + next(7) - 3, -60, 60);
            dy = std::clamp(dy + next(7) - 3, -60, 60);
        }
        const float length = std::max(1.0f, std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
        f.command.steer = {static_cast<float>(dx) / length, static_cast<float>(dy) / length};
        f.command.steering = true;
        f.command.strike = next(40) == 0;
        played.frames.push_back(f);
    }
    const std::string bytes = EncodeRecording(played);
    std::printf("a two-minute match played in the window: %zu bytes\n", bytes.size());
    RecordProperty("bytes", static_cast<int>(bytes.size()));
    EXPECT_LT(bytes.size(), 40u * 1024);
    const RecordingRead back = DecodeRecording(bytes);
    ASSERT_TRUE(back.recording) << back.problem;
    EXPECT_EQ(*back.recording, played);
}

// --- bad files -------------------------------------------------------------------

constexpr size_t kHeader = 14;  // magic, version, body length

/// The decompressed body of a file made by EncodeRecording.
std::string BodyOf(const std::string& file) { return eng::InflateBounded(file.substr(kHeader), 1 << 24).bytes; }

/// A file around `body`, declaring `declared` bytes (the body's own length by default).
std::string Wrap(const std::string& body, long declared = -1) {
    const auto n = static_cast<uint32_t>(declared < 0 ? static_cast<long>(body.size()) : declared);
    std::string out(kRecordingMagic);
    out += static_cast<char>(kRecordingVersion & 0xff);
    out += static_cast<char>(kRecordingVersion >> 8);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xff);
    return out + eng::Deflate(body);
}

std::string Encoded(const std::function<void(MatchRecording&)>& edit) {
    MatchRecording r = SmallRecording();
    edit(r);
    return EncodeRecording(r);
}

struct BadFile {
    const char* name;
    std::function<std::string()> bytes;
    const char* problem;
};

class RecordingReader : public ::testing::TestWithParam<BadFile> {};

TEST_P(RecordingReader, RefusesABadFileSayingWhatIsWrong) {
    const RecordingRead read = DecodeRecording(GetParam().bytes());
    EXPECT_FALSE(read.recording);
    EXPECT_NE(read.problem.find(GetParam().problem), std::string::npos) << read.problem;
}

const std::string& Good() {
    static const std::string bytes = EncodeRecording(SmallRecording());
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingReader,
    ::testing::Values(
        BadFile{"empty", [] { return std::string(); }, "not a recording"},
        BadFile{"other_file", [] { return std::string("{\"json\": true}"); }, "not a recording"},
        BadFile{"truncated_header", [] { return Good().substr(0, 11); }, "truncated"},
        BadFile{"wrong_version",
                [] {
                    std::string b = Good();
                    b[8] = static_cast<char>(kRecordingVersion + 1);
                    return b;
                },
                "version 4 is not one this game reads (it reads versions 1-3)"},
        BadFile{"oversize_file", [] { return Good() + std::string(kMaxRecordingFileBytes, 'x'); },
                "more than the 2097152"},
        BadFile{"oversize_claim", [] { return Wrap(BodyOf(Good()), 1L << 30); }, "claims 1073741824 bytes"},
        // A body that inflates past what the header declares: stopped at the bound.
        BadFile{"bomb", [] { return Wrap(std::string(1 << 20, '\0'), 100); }, "holds more than 100 bytes"},
        BadFile{"truncated_stream", [] { return Good().substr(0, Good().size() - 6); }, "truncated"},
        BadFile{"damaged_stream",
                [] {
                    std::string b = Good();
                    for (size_t i = kHeader + 2; i < b.size(); i += 3) b[i] = static_cast<char>(b[i] ^ 0x5a);
                    return b;
                },
                "damaged"},
        BadFile{"after_stream", [] { return Good() + "tail"; }, "bytes follow the end of the compressed data"},
        BadFile{"short_body", [] { return Wrap(BodyOf(Good()), static_cast<long>(BodyOf(Good()).size()) + 5); },
                "truncated: the recording holds"},
        BadFile{"truncated_body",
                [] {
                    const std::string body = BodyOf(Good());
                    return Wrap(body.substr(0, body.size() - 3));
                },
                "truncated: the data ends inside frame 4's steer"},
        BadFile{"trailing_bytes", [] { return Wrap(BodyOf(Good()) + "x"); }, "bytes follow the last answer"},
        BadFile{"two_frame_lengths",
                [] {
                    // Three frames of nothing: the body ends with their three flags bytes, the
                    // empty frame lengths' size (four zero bytes) and no answers (one byte).
                    MatchRecording r = SmallRecording();
                    r.frames.assign(3, RecordedFrame{});
                    std::string body = BodyOf(EncodeRecording(r));
                    body[body.size() - 6] = static_cast<char>(0x30);
                    return Wrap(body);
                },
                "frame 2: two frame lengths"},
        BadFile{"answer_past_the_end",
                [] { return Encoded([](MatchRecording& r) {
                         r.answers = {{7, RecordedAnswer::Kind::Paused}};
                     }); },
                "answer 0: frame 7 is past the last frame"},
        BadFile{"unknown_answer",
                [] {
                    return Encoded([](MatchRecording& r) { r.answers = {{2, static_cast<RecordedAnswer::Kind>(99)}}; });
                },
                "answer 0: unknown kind 99"},
        BadFile{"clock_time",
                [] { return Encoded([](MatchRecording& r) { r.clock = eng::FrameClock{-1, 0, 0, 0, 1, 0.02f}; }); },
                "the clock's time -1 is outside"},
        BadFile{"time_scale",
                [] { return Encoded([](MatchRecording& r) { r.clock = eng::FrameClock{0, 0, 0, 0, 1e9f, 0.02f}; }); },
                "the time scale 1e+09 is outside"},
        BadFile{"glove_level", [] { return Encoded([](MatchRecording& r) { r.gloveLevel = 99; }); },
                "the glove level 99 is outside 0-16"},
        BadFile{"negative_wins", [] { return Encoded([](MatchRecording& r) { r.wins = -1; }); },
                "the won matches -1 is outside"},
        BadFile{"empty_map", [] { return Encoded([](MatchRecording& r) { r.mapId.clear(); }); }, "the map id is empty"},
        BadFile{"path_in_hero", [] { return Encoded([](MatchRecording& r) { r.heroId = "../etc"; }); },
                "the hero id holds a character other than"},
        BadFile{"long_glove", [] { return Encoded([](MatchRecording& r) { r.gloveId = std::string(65, 'g'); }); },
                "the glove id is 65 bytes, more than 64"},
        BadFile{"match_time", [] { return Encoded([](MatchRecording& r) { r.matchTime = 0; }); },
                "the match time 0 is outside 1-3600"},
        BadFile{"control_in_result", [] { return Encoded([](MatchRecording& r) { r.result = "win\x1b[2J"; }); },
                "the result holds a control character"},
        BadFile{"long_frame", [] { return Encoded([](MatchRecording& r) { r.frames[4].dt = 5; }); },
                "frame 4: a frame length of 5 s, outside 0-1 s"},
        BadFile{"negative_frame", [] { return Encoded([](MatchRecording& r) { r.frames[4].dt = -0.5; }); },
                "frame 4: a frame length of -0.5 s"},
        BadFile{"nan_frame",
                [] {
                    return Encoded(
                        [](MatchRecording& r) { r.frames[0].dt = std::numeric_limits<double>::quiet_NaN(); });
                },
                "frame 0: a frame length of nan s"},
        BadFile{"infinite_steer",
                [] {
                    return Encoded([](MatchRecording& r) {
                        r.frames[2].command.steer.x = std::numeric_limits<float>::infinity();
                    });
                },
                "frame 2: a steer of (inf, 0.99), not a finite direction"},
        BadFile{"too_many_frames",
                [] { return Encoded([](MatchRecording& r) { r.frames.resize(kMaxRecordedFrames + 1, r.frames[0]); }); },
                "the frame count 108001 is more than 108000"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

// --- the folder ------------------------------------------------------------------

TEST(RecordingFolderTest, KeepsTheNewestTwentyRecordingsAndLeavesOtherFilesAlone) {
    gbtest::TempDir dir("gb_recordings");
    const std::string folder = dir.File("replays");  // made by the first save
    std::filesystem::create_directories(folder);
    std::ofstream(dir.File("replays/notes.txt")) << "not a recording";
    MatchRecording r = SmallRecording();
    SavedRecording last;
    for (int i = 0; i < 23; ++i) {
        r.seed = static_cast<uint64_t>(i);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "20270101-2000%02d", i);
        last = SaveRecording(folder, stamp, r);
        ASSERT_TRUE(last.problem.empty()) << last.problem;
    }
    int recordings = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) recordings += e.path().extension() == ".gbreplay";
    EXPECT_EQ(recordings, kKeptRecordings);
    EXPECT_FALSE(std::filesystem::exists(folder + "/20270101-200002-CoralReef-2.gbreplay")) << "the oldest go";
    EXPECT_TRUE(std::filesystem::exists(folder + "/20270101-200003-CoralReef-3.gbreplay"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("replays/notes.txt")));

    const RecordingRead back = ReadRecordingFile(last.path);
    ASSERT_TRUE(back.recording) << back.problem;
    EXPECT_EQ(*back.recording, r);
}

TEST(RecordingFolderTest, ReadingSomethingThatIsNotARecordingFileSaysWhat) {
    gbtest::TempDir dir("gb_recordings");
    EXPECT_EQ(ReadRecordingFile(dir.File("none.gbreplay")).problem, "no such file");
    EXPECT_NE(ReadRecordingFile(dir.path.string()).problem.find("folder"), std::string::npos);
    std::ofstream(dir.File("file")) << "x";
    EXPECT_FALSE(SaveRecording(dir.File("file/replays"), "x", SmallRecording()).problem.empty())
        << "a file where the folder should be";
}

}  // namespace
