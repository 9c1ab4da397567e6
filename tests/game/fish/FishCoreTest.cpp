// The fish's rules on plain figures, without a scene: the glove's upgrade steps, the
// clamps of energy, health and growth, the bottles' cap, the level steps and the
// swimming speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/fish/FishCore.h"

namespace {

namespace core = gb::fishcore;

// Surplus heads are not carried over: nine heads at level 1 pass the mark of four by five, yet the
// counter restarts at 0. Rows that leave out the third value take the struct's default for known,
// and only the levels outside 1 to 3 spell out false.
TEST(FishCoreTest, TheGloveUpgradesAtFourThenSixHeadsAndStopsAtThree) {
    struct Row {
        int level;
        int32_t counter;
        core::GloveStep expected;
    };
    const Row rows[] = {
        {1, 3, {1, 3}},  // one head short
        {1, 4, {2, 0}},  // the fourth head: level 2, counting afresh
        {1, 9, {2, 0}},  // a boss's three heads past the mark still step only once
        {2, 5, {2, 5}},        {2, 6, {3, 0}}, {3, 40, {3, 40}},  // final: the counter is left alone
        {0, 7, {0, 7, false}},                                    // not a glove level
        {4, 7, {4, 7, false}},
    };
    for (const Row& r : rows) {
        const core::GloveStep s = core::UpgradeStep(r.level, r.counter);
        EXPECT_EQ(s.level, r.expected.level) << "level " << r.level << ", " << r.counter << " heads";
        EXPECT_EQ(s.counter, r.expected.counter) << "level " << r.level << ", " << r.counter << " heads";
        EXPECT_EQ(s.known, r.expected.known) << "level " << r.level;
    }
    EXPECT_EQ(core::HeadsOfKill(false), 1);
    EXPECT_EQ(core::HeadsOfKill(true), 3);
}

// The bounty is a percentage of the victim's points, rounded down: 50 percent of 401 is 200, which
// with the table's 120 makes 320. The first two rows pass a bonus of 500 with boss false, so they
// also show that an ordinary kill leaves it out. The last row's sum does not fit in 32 bits and
// has to stop at INT32_MAX instead of wrapping.
TEST(FishCoreTest, AKillPaysTheTablePlusTheBountyPlusTheBossBonus) {
    struct Row {
        const char* what;
        int32_t table, victim;
        bool boss;
        int bounty, bonus;
        int32_t expected;
    };
    const Row rows[] = {
        {"the table alone", 120, 400, false, 0, 500, 120},
        {"half the victim's points", 120, 401, false, 50, 500, 320},
        {"a boss adds its bonus", 100, 0, true, 50, 500, 600},
        {"a victim in debt costs nothing", 100, -300, false, 50, 0, 100},
        {"a negative share or bonus counts as none", 100, 300, true, -50, -500, 100},
        {"the sum saturates", INT32_MAX - 5, INT32_MAX, true, 100, 500, INT32_MAX},
    };
    for (const Row& r : rows)
        EXPECT_EQ(core::KillPoints(r.table, r.victim, r.boss, r.bounty, r.bonus), r.expected) << r.what;
}

// The second argument is a percentage, so 40 damage at 50 scores 20. NaN and 3e38 at 1000 percent
// cannot be converted to an int32_t with a defined result, which is why they must be caught before
// the conversion.
TEST(FishCoreTest, ALandedStrikeScoresItsShareOfTheDamage) {
    EXPECT_EQ(core::HitPoints(25, 100), 25);
    EXPECT_EQ(core::HitPoints(25.9f, 100), 25) << "rounded down";
    EXPECT_EQ(core::HitPoints(40, 50), 20);
    EXPECT_EQ(core::HitPoints(40, 0), 0) << "the rule off";
    EXPECT_EQ(core::HitPoints(-10, 100), 0) << "a heal is no strike";
    EXPECT_EQ(core::HitPoints(std::numeric_limits<float>::quiet_NaN(), 100), 0);
    EXPECT_EQ(core::HitPoints(3e38f, 1000), INT32_MAX);
}

TEST(FishCoreTest, EnergyHealthAndGrowthStayWithinTheirBounds) {
    struct Row {
        const char* what;
        float value, bound, expected;
        float (*rule)(float, float);
    };
    const Row rows[] = {
        {"energy below 0", -3, 100, 0, core::ClampEnergy},
        {"energy past the maximum", 130, 100, 100, core::ClampEnergy},
        {"energy with a negative maximum", 5, -10, 0, core::ClampEnergy},
        {"health within", 42, 100, 42, core::ClampHealth},
        {"health past the maximum", 180, 150, 150, core::ClampHealth},
    };
    for (const Row& r : rows) EXPECT_FLOAT_EQ(r.rule(r.value, r.bound), r.expected) << r.what;

    // The arguments are the current scale, the growth and the maximum: 2.9 + 0.5 would be 3.4 and
    // stops at 3, while 1.2 - 1 would be 0.2 and stops at 1.
    EXPECT_FLOAT_EQ(core::GrownScale(1.5f, 0.25f, 3), 1.75f);
    EXPECT_FLOAT_EQ(core::GrownScale(2.9f, 0.5f, 3), 3.0f) << "capped at the maximum";
    EXPECT_FLOAT_EQ(core::GrownScale(1.2f, -1, 3), 1.0f) << "never below 1";
    EXPECT_FLOAT_EQ(core::GrownScale(1.2f, 0.5f, 0.5f), 1.0f) << "a maximum below 1 counts 1";
}

TEST(FishCoreTest, ABottleRaisesTheMaximumUpToTheCapAndACapOfZeroSetsNone) {
    struct Row {
        float maxHealth, added, cap, expected;
    };
    const Row rows[] = {
        {100, 20, 150, 120},
        {140, 20, 150, 150},  // capped
        {100, 20, 0, 120},    // no cap: the maximum is not wiped out
        {10, -30, 0, 0},      // never below 0
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(core::MaxHealthAfterBottle(r.maxHealth, r.added, r.cap), r.expected)
            << r.maxHealth << " + " << r.added << " cap " << r.cap;
}

TEST(FishCoreTest, ALevelStepSetsTheFiguresAndOnlyANewLevelAddsEnergy) {
    const core::LevelStats start{1, 100, 40, 60, 1.2f, 1.0f};
    gb::LevelUpData step;
    step.levelID = 2;
    step.additional_damage = 5;
    step.scale = 1.5f;
    step.speed = 1.1f;
    step.additional_energy = 20;

    bool levelledUp = false;
    // The 35 and 50 are the base damages. The step's 5 is added to them, giving 40 and 55; added
    // to the current 40 and 60 it would give 45 and 65, and the bonuses would pile up with each
    // level.
    const core::LevelStats next = core::StatsAtStep(start, step, 35, 50, levelledUp);
    EXPECT_TRUE(levelledUp);
    EXPECT_EQ(next.level, 2);
    EXPECT_FLOAT_EQ(next.maxEnergy, 120);
    EXPECT_FLOAT_EQ(next.damage, 40) << "the base damage plus the step's, not the current one's";
    EXPECT_FLOAT_EQ(next.powerStrikeDamage, 55);
    EXPECT_FLOAT_EQ(next.scale, 1.5f);
    EXPECT_FLOAT_EQ(next.speedMul, 1.1f);

    // The flag is still true from the first call, so this also checks that the function writes
    // false and does not merely leave it unset.
    const core::LevelStats again = core::StatsAtStep(next, step, 35, 50, levelledUp);
    EXPECT_FALSE(levelledUp) << "the same level reached again";
    EXPECT_FLOAT_EQ(again.maxEnergy, 120) << "adds no energy a second time";
}

TEST(FishCoreTest, AChillSlowsBeforeTheLevelsMultiplierAndSpeedNeverGoesNegative) {
    // (10 + 2 - 4) x 1.5 is 12; taking the chill off after the multiplier would give 14. In the
    // next line (3 - 5) x 2 would be -4, which is held at 0.
    EXPECT_FLOAT_EQ(core::SwimSpeed(10, 2, 0, 4, 1.5f), 12);
    EXPECT_FLOAT_EQ(core::SwimSpeed(3, 0, 0, 5, 2), 0);
}

}  // namespace
