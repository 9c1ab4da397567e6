// The match controller: start, ranking, the end of a match and revives.
#include "tests/support/MatchFixture.h"

#include "game/session/MatchFlow.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "game/core/Constants.h"
#include "game/core/TimeManager.h"
#include "game/services/AdsMediationManager.h"
#include "game/screens/PointFloating.h"
#include "tests/support/LogCapture.h"

namespace gbtest {
namespace {

// Plays a match frame by frame and checks the controller's state, ranking, revive rules and
// closing screens. Most tests start the match, then set the clock, health, counters or
// configuration directly to reach a situation that normal play would take long to reach. Whatever
// needs time, such as a death leading to a panel, is stepped in a bounded loop, so a failure ends
// the test instead of hanging it. A panel is answered through the callbacks in the data it was
// shown with, which is how a retry or a revive gets back to the controller.
class MatchFlowTest : public MatchFixture {};

TEST_F(MatchFlowTest, StartRunsReadyToPlayThenPlayingAndNotifiesBoth) {
    std::vector<gb::GameState> notified;
    // Connected before the start, or the ReadyToPlay notification would be missed.
    gm().OnGameStateChanged.Connect([&](gb::GameState st) { notified.push_back(st); });
    StartMatch();
    EXPECT_EQ(notified, (std::vector<gb::GameState>{gb::GameState::ReadyToPlay, gb::GameState::Playing}));
    EXPECT_TRUE(player().gameObject()->activeSelf());
    // The started count is already 6 once play begins, and the battle events carry that same
    // number.
    EXPECT_EQ(profile().UserData.MatchStarted, 6);
    EXPECT_TRUE(analytics().Has("gameplay_show"));
    EXPECT_TRUE(analytics().Has("battle_6_start"));
    EXPECT_GT(player().importalTimeout, 0);  // the first-play shield
    EXPECT_EQ(gm().PlayerRanking, 1);
}

// A new player has typed no name: the match names the fish "Player1", on the board too.
TEST_F(MatchFlowTest, APlayerWithNoNameTypedPlaysAsPlayer1) {
    ASSERT_EQ(profile().UserData.PlayerName, "");
    StartMatch();
    EXPECT_EQ(player().Data.Name, "Player1");
    EXPECT_EQ(s.ranking->listRanking.front().UI_Name, "Player1");
}

TEST_F(MatchFlowTest, RankingTiesKeepRegistrationOrderAndANewcomerTakesTheFreedSlot) {
    StartMatch();
    AddBot(101, {20, 0, 20});
    AddBot(102, {-20, 0, 20});
    auto ids = [&] {
        std::vector<int> out;
        for (const auto& p : gm().Ranking()) out.push_back(p.fID);
        return out;
    };
    // Nobody has scored yet, so this is purely the tie order, with the player (id 0) first.
    EXPECT_EQ(ids(), (std::vector<int>{0, 101, 102}));
    gm().RemovePlayer(101);
    EXPECT_EQ(ids(), (std::vector<int>{0, 102}));
    AddBot(103, {0, 0, -20});
    // 103 joined last but stands before 102: it took the slot 101 left, and ties follow slots, not
    // the time of joining.
    EXPECT_EQ(ids(), (std::vector<int>{0, 103, 102}));
    // Points outrank slots: 102 goes to the top with 50, while the two on zero keep their order,
    // which puts the player second.
    gm().NotifyPointChanged(102, 50);
    EXPECT_EQ(ids(), (std::vector<int>{102, 0, 103}));
    EXPECT_EQ(gm().PlayerRanking, 2);
    EXPECT_EQ(std::count_if(s.ranking->listRanking.begin(), s.ranking->listRanking.end(),
                            [](const gb::UIPlayerRanking& r) { return r.filled; }),
              3);
}

TEST_F(MatchFlowTest, RingsAndMultiKillEffects) {
    StartMatch();
    ASSERT_EQ(s.flow->HPLostTexts.size(), 4u);
    // The index moves on before it is used, so the first call hands out entry 1 and entry 0 comes
    // up only after the ring wraps.
    EXPECT_EQ(s.flow->GetHPLostPointFloating(), s.flow->HPLostTexts[1]);  // the ring starts at 0
    for (int streak : {1, 2, 3, 5, 9}) {
        gm().PlayMultiKillEffect(streak);
        // A streak of 1 shows nothing (-1), 2 shows effect 0, 3 shows effect 1, and 5 and 9 are
        // both capped at 4, giving effect 2. The other two must be off, so each call also has to
        // clear the effect of the streak before.
        const int expected = streak < 2 ? -1 : std::min(streak, 4) - 2;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gm().MultiKillEffects[i]->activeSelf(), i == expected) << streak;
    }
}

// What the scene's builder hands the match's pieces: the player's fish plays its ink on
// the HUD, and the bots are given the minimap once the HUD has taken it (not before).
TEST_F(MatchFlowTest, TheInkPlaysOnTheHudAndTheBotsGetTheMinimapTheHudTook) {
    EXPECT_EQ(s.bots->Minimap.get(), nullptr);
    StartMatch();
    EXPECT_EQ(s.bots->Minimap.get(), s.map);
    ASSERT_FALSE(s.hud->InkOnCamera->activeSelf());
    player().OnFishGotInk();
    EXPECT_TRUE(s.hud->InkOnCamera->activeSelf());
}

TEST_F(MatchFlowTest, LoseOnlyActsOnceAndOnlyFromPlaying) {
    StartMatch();
    LogCapture logs;
    gm().Lose(true);
    gm().Lose(true);
    // The first call moves the match to End, so the second finds it no longer Playing and returns
    // before it logs.
    EXPECT_EQ(logs.Count("Lose True"), 1);
    EXPECT_EQ(gm().CurState(), gb::GameState::End);
    EXPECT_FALSE(s.hud->IsInputShown());
}

TEST_F(MatchFlowTest, ReviveIsOfferedAfterEnoughPlayAndOncePerMatch) {
    StartMatch();
    struct Case {
        float played;
        int revives;
        bool ab;
        bool offered;
    };
    const float after = gb::Tuning().TimeplayToRevive;
    // Each refused case breaks just one condition of the offered one: too little play, a revive
    // already used, or the switch turned off.
    for (const Case& c : {Case{after - 1, 0, true, false}, Case{after + 1, 0, true, true},
                          Case{after + 1, 1, true, false}, Case{after + 1, 0, false, false}}) {
        // timeGamePlay is the time left, not the time played, so the played time is taken off the
        // total.
        gm().timeGamePlay = gm().totalTimeGamePlay - c.played;
        gm().totalRevive = c.revives;
        gb::GameService::Instance()->RemoteConfig.AB_Revive = c.ab;
        EXPECT_EQ(gm().IsShowRevive(), c.offered) << c.played << " " << c.revives;
    }
}

// Paced by the run: with ReviveAfterLosses 2 only a profile that lost its last two
// ordinary matches is offered the revive (and one with no run yet: a newcomer meets
// the offer); a won match ends the run and the offer.
TEST_F(MatchFlowTest, TheReviveWaitsForALosingRunWhenThePacingAsksForOne) {
    StartMatch();
    gb::GameConfigManager::Instance()->GamePlayConfig.ReviveAfterLosses = 2;
    gb::GameService::Instance()->RemoteConfig.AB_Revive = true;
    // One second past the required play, with no revive used, so the run of results alone decides
    // the cases below.
    gm().timeGamePlay = gm().totalTimeGamePlay - gb::Tuning().TimeplayToRevive - 1;
    struct Case {
        int losses, wins;
        bool offered;
    };
    // The setting is a minimum: one loss falls short of 2, while 2 and 7 both qualify.
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{2, 0, true}, Case{7, 0, true}, Case{0, 1, false}}) {
        profile().UserData.LossStreak = c.losses;
        profile().UserData.WinStreak = c.wins;
        EXPECT_EQ(gm().IsShowRevive(), c.offered) << c.losses << " losses, " << c.wins << " wins in a row";
    }
}

TEST_F(MatchFlowTest, AnEarlyDeathGoesToTheEndScreenAndTheWorldSpeedComesBack) {
    StartMatch();
    auto* bot = AddBot(101, {0, 0, 3});
    StepSeconds(1);
    // The start shield would otherwise absorb the hit and TakeDamage would not kill.
    player().importalTimeout = 0;
    ASSERT_TRUE(player().TakeDamage(player().Health, gb::DamageSource::Strike, bot));
    player().Killed(bot, false);
    EXPECT_EQ(gm().CurState(), gb::GameState::End);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    std::vector<gb::GameState> notified;
    // Connected after the death, so End is not recorded; the list then proves that Pausing is
    // announced exactly once.
    gm().OnGameStateChanged.Connect([&](gb::GameState st) { notified.push_back(st); });
    for (int i = 0; i < 600 && gm().CurState() != gb::GameState::Pausing; ++i) Step();
    EXPECT_EQ(gm().CurState(), gb::GameState::Pausing);
    EXPECT_EQ(notified, (std::vector<gb::GameState>{gb::GameState::Pausing}));
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);  // the slow-down ended at the saved scale
    auto* gui = gb::GUIManagerBase::Instance();
    // shownOrder keeps panels that have since closed, so this also catches an offer that appeared
    // only briefly.
    EXPECT_FALSE(std::count(gui->shownOrder.begin(), gui->shownOrder.end(), gb::GUIName::GUI_ReviveHandler));
    auto* end = gui->LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->IsWin);
    EXPECT_TRUE(analytics().Has("battle_6_killed_byBOT"));
    EXPECT_TRUE(analytics().Has("battle_6_lose"));
    EXPECT_TRUE(analytics().Has("First_game_lose_on_D0"));
    EXPECT_EQ(profile().UserData.DefaultProgressionInfo.CurrentFragmentProgression, 0);
    EXPECT_FALSE(gm().PlayerList.count(0));
    // Retry replays the profile's selection: the match scene is loaded again.
    std::vector<std::string> loaded;
    // Stands in for the real scene builder and only records the load.
    engine.RegisterScene(gb::SceneName::GamePlay, [&](eng::Engine&, eng::Scene& sc) { loaded.push_back(sc.name()); });
    // Changed after the match began, so the session can name Manta only if Retry reads the
    // selection again.
    profile().UserData.FishIdSelected = "Manta";
    end->OnRetry();
    Step(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{gb::SceneName::GamePlay}));
    EXPECT_EQ(gb::GameService::Instance()->CurrentSession.FishId, "Manta");
}

TEST_F(MatchFlowTest, ALateDeathOffersAReviveThatResumesTheMatchShielded) {
    StartMatch();
    gm().timeGamePlay = gm().totalTimeGamePlay - gb::Tuning().TimeplayToRevive - 1;
    player().importalTimeout = 0;
    // A boundary hit has no dealer; the null killer is what gets the death reported as byArea
    // below.
    player().TakeDamage(player().Health, gb::DamageSource::Boundary, nullptr);
    player().Killed(nullptr, false);
    auto* gui = gb::GUIManagerBase::Instance();
    for (int i = 0; i < 600 && !gui->IsShowing(gb::GUIName::GUI_ReviveHandler); ++i) Step();
    auto* revive = gui->LastData<gb::RevivePopup::Data>(gb::GUIName::GUI_ReviveHandler);
    ASSERT_NE(revive, nullptr);
    // Hidden before the answer, because the match resumes only when no panel is left over it.
    gui->HideGUI(gb::GUIName::GUI_ReviveHandler);  // as the offer does on the video's success
    revive->OnRevive();
    Step(2);
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
    EXPECT_EQ(gm().totalRevive, 1);
    EXPECT_FALSE(player().isDead);
    EXPECT_GT(player().importalTimeout, 0);
    // Long enough for the death's delayed clean-up to have run, had the revive not cancelled its
    // effect on the fish.
    StepSeconds(4);
    EXPECT_TRUE(player().gameObject()->activeSelf());  // the remains routine did not hide it
    EXPECT_TRUE(analytics().Has("battle_6_killed_byArea"));
    EXPECT_TRUE(analytics().Has("battle_6_revive_RW"));
    EXPECT_FALSE(gm().IsShowRevive());  // one per match
}

TEST_F(MatchFlowTest, TryOfferIsDueAtTheListedCountsAndEveryStepAfterTheLast) {
    auto& rc = gb::GameService::Instance()->RemoteConfig;
    rc.AB_Offer = true;
    rc.offerInfo = {{5, 9, 12, 15}, 4};
    std::vector<int> due;
    for (int played = 0; played <= 27; ++played) {
        profile().UserPlayedCount(played);
        if (gm().IsShowTry()) due.push_back(played);
    }
    // After the last listed count the step of 4 takes over: 15 + 4 = 19, then 23 and 27, with
    // nothing due between.
    EXPECT_EQ(due, (std::vector<int>{5, 9, 12, 15, 19, 23, 27}));
    // With no listed counts there is nothing to step from, so even 5, due a moment ago, gets no
    // offer.
    rc.offerInfo.sessions.clear();
    profile().UserPlayedCount(5);
    EXPECT_FALSE(gm().IsShowTry());
}

}  // namespace
}  // namespace gbtest
