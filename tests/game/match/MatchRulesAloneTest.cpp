// The match's rules with nothing showing them: no match flow attached, so no HUD,
// board, revive offer or end screen is told anything. The match still ends by itself,
// with its result signalled once, and clears its field.
#include <string>
#include <vector>

#include "tests/support/MatchFixture.h"

#include "game/match/MatchOutcome.h"
#include "game/screens/UIRanking.h"

namespace gbtest {
namespace {

enum class HowItEnds { BotKills, ZoneBurns, LastBotGone };

struct AloneCase {
    const char* name;
    HowItEnds how;
    bool win;
    gb::MatchEnding ending;
    const char* cause;  ///< what PlayerDied and the result say killed the player
};

const AloneCase kAloneCases[] = {
    {"killed_by_a_bot", HowItEnds::BotKills, false, gb::MatchEnding::Death, "Killed by Bot101"},
    {"burned_in_the_zone", HowItEnds::ZoneBurns, false, gb::MatchEnding::Death, "Burned in the zone"},
    {"last_bot_gone_while_first", HowItEnds::LastBotGone, true, gb::MatchEnding::LastStanding, ""},
};

class MatchRulesAlone : public MatchFixture, public testing::WithParamInterface<AloneCase> {
protected:
    void Configure(gb::GamePlaySceneOptions& options) override { options.withFlow = false; }
    gb::GUIManagerBase& gui() { return *gb::GUIManagerBase::Instance(); }
};

TEST_P(MatchRulesAlone, TheMatchEndsWithItsResultSignalledAndNoScreenIsAsked) {
    const AloneCase& c = GetParam();
    ASSERT_EQ(s.flow, nullptr);
    gb::GameService::Instance()->RemoteConfig.AB_Revive = true;  // a flow would offer a revive
    StartMatch();
    gm().timeGamePlay -= static_cast<float>(gb::Tuning().TimeplayToRevive) + 1;
    ASSERT_TRUE(gm().IsShowRevive());

    std::vector<gb::MatchOutcome> ended;
    std::vector<std::string> deaths;
    gm().MatchEnded.Connect([&ended](const gb::MatchOutcome& o) { ended.push_back(o); });
    gm().PlayerDied.Connect([&deaths](const gb::GamePlayManager::PlayerDeath& d) { deaths.push_back(d.cause); });
    TestBot* bot = AddBot(101, {30, 0, 30});

    switch (c.how) {
        case HowItEnds::BotKills:
        case HowItEnds::ZoneBurns: {
            gb::FishBehavior* killer = c.how == HowItEnds::BotKills ? bot : nullptr;
            player().importalTimeout = 0;
            ASSERT_TRUE(player().TakeDamage(player().Health + 1,
                                            killer ? gb::DamageSource::Strike : gb::DamageSource::Boundary, killer));
            player().Killed(killer, false);
            break;
        }
        case HowItEnds::LastBotGone: s.bots->CurBot = 0; break;
    }
    // No death's pause and no offer to wait for: the result comes within two frames.
    Step(2);
    ASSERT_EQ(ended.size(), 1u);
    const gb::MatchOutcome& o = ended.front();
    EXPECT_EQ(o.isWin, c.win);
    EXPECT_EQ(o.playerDead, !c.win);
    EXPECT_EQ(o.ending, c.ending);
    EXPECT_EQ(o.cause, c.cause);
    if (c.win) {
        EXPECT_EQ(o.place, 1);
    }
    if (c.how == HowItEnds::LastBotGone) {
        EXPECT_TRUE(deaths.empty());
    } else {
        EXPECT_EQ(deaths, std::vector<std::string>{c.cause});
    }

    EXPECT_EQ(gm().CurState(), gb::GameState::Pausing);
    EXPECT_EQ(gm().PlayerList.count(0), 0u) << "the field is cleared";
    Step(60);
    EXPECT_EQ(ended.size(), 1u) << "told once";
    EXPECT_EQ(gui().LastData<gb::RevivePopup::Data>(gb::GUIName::GUI_ReviveHandler), nullptr);
    EXPECT_EQ(gui().LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler), nullptr);
    EXPECT_TRUE(s.hud->RankText.empty()) << "the HUD was told nothing";
    for (const gb::UIPlayerRanking& row : s.ranking->listRanking) EXPECT_FALSE(row.filled);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchRulesAlone, testing::ValuesIn(kAloneCases),
                         [](const testing::TestParamInfo<AloneCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest
