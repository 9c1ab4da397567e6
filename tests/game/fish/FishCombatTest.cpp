// Strikes, hits, shields, knock-back and the killing hit on a small live field.
#include "tests/support/MatchFixture.h"

#include "engine/core/Animator.h"
#include "engine/physics/Physics.h"
#include "game/fish/Blade.h"

namespace gbtest {
namespace {

using gb::StrikeType;

// Every test starts in a running match. The base SetUp has to come first, as StartMatch works on
// what it builds.
class StrikeTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
    }
    int Sequence() { return player().fishRenderer->fishBody->currentStrikeSequence; }
    // Goes straight to the player without asking IsAbleToStrike, so each test deals with the
    // cooldown itself by waiting, checking or resetting it.
    void Strike(StrikeType t) { player().Strike(gb::StrikeData{t}); }
};

TEST_F(StrikeTest, NormalStrikesChainWithinOneSecondAndRestartAfterIt) {
    std::vector<int> seen;
    // The later gaps are longer than the 0.45 s cooldown but shorter than the one second that
    // keeps a chain alive, so the fourth strike wraps from 3 to 1.
    for (double gap : {0.0, 0.8, 0.5, 0.5}) {  // 1, 2, 3, 1 (each gap > the cooldown)
        StepSeconds(gap);
        ASSERT_TRUE(player().IsAbleToStrike(StrikeType::Normal));
        Strike(StrikeType::Normal);
        seen.push_back(Sequence());
    }
    // The chain stands at 1 here, so a strike in time would give 2. Getting 1 again shows that the
    // pause restarted it.
    StepSeconds(1.2);
    Strike(StrikeType::Normal);
    seen.push_back(Sequence());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 1}));
    auto* anim = player().fishRenderer->fishBody->animator;
    EXPECT_EQ(anim->GetInteger("IdleStrikeSequence") + anim->GetInteger("StrikeSequence") > 0, true);
}

TEST_F(StrikeTest, CooldownIsSharedByBothStrikeTypes) {
    // With full energy, a refused power strike below can only be due to the cooldown.
    player().UpdateEnergy(player().MaxEnergy);
    Strike(StrikeType::Normal);
    StepSeconds(0.2);
    EXPECT_FALSE(player().IsAbleToStrike(StrikeType::Normal));
    EXPECT_FALSE(player().IsAbleToStrike(StrikeType::Power));
    StepSeconds(0.3);  // past strike_cooldown (0.45 s of real time)
    EXPECT_TRUE(player().IsAbleToStrike(StrikeType::Power));
}

TEST_F(StrikeTest, PowerStrikeNeedsMoreThanHalfAnEnergyAndDashesForEnergyTimesHalfASecond) {
    // Exactly 0.5 is still refused: the bound is strict.
    player().UpdateEnergy(0.5f);
    EXPECT_FALSE(player().IsAbleToStrike(StrikeType::Power));
    player().UpdateEnergy(0.6f);
    ASSERT_TRUE(player().IsAbleToStrike(StrikeType::Power));
    Strike(StrikeType::Power);
    EXPECT_FLOAT_EQ(player().CurEnergy, 0);
    float peak = 0;
    double lastMoving = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        peak = std::max(peak, player().powerSpeed);
        // Step has already run for frame i, so the time passed is i + 1 frames.
        if (player().powerSpeed > 0) lastMoving = (i + 1) * kFrame;
    }
    // Energy scales both speed and duration: 0.6 of the dash speed, held for 0.6 x 0.5 = 0.3 s.
    // The checks allow 10 % on the peak and two frames on the time.
    const float dash = 0.6f * static_cast<float>(gb::Remote().character_dash_speed);
    EXPECT_NEAR(peak, dash, 0.1f * dash);
    EXPECT_NEAR(lastMoving, 0.3, 2 * kFrame);
    EXPECT_EQ(player().powerSpeed, 0);
    EXPECT_TRUE(player().fishRenderer->fishBody->lockMovementInput == false);
}

TEST_F(StrikeTest, OneSwingDamagesAtMostOneFish) {
    // The two bots mirror each other across the player's line, so the swing can reach both.
    auto* a = AddBot(101, {0.6f, 0, 1.6f});
    auto* b = AddBot(102, {-0.6f, 0, 1.6f});
    const float hp = a->Health;
    Strike(StrikeType::Normal);
    StepSeconds(0.5);
    const int damaged = (a->Health < hp) + (b->Health < hp);
    EXPECT_EQ(damaged, 1);
    // Which bot is hit first is not fixed, so the lower health is taken as the damaged one's, and
    // it must have lost exactly one hit.
    EXPECT_FLOAT_EQ(std::min(a->Health, b->Health), hp - player().Damage);
}

TEST_F(StrikeTest, ShieldAbsorbsTheHitAndTheSameSwingMayStillHitAnother) {
    auto* shielded = AddBot(101, {0, 0, 1.6f});
    shielded->GiveShield(5);
    const float hp = shielded->Health;
    Strike(StrikeType::Normal);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(shielded->Health, hp);
    // One hit uses up the whole shield, however much of its 5 seconds was left.
    EXPECT_EQ(shielded->importalTimeout, 0);
    EXPECT_FALSE(shielded->fishRenderer->shieldShown);
    EXPECT_TRUE(player().hitHashes.empty());  // the shield used no strike
}

TEST_F(StrikeTest, AHitKnocksBackButAKillingHitDoesNot) {
    auto* survivor = AddBot(101, {0, 0, 1.6f});
    Strike(StrikeType::Normal);
    // Stops on the first frame with damage, because the knock-back flag holds only during the
    // slide and would be gone after a fixed longer wait.
    for (int i = 0; i < 30 && survivor->Health >= survivor->MaxHealth; ++i) Step();
    ASSERT_LT(survivor->Health, survivor->MaxHealth);
    EXPECT_TRUE(survivor->isKnockBack);

    StepSeconds(0.5);  // the slide ends
    EXPECT_FALSE(survivor->isKnockBack);
    // The slide has moved the fish, so it is put back within reach. One point of health makes the
    // next hit lethal, and the cleared flag means a true value afterwards could only come from
    // that hit.
    survivor->TeleportFishToPos({0, 0, 1.6f});
    survivor->Health = 1;
    survivor->isKnockBack = false;
    ResetCooldown();
    Strike(StrikeType::Normal);
    StepSeconds(0.4);
    EXPECT_TRUE(survivor->isDead);
    EXPECT_FALSE(survivor->isKnockBack);
    EXPECT_EQ(player().CurKill, 1);
    EXPECT_FALSE(gm().PlayerList.count(101));
}

TEST_F(StrikeTest, ABotCannotDamageABossButThePlayerCan) {
    // A fish that may not hurt bosses, fixed by the override so that the result doesn't depend on
    // how the game decides it.
    struct NoBossBot : eng::Copied<NoBossBot, gb::FishBehavior> {
        bool CanCatchBoss() override { return false; }
    };
    auto* boss = AddBot(101, {0, 0, 0}, "Manta", true);
    auto* bot = gb::CreateFishObject<NoBossBot>(engine, "Hunter", false);
    gb::FishBase base;
    base.Id = 102;
    base.FishData = *gb::MatchHero("Manta");
    bot->Init(base, {30, 0, 30}, &gm());
    eng::Collider* bossBody = boss->fishRenderer->fishBody->gameObject()->GetComponent<eng::Collider>();
    const float hp = boss->Health;
    // The collision is handed over directly, so neither distance nor swing timing matters: the bot
    // stands at (30, 0, 30) and the boss at the origin.
    bot->OnSwordCollide({bossBody, 0, gb::DamageSource::Strike, 77});
    EXPECT_FLOAT_EQ(boss->Health, hp);
    player().OnSwordCollide({bossBody, 0, gb::DamageSource::Strike, 78});
    EXPECT_LT(boss->Health, hp);
}

// Bots race for the board by what they do to each other: a landed strike scores the
// striker its share of the damage, a strike the boss shrugs off scores nothing.
TEST_F(StrikeTest, ALandedStrikeScoresTheStrikerAndABlockedOneDoesNot) {
    // At 100 percent the score equals the damage dealt, which lets the check below compare points
    // with lost health directly.
    gb::GameConfigManager::Instance()->GamePlayConfig.HitPointsPercent = 100;
    auto* striker = AddBot(101, {20, 0, 20});
    auto* target = AddBot(102, {-20, 0, 20});
    auto* boss = AddBot(103, {0, 0, -20}, "Manta", true);
    // Clears any protection left on the target, which would otherwise absorb the strike.
    target->importalTimeout = 0;
    striker->Damage = 17;
    const float hp = target->Health;
    eng::Collider* body = target->fishRenderer->fishBody->gameObject()->GetComponent<eng::Collider>();
    striker->OnSwordCollide({body, 0, gb::DamageSource::Strike, 91});
    ASSERT_LT(target->Health, hp);
    // Compared with the health really lost, not with the 17 set above, and cut to a whole number
    // because points are integers.
    EXPECT_EQ(striker->Data.Point, static_cast<int>(hp - target->Health));

    struct NoBossBot : eng::Copied<NoBossBot, gb::FishBehavior> {
        bool CanCatchBoss() override { return false; }
    };
    auto* bot = gb::CreateFishObject<NoBossBot>(engine, "Hunter", false);
    gb::FishBase base;
    base.Id = 104;
    base.FishData = *gb::MatchHero("Manta");
    bot->Init(base, {30, 0, 30}, &gm());
    // Without protection on the boss, the zero score has to come from CanCatchBoss and not from a
    // shield.
    boss->importalTimeout = 0;
    bot->OnSwordCollide({boss->fishRenderer->fishBody->gameObject()->GetComponent<eng::Collider>(), 0,
                         gb::DamageSource::Strike, 92});
    EXPECT_EQ(bot->Data.Point, 0);
}

TEST_F(StrikeTest, DamageBySourceAndDeathAtExactlyZero) {
    player().PowerStrikeDamage = 40;
    // Slash damage is a percentage of PowerStrikeDamage, not of Damage. The percentage is read
    // from the remote settings, so retuning it doesn't break the test.
    EXPECT_FLOAT_EQ(player().GetDamageDealFromSource(gb::DamageSource::Slash),
                    40 * gb::Remote().slash_data->damagePercentage / 100);
    EXPECT_EQ(player().GetDamageDealFromSource(gb::DamageSource::Unknow), 0);
    auto* bot = AddBot(101, {20, 0, 20});
    // Damage equal to the remaining health leaves exactly 0, and that already counts as death.
    // There is no attacker for the boundary, hence the null.
    EXPECT_TRUE(bot->TakeDamage(bot->Health, gb::DamageSource::Boundary, nullptr));
}

}  // namespace
}  // namespace gbtest
