// `replay FILE --headless`: a recording written by `simulate --record` replays to its
// result (status 0); one whose recorded ending was changed is reported as a different
// ending (status 1); a file that is no recording, or one of other rules, is refused
// with its reason (status 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "game/match/RecordingFile.h"
#include "tests/support/TempDir.h"

namespace {

int RunReplayCli(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    args.insert(args.begin(), "gillblade");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = gb::app::Run(static_cast<int>(argv.size()), argv.data());
    const std::string o = testing::internal::GetCapturedStdout();
    const std::string e = testing::internal::GetCapturedStderr();
    if (out) *out = o;
    if (err) *err = e;
    return rc;
}

TEST(ReplayCommandTest, ReplaysARecordingToItsResultAndRefusesWhatItCannotReplay) {
    gbtest::TempDir dir("gb_replay_cli");
    const std::string folder = dir.File("records");
    ASSERT_EQ(RunReplayCli({"simulate", "--match-time", "10", "--played", "5", "--seed", "2", "--record", folder}), 0);
    const std::string file = folder + "/match-001.gbreplay";
    const gb::RecordingRead read = gb::ReadRecordingFile(file);
    ASSERT_TRUE(read.recording) << read.problem;

    std::string out, err;
    EXPECT_EQ(RunReplayCli({"replay", file, "--headless"}, &out, &err), 0) << err;
    EXPECT_EQ(out.rfind(read.recording->result + "\nfinal state 0x", 0), 0u) << out;

    gb::MatchRecording changed = *read.recording;
    changed.result = "win, rank 1, kills 99, heads 99, 10.00 s";
    ASSERT_FALSE(gb::WriteRecordingFile(dir.File("changed.gbreplay"), changed));
    EXPECT_EQ(RunReplayCli({"replay", dir.File("changed.gbreplay"), "--headless"}, &out, &err), 1);
    EXPECT_NE(err.find("ended differently"), std::string::npos) << err;
    EXPECT_NE(err.find("recorded: win, rank 1, kills 99"), std::string::npos) << err;

    gb::MatchRecording other = *read.recording;
    other.rulesFingerprint ^= 0xff;
    ASSERT_FALSE(gb::WriteRecordingFile(dir.File("other.gbreplay"), other));
    EXPECT_EQ(RunReplayCli({"replay", dir.File("other.gbreplay"), "--headless"}, &out, &err), 2);
    EXPECT_NE(err.find("recorded under other rules"), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << "nothing was replayed";

    EXPECT_EQ(RunReplayCli({"replay", dir.File("none.gbreplay"), "--headless"}, &out, &err), 2);
    EXPECT_NE(err.find("none.gbreplay: no such file"), std::string::npos) << err;
}

}  // namespace
