// One scripted match, start to end screen: the player swims with the joystick, kills
// both bots with strikes and wins as the last fish standing. Checks the analytics
// events and the HUD values against the names the game reports.
#include "tests/support/MatchFixture.h"

namespace gbtest {
namespace {

TEST_F(MatchFixture, ScriptedMatchReportsItsEventsAndHudValues) {
    StartMatch();
    auto* first = AddBot(101, {0, 0, 6});
    auto* second = AddBot(102, {0, 0, 12});
    first->Health = second->Health = 1;

    // Swim up (screen up = +z) with the joystick until the first bot is in reach.
    s.joystick->OnPointerDown(0, {100, 300});
    s.joystick->OnPointerDrag(0, {100, 220});
    for (int i = 0; i < 120 && player().transform().Position().z < 4.3f; ++i) Step();
    EXPECT_TRUE(player().isMoving);
    s.joystick->OnPointerUp(0);
    Step();
    EXPECT_FALSE(player().isMoving);

    s.hud->OnStrikeButtonRelease();
    StepSeconds(0.6);
    ASSERT_TRUE(first->isDead);

    player().TeleportFishToPos({0, 0, 10.3f});
    StepSeconds(0.1);
    s.hud->OnStrikeButtonRelease();
    StepSeconds(0.6);
    ASSERT_TRUE(second->isDead);
    EXPECT_EQ(s.bots->CurBot, 0);

    bool winShown = false;
    for (int i = 0; i < 600 && gm().CurState() != gb::GameState::Pausing; ++i) {
        Step();
        winShown = winShown || s.hud->WinGo->activeSelf();
    }
    ASSERT_EQ(gm().CurState(), gb::GameState::Pausing);

    EXPECT_EQ(s.hud->KillText, "2");
    EXPECT_EQ(s.hud->RankText, "1");
    EXPECT_TRUE(winShown) << "the win effect played";
    EXPECT_GT(s.hud->energyMax, 0);
    EXPECT_EQ(player().listHeadInOrder, (std::vector<std::string>{"Manta", "Manta"}));
    EXPECT_EQ(player().currentKillStreak, 2);
    EXPECT_TRUE(gm().MultiKillEffects[0]->activeSelf());
    EXPECT_EQ(profile().UserData.DefaultProgressionInfo.CurrentFragmentProgression, 2);
    EXPECT_EQ(profile().UserData.WinMatch, 1);
    auto* end = gb::GUIManagerBase::Instance()->LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->IsWin);

    std::vector<std::string> expected = {"gameplay_show",        "battle_6_start",   "battle_6_strike",
                                         "battle_6_kill",        "d0_first_kill",    "d0_first_kill_before_first_die",
                                         "battle_6_strike",      "battle_6_levelup", "battle_6_kill",
                                         "First_game_win_on_D0", "battle_6_win"};
    // d0_first_kill comes inside the first kill's reporting, before "battle_6_kill".
    std::vector<std::string> order = analytics().Names();
    auto pos = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    for (const auto& n : expected) EXPECT_NE(pos(n), static_cast<long>(order.size())) << n;
    EXPECT_LT(pos("gameplay_show"), pos("battle_6_start"));
    EXPECT_LT(pos("d0_first_kill"), pos("battle_6_kill"));
    EXPECT_LT(pos("First_game_win_on_D0"), pos("battle_6_win"));
    EXPECT_EQ(std::count(order.begin(), order.end(), "battle_6_kill"), 2);
    EXPECT_EQ(std::count(order.begin(), order.end(), "battle_6_strike"), 2);
}

}  // namespace
}  // namespace gbtest
