// What killed the player is what dealt the killing damage, wherever the player was;
// the place at death is the one in the frame of the death, not the one at the end.
#include "tests/support/MatchFixture.h"

#include "game/arena/PlayZone.h"
#include "game/session/MatchSimulator.h"

namespace gbtest {
namespace {

using KilledBy = gb::PlayerController::KilledBy;

class KillingHitTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
    }
    eng::Collider* PlayerBody() { return player().fishRenderer->fishBody->gameObject()->GetComponent<eng::Collider>(); }
    /// Shrinks the ring so that the player, at the centre's side, is outside it.
    void PlayerOutsideTheRing() {
        gb::PlayZone* zone = gb::EnvironmentManager::Instance->playZone;
        zone->transform().SetLocalScale({0.001f, 0.001f, 0.001f});
        player().TeleportFishToPos(zone->Center() + eng::Vec3{5, 0, 0});
        ASSERT_TRUE(zone->IsOutside(player().transform().Position()));
    }
};

struct KillCase {
    const char* dealer;  // "zone": no dealer, the ring burns
    KilledBy expected;
    const char* cause;
};

class KillingHitCause : public KillingHitTest, public testing::WithParamInterface<KillCase> {};

TEST_P(KillingHitCause, TheDealerOfTheKillingHitNamesTheCauseEvenOutsideTheRing) {
    const KillCase& c = GetParam();
    PlayerOutsideTheRing();
    player().Health = 1;
    player().importalTimeout = 0;  // no start shield to take the hit
    if (std::string(c.dealer) == "zone") {
        for (int i = 0; i < 120 && !player().isDead; ++i) Step();
    } else {
        auto* dealer = AddBot(101, {30, 0, 30}, "Manta", std::string(c.dealer) == "boss");
        dealer->OnSwordCollide({PlayerBody(), 0, gb::DamageSource::Strike, 5});
    }
    ASSERT_TRUE(player().isDead);
    EXPECT_EQ(player().killedBy, c.expected);
    gb::DeathWatch watch;
    watch.Frame(player(), gm());
    gb::MatchResult r;
    watch.Finish(r);
    EXPECT_EQ(r.causeOfDeath, c.cause);
}

INSTANTIATE_TEST_SUITE_P(Dealers, KillingHitCause,
                         testing::Values(KillCase{"bot", KilledBy::Bot, "bot"},
                                         KillCase{"boss", KilledBy::Boss, "boss"},
                                         KillCase{"zone", KilledBy::Zone, "zone"}),
                         [](const testing::TestParamInfo<KillCase>& i) { return std::string(i.param.dealer); });

TEST_F(KillingHitTest, TheRankAtDeathStaysWhatItWasWhenOthersScoreAfterwards) {
    auto* bot = AddBot(101, {30, 0, 30});
    gm().NotifyPointChanged(player().Data.Id, 300);
    gm().NotifyPointChanged(101, 100);
    ASSERT_EQ(gm().PlayerRanking, 1);

    gb::DeathWatch watch;
    watch.Frame(player(), gm());  // alive: nothing to note
    StepSeconds(2);
    player().Health = 1;
    player().importalTimeout = 0;
    bot->OnSwordCollide({PlayerBody(), 0, gb::DamageSource::Strike, 7});
    ASSERT_TRUE(player().isDead);
    watch.Frame(player(), gm());
    const double diedAt = gm().eslapsedGameTime;

    gm().NotifyPointChanged(101, 900);  // the bot overtakes the dead player
    ASSERT_EQ(gm().PlayerRanking, 2);
    watch.Frame(player(), gm());

    gb::MatchResult r;
    r.rank = gm().PlayerRanking;
    r.matchLength = diedAt + 5;
    watch.Finish(r);
    ASSERT_TRUE(r.rankAtDeath.has_value());
    EXPECT_EQ(*r.rankAtDeath, 1);
    EXPECT_EQ(r.rank, 2);
    EXPECT_DOUBLE_EQ(r.timeSurvived, diedAt);
    EXPECT_EQ(r.causeOfDeath, "bot");

    player().Revive(1);  // a revive forgets the death
    watch.Frame(player(), gm());
    gb::MatchResult revived;
    revived.matchLength = 50;
    watch.Finish(revived);
    EXPECT_FALSE(revived.rankAtDeath.has_value());
    EXPECT_EQ(revived.causeOfDeath, "survived");
    EXPECT_DOUBLE_EQ(revived.timeSurvived, 50);
}

}  // namespace
}  // namespace gbtest
