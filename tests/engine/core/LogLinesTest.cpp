// What a log line becomes on its way out: control characters escaped (outside text
// cannot forge a line or drive the terminal), and each sink keeping to its level (the
// terminal warnings and errors, the file info too, a debug run everything).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(Printable, EscapesControlCharactersAndKeepsPrintableText) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "RefeshLocation2:: VN", "RefeshLocation2:: VN"},
        {"forged line and colour", "VN\n\x1b[31mERROR", "VN\\n\\x1b[31mERROR"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"nul and del", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"printable utf-8", "Zo\xc3\xab \xe6\x97\xa5 \xf0\x9f\x90\x9f", "Zo\xc3\xab \xe6\x97\xa5 \xf0\x9f\x90\x9f"},
        {"c1 control (8-bit CSI)",
         "a\xc2\x9b"
         "31m",
         "a\\u009b31m"},
        {"first printable after c1", "\xc2\xa0", "\xc2\xa0"},
        {"stray continuation byte", "a\x80z", "a\\x80z"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"cut short at the end", "ok\xe6\x97", "ok\\xe6\\x97"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"backslash stays", "C:\\dir", "C:\\dir"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::log::Printable(c.in), c.out) << c.name;
}

TEST(Printable, EveryLineLoggedIsPrintableWhicheverCallWroteIt) {
    gbtest::LogCapture log;
    eng::log::Info("res:: {}", "VN\n\x1b[31m[error] forged");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "res:: VN\\n\\x1b[31m[error] forged");
}

std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// A routine (info) line stays off the terminal in a normal run but is kept in the file;
// --quiet keeps it out of the file too; a debug run shows debug lines everywhere.
TEST(LogSinks, TheTerminalShowsWarningsTheFileKeepsInfoADebugRunShowsAll) {
    using eng::log::Level;
    struct Case {
        const char* name;
        Level run;
        bool infoOnTerminal, infoInFile, debugOnTerminal, debugInFile;
    };
    const Case cases[] = {
        {"normal run", Level::Info, false, true, false, false},
        {"quiet", Level::Warn, false, false, false, false},
        {"debug", Level::Debug, true, true, true, true},
    };
    const Level before = eng::log::FileLevel();
    const auto path = std::filesystem::temp_directory_path() / ("gb_sinks_" + std::to_string(::getpid()) + ".log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        eng::log::SetLevel(c.run);
        eng::log::SetFile(path.string());
        testing::internal::CaptureStderr();
        eng::log::Debug("a debug line of {}", c.name);
        eng::log::Info("Create bot start ({})", c.name);
        // A warning flushes both sinks, so whatever the lines above left there is visible.
        eng::log::Warn("a warning of {}", c.name);
        const std::string terminal = testing::internal::GetCapturedStderr();
        eng::log::SetFile({});  // closes (and so flushes) the file
        const std::string file = FileText(path);
        EXPECT_TRUE(Has(terminal, std::string("a warning of ") + c.name));
        EXPECT_TRUE(Has(file, std::string("a warning of ") + c.name));
        EXPECT_EQ(Has(terminal, "Create bot start"), c.infoOnTerminal);
        EXPECT_EQ(Has(file, "Create bot start"), c.infoInFile);
        EXPECT_EQ(Has(terminal, "a debug line"), c.debugOnTerminal);
        EXPECT_EQ(Has(file, "a debug line"), c.debugInFile);
    }
    eng::log::SetLevel(before);
    std::filesystem::remove(path);
}

}  // namespace
