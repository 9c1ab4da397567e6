// The play script's reader (play --script): what each step reads as, the lines it
// refuses and why, and that a refused script ends the command before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/PlayScript.h"
#include "tests/support/TempDir.h"

namespace {

using gb::app::ParsePlayScript;
using gb::app::PlayScript;
using gb::app::ScriptStep;
using Kind = ScriptStep::Kind;

ScriptStep OnlyStep(const std::string& text) {
    auto parsed = ParsePlayScript(text);
    if (auto* why = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << "\"" << text << "\" refused: " << *why;
        return {};
    }
    const auto& steps = std::get<PlayScript>(parsed).steps;
    EXPECT_EQ(steps.size(), 1u) << text;
    return steps.empty() ? ScriptStep{} : steps[0];
}

TEST(PlayScript, EachStepReadsAsWritten) {
    struct Case {
        std::string line;
        Kind kind;
        std::string text;
        std::vector<std::string> choices;
        double within;
        int fast;
    };
    const std::vector<Case> cases = {
        // A wait's limit is its own length and a second; it fast-forwards by default.
        {"wait 2.5", Kind::Wait, "", {""}, 3.5, 6},
        {"wait 1 fast 15", Kind::Wait, "", {""}, 2, 15},
        {"until-shown \"Tap to strike!\" within 60 fast 4",
         Kind::UntilShown,
         "Tap to strike!",
         {"Tap to strike!"},
         60,
         4},
        {"until-pressable \"PLAY|Not now\"", Kind::UntilPressable, "PLAY|Not now", {"PLAY", "Not now"}, 10, 1},
        {"until-prefix \"MATCH MAKING.\"", Kind::UntilPrefix, "MATCH MAKING.", {"MATCH MAKING."}, 10, 1},
        {"until-playing within 30 fast 2", Kind::UntilPlaying, "", {""}, 30, 2},
        {"click \"Heroes & gloves\" within 5", Kind::Click, "Heroes & gloves", {"Heroes & gloves"}, 5, 1},
        {"tap Resume", Kind::Tap, "Resume", {"Resume"}, 10, 1},
        {"click-if \"Not now\"", Kind::ClickIf, "Not now", {"Not now"}, 10, 1},
        {"key Return", Kind::Key, "Return", {"Return"}, 10, 1},
        {"hold Left", Kind::Hold, "Left", {"Left"}, 10, 1},
        {"release Left", Kind::Release, "Left", {"Left"}, 10, 1},
        {"type 270513", Kind::Type, "270513", {"270513"}, 10, 1},
        // Quotes and backslashes inside a quoted word; tabs between words.
        {"until-shown \"say \\\"hi\\\" \\\\ there\"",
         Kind::UntilShown,
         "say \"hi\" \\ there",
         {"say \"hi\" \\ there"},
         10,
         1},
        {"\tclick\tPLAY\t", Kind::Click, "PLAY", {"PLAY"}, 10, 1},
        {"background", Kind::Background, "", {""}, 10, 1},
    };
    for (const auto& c : cases) {
        const ScriptStep s = OnlyStep(c.line);
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.text, c.text) << c.line;
        EXPECT_EQ(s.choices, c.choices) << c.line;
        EXPECT_DOUBLE_EQ(s.within, c.within) << c.line;
        EXPECT_EQ(s.fast, c.fast) << c.line;
    }
    const ScriptStep shot = OnlyStep("shot shop-heroes_2 \"The hero grid\"");
    EXPECT_EQ(shot.kind, Kind::Shot);
    EXPECT_EQ(shot.text, "shop-heroes_2");
    EXPECT_EQ(shot.description, "The hero grid");
    const ScriptStep at = OnlyStep("tap-at 0.25 1");
    EXPECT_EQ(at.kind, Kind::TapAt);
    EXPECT_DOUBLE_EQ(at.x, 0.25);
    EXPECT_DOUBLE_EQ(at.y, 1);
}

TEST(PlayScript, CommentsBlankLinesAndLineEndsAreSkippedAndLinesCounted) {
    auto parsed = ParsePlayScript("# a comment\r\n\r\n   \nwait 1\r\n  # indented comment\nshot last");
    ASSERT_TRUE(std::holds_alternative<PlayScript>(parsed)) << std::get<std::string>(parsed);
    const auto& steps = std::get<PlayScript>(parsed).steps;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 4);
    EXPECT_EQ(steps[1].line, 6);
    EXPECT_EQ(steps[1].text, "last");  // the last line needs no line end
    EXPECT_TRUE(std::get<PlayScript>(ParsePlayScript("")).steps.empty());
}

TEST(PlayScript, ABrokenLineRefusesTheScriptNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 1\ndance", "line 2: unknown step \"dance\""},
        {"shot \"unclosed", "line 1: a quote is not closed"},
        // A shot's name becomes a file name: nothing that could leave the folder.
        {"shot ../../etc/passwd", "is not a shot name"},
        {"shot a/b", "is not a shot name"},
        {"shot .hidden", "is not a shot name"},
        {"shot " + std::string(65, 'a'), "is not a shot name"},
        {"wait", "wait needs a number of seconds"},
        {"wait inf", "is not 0 to 3600 seconds"},
        {"wait nan", "is not 0 to 3600 seconds"},
        {"wait -1", "is not 0 to 3600 seconds"},
        {"wait 3601", "is not 0 to 3600 seconds"},
        {"wait 1s", "is not 0 to 3600 seconds"},
        {"wait 1 within 5", "no within"},
        {"until-shown X within 0", "within takes 0 to 3600 seconds"},
        {"until-shown X fast 0", "fast takes a whole 1 to 60"},
        {"until-shown X fast 61", "fast takes a whole 1 to 60"},
        {"until-shown X fast 2.5", "fast takes a whole 1 to 60"},
        {"until-shown X within", "within needs a number"},
        {"key Return fast 2", "unexpected \"fast\" after key"},
        {"click", "click needs a text"},
        {"click \"\"", "click needs a text"},
        // An empty alternative would match any control without a name.
        {"click \"PLAY|\"", "has an empty alternative"},
        {"until-pressable \"|PLAY\"", "has an empty alternative"},
        {"click-at 0.5", "needs a point X Y"},
        {"tap-at 1.5 0.5", "is not a fraction from 0 to 1"},
        {std::string("shot a\0b", 8), "line 1: a NUL byte"},
    };
    for (const auto& [text, expected] : cases) {
        auto parsed = ParsePlayScript(text);
        const auto* why = std::get_if<std::string>(&parsed);
        ASSERT_NE(why, nullptr) << "accepted: " << text;
        EXPECT_NE(why->find(expected), std::string::npos) << text << " -> " << *why;
    }
}

TEST(PlayScript, ScriptsOverTheLimitsAreRefused) {
    std::string many;
    for (size_t i = 0; i <= gb::app::kMaxScriptSteps; ++i) many += "key A\n";
    auto parsed = ParsePlayScript(many);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find("more than 10,000 steps"), std::string::npos);

    const std::string huge(gb::app::kMaxScriptBytes + 1, '#');
    parsed = ParsePlayScript(huge);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find("over 256 KiB"), std::string::npos);
}

// A script that cannot run is known before the game starts: status 2, a message
// naming the reason, and the data folder not even made.
TEST(PlayScript, ARefusedScriptEndsPlayWithStatus2BeforeTheDataFolderIsMade) {
    gbtest::TempDir dir("gb_playscript");
    const auto data = dir.path / "data";
    const std::string bad = (dir.path / "bad.play").string(), good = (dir.path / "good.play").string();
    std::ofstream(bad) << "wait 1\nshot ../outside\n";
    std::ofstream(good) << "wait 1\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--script", bad}, "line 2:"},
        {{"--script", (dir.path / "missing.play").string()}, "no such file"},
        {{"--script", dir.path.string()}, "--script"},  // a folder is not a script
        {{"--script", good, "--shots", (dir.path / "nowhere").string()}, "is not an existing folder"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> args = {"gillblade", "--data-dir", data.string(), "play"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int rc = gb::app::Run(static_cast<int>(argv.size()), argv.data());
        (void)testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2) << options[1];
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder was made for " << options[1];
    }
}

}  // namespace
