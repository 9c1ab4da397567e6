// The coaching of a new player's first matches: strike, swim to food and dash, each
// begun by a tap on its overlay, before the match starts.
#include "tests/support/MatchFixture.h"

#include "game/bots/BotController.h"
#include "game/arena/CameraBound.h"
#include "game/camera/CameraController.h"
#include "game/input/HudLayout.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"

namespace gbtest {
namespace {

class TutorialFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // The bots' heroes and names, as the match request rolls them.
        gb::GameConfigManager::Instance()->BotLevelConfig.RandomBotAppear(profile().UserPlayedCount(), eng::Rng());
        gb::GameConfigManager::Instance()->BotNameConfig.RandomNewBotName("US", eng::Rng());
    }

    gb::UIGamePlay& hud() { return *s.hud; }
    /// The live bots of the match, by id.
    std::vector<gb::BotController*> Bots() {
        std::vector<gb::BotController*> out;
        for (auto& [id, bot] : s.bots->botList)
            if (gb::BotController* b = bot.get(); b && !b->isDead) out.push_back(b);
        return out;
    }
    /// The live bot standing at `at` (the field may also hold respawned bots).
    gb::BotController* BotAt(eng::Vec3 at) {
        for (gb::BotController* b : Bots())
            if (eng::Vec2::Distance(b->transform().Position().XZ(), at.XZ()) < 0.05f) return b;
        return nullptr;
    }
    eng::Vec3 Ahead(float d) {
        const eng::Vec3 fwd = player().GetFishBody()->Forward();
        return player().transform().Position() + eng::Vec3{fwd.x, 0, fwd.z}.Normalized() * d;
    }
    std::vector<gb::Collectable*> Pickups() { return engine.FindObjectsOfType<gb::Collectable>(); }
    bool Frozen() { return !hud().IsInteractable(); }
    int Count(const std::string& event) {
        const auto names = analytics().Names();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }
};

TEST_F(TutorialFixture, ACoachedProfileStartsAtOnceWithoutOverlaysOrTargets) {
    StartMatch();
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::None);
    EXPECT_FALSE(hud().tutorialStrike->activeSelf());
    EXPECT_FALSE(hud().tutorialDash->activeSelf());
    EXPECT_TRUE(Bots().empty());
}

// A player who left after the strike (TutorialStep 1) is coached again from the
// strike, and ends with TutorialStep 4; the food is there (the strike target's Ham).
TEST_F(TutorialFixture, AResumedCoachingRunsAllThreeStepsWithTheFoodInReach) {
    profile().UserData.TutorialStep = 1;
    // Every bot plays Dozir, whose start skill is a shield: the target must not keep it.
    gb::GameStore().SetInt("GameConfig_EnablePoppy", 1);
    Step(3);
    ASSERT_EQ(hud().currentTutorialState, gb::TutorialState::Strike);
    EXPECT_EQ(gm().CurState(), gb::GameState::Ready);
    EXPECT_TRUE(hud().tutorialStrike->activeSelf());
    EXPECT_FALSE(hud().IsInputShown());
    EXPECT_TRUE(Bots().empty());
    StepSeconds(0.6);
    ASSERT_EQ(Bots().size(), 1u);
    gb::BotController* target = Bots().front();
    const eng::Vec3 ahead = player().transform().Position() + eng::Vec3{2, 0, 0};  // facing +x
    EXPECT_NEAR(eng::Vec3::Distance(target->transform().Position(), ahead), 0, 0.05f);
    EXPECT_FLOAT_EQ(target->Health, 1);
    EXPECT_FLOAT_EQ(target->MaxHealth, 1);
    EXPECT_TRUE(target->isTutorialBot);
    EXPECT_FALSE(target->isAIProcessing);
    EXPECT_NE(target->Data.Id, 0);              // never the player's id
    EXPECT_FALSE(target->importalTimeout > 0);  // no start shield to absorb the strike

    // Strike: one normal strike kills the target, which spills a single Ham.
    hud().OnTutorialStrikeTap();
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::Run);
    EXPECT_EQ(profile().UserData.TutorialStep, 2);
    EXPECT_EQ(Count("tutorial_5_strike"), 1);
    StepSeconds(1);
    EXPECT_TRUE(target->isDead);
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(Pickups().front()->CollectType, gb::TypeCollect::Ham);

    // Taps during the freeze do nothing.
    hud().OnTutorialRunTap();
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::Run);
    StepSeconds(1.1);
    ASSERT_FALSE(Frozen());

    // Run: swims to the Ham, takes it, and ends with 2 energy.
    const eng::Vec3 ham = Pickups().front()->transform().Position();
    hud().OnTutorialRunTap();
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::Run) << "the step lasts until the fish has its food";
    EXPECT_FALSE(hud().tutorialDash->activeSelf());
    EXPECT_EQ(profile().UserData.TutorialStep, 3);
    EXPECT_FLOAT_EQ(player().CurEnergy, 0);
    StepSeconds(1.1);
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::Dash);
    EXPECT_TRUE(hud().tutorialDash->activeSelf());
    EXPECT_NEAR(eng::Vec2::Distance(player().transform().Position().XZ(), ham.XZ()), 0, 0.05f);
    EXPECT_FLOAT_EQ(player().CurEnergy, 1);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(BotAt(Ahead(15)), nullptr);
    StepSeconds(1);
    EXPECT_FALSE(Frozen());
    EXPECT_FLOAT_EQ(player().CurEnergy, 2);
    gb::BotController* dashTarget = BotAt(Ahead(15));
    ASSERT_NE(dashTarget, nullptr);
    EXPECT_FALSE(dashTarget->isTutorialBot);
    EXPECT_FLOAT_EQ(dashTarget->Health, 1);

    // Dash: a power strike 15 units on; then the match begins.
    const eng::Vec3 from = player().transform().Position();
    hud().OnTutorialDashTap();
    EXPECT_EQ(profile().UserData.TutorialStep, 4);
    EXPECT_EQ(Count("tutorial_5_dash"), 1);
    StepSeconds(0.6);
    EXPECT_NEAR(eng::Vec2::Distance(player().transform().Position().XZ(), from.XZ()), 15, 0.1f);
    EXPECT_EQ(gm().CurState(), gb::GameState::Ready);
    StepSeconds(1.6);
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::None);
    EXPECT_TRUE(hud().IsInputShown());
    for (int i = 0; i < 10 && gm().CurState() != gb::GameState::Playing; ++i) Step();
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
}

// The coaching's two kills are lessons against targets that cannot fight back: the
// score starts with the match, so a newcomer who dies before scoring is not shown
// "GAME OVER #1" (the living fish with as many points stay ahead of the dead one).
TEST_F(TutorialFixture, ACoachedMatchLostWithoutScoringIsNotGameOverInFirstPlace) {
    gb::GameService::Instance()->RemoteConfig.AB_Revive = false;
    profile().UserData.TutorialStep = 0;
    StepSeconds(0.7);
    hud().OnTutorialStrikeTap();
    StepSeconds(2.1);
    hud().OnTutorialRunTap();
    StepSeconds(2.1);
    hud().OnTutorialDashTap();
    for (int i = 0; i < 300 && gm().CurState() != gb::GameState::Playing; ++i) Step();
    ASSERT_EQ(gm().CurState(), gb::GameState::Playing);
    ASSERT_GE(player().CurKill, 1) << "the coaching's targets fell";
    EXPECT_EQ(player().Data.Point, 0);
    auto* bot = AddBot(101, player().transform().Position() + eng::Vec3{0, 0, 30});
    player().importalTimeout = 0;
    ASSERT_TRUE(player().TakeDamage(player().Health + 1, gb::DamageSource::Strike, bot));
    player().Killed(bot, false);
    auto* gui = gb::GUIManagerBase::Instance();
    for (int i = 0; i < 900 && !gui->IsShowing(gb::GUIName::GUI_EndGameV2Handler); ++i) Step();
    const auto* end = gui->LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->IsWin);
    ASSERT_TRUE(end->Player);
    EXPECT_GT(end->Player->Ranking, 1);
}

// A newcomer reads the swim step for a while before tapping: the strike target's Ham
// is still there to swim to, and the fish ends the step on it.
TEST_F(TutorialFixture, ASlowReaderStillHasTheFoodToSwimTo) {
    profile().UserData.TutorialStep = 0;
    StepSeconds(0.7);
    hud().OnTutorialStrikeTap();
    StepSeconds(20);
    ASSERT_EQ(hud().currentTutorialState, gb::TutorialState::Run);
    ASSERT_EQ(Pickups().size(), 1u) << "the Ham waits for the player";
    const eng::Vec3 ham = Pickups().front()->transform().Position();
    hud().OnTutorialRunTap();
    StepSeconds(1.1);
    EXPECT_NEAR(eng::Vec2::Distance(player().transform().Position().XZ(), ham.XZ()), 0, 0.05f);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(hud().currentTutorialState, gb::TutorialState::Dash);
}

// The swim step's food is in the picture, on every usual window shape: inside the
// view, clear of the coaching's card and the HUD's boxes, and far enough from the fish
// that it has to swim there (not under it, not within its reach). The step then ends
// with the fish on it.
class CoachingFoodTest : public TutorialFixture, public testing::WithParamInterface<eng::Vec2> {};

TEST_P(CoachingFoodTest, TheSwimStepsFoodIsInViewASwimAwayFromTheFish) {
    const eng::Vec2 size = GetParam();
    ASSERT_TRUE(gb::CameraController::Instance && gb::CameraController::Instance->mCamera);
    gb::MatchCamera& camera = *gb::CameraController::Instance->mCamera.get();
    camera.aspect = size.x / size.y;
    profile().UserData.TutorialStep = 0;
    StepSeconds(0.7);
    hud().OnTutorialStrikeTap();
    StepSeconds(2.1);
    ASSERT_EQ(hud().currentTutorialState, gb::TutorialState::Run);
    ASSERT_EQ(Pickups().size(), 1u);
    const eng::Vec3 food = Pickups().front()->transform().Position();
    auto onScreen = [&](eng::Vec3 world) {
        const eng::Vec3 v = camera.WorldToViewportPoint(world);
        return eng::Vec2{v.x * size.x, (1 - v.y) * size.y};
    };
    const eng::Vec2 at = onScreen(food), fish = onScreen(player().transform().Position());
    EXPECT_TRUE(camera.IsInView(food)) << "at " << at.x << "," << at.y;
    const gb::HudLayout layout = gb::HudLayout::For(size);
    EXPECT_FALSE(layout.coachingCard.Contains(at)) << "under the coaching's card";
    for (const eng::Rect& box : layout.Boxes()) EXPECT_FALSE(box.Contains(at)) << "under a box of the HUD";
    const float ppu = size.y / (2 * camera.orthographicSize);
    const float apart = eng::Vec2::Distance(food.XZ(), player().transform().Position().XZ());
    EXPECT_GT(apart, gb::kCatchRadius + 2) << "the fish must swim to it";
    EXPECT_GT((at - fish).Magnitude(), 4 * ppu) << "clear of the fish's picture";

    hud().OnTutorialRunTap();
    StepSeconds(1.1);
    EXPECT_NEAR(eng::Vec2::Distance(player().transform().Position().XZ(), food.XZ()), 0, 0.05f);
    EXPECT_TRUE(Pickups().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, CoachingFoodTest,
                         testing::Values(eng::Vec2{1280, 720}, eng::Vec2{1024, 768}, eng::Vec2{2560, 1080}),
                         [](const testing::TestParamInfo<eng::Vec2>& i) {
                             return std::to_string(static_cast<int>(i.param.x)) + "x" +
                                    std::to_string(static_cast<int>(i.param.y));
                         });

TEST_F(TutorialFixture, WithNoFoodInReachTheRunStepGivesOneEnergyAndTheDashTargetAtOnce) {
    profile().UserData.TutorialStep = 0;
    StepSeconds(0.7);
    ASSERT_EQ(Bots().size(), 1u);
    ResetCooldown();
    hud().OnTutorialStrikeTap();
    StepSeconds(2.1);
    for (gb::Collectable* c : Pickups()) c->Catch();  // the Ham is gone
    Step();
    ASSERT_TRUE(Pickups().empty());
    hud().OnTutorialRunTap();
    EXPECT_FALSE(Frozen());
    EXPECT_FLOAT_EQ(player().CurEnergy, 1);
    gb::BotController* dashTarget = BotAt(Ahead(15));
    ASSERT_NE(dashTarget, nullptr);
    EXPECT_FLOAT_EQ(dashTarget->Health, 1);
    EXPECT_FALSE(dashTarget->isAIProcessing);
}

}  // namespace
}  // namespace gbtest
