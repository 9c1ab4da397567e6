// The binary's own inputs at their worst: numeric options out of range, a data folder
// that cannot be used, settings.json empty, out of range or nested too deep, and the
// process signals a failed write could raise.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string err;
};

Outcome RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), "gillblade");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = gb::app::Run(static_cast<int>(argv.size()), argv.data());
    (void)testing::internal::GetCapturedStdout();
    return {rc, testing::internal::GetCapturedStderr()};
}

fs::path FreshDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("gb_badinput_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `--time-limit inf` used to end a match at 0 s with status 0; `--seed -1` wrapped.
TEST(CommandLine, NumericOptionsOutOfRangeAreRefusedWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {"simulate", "--time-limit", "inf"},
        {"simulate", "--time-limit", "nan"},
        {"simulate", "--time-limit", "0"},
        {"simulate", "--time-limit", "-5"},
        {"simulate", "--time-limit", "1e300"},
        {"simulate", "--time-limit", "9s"},
        {"simulate", "--seed", "-1"},
        {"simulate", "--seed", "18446744073709551616"},
        {"simulate", "--seed", "0x10"},
        {"simulate", "--matches", "0"},
        {"simulate", "--matches", "2147483648"},
        {"simulate", "--wins", "-1"},
        {"simulate", "--played", "-5"},
        {"simulate", "--played", "10000001"},
        {"simulate", "--max-bot", "-2"},
        {"simulate", "--match-time", "0"},
        {"simulate", "--match-time", "1e9"},
        {"play", "--seed", "-1"},
        {"play", "--after-frames", "-1"},
        {"play", "--after-frames", "99999999999"},
    };
    for (const auto& args : cases) {
        const Outcome o = RunGame(args);
        EXPECT_EQ(o.status, 2) << args[1] << " " << args[2];
        EXPECT_NE(o.err.find(args[1]), std::string::npos) << "the message names the option: " << o.err;
    }
    // In range, the same options run.
    EXPECT_EQ(RunGame({"simulate", "--seed", "18446744073709551615", "--matches", "1", "--time-limit", "0.5"}).status,
              0);
}

// An unusable --data-dir used to fall back to one folder in the system temp
// directory, shared by every user of the machine.
TEST(CommandLine, AnUnusableDataFolderIsAnErrorWithStatus2AndNoFallback) {
    const fs::path dir = FreshDir("datadir");
    std::ofstream(dir / "a-file") << "x";
    const fs::path shared = fs::temp_directory_path() / "gillblade";
    const bool sharedExisted = fs::exists(shared);
    for (const fs::path& bad : {dir / "a-file", dir / "a-file" / "below", fs::path("/proc/gillblade")}) {
        const Outcome o = RunGame({"play", "--headless", "--data-dir", bad.string()});
        EXPECT_EQ(o.status, 2) << bad;
        EXPECT_NE(o.err.find(bad.string()), std::string::npos) << o.err;
    }
    EXPECT_EQ(fs::exists(shared), sharedExisted) << "no shared fallback folder is made";
    EXPECT_THROW(gb::app::ResolveDataDir((dir / "a-file").string()), gb::app::DataDirError);
    fs::remove_all(dir);
}

TEST(CommandLine, NoHomeAndNoXdgIsAnErrorNotATempFolder) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string xdgValue = xdg ? xdg : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_THROW(gb::app::ResolveDataDir(""), gb::app::DataDirError);
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", xdgValue.c_str(), 1);
}

// `ulimit -f` used to kill the game with SIGXFSZ in the middle of a write.
TEST(CommandLine, AFileSizeLimitIsAnErrorNotASignal) {
    (void)RunGame({"--help"});
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
}

// A full disk at the first start used to leave a 0-byte settings.json that no later
// start rewrote.
TEST(SettingsFile, AnEmptyFileIsRewrittenWithTheDefaults) {
    const fs::path dir = FreshDir("settings_empty");
    const fs::path path = dir / "settings.json";
    for (const char* empty : {"", "  \n"}) {
        std::ofstream(path) << empty;
        const gb::app::GameSettings s = gb::app::LoadSettings(path.string());
        EXPECT_EQ(s.windowWidth, 1280);
        EXPECT_EQ(ReadAll(path), gb::app::SettingsText(gb::app::GameSettings{}));
    }
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    fs::remove_all(dir);
}

TEST(SettingsFile, ValuesTheirSettingCannotHoldKeepTheDefault) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {R"({"adFillRate": 1e39})", "adFillRate"},
        {R"({"adLoadSeconds": 1e400})", ""},  // not even a double: the whole file is refused
        {R"({"windowWidth": 4294967296})", "windowWidth"},
        {R"({"windowWidth": 2.5})", "windowWidth"},
        {R"({"fullscreen": 1})", "fullscreen"},
        {R"({"remoteConfigUrl": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         ""},
    };
    for (const Case& c : cases) {
        gbtest::ExpectErrorLogs expected;
        gbtest::LogCapture log;
        const gb::app::GameSettings s = gb::app::ParseSettings(c.text, "settings.json");
        EXPECT_EQ(gb::app::SettingsText(s), gb::app::SettingsText(gb::app::GameSettings{})) << c.text;
        EXPECT_TRUE(log.Contains(c.key)) << c.text;
        EXPECT_TRUE(log.Contains(eng::log::Level::Warn, c.key) || log.Contains(eng::log::Level::Error, c.key));
    }
}

TEST(SettingsFile, WrittenSettingsReadBackTheSame) {
    gb::app::GameSettings s;
    s.remoteConfigUrl = "https://ops.example/a\"b";
    s.allowCrossHostRedirects = true;
    s.adFillRate = 0.7f;
    s.windowWidth = 1920;
    const std::string text = gb::app::SettingsText(s);
    EXPECT_EQ(gb::app::SettingsText(gb::app::ParseSettings(text, "x")), text);
    EXPECT_NE(text.find("0.7,"), std::string::npos) << text;
}

// The window's size and fullscreen state go back into the file; an operator's other
// keys (unknown ones too) stay, and a file that does not parse is not touched.
TEST(SettingsFile, TheWindowIsWrittenBackKeepingEveryOtherKey) {
    const fs::path dir = FreshDir("settings_window");
    const fs::path path = dir / "settings.json";
    std::ofstream(path) << R"({"remoteConfigUrl": "https://ops.example/rc", "ourOwnNote": 7, "windowWidth": 1280})";
    ASSERT_TRUE(gb::app::SaveWindowSettings(path.string(), 1600, 900, true));
    const gb::app::GameSettings s = gb::app::LoadSettings(path.string());
    EXPECT_EQ(s.windowWidth, 1600);
    EXPECT_EQ(s.windowHeight, 900);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.remoteConfigUrl, "https://ops.example/rc");
    EXPECT_NE(ReadAll(path).find("\"ourOwnNote\": 7"), std::string::npos);

    const std::string broken = "{\"windowWidth\": 12,";
    std::ofstream(path) << broken;
    EXPECT_FALSE(gb::app::SaveWindowSettings(path.string(), 800, 450, false));
    EXPECT_EQ(ReadAll(path), broken);
    fs::remove_all(dir);
}

}  // namespace
