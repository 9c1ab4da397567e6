// The match controller: start, ranking, the end of a match and revives.
#include "MatchFixture.h"

#include "game/core/TimeManager.h"
#include "game/services/AdsMediationManager.h"
#include "game/screens/PointFloating.h"
#include "tests/support/LogCapture.h"

namespace gbtest {
namespace {

// Drives the match controller through whole matches and reads the results from the player, the
// ranking, the HUD, the recorded analytics events and the screen manager. A test normally calls
// StartMatch first, then sets clocks, points or health directly to reach the situation it needs.
// Deaths take two calls, TakeDamage and then Killed, after which frames are stepped until a state
// or screen appears. Callbacks carried in a screen's data are called by hand in place of button
// presses.
class MatchFlowTest : public MatchFixture {};

TEST_F(MatchFlowTest, StartRunsReadyToPlayThenPlayingAndNotifiesBoth) {
    std::vector<gb::GameState> notified;
    // Connected before StartMatch, because both transitions happen inside that call and a later
    // listener would miss them.
    gm().OnGameStateChanged.Connect([&](gb::GameState st) { notified.push_back(st); });
    StartMatch();
    EXPECT_EQ(notified, (std::vector<gb::GameState>{gb::GameState::ReadyToPlay, gb::GameState::Playing}));
    EXPECT_TRUE(player().gameObject()->activeSelf());
    EXPECT_EQ(profile().UserData.MatchStarted, 6);
    EXPECT_TRUE(analytics().Has("gameplay_show"));
    // The number in the event name is the MatchStarted count after the start; the death tests
    // below look for the same 6.
    EXPECT_TRUE(analytics().Has("battle_6_start"));
    EXPECT_GT(player().importalTimeout, 0);  // the first-play shield
    EXPECT_EQ(gm().PlayerRanking, 1);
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
    EXPECT_EQ(ids(), (std::vector<int>{0, 101, 102}));
    gm().RemovePlayer(101);
    EXPECT_EQ(ids(), (std::vector<int>{0, 102}));
    AddBot(103, {0, 0, -20});
    // 103 joined last but stands before 102: ties follow the table's slots, and 103 sits in the
    // one that 101 left.
    EXPECT_EQ(ids(), (std::vector<int>{0, 103, 102}));
    gm().NotifyPointChanged(102, 50);
    EXPECT_EQ(ids(), (std::vector<int>{102, 0, 103}));
    EXPECT_EQ(gm().PlayerRanking, 2);
    EXPECT_EQ(s.ranking->rows.size(), 3u);
}

// The ranking is kept sorted as points change; after any mix of gains, losses, ties,
// removals and newcomers it must equal a fresh stable sort of the table.
TEST_F(MatchFlowTest, RankingStaysTheStableSortOfTheTableThroughEveryKindOfChange) {
    StartMatch();
    std::vector<int> present = {0};
    // The fixed seed repeats the same sequence on each run, so a step number in a failure message
    // can be reproduced.
    eng::Random rng(7);
    int nextId = 101;
    for (int step = 0; step < 400; ++step) {
        const int roll = rng.Range(0, 10);
        // Keeps between 3 and 12 entrants, the player included. Starting from one, steps 0 and 1
        // always add a bot whatever the roll; at 12, a roll of 0 falls through to a point change.
        if ((roll == 0 && present.size() < 12) || present.size() < 3) {
            AddBot(nextId, {rng.Range(-20.f, 20.f), 0, rng.Range(-20.f, 20.f)});
            present.push_back(nextId++);
        } else if (roll == 1 && present.size() > 3) {
            // Starts at 1 because index 0 always holds the player's id. The player is thus never
            // removed, and the PlayerRanking check below has a row to find at each step.
            const size_t i = static_cast<size_t>(rng.Range(1, static_cast<int>(present.size())));
            gm().RemovePlayer(present[i]);
            present.erase(present.begin() + static_cast<long>(i));
        } else {
            const int id = present[static_cast<size_t>(rng.Range(0, static_cast<int>(present.size())))];
            gm().NotifyPointChanged(id, rng.Range(0, 6) * 10);  // few values: many ties
        }
        // A copy in slot order. The stable sort leaves equal scores in that order, so ties are
        // judged by slot and not by id or age.
        std::vector<gb::FishPoint> expected = gm().PointTableOrder();
        std::stable_sort(expected.begin(), expected.end(),
                         [](const gb::FishPoint& a, const gb::FishPoint& b) { return a.fPoint > b.fPoint; });
        const auto& got = gm().Ranking();
        ASSERT_EQ(got.size(), expected.size()) << "step " << step;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].fID, expected[i].fID) << "step " << step << " place " << i + 1;
            ASSERT_EQ(got[i].fPoint, expected[i].fPoint) << "step " << step << " place " << i + 1;
            if (got[i].fID == 0) ASSERT_EQ(gm().PlayerRanking, static_cast<int>(i) + 1) << "step " << step;
        }
        // The HUD list stops at five rows: 4 entrants give 4 rows, 12 give 5.
        const size_t rows = std::min<size_t>(5, expected.size());
        ASSERT_EQ(s.ranking->rows.size(), rows) << "step " << step;
        for (size_t i = 0; i < rows; ++i) ASSERT_EQ(s.ranking->rows[i].fID, expected[i].fID) << "step " << step;
    }
}

TEST_F(MatchFlowTest, RingsAndMultiKillEffects) {
    StartMatch();
    ASSERT_EQ(gm().HPLostTexts.size(), 4u);
    EXPECT_EQ(gm().GetHPLostPointFloating(), gm().HPLostTexts[1]);  // the ring starts at 0
    for (int streak : {1, 2, 3, 5, 9}) {
        gm().PlayMultiKillEffect(streak);
        // Index of the one effect that may be active: streak 1 gives -1 (none), 2 gives 0, 3 gives
        // 1, and 5 and 9 both stop at 2. Checking all three also proves that the previous streak's
        // effect was switched off.
        const int expected = streak < 2 ? -1 : std::min(streak, 4) - 2;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gm().MultiKillEffects[i]->activeSelf(), i == expected) << streak;
    }
}

TEST_F(MatchFlowTest, LoseOnlyActsOnceAndOnlyFromPlaying) {
    StartMatch();
    LogCapture logs;
    gm().Lose(true);
    // By now the state is End, so this call must return without logging a second time.
    gm().Lose(true);
    EXPECT_EQ(logs.Count("Lose True"), 1);
    EXPECT_EQ(gm().CurState(), gb::GameState::End);
    EXPECT_FALSE(s.hud->inputShown);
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
    for (const Case& c : {Case{after - 1, 0, true, false}, Case{after + 1, 0, true, true},
                          Case{after + 1, 1, true, false}, Case{after + 1, 0, false, false}}) {
        // timeGamePlay is the time left, so the time played is the total minus it. Each row after
        // the passing one changes a single condition: a revive already used, then the switch off.
        gm().timeGamePlay = gm().totalTimeGamePlay - c.played;
        gm().totalRevive = c.revives;
        gb::GameService::Instance()->RemoteConfig.AB_Revive = c.ab;
        EXPECT_EQ(gm().IsShowRevive(), c.offered) << c.played << " " << c.revives;
    }
}

TEST_F(MatchFlowTest, AnEarlyDeathGoesToTheEndScreenAndTheWorldSpeedComesBack) {
    StartMatch();
    auto* bot = AddBot(101, {0, 0, 3});
    StepSeconds(1);
    // The match starts with a shield; clearing it lets the blow land.
    player().importalTimeout = 0;
    ASSERT_TRUE(player().TakeDamage(player().Health, gb::DamageSource::Strike, bot));
    player().Killed(bot, false);
    EXPECT_EQ(gm().CurState(), gb::GameState::End);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    // Connected after the death, so End is already past and only the move to Pausing is collected.
    std::vector<gb::GameState> notified;
    gm().OnGameStateChanged.Connect([&](gb::GameState st) { notified.push_back(st); });
    // The 600-frame limit makes a match that never reaches Pausing fail instead of hanging.
    for (int i = 0; i < 600 && gm().CurState() != gb::GameState::Pausing; ++i) Step();
    EXPECT_EQ(gm().CurState(), gb::GameState::Pausing);
    EXPECT_EQ(notified, (std::vector<gb::GameState>{gb::GameState::Pausing}));
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);  // the slow-down ended at the saved scale
    auto* gui = gb::GUIManagerBase::Instance();
    EXPECT_FALSE(std::count(gui->shownOrder.begin(), gui->shownOrder.end(), gb::GUIName::GUI_ReviveHandler));
    auto* end = gui->LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->IsWin);
    EXPECT_TRUE(analytics().Has("battle_6_killed_byBOT"));
    EXPECT_TRUE(analytics().Has("battle_6_lose"));
    EXPECT_TRUE(analytics().Has("GameResult:lose"));
    EXPECT_EQ(profile().UserData.DefaultProgressionInfo.CurrentFragmentProgression, 0);
    EXPECT_FALSE(gm().PlayerList.count(0));
    end->OnRetry();
    EXPECT_EQ(gb::GameService::Instance()->sceneRequests.back(), "Replay");
}

TEST_F(MatchFlowTest, ALateDeathOffersAReviveThatResumesTheMatchShielded) {
    StartMatch();
    // Leaves the played time one second over the revive threshold, which is what separates this
    // death from the early one above.
    gm().timeGamePlay = gm().totalTimeGamePlay - gb::Tuning().TimeplayToRevive - 1;
    player().importalTimeout = 0;
    // With no killer passed, the report names the damage source: Boundary appears as byArea, where
    // the bot's kill gave byBOT.
    player().TakeDamage(player().Health, gb::DamageSource::Boundary, nullptr);
    player().Killed(nullptr, false);
    auto* gui = gb::GUIManagerBase::Instance();
    for (int i = 0; i < 600 && !gui->IsShowing(gb::GUIName::GUI_ReviveHandler); ++i) Step();
    auto* revive = gui->LastData<gb::RevivePopup::Data>(gb::GUIName::GUI_ReviveHandler);
    ASSERT_NE(revive, nullptr);
    revive->OnRevive();
    Step(2);
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
    EXPECT_EQ(gm().totalRevive, 1);
    EXPECT_FALSE(player().isDead);
    EXPECT_GT(player().importalTimeout, 0);
    StepSeconds(4);
    EXPECT_TRUE(player().gameObject()->activeSelf());  // the remains routine did not hide it
    EXPECT_TRUE(analytics().Has("battle_6_killed_byArea"));
    EXPECT_TRUE(analytics().Has("battle_6_revive_RW"));
    EXPECT_FALSE(gm().IsShowRevive());  // one per match
}

TEST_F(MatchFlowTest, TryOfferIsDueAtTheListedCountsAndEveryStepAfterTheLast) {
    auto& rc = gb::GameService::Instance()->RemoteConfig;
    rc.AB_Offer = true;
    // Past the last listed count the offer returns every 4 matches: 15 + 4 = 19, then 23 and 27.
    // The loop stops at 27 to cover three repeats.
    rc.offerInfo = {{5, 9, 12, 15}, 4};
    std::vector<int> due;
    for (int played = 0; played <= 27; ++played) {
        profile().UserPlayedCount(played);
        if (gm().IsShowTry()) due.push_back(played);
    }
    EXPECT_EQ(due, (std::vector<int>{5, 9, 12, 15, 19, 23, 27}));
    // An empty list turns the offer off even at 5, which was due a moment ago, and although the
    // step of 4 is still set.
    rc.offerInfo.sessions.clear();
    profile().UserPlayedCount(5);
    EXPECT_FALSE(gm().IsShowTry());
}

}  // namespace
}  // namespace gbtest
