// Matches played through the game's own screens are recorded: each into replays/ with
// a seed of its own, and each replays headless to the result it ended with, the
// player's pause, declined trial and skipped revive included.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/config/GameConfigManager.h"
#include "game/match/GamePlayManager.h"
#include "game/match/RecordingFile.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/PauseGame.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/TryAndOffer.h"
#include "game/session/MatchSimulator.h"
#include "game/session/MatchTape.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using gb::GUIName;

class MatchTapeTest : public gbtest::GameRunFixture {
protected:
    void SetUp() override {
        GameRunFixture::SetUp();
        eng::log::SetEnabled(false);
        folder = fs::temp_directory_path() / ("gb-tape-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        tape = std::make_unique<gb::MatchTape>(folder.string(), 7);
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        tape.reset();
        fs::remove_all(folder);
        eng::log::SetEnabled(true);
    }

    /// As the window runs a frame: the player's keys, the frame, then the tape.
    void Step(int frames = 1) override {
        for (int i = 0; i < frames; ++i) {
            Player();
            engine->StepFrame(kFrame);
            tape->AfterFrame(*engine);
            engine->input().BeginFrame();
        }
    }

    /// A person in the match: swims in turns and strikes on the keys, pauses for a
    /// second and a half once, closes the hero trial and skips the revive through
    /// their panels' own buttons.
    void Player() {
        auto* gm = gb::GamePlayManager::Instance;
        if (!gm) return;
        auto& g = gui();
        if (g.IsShowed(GUIName::GUI_TryAndOfferHandler))
            g.GetGUI<gb::TryAndOffer>(GUIName::GUI_TryAndOfferHandler)->OnCloseClicked();
        if (auto* revive = g.GetGUI<gb::RevivePopup>(GUIName::GUI_ReviveHandler);
            revive && g.IsShowed(GUIName::GUI_ReviveHandler) && revive->tCountdown)
            revive->Skip();
        if (g.IsShowed(GUIName::GUI_PauseGameHandler) && ++pausedFrames == 90)
            g.GetGUI<gb::PauseGame>(GUIName::GUI_PauseGameHandler)->OnResumeClicked();
        eng::Input& in = engine->input();
        const bool playing = gm->CurState() == gb::GameState::Playing;
        playFrames += playing;
        const long turn = playFrames / 90 % 4;
        in.SetKey(eng::Key::Right, playing && (turn == 0 || turn == 1));
        in.SetKey(eng::Key::Up, playing && (turn == 1 || turn == 2));
        in.SetKey(eng::Key::Left, playing && (turn == 2 || turn == 3));
        in.SetKey(eng::Key::A, playing && playFrames % 30 == 0);
        in.SetKey(eng::Key::Escape, playing && playFrames == 240 && pausedFrames == 0);
    }

    bool StepUntilEndScreen() {
        for (int i = 0; i < 60 * 200 && !gui().IsShowing(GUIName::GUI_EndGameV2Handler); ++i) Step();
        return gui().IsShowing(GUIName::GUI_EndGameV2Handler);
    }

    std::vector<fs::path> Saved() const {
        std::vector<fs::path> files;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path folder;
    std::unique_ptr<gb::MatchTape> tape;
    long playFrames = 0;
    int pausedFrames = 0;
};

TEST_F(MatchTapeTest, EachMatchPlayedThroughTheScreensIsSavedWithItsOwnSeedAndReplaysToItsResult) {
    gb::GameScenesOptions options = OfflineOptions();
    options.tape = tape.get();
    StartRun(options, 5);
    ASSERT_TRUE(StepThroughBoot());
    profile().UserData.TutorialStep = 3;                               // a returning player: past the coaching
    gb::GameConfigManager::Instance()->GamePlayConfig.TimeMatch = 25;  // a short clock, recorded with the match
    // The revive offered at every death, not only after a losing run: the second match
    // declines it through its button, an answer the tape must record.
    gb::GameConfigManager::Instance()->GamePlayConfig.ReviveAfterLosses = 0;
    Step(30);
    gui().GetGUI<gb::ChoseFish>(GUIName::GUI_ChoseFishHandler)->OnPlayClicked();
    ASSERT_TRUE(StepUntilEndScreen());
    ASSERT_EQ(Saved().size(), 1u);

    // The second match, by Retry from the end screen.
    Step(30);
    pausedFrames = 1;  // no pause this time
    gui().GetGUI<gb::EndGameV2>(GUIName::GUI_EndGameV2Handler)->OnRetryClick();
    Step(5);
    ASSERT_TRUE(StepUntilEndScreen());
    const std::vector<fs::path> saved = Saved();
    ASSERT_EQ(saved.size(), 2u);

    std::vector<gb::MatchRecording> recordings;
    for (const fs::path& file : saved) {
        gb::RecordingRead read = gb::ReadRecordingFile(file.string());
        ASSERT_TRUE(read.recording) << file << ": " << read.problem;
        EXPECT_EQ(file.extension(), gb::kRecordingSuffix);
        recordings.push_back(std::move(*read.recording));
    }
    // The names sort by age to the second; two saves in one second keep their order
    // by the "-2" suffix only, so find the first match by its seed.
    std::sort(recordings.begin(), recordings.end(), [](auto& a, auto& b) { return a.seed == 7 && b.seed != 7; });
    EXPECT_EQ(recordings[0].seed, 7u);  // the run's seed for its first match
    EXPECT_NE(recordings[1].seed, 7u);  // then one drawn from the run's source
    EXPECT_EQ(tape->Last()->seed, recordings[1].seed);
    auto has = [](const gb::MatchRecording& r, gb::RecordedAnswer::Kind kind) {
        return std::any_of(r.answers.begin(), r.answers.end(), [&](auto& a) { return a.kind == kind; });
    };
    EXPECT_TRUE(has(recordings[0], gb::RecordedAnswer::Kind::Paused));
    EXPECT_TRUE(has(recordings[0], gb::RecordedAnswer::Kind::Resumed));
    for (const gb::MatchRecording& r : recordings) {
        SCOPED_TRACE(r.seed);
        EXPECT_TRUE(r.pilotSkill.empty());
        EXPECT_TRUE(r.unreplayable.empty()) << r.unreplayable;
        EXPECT_EQ(r.matchTime, 25);
        EXPECT_TRUE(r.clock.has_value());  // started mid-run: the frame loop's phase is kept
        EXPECT_NE(r.result, "not ended");
    }
    EXPECT_TRUE(has(recordings[1], gb::RecordedAnswer::Kind::ReviveDeclined) ||
                recordings[1].result.rfind("win", 0) == 0);
    // Each replays exactly in an engine of its own, the second too: its bots come out
    // of pools the first match used, and must play as the fresh ones of a replay do.
    for (const gb::MatchRecording& r : recordings) {
        SCOPED_TRACE(r.seed);
        const gb::ReplayOutcome replayed = gb::ReplayMatch(r);
        EXPECT_TRUE(replayed.problem.empty()) << replayed.problem;
        EXPECT_EQ(replayed.result, r.result);
        EXPECT_EQ(replayed.finalStateHash, r.finalStateHash);
    }
}

}  // namespace
