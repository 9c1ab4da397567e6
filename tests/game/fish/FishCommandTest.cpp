// Every fish reads one command a frame: the player's fish steers and strikes by what it
// is told and by its own rules, and the autopilot flies it through that command alone.
#include "tests/support/MatchFixture.h"

#include "game/bots/Autopilot.h"
#include "game/input/FadingJoystick.h"
#include "game/session/MatchStart.h"

namespace gbtest {
namespace {

class FishCommandTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
        s.hud->CollectsInput = false;  // the test is the fish's driver
    }
    gb::FishCommand& command() { return player().Command; }
};

TEST_F(FishCommandTest, TheFishSwimsAlongItsSteeringFromTheNextFrameAndStopsWithout) {
    command().steer = {1, 0};
    command().steering = true;
    Step();
    EXPECT_TRUE(player().isMoving);
    EXPECT_FLOAT_EQ(player().body->Velocity().x, 0) << "taken after this frame's swim";
    Step(3);
    EXPECT_GT(player().body->Velocity().x, 0);
    EXPECT_NEAR(player().body->Velocity().y, 0, 1e-4f);

    command().steering = false;
    Step(2);
    EXPECT_FALSE(player().isMoving);
    EXPECT_FLOAT_EQ(player().body->Velocity().x, 0);
    EXPECT_TRUE(command().steer == (eng::Vec2{1, 0})) << "levels hold until rewritten";
}

TEST_F(FishCommandTest, APressIsStruckByTheFishsRulesAndARefusedOneIsDroppedNotKept) {
    struct Case {
        const char* name;
        bool power;
        float energy;
        double sinceLastStrike;  // seconds of real time
        bool struck;
    } cases[] = {
        {"strike, cooled down", false, 0, 10, true},
        {"strike during the cooldown", false, 0, 0.2, false},
        {"power strike with energy", true, 1, 10, true},
        {"power strike without energy", true, 0, 10, false},
        {"power strike during the cooldown", true, 1, 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().UpdateEnergy(c.energy);
        const double now = engine.RealtimeSinceStartup();
        player().lastStrikeTime = now - c.sinceLastStrike;
        const double before = player().lastStrikeTime;
        (c.power ? command().powerStrike : command().strike) = true;
        Step();
        EXPECT_FALSE(command().strike || command().powerStrike) << "a press counts once";
        EXPECT_EQ(player().lastStrikeTime != before, c.struck);
        if (c.struck) continue;
        // Refused, and not kept: once the fish could strike, nothing strikes by itself.
        player().UpdateEnergy(1);
        StepSeconds(0.5);
        EXPECT_EQ(player().lastStrikeTime, before);
    }
}

TEST_F(FishCommandTest, APressOrASteerWhileTheMatchIsStoppedIsDropped) {
    ResetCooldown();
    const double before = player().lastStrikeTime;
    gm().CurState(gb::GameState::End);
    command().strike = true;
    command().steer = {0, 1};
    command().steering = true;
    Step();
    EXPECT_EQ(player().lastStrikeTime, before);
    EXPECT_FALSE(command().strike);
    EXPECT_FALSE(player().isMoving) << "no steering outside a running match";
}

// The autopilot flies the player's fish with the HUD blind to it (no fish to press
// for, its joystick hidden): it swims and strikes through the command alone.
TEST_F(FishCommandTest, TheAutopilotFliesThePlayerWithoutTheHudsJoystickOrButtons) {
    s.hud->CollectsInput = true;
    gb::Autopilot& pilot = gb::AddAutopilot(engine, s);
    EXPECT_FALSE(s.hud->CollectsInput) << "one driver per fish";
    pilot.Profile = gb::FindPilotProfile("hunter", gb::GameService::Instance()->RemoteConfig);
    s.hud->PlayerFish = {};
    s.joystick->gameObject()->SetActive(false);
    AddBot(101, player().transform().Position() + eng::Vec3{0, 0, 6});
    const eng::Vec3 start = player().transform().Position();
    const double firstStrike = player().lastStrikeTime;
    bool held = false;
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        held = held || s.joystick->IsHeld();
    }
    EXPECT_FALSE(held);
    EXPECT_GT(eng::Vec3::Distance(player().transform().Position(), start), 1);
    EXPECT_GT(pilot.strikesPressed, 0);
    EXPECT_NE(player().lastStrikeTime, firstStrike) << "its presses landed";
}

}  // namespace
}  // namespace gbtest
