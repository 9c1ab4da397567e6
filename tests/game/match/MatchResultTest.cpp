// What the end of a match reports: the place the end screen shows after a death, at
// the clock's end and for the last fish standing, the board left behind it, a player
// lying dead on its revive skill when the match ends, the revive's return only once
// every panel over the match has gone, a pause during the death slow-down, and what
// killed the player.
#include "tests/support/MatchFixture.h"

#include "game/core/TimeManager.h"
#include "game/match/MatchPause.h"
#include "game/screens/PauseGame.h"
#include "game/screens/UIRanking.h"

namespace gbtest {
namespace {

class MatchResultFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        remote().AB_Revive = false;  // straight to the result unless a case asks
    }
    gb::GUIManagerBase& gui() { return *gb::GUIManagerBase::Instance(); }
    gb::RemoteConfigData& remote() { return gb::GameService::Instance()->RemoteConfig; }
    void StepUntilEndScreen() {
        for (int i = 0; i < 1200 && !gui().IsShowing(gb::GUIName::GUI_EndGameV2Handler); ++i) Step();
        ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_EndGameV2Handler));
    }
    const gb::EndGameV2::Data* End() { return gui().LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler); }
    void Score(gb::FishBehavior& fish, int points) {
        fish.Data.Point = points;
        gm().NotifyPointChanged(fish.Data.Id, points);
    }
    void KillPlayer(gb::FishBehavior* killer) {
        player().importalTimeout = 0;
        ASSERT_TRUE(player().TakeDamage(player().Health + 1,
                                        killer ? gb::DamageSource::Strike : gb::DamageSource::Boundary, killer));
        player().Killed(killer, false);
    }
    void KillBot(gb::FishBehavior& bot) {
        bot.importalTimeout = 0;
        ASSERT_TRUE(bot.TakeDamage(bot.Health + 1, gb::DamageSource::Boundary, nullptr));
        bot.Killed(nullptr, false);
    }
    /// Bots 101.. far apart from the player and each other, with these points.
    std::vector<TestBot*> Field(const std::vector<int>& points) {
        std::vector<TestBot*> bots;
        for (size_t i = 0; i < points.size(); ++i) {
            bots.push_back(AddBot(101 + static_cast<int>(i), {-40.0f + 12 * static_cast<float>(i), 0, 30}));
            Score(*bots.back(), points[i]);
        }
        s.bots->CurBot = static_cast<int>(points.size());
        return bots;
    }
    void GiveReviveSkill() { player().Data.FishData.Skills = {gb::SkillEnum::ReviveOncePerGame}; }
};

// --- the place shown, and the board behind it -------------------------------------------

struct RankCase {
    const char* name;
    gb::EndGameV2::Ending how;
    std::vector<int> bots;  // the bots' points; the player has 10
    int rank;
    bool win;
    const char* subtitle;
};

class EndScreenRankTest : public MatchResultFixture, public testing::WithParamInterface<RankCase> {};

TEST_P(EndScreenRankTest, TheEndScreenShowsTheTruePlaceAndTheBoardKeepsItsLastValues) {
    const RankCase& c = GetParam();
    gm().enableTimeCoolDown = c.how == gb::EndGameV2::Ending::ClockEnded;
    StartMatch();
    Score(player(), 10);
    std::vector<TestBot*> bots = Field(c.bots);
    switch (c.how) {
        case gb::EndGameV2::Ending::Death: KillPlayer(bots.front()); break;
        case gb::EndGameV2::Ending::ClockEnded: gm().timeGamePlay = 0.05f; break;
        case gb::EndGameV2::Ending::LastStanding:
            for (TestBot* b : bots) KillBot(*b);
            break;
    }
    StepUntilEndScreen();
    const gb::EndGameV2::Data* end = End();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->Player);
    EXPECT_EQ(end->Player->Ranking, c.rank);
    EXPECT_EQ(end->IsWin, c.win);
    EXPECT_EQ(end->HowEnded, c.how);
    EXPECT_EQ(gb::EndGameV2::Subtitle(*end), c.subtitle);

    // The board as the match left it: every live fish with its points, the player's
    // row marked and no other.
    Step(5);
    const gb::UIRanking& board = *s.ranking;
    std::vector<std::string> points, marked;
    for (const gb::UIPlayerRanking& row : board.listRanking) {
        if (!row.filled) continue;
        points.push_back(row.UI_Point);
        if (board.IsPlayerRow(row)) marked.push_back(row.UI_Name);
    }
    std::vector<int> expected = c.how == gb::EndGameV2::Ending::LastStanding ? std::vector<int>{} : c.bots;
    expected.push_back(10);
    std::sort(expected.rbegin(), expected.rend());
    std::vector<std::string> expectedText;
    for (size_t i = 0; i < expected.size() && i < gb::UIRanking::kRows; ++i)
        expectedText.push_back(std::to_string(expected[i]));
    EXPECT_EQ(points, expectedText);
    EXPECT_EQ(marked, std::vector<std::string>{player().Data.Name});
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndScreenRankTest,
    testing::Values(
        RankCase{"DeathInFifth", gb::EndGameV2::Ending::Death, {50, 40, 30, 20, 0}, 5, false, "Killed by Bot101"},
        RankCase{"ClockEndInSecond", gb::EndGameV2::Ending::ClockEnded, {50, 0, 0}, 2, false, "Time ran out"},
        RankCase{"LastStanding", gb::EndGameV2::Ending::LastStanding, {50, 0}, 1, true, "Last fish standing"}),
    [](const testing::TestParamInfo<RankCase>& i) { return std::string(i.param.name); });

// The board behind the end screen, the HUD's rank and the end screen's "#N" are one
// place, whatever the ties and whatever the field does after the player's death.
struct TieCase {
    const char* name;
    int player;             // the player's points
    std::vector<int> bots;  // the bots' points (Bot101 first)
    bool dies;              // in the zone; otherwise the clock ends
    int botsDyingAfter;     // bots (from Bot101) killed after the player's death
    int botScoresAfter;     // Bot101's points after the death (-1: unchanged)
    int place;
};

class BoardAndEndScreenAgreeTest : public MatchResultFixture, public testing::WithParamInterface<TieCase> {};

TEST_P(BoardAndEndScreenAgreeTest, TheEndScreensPlaceIsTheBoardsPlace) {
    const TieCase& c = GetParam();
    gm().enableTimeCoolDown = !c.dies;
    StartMatch();
    Score(player(), c.player);
    std::vector<TestBot*> bots = Field(c.bots);
    if (c.dies) {
        KillPlayer(nullptr);
        Step();
        for (int i = 0; i < c.botsDyingAfter; ++i) KillBot(*bots[static_cast<size_t>(i)]);
        if (c.botScoresAfter >= 0) Score(*bots.front(), c.botScoresAfter);
    } else {
        gm().timeGamePlay = 0.05f;
    }
    StepUntilEndScreen();
    Step(5);
    const gb::UIRanking& board = *s.ranking;
    EXPECT_EQ(board.PlayerPlace(), c.place) << "the board";
    EXPECT_EQ(s.hud->RankText, std::to_string(c.place)) << "the HUD";
    ASSERT_TRUE(End()->Player);
    EXPECT_EQ(End()->Player->Ranking, c.place) << "the end screen";
    EXPECT_EQ(End()->IsWin, !c.dies && c.place == 1);
}

INSTANTIATE_TEST_SUITE_P(Ties, BoardAndEndScreenAgreeTest,
                         testing::Values(
                             // A death with no lead is never "#1": the living fish on as many points stay ahead.
                             TieCase{"DeadTiedWithTwo", 0, {0, 0}, true, 0, -1, 3},
                             TieCase{"DeadAtZeroAmongSevenAtZero", 0, {0, 0, 0, 0, 0, 0, 0}, true, 0, -1, 8},
                             TieCase{"DeadTiedInTheMiddle", 10, {20, 10, 10, 0, 5}, true, 0, -1, 4},
                             TieCase{"DeadWithTheLead", 30, {10, 10}, true, 0, -1, 1},
                             // The board keeps the place of the death while the field plays on behind it.
                             TieCase{"BotsDieAfterTheDeath", 0, {0, 0, 0, 0, 0, 0, 0}, true, 2, -1, 8},
                             TieCase{"ABotPassesAfterTheDeath", 10, {5, 0}, true, 0, 40, 1},
                             // Living fish on equal points keep the order they joined in (the player first).
                             TieCase{"ClockEndsTiedAtTheTop", 10, {10, 10}, false, 0, -1, 1},
                             TieCase{"ClockEndsAtZeroAmongZeros", 0, {5, 0, 0, 0, 0, 0}, false, 0, -1, 2}),
                         [](const testing::TestParamInfo<TieCase>& i) { return std::string(i.param.name); });

// A revive brings the player back in play, and the board catches up with what the
// field did while it was held.
TEST_F(MatchResultFixture, AReviveBringsTheHeldBoardUpToDate) {
    StartMatch();
    GiveReviveSkill();
    std::vector<TestBot*> bots = Field({0, 0, 0, 0, 0, 0, 0});
    KillPlayer(nullptr);
    Step();
    ASSERT_EQ(s.ranking->PlayerPlace(), 8);
    KillBot(*bots[0]);
    KillBot(*bots[1]);
    EXPECT_EQ(s.ranking->PlayerPlace(), 8) << "held while the player lies dead";
    for (int i = 0; i < 600 && player().isDead; ++i) Step();
    ASSERT_FALSE(player().isDead) << "the revive skill brings the player back";
    EXPECT_EQ(s.ranking->PlayerPlace(), 1) << "back in play, first of the zeros again";
    EXPECT_EQ(gm().PlayerRanking, 1);
}

// --- a dead player at the end ----------------------------------------------------------

class DeadAtTheEndTest : public MatchResultFixture, public testing::WithParamInterface<gb::EndGameV2::Ending> {};

// The player leads, dies with its revive skill pending, and the match ends before the
// revive: it is a lost match, reported as the death, and the revive never comes.
TEST_P(DeadAtTheEndTest, APlayerLyingOnItsReviveSkillWhenTheMatchEndsHasLost) {
    const gb::EndGameV2::Ending how = GetParam();
    gm().enableTimeCoolDown = how == gb::EndGameV2::Ending::ClockEnded;
    StartMatch();
    GiveReviveSkill();
    Score(player(), 50);
    std::vector<TestBot*> bots = Field({10});
    const int wins = profile().UserData.WinMatch;
    KillPlayer(bots.front());
    ASSERT_EQ(gm().CurState(), gb::GameState::Playing) << "the revive skill holds the death";
    Step();
    if (how == gb::EndGameV2::Ending::ClockEnded) gm().timeGamePlay = 0.05f;
    else KillBot(*bots.front());
    StepUntilEndScreen();
    const gb::EndGameV2::Data* end = End();
    EXPECT_FALSE(end->IsWin);
    EXPECT_EQ(end->Cause, "Killed by Bot101");
    EXPECT_TRUE(analytics().Has("battle_6_lose"));
    EXPECT_FALSE(analytics().Has("battle_6_win"));
    EXPECT_EQ(profile().UserData.WinMatch, wins);
    EXPECT_FALSE(std::count(gui().shownOrder.begin(), gui().shownOrder.end(), gb::GUIName::GUI_ReviveHandler));
    StepSeconds(4);
    EXPECT_TRUE(player().isDead) << "no revive after the end";
}

INSTANTIATE_TEST_SUITE_P(Ends, DeadAtTheEndTest,
                         testing::Values(gb::EndGameV2::Ending::ClockEnded, gb::EndGameV2::Ending::LastStanding),
                         [](const testing::TestParamInfo<gb::EndGameV2::Ending>& i) {
                             return i.param == gb::EndGameV2::Ending::ClockEnded ? "ClockEnds" : "LastBotDies";
                         });

// --- the run of results ----------------------------------------------------------------

// The end of an ordinary match carries the run on in the profile, where the next
// match's line-up reads it: a loss lengthens a losing run and ends a winning one, a
// win the other way round.
struct RunCase {
    const char* name;
    int lossesBefore, winsBefore;
    bool win;
    int lossesAfter, winsAfter;
};

class RunOfResultsTest : public MatchResultFixture, public testing::WithParamInterface<RunCase> {};

TEST_P(RunOfResultsTest, TheMatchsResultMovesTheStoredRun) {
    const RunCase& c = GetParam();
    gm().enableTimeCoolDown = true;
    StartMatch();
    profile().UserData.LossStreak = c.lossesBefore;
    profile().UserData.WinStreak = c.winsBefore;
    Score(player(), 10);
    std::vector<TestBot*> bots = Field({c.win ? 0 : 50});
    if (c.win) gm().timeGamePlay = 0.05f;
    else KillPlayer(bots.front());
    StepUntilEndScreen();
    ASSERT_EQ(End()->IsWin, c.win);
    EXPECT_EQ(profile().UserData.LossStreak, c.lossesAfter);
    EXPECT_EQ(profile().UserData.WinStreak, c.winsAfter);
}

INSTANTIATE_TEST_SUITE_P(Results, RunOfResultsTest,
                         testing::Values(RunCase{"ALossLengthensALosingRun", 2, 0, false, 3, 0},
                                         RunCase{"ALossEndsAWinningRun", 0, 4, false, 1, 0},
                                         RunCase{"AWinEndsALosingRun", 5, 0, true, 0, 1},
                                         RunCase{"AWinLengthensAWinningRun", 0, 2, true, 0, 3}),
                         [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// --- the revive offer --------------------------------------------------------------------

// The video pays while its panel (the advert with "Reward earned") is still up: the
// match stays stopped until that last panel closes. Under the offer the HUD stays,
// dimmed, and the offer says what killed the player.
TEST_F(MatchResultFixture, AfterTheReviveVideoTheMatchResumesOnlyOnceTheLastPanelHasClosed) {
    remote().AB_Revive = true;
    StartMatch();
    auto* lena = AddBot(101, {0, 0, 30});
    lena->Data.Name = "Lena";
    gm().timeGamePlay = gm().totalTimeGamePlay - gb::Tuning().TimeplayToRevive - 1;
    KillPlayer(lena);
    for (int i = 0; i < 600 && !gui().IsShowing(gb::GUIName::GUI_ReviveHandler); ++i) Step();
    ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_ReviveHandler));
    const auto* offer = gui().LastData<gb::RevivePopup::Data>(gb::GUIName::GUI_ReviveHandler);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Cause, "Killed by Lena");
    EXPECT_GT(s.hud->alpha, 0);
    EXPECT_LT(s.hud->alpha, 1);
    EXPECT_TRUE(s.hud->gameObject()->activeSelf());
    EXPECT_TRUE(gui().IsShowing(gb::GUIName::GUI_UIMapHandler)) << "the minimap stays under the offer";

    // As the offer does on the video's reward: it hides and answers, the advert still up.
    gui().ShowGUI(gb::GUIName::GUI_AdvertHandler);
    gui().HideGUI(gb::GUIName::GUI_ReviveHandler);
    offer->OnRevive();
    StepSeconds(2);
    EXPECT_EQ(gm().CurState(), gb::GameState::End);
    EXPECT_TRUE(player().isDead);
    gui().HideGUI(gb::GUIName::GUI_AdvertHandler);
    Step(3);
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
    EXPECT_FALSE(player().isDead);
    EXPECT_FLOAT_EQ(s.hud->alpha, 1);
}

// The offer is skipped: the end screen names the same cause.
struct CauseCase {
    const char* name;
    const char* killer;  // nullptr: the zone
    const char* text;
};

class DeathCauseTest : public MatchResultFixture, public testing::WithParamInterface<CauseCase> {};

TEST_P(DeathCauseTest, TheReviveOfferAndTheEndScreenSayWhatKilledThePlayer) {
    const CauseCase& c = GetParam();
    remote().AB_Revive = true;
    StartMatch();
    auto* bot = AddBot(101, {0, 0, 30});
    if (c.killer) bot->Data.Name = c.killer;
    gm().timeGamePlay = gm().totalTimeGamePlay - gb::Tuning().TimeplayToRevive - 1;
    KillPlayer(c.killer ? bot : nullptr);
    for (int i = 0; i < 600 && !gui().IsShowing(gb::GUIName::GUI_ReviveHandler); ++i) Step();
    const auto* offer = gui().LastData<gb::RevivePopup::Data>(gb::GUIName::GUI_ReviveHandler);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Cause, c.text);
    gui().HideGUI(gb::GUIName::GUI_ReviveHandler);
    offer->OnSkip();
    StepUntilEndScreen();
    EXPECT_EQ(End()->Cause, c.text);
    EXPECT_EQ(gb::EndGameV2::Subtitle(*End()), c.text);
}

INSTANTIATE_TEST_SUITE_P(Causes, DeathCauseTest,
                         testing::Values(CauseCase{"ABot", "Lena", "Killed by Lena"},
                                         CauseCase{"TheZone", nullptr, "Burned in the zone"}),
                         [](const testing::TestParamInfo<CauseCase>& i) { return std::string(i.param.name); });

// --- pausing during the death slow-down ---------------------------------------------------

// A Koi waits on its revive skill under the death slow-down, and the player pauses:
// the world stands still behind the panel (the slow-down does not ramp on under it),
// and after the resume the ramp finishes and the match runs at 1.
TEST_F(MatchResultFixture, APauseDuringTheDeathSlowDownHoldsItAndTheMatchEndsAtFullSpeed) {
    gb::AddMatchPause(engine, s);  // as the match scene has it
    StartMatch();
    GiveReviveSkill();
    auto* bot = AddBot(101, {0, 0, 30});
    KillPlayer(bot);
    ASSERT_EQ(gm().CurState(), gb::GameState::Playing);
    StepSeconds(0.2);
    const float slowed = engine.time().timeScale;
    ASSERT_LT(slowed, 1);
    ASSERT_GT(slowed, 0);
    s.hud->OnRestartClicked();  // Escape's way in
    ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_PauseGameHandler));
    EXPECT_EQ(engine.time().timeScale, 0);
    StepSeconds(5);
    EXPECT_EQ(engine.time().timeScale, 0) << "nothing ramps on under the pause";
    EXPECT_TRUE(player().isDead) << "nor does the revive come";
    const auto* pause = gui().LastData<gb::PauseGame::Data>(gb::GUIName::GUI_PauseGameHandler);
    ASSERT_NE(pause, nullptr);
    pause->OnResumClicked();
    EXPECT_NEAR(engine.time().timeScale, slowed, 0.02f) << "the slow-down goes on where it stood";
    for (int i = 0; i < 600 && gb::TimeManager::Instance()->IsSlowdown(); ++i) Step();
    StepSeconds(3.5);  // the revive skill's wait
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(player().isDead);
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
}

}  // namespace
}  // namespace gbtest
