// The bot's decisions: what a scan picks, when a target is let go, when and how it
// strikes, how it answers a hit, how it dodges and when grass hides it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/bots/BotTestSupport.h"

namespace {

using namespace gb;
using gbtest::BotWorld;

// Distance on the XZ plane only, so a difference in height between the two points does not count.
float PlaneDistance(eng::Vec3 a, eng::Vec3 b) { return eng::Vec2::Distance(a.XZ(), b.XZ()); }

// --- scan ---------------------------------------------------------------------------

struct BottleCase {
    // The bottle lies this far along +X from a bot at the origin.
    float distance;
    // Multiplied by 100 to give the bot's hit points: 0.19 becomes 19 out of 100.
    float healthFraction;
    bool chased;
};

class BotScanBottle : public ::testing::TestWithParam<BottleCase> {};

// Calls IntervalScan directly instead of letting frames run the brain, so that exactly one scan
// decides the outcome.
TEST_P(BotScanBottle, TakesANearBottleAlwaysAndAFarOneOnlyWhenHurt) {
    const BottleCase c = GetParam();
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* bottle = w.AddBottle({c.distance, 0, 0});
    bot->SetHP(100 * c.healthFraction, 100);
    w.Settle();
    bot->IntervalScan();
    // Compares the pointer match with the expected flag, so one line covers both outcomes. The
    // bottle is the only one in the world, so a mismatch means that none was picked.
    EXPECT_EQ(bot->currentChasingTarget.bottle.get() == bottle, c.chased);
    if (c.chased) {
        EXPECT_EQ(bot->currentAIProcessState, AIProcessState::Chasing);
    }
}

// The first two cases put the full-health reach between 4 and 6 units. The last two fix the health
// limit for the farther bottle: 19 of 100 counts as hurt, exactly 20 does not.
INSTANTIATE_TEST_SUITE_P(Cases, BotScanBottle,
                         ::testing::Values(BottleCase{4, 1.0f, true}, BottleCase{6, 1.0f, false},
                                           BottleCase{6, 0.19f, true}, BottleCase{6, 0.2f, false}),
                         [](const ::testing::TestParamInfo<BottleCase>& tc) {
                             // Rounds instead of truncating, because 0.19f * 100 may land just
                             // under 19. Test names must be unique and hold only letters, digits
                             // and underscores, hence whole percentages.
                             return "distance_" + std::to_string(static_cast<int>(tc.param.distance)) + "_health_" +
                                    std::to_string(static_cast<int>(std::lround(tc.param.healthFraction * 100)));
                         });

TEST(BotScanTest, ATakenBottleIsNotChased) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    // At 3 units it is nearer than the 4-unit bottle that a healthy bot takes in the cases above,
    // so distance cannot be why it is left alone.
    auto* bottle = w.AddBottle({3, 0, 0});
    bottle->Catch();
    w.Settle();
    bot->IntervalScan();
    EXPECT_EQ(bot->currentChasingTarget.bottle.get(), nullptr);
}

// Two scans with the same fish around and only nextPosition changed. At 6 units from its point the
// bot ignores both fish, at 4.9 it takes the one at 4 rather than the one at 7.
TEST(BotScanTest, KeepsItsCourseWhileFarFromItsPointAndElseChasesTheNearestFish) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* nearFish = w.AddFish({4, 0, 0});
    w.AddFish({7, 0, 0});
    w.Settle();

    bot->nextPosition = {0, 0, 6};  // 6 units away, no target: keep going
    bot->IntervalScan();
    EXPECT_FALSE(bot->currentChasingTarget.IsSet());
    EXPECT_EQ(bot->nextPosition, (eng::Vec3{0, 0, 6}));

    bot->nextPosition = {0, 0, 4.9f};
    bot->IntervalScan();
    EXPECT_EQ(bot->currentChasingTarget.fish.get(), nearFish);
    EXPECT_EQ(bot->currentAIProcessState, AIProcessState::Chasing);
}

TEST(BotScanTest, ABotAloneWandersAndScansAgainOnArrival) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    w.Settle();
    bot->IntervalScan();  // finds only itself
    EXPECT_EQ(bot->currentAIProcessState, AIProcessState::RandomMove);
    const eng::Vec3 first = bot->nextPosition;
    // The bot still stands at the origin, so the distance from {} is how far the wander point was
    // placed from it.
    EXPECT_LE(PlaneDistance(first, {}), BotBrain::kWanderRange);

    // Standing within a unit of the point: the tick scans (a new point) and neither
    // steers nor strikes.
    bot->TrackingTarget();
    EXPECT_EQ(bot->nextPosition, first) << "still far from the point: no new one";
    // Half a unit from the point, which counts as having arrived.
    bot->TeleportFishToPos(first + eng::Vec3{0.5f, 0, 0});
    w.Settle();
    // The tick before may have steered towards the point. Clearing the value first means that a
    // zero afterwards proves the arrival tick did not steer.
    bot->VelocityRotation = {};
    bot->TrackingTarget();
    EXPECT_NE(bot->nextPosition, first);
    EXPECT_EQ(bot->VelocityRotation, (eng::Vec2{}));
    EXPECT_TRUE(bot->strikes.empty());
}

TEST(BotScanTest, TheFirstActiveFrameScans) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* fish = w.AddFish({3, 0, 0});
    w.Settle();
    // The other scan tests call the brain by hand. This flag lets the frame loop run it, so the
    // single frame below has to produce the scan itself.
    bot->isAIProcessing = true;
    w.Frames(1);
    EXPECT_EQ(bot->currentChasingTarget.fish.get(), fish);
    // The scan puts the timer back to the full interval, and nothing of the current frame is taken
    // off it afterwards.
    EXPECT_FLOAT_EQ(bot->timeIntervalScan, gbtest::CalmProfile().scanInterval);
}

// --- letting go -----------------------------------------------------------------------

TEST(BotReleaseTest, LetsGoOfATargetThatIsFarDeadOrWhenDangerIsNear) {
    // One world is carried through all the checks, changing one thing at a time, so each
    // expectation depends on the state left by the lines above it.
    BotWorld w;
    AIProfile p = gbtest::CalmProfile();
    // The ranges are picked to fit the positions used below: 8 is inside the range of attention
    // and 11 is outside it, while 1.5 is inside the danger range.
    p.rangeOfAttention = 10;
    p.dangerRange = 2;
    auto* bot = w.AddBot({0, 0, 0}, p);
    auto* target = w.AddFish({8, 0, 0});
    // Starts 20 units away, well outside the danger range, so it plays no part until it is moved.
    auto* intruder = w.AddFish({0, 0, 20});
    w.Settle();

    EXPECT_TRUE(bot->ShouldReleaseTarget()) << "no target";
    bot->ChaseFish(*target);
    EXPECT_FALSE(bot->ShouldReleaseTarget());

    target->TeleportFishToPos({11, 0, 0});
    w.Settle();
    EXPECT_TRUE(bot->ShouldReleaseTarget()) << "beyond the range of attention";
    // The target goes back within range before the intruder comes close, so the release that
    // follows can only be due to the intruder.
    target->TeleportFishToPos({8, 0, 0});
    intruder->TeleportFishToPos({0, 0, 1.5f});
    w.Settle();
    EXPECT_TRUE(bot->ShouldReleaseTarget()) << "someone inside the danger range";
    intruder->isDead = true;
    EXPECT_FALSE(bot->ShouldReleaseTarget()) << "a dead fish is no danger";
    target->isDead = true;
    EXPECT_TRUE(bot->ShouldReleaseTarget()) << "the target died";

    // The target is still dead, which made the answer true a moment ago. Only the state changes,
    // so the wandering state outweighs the condition of the target.
    bot->currentAIProcessState = AIProcessState::RandomMove;
    EXPECT_FALSE(bot->ShouldReleaseTarget()) << "never while wandering";
}

// --- strikes --------------------------------------------------------------------------

struct StrikeCase {
    float distance;
    bool powerReady;
    // The exact strikes to be recorded, in order; empty means that the bot must hold back.
    std::vector<StrikeType> expected;
};

class BotStrike : public ::testing::TestWithParam<StrikeCase> {};

// Runs one brain tick against a single chased fish, with the attack delay always over, so that
// distance and the dash cooldown alone decide the strike.
TEST_P(BotStrike, ReachDependsOnWhetherAPowerStrikeIsReady) {
    const StrikeCase c = GetParam();
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* target = w.AddFish({c.distance, 0, 0});
    w.Settle();
    bot->ChaseFish(*target);
    // Zero means ready. Otherwise the cooldown stays as the new bot has it, still running, which
    // the case at 9 units without power relies on.
    if (c.powerReady) bot->dashCoolDown.currentCoolDownTime = 0;
    // Without this the tick would steer but not strike, and even the cases within reach would
    // record nothing.
    bot->attackCoolDown.currentCoolDownTime = 0;
    bot->TrackingTarget();
    bot->TakeCommand();  // as the bot does after its brain spoke
    EXPECT_EQ(bot->strikes, c.expected);
    if (!c.expected.empty()) {
        EXPECT_FALSE(bot->attackCoolDown.IsCooledDown()) << "the strike resets the delay";
    }
    // Every case that strikes with power ready expects a power strike, which has to start the dash
    // cooldown as well as the attack delay.
    if (c.powerReady && !c.expected.empty()) {
        EXPECT_FALSE(bot->dashCoolDown.IsCooledDown());
    }
}

// Power reach ends between 9 and 10.5 units. At 9 units the bot does nothing without power, while
// 2.5 is near enough for a normal strike.
INSTANTIATE_TEST_SUITE_P(Cases, BotStrike,
                         ::testing::Values(StrikeCase{9, true, {StrikeType::Power}}, StrikeCase{9, false, {}},
                                           StrikeCase{2.5f, false, {StrikeType::Normal}}, StrikeCase{10.5f, true, {}}),
                         [](const ::testing::TestParamInfo<StrikeCase>& tc) {
                             // Goes through tenths because a dot is not allowed in a test name:
                             // 2.5 becomes 25 and then "2_5", 10.5 becomes 105 and then "10_5".
                             const int tenths = static_cast<int>(std::lround(tc.param.distance * 10));
                             return "distance_" + std::to_string(tenths / 10) + "_" + std::to_string(tenths % 10) +
                                    (tc.param.powerReady ? "_power_ready" : "_power_not_ready");
                         });

TEST(BotStrikeTest, WithoutATargetAnyLiveFishInReachIsStruckAndTheDelayIsKept) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* other = w.AddFish({2, 0, 0});
    w.Settle();
    // The bot has been given no target, so this strike comes from the fish merely being in reach.
    EXPECT_TRUE(bot->StrikeIfConditionMet());
    other->isDead = true;
    EXPECT_FALSE(bot->StrikeIfConditionMet());

    // The fish is alive again and still 2 units away, so in the tick below only the running attack
    // delay can hold the strike back.
    other->isDead = false;
    bot->currentAIProcessState = AIProcessState::RandomMove;
    bot->nextPosition = {0, 0, 10};
    bot->attackCoolDown.Init(1);  // not cooled down: the tick steers but does not strike
    bot->TakeCommand();           // the first press, taken
    // The direct call above already pressed for a strike. Taking that command and clearing the
    // record keeps it from being counted against the tick under test.
    bot->strikes.clear();
    bot->TrackingTarget();
    bot->TakeCommand();
    EXPECT_TRUE(bot->strikes.empty());
    // The point lies straight along +Z, and the y of this plane vector is world Z, so full
    // steering towards it reads 1.
    EXPECT_NEAR(bot->VelocityRotation.y, 1, 1e-5);
}

// Lets real frames run the brain and counts the strikes, so the dash cooldown is tested together
// with reaction time and attack delay.
TEST(BotStrikeTest, PowerStrikesComeAtMostEveryTwiceTheHeroCooldown) {
    BotWorld w;
    AIProfile p = gbtest::CalmProfile();
    // Reaction and delay are kept tiny so that the dash cooldown is the only thing that spaces the
    // strikes. The scan interval is longer than the whole run, so later scans do not interfere.
    p.reactionTime = 0.1f;
    p.attackDelay = 0.1f;
    p.scanInterval = 100;
    auto* bot = w.AddBot({0, 0, 0}, p);
    w.AddFish({5, 0, 0});  // out of normal reach, inside power reach
    w.Settle();
    bot->isAIProcessing = true;
    // 780 frames are 13 seconds, just past the second strike at 12 s and well short of a third at
    // 18 s.
    w.Frames(60 * 13);  // the hero's cooldown is 3 s: ready at 6 s and 12 s
    EXPECT_EQ(bot->strikes, (std::vector<StrikeType>{StrikeType::Power, StrikeType::Power}));
}

// --- being struck ------------------------------------------------------------------------

struct HitCase {
    const char* name;
    bool skipOnLowHP;
    bool chaseLowAttacker;
    float botHealth;       // fraction before the hit
    float attackerHealth;  // fraction
    DamageSource source;
    AIProcessState expected;  // None: no reaction
};

class BotHit : public ::testing::TestWithParam<HitCase> {};

// Hits a bot at the origin once and reads its state straight away, without running a frame: the
// reaction happens inside TakeDamage.
TEST_P(BotHit, RevengeOrFlight) {
    const HitCase c = GetParam();
    BotWorld w;
    AIProfile p = gbtest::CalmProfile();
    // Revenge is on in every case; the two flags from the case only change what a bot with low
    // health does.
    p.canRevengeOnUserAttack = true;
    p.canSkipRevengeUserOnLowHP = c.skipOnLowHP;
    p.canChaseUserToDieOnUserLowHP = c.chaseLowAttacker;
    auto* bot = w.AddBot({0, 0, 0}, p);
    auto* attacker = w.AddFish({2, 0, 0});
    w.Settle();
    bot->SetHP(100 * c.botHealth, 100);
    attacker->Health = 100 * c.attackerHealth;

    // One point of damage hardly moves the health: a bot at 30 drops to 29, so it stays on the
    // same side of the low-health rule.
    bot->TakeDamage(1, c.source, attacker);
    EXPECT_EQ(bot->currentAIProcessState, c.expected);
    if (c.expected == AIProcessState::Chasing) {
        EXPECT_EQ(bot->currentChasingTarget.fish.get(), attacker);
    }
    if (c.expected == AIProcessState::RandomMove) {
        EXPECT_FALSE(bot->currentChasingTarget.IsSet());
        // The bot stands at the origin, so both positions also serve as directions from it. An
        // angle of 90 degrees or more either way puts the new point in the half plane facing away
        // from the attacker.
        const float angle = BotBrain::SignedAngle(bot->nextPosition, attacker->transform().Position(), {0, 1, 0});
        EXPECT_TRUE(angle <= -90 || angle >= 90) << "fled towards the attacker, angle " << angle;
    }
    EXPECT_FLOAT_EQ(bot->Health, 100 * c.botHealth - 1) << "the damage lands all the same";
}

// A bot at 30 % counts as low. An attacker at 39 % counts as dying, one at 40 % does not. The
// boundary case would chase if its source were a strike, since its attacker is at 10 %, so the
// source alone rules it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotHit,
    ::testing::Values(
        HitCase{"healthy_chases", true, false, 1.0f, 1.0f, DamageSource::Strike, AIProcessState::Chasing},
        HitCase{"low_flees", true, false, 0.3f, 1.0f, DamageSource::PowerStrike, AIProcessState::RandomMove},
        HitCase{"low_chases_a_dying_attacker", true, true, 0.3f, 0.39f, DamageSource::Slash, AIProcessState::Chasing},
        HitCase{"low_flees_a_healthy_attacker", true, true, 0.3f, 0.4f, DamageSource::Strike,
                AIProcessState::RandomMove},
        HitCase{"low_without_skip_chases", false, false, 0.3f, 1.0f, DamageSource::Strike, AIProcessState::Chasing},
        HitCase{"zone_damage_ignored", true, true, 0.3f, 0.1f, DamageSource::Boundary, AIProcessState::None},
        HitCase{"dart_ignored", false, false, 1.0f, 1.0f, DamageSource::Unknow, AIProcessState::None}),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST(BotHitTest, WithoutRevengeTheBotIgnoresWhoStruckIt) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* attacker = w.AddFish({2, 0, 0});
    w.Settle();
    bot->TakeDamage(5, DamageSource::Strike, attacker);
    // The bot has never scanned, so None is the state it began with: the hit left it untouched.
    EXPECT_EQ(bot->currentAIProcessState, AIProcessState::None);
}

// --- obstacles and grass ------------------------------------------------------------------

TEST(BotObstacleTest, ARockAheadMakesTheBotTurnAwayAndOneBehindDoesNot) {
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    w.AddProp("EnvironmentRock", {0, 0, 1.2f}, 0.5f);  // within the look-ahead of level 1
    w.Settle();

    // The rock stays where it is for both halves of the test; only the heading changes.
    bot->nextPosition = {0, 0, -8};  // heading away from the rock
    bot->TrackingTarget();
    EXPECT_EQ(bot->nextPosition, (eng::Vec3{0, 0, -8}));

    // Slightly off the axis, yet still a collision course: at z = 1.2 the line to this point is
    // only 0.075 to the side of the rock's centre.
    bot->nextPosition = {0.5f, 0, 8};  // heading into it
    bot->TrackingTarget();
    EXPECT_EQ(bot->currentAIProcessState, AIProcessState::RandomMove);
    const float angle = BotBrain::SignedAngle(bot->nextPosition, {0, 0, 1.2f}, {0, 1, 0});
    EXPECT_TRUE(angle <= -90 || angle >= 90) << angle;
    // The new point is used for steering within the same tick, so the bot does not spend one more
    // tick swimming at the rock.
    EXPECT_LT(bot->VelocityRotation.y, 0) << "steers away at once";
}

TEST(BotObstacleTest, AFishThatMakesNoHeadwayTurnsAwayAfterTwoSecondsAndOneThatSwimsKeepsOn) {
    // Nothing here moves the fish but the test: held in place, it is wedged on
    // something its look-ahead cannot see (a boss on a rock).
    for (const bool swims : {false, true}) {
        SCOPED_TRACE(swims ? "swims" : "wedged");
        BotWorld w;
        auto* bot = w.AddBot({0, 0, 0});
        w.Settle();
        bot->nextPosition = {0, 0, 30};  // far: the scans keep this course
        bot->currentAIProcessState = AIProcessState::RandomMove;
        eng::Vec3 at{};
        // 25 ticks of 0.1 s go past the two-second limit with half a second to spare.
        for (int tick = 0; tick < 25; ++tick) {  // 2.5 s
            // 0.2 units a tick is 2 units a second. After 25 ticks the fish is at z = 5, still 25
            // short of its point, so arriving there cannot be what changes its course.
            if (swims) bot->transform().SetPosition(at = at + eng::Vec3{0, 0, 0.2f});
            // Called by hand with a fixed step instead of running world frames, which keeps the
            // wedged fish exactly in place.
            bot->ThinkFrame(0.1f);
        }
        if (swims) {
            EXPECT_EQ(bot->nextPosition, (eng::Vec3{0, 0, 30}));
        } else {
            EXPECT_LT(bot->nextPosition.z, 0) << "a point on the other side of where it was heading";
            EXPECT_EQ(bot->currentAIProcessState, AIProcessState::RandomMove);
        }
    }
}

// Pins the sign and the unit: the result is in degrees, and turning from +Z to +X about the up
// axis is positive. The flight checks above accept either sign and would not notice a flip.
TEST(BotObstacleTest, SignedAngleFollowsTheUpAxis) {
    EXPECT_FLOAT_EQ(BotBrain::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);
    EXPECT_FLOAT_EQ(BotBrain::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90);
    EXPECT_FLOAT_EQ(BotBrain::SignedAngle({0, 0, 1}, {0, 0, 1}, {0, 1, 0}), 0);
}

// The player is placed along X and the grass along Z, so each distance can be varied without
// touching the other.
struct GrassCase {
    float playerDistance;
    float grassDistance;
    bool shown;
};

class BotGrass : public ::testing::TestWithParam<GrassCase> {};

TEST_P(BotGrass, HiddenInGrassUnlessThePlayerIsNear) {
    const GrassCase c = GetParam();
    BotWorld w;
    auto* bot = w.AddBot({0, 0, 0});
    auto* player = w.AddFish({c.playerDistance, 0, 0});
    w.AddProp("EnvironmentGrass", {0, 0, c.grassDistance}, 0.5f);
    w.Settle();
    // The result is both returned and stored in isVisible, and the two must agree.
    EXPECT_EQ(bot->UpdateBotVisibility(*player), c.shown);
    EXPECT_EQ(bot->isVisible, c.shown);
}

// Each of the last two cases changes one distance of the first, hidden one: a player at 10 instead
// of 20 reveals the bot, and grass at 6 instead of 1 no longer covers it.
INSTANTIATE_TEST_SUITE_P(Cases, BotGrass,
                         ::testing::Values(GrassCase{20, 1, false}, GrassCase{10, 1, true}, GrassCase{20, 6, true}),
                         [](const ::testing::TestParamInfo<GrassCase>& tc) {
                             return "player_at_" + std::to_string(static_cast<int>(tc.param.playerDistance)) +
                                    "_grass_at_" + std::to_string(static_cast<int>(tc.param.grassDistance));
                         });

}  // namespace
