/*
 * Runs the game's command line inside the test process and loads settings files, both against
 * files damaged on purpose. The content tests copy the shipped folder to a temporary one, break
 * one file in the copy, run validate-content on it and expect status 1 with that file named in the
 * output. The settings test calls LoadSettings directly on one settings.json that it rewrites
 * between loads, so its steps depend on their order: the load of the missing file has to come
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/Settings.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Calls the entry point as main would, with the program name in front. The name goes in before the
// pointers are collected, because argv points into the strings of `args` and a later insert would
// move them. Only stdout is captured; a null `out` drops it.
int RunCommand(std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), "gillblade");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    int rc = gb::app::Run(static_cast<int>(argv.size()), argv.data());
    std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return rc;
}

// The process id keeps test processes running side by side apart. Anything left under the same
// name is deleted first, so asking twice for one name in a process empties the first folder. The
// caller removes the folder at the end.
fs::path FreshAppDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("gb_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

TEST(ValidateContentCommandTest, ShippedContentPassesAndABrokenCopyFailsNamingTheFile) {
    std::string out;
    EXPECT_EQ(RunCommand({"validate-content", "--content", GB_CONTENT_DIR}, &out), 0);
    EXPECT_NE(out.find("content OK"), std::string::npos);

    fs::path copy = FreshAppDir("content");
    fs::copy(GB_CONTENT_DIR, copy, fs::copy_options::recursive);
    // Opening the stream truncates the copied file, so all that remains is an array that is never
    // closed.
    std::ofstream(copy / "catalogue" / "fish.json") << "{ \"FishDatas\": [ ";
    EXPECT_EQ(RunCommand({"validate-content", "--content", copy.string()}, &out), 1);
    EXPECT_NE(out.find("catalogue/fish.json"), std::string::npos) << out;
    fs::remove_all(copy);
}

TEST(SettingsTest, MissingFileIsWrittenWithDefaultsAndABrokenOneIsKept) {
    const gbtest::ExpectErrorLogs errorsExpected;
    fs::path dir = FreshAppDir("settings");
    std::string path = (dir / "settings.json").string();
    gb::app::GameSettings s = gb::app::LoadSettings(path);
    EXPECT_TRUE(s.remoteConfigUrl.empty());
    EXPECT_TRUE(fs::exists(path));

    // One value of the wrong type must cost only its own key: the URL beside it is still taken,
    // while windowWidth falls back to 1280 and is named in the log.
    std::ofstream(path) << R"({"remoteConfigUrl": "https://ops.example/config", "windowWidth": "wide"})";
    gbtest::LogCapture logs;
    s = gb::app::LoadSettings(path);
    EXPECT_EQ(s.remoteConfigUrl, "https://ops.example/config");
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_TRUE(logs.Contains("windowWidth"));

    // The developer access code: six digits, "" (the panel off), or anything else turns
    // the panel off with a warning; never the built-in code instead, and no code is logged.
    const std::string builtIn = gb::app::GameSettings{}.developerAccessCode;
    EXPECT_EQ(builtIn.size(), 6u);
    // `json` is pasted into the file as it stands, quotes included, so a case can also be a bare
    // number or null.
    struct CodeCase {
        const char* json;
        std::string code;
        bool warned;
    };
    // The leading zero of 090807 has to survive, and 123456 without quotes is refused although it
    // has six digits: the code is a string, not a number. The space in the last case is not
    // trimmed away. An empty string is a valid choice and gives no warning, whereas null does.
    const CodeCase codes[] = {
        {R"("090807")", "090807", false},
        {R"("")", "", false},
        {R"("12345")", "", true},
        {R"("12345a")", "", true},
        {"123456", "", true},
        {R"("1234567")", "", true},
        {"null", "", true},
        {R"(" 123456")", "", true},
    };
    for (const CodeCase& c : codes) {
        SCOPED_TRACE(c.json);
        std::ofstream(path) << R"({"developerAccessCode": )" << c.json << "}";
        // A fresh capture for each case, so a warning from the case before cannot satisfy this
        // one.
        gbtest::LogCapture codeLogs;
        EXPECT_EQ(gb::app::LoadSettings(path).developerAccessCode, c.code);
        EXPECT_EQ(codeLogs.Contains(eng::log::Level::Warn,
                                    "\"developerAccessCode\" is not six digits; the developer "
                                    "panel is off"),
                  c.warned);
        EXPECT_FALSE(codeLogs.Contains(builtIn));
        // Five of the six refused values contain 12345, so this one search shows that none of them
        // is echoed in the warning.
        EXPECT_FALSE(codeLogs.Contains("12345"));
    }
    // Not set at all: the studio build's own code.
    std::ofstream(path) << R"({"windowWidth": 800})";
    EXPECT_EQ(gb::app::LoadSettings(path).developerAccessCode, builtIn);

    std::ofstream(path) << "{ not json";
    s = gb::app::LoadSettings(path);
    EXPECT_TRUE(s.remoteConfigUrl.empty());
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "{ not json");  // never overwrite what an operator wrote
    fs::remove_all(dir);
}

}  // namespace

namespace {
// Both faults must be reported under the arena's path. For the deleted file that name cannot come
// from listing the folder, since it is no longer there.
TEST(ValidateContentCommandTest, AMissingOrUnplayableArenaIsNamed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path& d) { fs::remove(d / "arenas" / "KelpForest.json"); }, "arenas/KelpForest.json"},
        {"syntax", [](const fs::path& d) { std::ofstream(d / "arenas" / "CoralReef.json") << "{ \"Id\": "; },
         "arenas/CoralReef.json"},
    };
    for (const auto& c : cases) {
        // Each case starts from its own intact copy, so the fault of one cannot hide or cause the
        // failure of the next.
        fs::path copy = FreshAppDir(std::string("arena_") + c.what);
        fs::copy(GB_CONTENT_DIR, copy, fs::copy_options::recursive);
        c.breakIt(copy);
        std::string out;
        EXPECT_EQ(RunCommand({"validate-content", "--content", copy.string()}, &out), 1) << c.what;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what << "\n" << out;
        fs::remove_all(copy);
    }
}
}  // namespace

namespace {
// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Most of these files stay well-formed and break a limit instead: a value out of range, too many
// elements or too many bytes. The expected text gives the full reason where it is pinned, and
// stops after the entry where only the refusal matters.
TEST(ValidateContentCommandTest, EveryFileTheGameReadsIsHeldToItsReadersBounds) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* expected;  // file and entry as printed
    };
    // Changes the first match only. If the shipped file no longer holds `from`, the assertion
    // fails the test and leaves this lambda before writing, so a changed content file shows up
    // here and not as a puzzling pass of the validator.
    auto replace = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = FileText(file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    const std::vector<Case> cases = {
        {"effect delay",
         [](const fs::path& d) {
             std::ofstream(d / "audio" / "effects.json")
                 << R"({"effects": [{"name": "fishHit", "maxSeconds": 0.5, "layers": [{"delay": 1e9}]}]})";
         },
         "audio/effects.json: effects[fishHit].layers[0].delay: 1e+09 is outside 0..5"},
        {"song tempo", [&](const fs::path& d) { replace(d / "audio" / "music.json", "\"bpm\": 96", "\"bpm\": 0.01"); },
         "audio/music.json: songs[homeMusic1].bpm: 0.01 is outside 40..300"},
        {"music not JSON", [](const fs::path& d) { std::ofstream(d / "audio" / "music.json") << "{ \"songs\": ["; },
         "audio/music.json: (file): not valid JSON"},
        {"effects missing", [](const fs::path& d) { fs::remove(d / "audio" / "effects.json"); },
         "audio/effects.json: (file): missing"},
        {"music repeated a hundred times",
         [](const fs::path& d) {
             // The text is read before the stream below truncates the same file. A hundred copies
             // of the whole document become the elements of one songs array, which is still valid
             // JSON, so the refusal cannot be for syntax.
             const std::string music = FileText(d / "audio" / "music.json");
             std::string text = "{\"instruments\": [], \"songs\": [";
             for (int i = 0; i < 100; ++i) text += (i ? "," : "") + music;
             std::ofstream(d / "audio" / "music.json") << text << "]}";
         },
         "audio/music.json: (file): "},
        {"a picture of 200 gradient stops",
         [](const fs::path& d) {
             std::string svg =
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><linearGradient id="g">)";
             for (int i = 0; i < 200; ++i) svg += "<stop/>";
             std::ofstream(d / "art" / "fish" / "Koi.svg") << svg << "</linearGradient></svg>";
         },
         "art/fish/Koi.svg: (picture): 200 gradient stops, more than 128"},
        {"a picture of 50,000 gradient stops",
         [](const fs::path& d) {
             std::string svg =
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><linearGradient id="g">)";
             // Each stop is 7 characters, so the picture grows to about 350,000 bytes. Unlike the
             // case of 200 stops, the reason is left open.
             for (int i = 0; i < 50000; ++i) svg += "<stop/>";
             std::ofstream(d / "art" / "glove" / "Koi_1.svg") << svg << "</linearGradient></svg>";
         },
         "art/glove/Koi_1.svg: (picture): "},
        {"a record file past its bytes",
         [](const fs::path& d) {
             // Appending keeps the original records, and spaces after a JSON value are legal, so
             // only the size of the file is wrong.
             std::ofstream(d / "catalogue" / "flags.json", std::ios::app) << std::string(300000, ' ');
         },
         "catalogue/flags.json: (file): "},
        {"an arena file past its bytes",
         [](const fs::path& d) {
             std::ofstream(d / "arenas" / "CoralReef.json", std::ios::app) << std::string(300000, ' ');
         },
         "arenas/CoralReef.json"},
    };
    for (const auto& c : cases) {
        // The folder is numbered by the case's index, as the descriptions hold spaces and commas.
        // The subtraction works only because `c` is a reference into the vector; with a copy it
        // would be meaningless.
        fs::path copy = FreshAppDir(std::string("bounds_") + std::to_string(&c - cases.data()));
        fs::copy(GB_CONTENT_DIR, copy, fs::copy_options::recursive);
        c.breakIt(copy);
        std::string out;
        EXPECT_EQ(RunCommand({"validate-content", "--content", copy.string()}, &out), 1) << c.what;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what << "\n" << out;
        // A failing run must not print the success line as well.
        EXPECT_EQ(out.find("content OK"), std::string::npos) << c.what;
        fs::remove_all(copy);
    }
}
}  // namespace
