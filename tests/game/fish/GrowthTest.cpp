// Kills, points, level steps, glove upgrades, scale and the boss head grant.
#include "tests/support/MatchFixture.h"

namespace gbtest {
namespace {

class GrowthTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
        auto& cfg = gb::GameConfigManager::Instance()->GamePlayConfig;
        cfg.ListFishLevelUp = {{1, 100}, {3, 200}, {5, 400}};
        auto& rc = gb::GameService::Instance()->RemoteConfig;
        rc.level_up_datas = gb::LevelUpDatas{{
            {1, 0, 0, 1.0f, 1.0f, 0, 0},
            {2, 2, 5, 1.2f, 1.1f, 0, 1},
            {3, 4, 10, 1.4f, 1.2f, 0, 0},
        }};
        victim = AddBot(101, {20, 0, 20});
        boss = AddBot(102, {-20, 0, 20}, "Manta", true);
    }
    TestBot* victim = nullptr;
    TestBot* boss = nullptr;
};

TEST_F(GrowthTest, PointsTableAndLevelStepsFollowTheKillCount) {
    struct Row {
        int points, level;
        float damageBonus, scale;
        bool refilled;
    };
    // kills 1..6 earn 100, 200, 200, 400, 400, 0; steps at 2 and 4 kills.
    const Row rows[] = {{100, 1, 0, 1.0f, false}, {200, 2, 5, 1.2f, true},   {200, 2, 5, 1.2f, false},
                        {400, 3, 10, 1.4f, true}, {400, 3, 10, 1.4f, false}, {0, 3, 10, 1.4f, false}};
    int total = 0;
    for (const Row& r : rows) {
        player().UpdateEnergy(0);
        player().CurScale = 1.1f;  // food growth between kills is replaced by the step
        const float maxEnergyBefore = player().MaxEnergy;
        player().UpdateKill(*victim);
        total += r.points;
        SCOPED_TRACE(player().CurKill);
        EXPECT_EQ(player().lastPointFishKilled, r.points);
        EXPECT_EQ(player().Data.Point, total);
        EXPECT_EQ(player().CurLevel, r.level);
        EXPECT_FLOAT_EQ(player().Damage, player().BaseDamage + r.damageBonus);
        EXPECT_FLOAT_EQ(player().CurScale, r.scale);
        // Only a new level refills energy (to the new capacity).
        EXPECT_EQ(player().CurEnergy > 0, r.refilled);
        if (r.refilled) {
            EXPECT_FLOAT_EQ(player().CurEnergy, player().MaxEnergy);
        } else {
            EXPECT_FLOAT_EQ(player().MaxEnergy, maxEnergyBefore);
        }
    }
    EXPECT_EQ(gm().Ranking().front().fID, 0);
    EXPECT_EQ(s.hud->RankText, "1");
}

TEST_F(GrowthTest, GloveRisesAtTheFourthAndTenthKillAndABossCountsThree) {
    std::vector<int> levels;
    for (int i = 0; i < 10; ++i) {
        player().UpdateKill(*victim);
        levels.push_back(player().CurBladeLevel);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 2, 3}));
    EXPECT_NE(player().fishRenderer->blade, nullptr);
    EXPECT_EQ(player().fishRenderer->blade->bladeLevel, 3);

    auto* other = AddBot(103, {0, 0, -20});
    other->UpdateKill(*boss);
    EXPECT_EQ(other->CurBladeLevel, 1);
    other->UpdateKill(*victim);
    EXPECT_EQ(other->CurBladeLevel, 2);
}

// A bot's kill takes a share of the victim's points, so bots that win their duels race
// the player for the board; the player takes no share (it leads the kills already); a
// boss pays its bonus and its heads to the player who beats it.
TEST_F(GrowthTest, AKillTakesTheVictimsBountyAndABossPaysItsPointsAndHeads) {
    auto& cfg = gb::GameConfigManager::Instance()->GamePlayConfig;
    cfg.ListFishLevelUp = {{1, 100}, {3, 120}};
    cfg.HitPointsPercent = 0;
    cfg.BotKillBountyPercent = 50;
    cfg.BossKillPoints = 500;
    cfg.BossKillHeads = 3;
    victim->Data.Point = 301;  // it fed and fought before it fell
    auto* hunter = AddBot(103, {0, 0, -20});
    hunter->UpdateKill(*victim);
    EXPECT_EQ(hunter->Data.Point, 100 + 150) << "the table's first kill and half of 301, rounded down";

    const size_t headsBefore = player().listHeadInOrder.size();
    const int pointsBefore = player().Data.Point;
    boss->Data.Point = 0;
    player().UpdateKill(*boss);
    EXPECT_EQ(player().Data.Point - pointsBefore, 100 + 500);
    EXPECT_EQ(player().listHeadInOrder.size() - headsBefore, 3u);
    const int beforeVictim = player().Data.Point;
    player().UpdateKill(*victim);
    EXPECT_EQ(player().Data.Point - beforeVictim, 120) << "the table's second kill, no share of the victim's 301";
    EXPECT_EQ(player().listHeadInOrder.size() - headsBefore, 4u) << "an ordinary kill is one head";
}

// With no share and no bonus (the record's defaults) a kill pays the table alone.
TEST_F(GrowthTest, WithoutABountyOrBonusAKillPaysTheTableAlone) {
    auto& cfg = gb::GameConfigManager::Instance()->GamePlayConfig;
    cfg.BotKillBountyPercent = 0;
    cfg.BossKillPoints = 0;
    cfg.BossKillHeads = 0;  // still the one head of any kill
    victim->Data.Point = 1000;
    player().UpdateKill(*boss);
    player().UpdateKill(*victim);
    EXPECT_EQ(player().Data.Point, 100 + 200);
    EXPECT_EQ(player().listHeadInOrder.size(), 2u);
}

TEST_F(GrowthTest, BossGrantedTenHeadsEndsAtGloveTwoWithTwoOnTheCounter) {
    boss->AddFishHeadByGenerate(10);
    EXPECT_EQ(boss->CurKill, 10);
    EXPECT_EQ(boss->CurBladeLevel, 2);
    EXPECT_EQ(boss->CurFishNeedForUpgrade, 2);
    EXPECT_EQ(boss->Data.Point, 0);  // kill count 10 is past the table: 0 points
    EXPECT_EQ(boss->CurLevel, 1);    // level steps are not applied
}

TEST_F(GrowthTest, ScaleIsClampedAndAnimatedToTheTarget) {
    boss->AddScale(5);
    EXPECT_FLOAT_EQ(boss->CurScale, gb::Tuning().MaxScaleBoss);
    player().AddScale(0.5f);
    EXPECT_FLOAT_EQ(player().CurScale, 1.5f);
    StepSeconds(0.45);
    EXPECT_GT(player().transform().LocalScale().x, 1.5f);  // the overshoot to 1.2 x target
    StepSeconds(0.5);
    EXPECT_NEAR(player().transform().LocalScale().x, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace gbtest
