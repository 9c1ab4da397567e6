// `play --script` as the gallery runs it (scripts/gallery.sh): one scripted capture of
// the real game on the off-screen driver, so the option cannot rot unnoticed, and a
// wait that runs out, which must fail the run and leave a picture of why.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ScriptedCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        fs::create_directories(data);
        fs::create_directories(shots);
        gb::app::GameSettings s;
        s.windowWidth = 1280;
        s.windowHeight = 720;
        ASSERT_TRUE(gb::app::SaveSettings((data / "settings.json").string(), s));
    }
    /// Runs `play --script` with `script`'s text; returns the exit status.
    int Play(const std::string& script) {
        const fs::path file = dir.path / "test.play";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"gillblade", "--data-dir",  data.string(), "play",
                                         "--script",  file.string(), "--shots",     shots.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return gb::app::Run(static_cast<int>(argv.size()), argv.data());
    }

    gbtest::TempDir dir{"gb_scripted_capture"};
    fs::path data = dir.path / "data", shots = dir.path / "shots";
};

TEST_F(ScriptedCaptureTest, AScriptedShotIsTheWindowsPictureAtItsSize) {
    ASSERT_EQ(Play("until-shown \"Tap to strike!\" within 60 fast 4\n"
                   "wait 0.6\n"
                   "shot coaching-strike \"The first coaching card\"\n"),
              0);
    const std::string png = (shots / "coaching-strike.png").string();
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << png << " is missing or not a PNG";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not blank: a match under its coaching card has many colours, and even its open
    // water leaves room for the rest (a cleared frame is one colour throughout).
    std::map<uint32_t, long> counts;
    const long total = static_cast<long>(w) * h;
    for (long i = 0; i < total; ++i) {
        const unsigned char* p = pixels + i * 4;
        ++counts[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
    stbi_image_free(pixels);
    long most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    EXPECT_GT(counts.size(), 64u) << "too few colours for a match";
    EXPECT_LT(most, total * 9 / 10) << "one colour covers nearly all of the picture";
}

TEST_F(ScriptedCaptureTest, AWaitThatRunsOutFailsTheRunWithAPictureOfTheScreen) {
    gbtest::LogCapture log;
    gbtest::ExpectErrorLogs expected;
    EXPECT_EQ(Play("until-shown \"Nothing shows this\" within 0.5\nshot never\n"), 1);
    EXPECT_TRUE(fs::exists(shots / "failed.png"));
    EXPECT_FALSE(fs::exists(shots / "never.png")) << "a step after the failed wait ran";
    bool named = false;
    for (const auto& line : log.Lines())
        named = named || line.text.find("line 1 (until-shown \"Nothing shows this\") not reached") != std::string::npos;
    EXPECT_TRUE(named) << "the error line names the step that ran out";
}

}  // namespace
