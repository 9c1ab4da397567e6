// The log file is flushed on warnings and errors at once and on everything else within
// a second, so a run that crashes leaves its log behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFile, WarningsAreOnDiskAtOnceAndEverythingElseWithinASecond) {
    const auto path = std::filesystem::temp_directory_path() / ("gb_log_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    eng::log::SetFile(path.string());
    eng::log::Warn("a warning that must survive a crash");
    EXPECT_NE(ReadAll(path).find("a warning that must survive a crash"), std::string::npos);

    eng::log::Info("an info line");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    bool found = false;
    while (!found && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        found = ReadAll(path).find("an info line") != std::string::npos;
    }
    EXPECT_TRUE(found) << "the periodic flush did not write the line";
    eng::log::SetFile({});
    std::filesystem::remove(path);
}

}  // namespace
