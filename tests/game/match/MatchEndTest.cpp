// The ends of a match that the end screen and the revive rely on: the clock's end
// stopping the match as a death does, a death in a scripted first match, and the
// hero trial offered at the start.
#include "tests/support/MatchFixture.h"

#include "game/screens/TryAndOffer.h"
#include "game/camera/CameraController.h"
#include "game/profile/PrefsKeys.h"
#include "game/services/AdsMediationManager.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"

namespace gbtest {
namespace {

class MatchEndTest : public MatchFixture {
protected:
    gb::GUIManagerBase& gui() { return *gb::GUIManagerBase::Instance(); }
    gb::RemoteConfigData& remote() { return gb::GameService::Instance()->RemoteConfig; }
    void StepUntilEndScreen() {
        for (int i = 0; i < 900 && !gui().IsShowing(gb::GUIName::GUI_EndGameV2Handler); ++i) Step();
        ASSERT_TRUE(gui().IsShowing(gb::GUIName::GUI_EndGameV2Handler));
    }
};

TEST_F(MatchEndTest, TheClocksEndStopsTheMatchAsADeathDoesAndTakesNoMoreStrikes) {
    gm().enableTimeCoolDown = true;
    StartMatch();
    auto* bot = AddBot(101, {0, 0, 1.5f});
    auto* ads = gb::AdsMediationManager::Instance();
    ASSERT_TRUE(ads->StartCount);
    ASSERT_TRUE(gb::CameraController::Instance->isFollow);
    s.hud->StartBossAppearEffect();  // still running when the clock ends
    ASSERT_TRUE(s.hud->BossAppear->activeSelf());
    gui().ShowGUI(gb::GUIName::GUI_SettingsHandler);  // a panel left open
    gm().timeGamePlay = 0.05f;
    Step(6);
    // Paused by the clock, or already counted as the win of the fish ranked first.
    ASSERT_TRUE(gm().CurState() == gb::GameState::Pausing || gm().CurState() == gb::GameState::Win);
    EXPECT_FALSE(ads->StartCount);
    EXPECT_FALSE(gb::CameraController::Instance->isFollow);
    EXPECT_FALSE(s.hud->BossAppear->activeSelf()) << "the effects were stopped";
    EXPECT_FALSE(s.hud->IsInputShown());
    EXPECT_FALSE(gui().IsShowing(gb::GUIName::GUI_SettingsHandler));

    // A strike after the clock's end is not taken, and the bot beside the fish lives.
    ResetCooldown();
    const double before = player().lastStrikeTime;
    player().Command.strike = true;
    Step();
    EXPECT_EQ(player().lastStrikeTime, before);
    EXPECT_FALSE(player().Command.strike) << "a refused press is dropped, not kept";
    StepSeconds(0.6);
    EXPECT_FALSE(bot->isDead);
    StepUntilEndScreen();
    EXPECT_TRUE(analytics().Has("battle_6_win") || analytics().Has("battle_6_lose"));
}

// The player dies in a scripted first match (two of the seven still ahead): no
// fragments and no level, and Retry plays the next scripted hero.
TEST_F(MatchEndTest, ADeathInAScriptedMatchAwardsNothingAndRetryPlaysTheNextScriptedHero) {
    remote().sessionTutorial.FishId = {"Gladiator", "Manta", "Dozir", "Koi", "Marlin", "Narwhal", "Lionfish"};
    remote().AB_Revive = false;
    ASSERT_EQ(gb::GameService::Instance()->TutorialSession(), 2);
    const int level = profile().UserData.Level;
    StartMatch();
    auto* bot = AddBot(101, {0, 0, 3});
    player().listHeadInOrder = {"Manta", "Manta"};  // heads that would count after the scripted matches
    player().importalTimeout = 0;
    ASSERT_TRUE(player().TakeDamage(player().Health, gb::DamageSource::Strike, bot));
    player().Killed(bot, false);
    StepUntilEndScreen();
    EXPECT_EQ(profile().UserData.DefaultProgressionInfo.CurrentFragmentProgression, 0);
    EXPECT_EQ(profile().UserData.Level, level);
    auto* end = gui().LastData<gb::EndGameV2::Data>(gb::GUIName::GUI_EndGameV2Handler);
    ASSERT_NE(end, nullptr);
    std::vector<std::string> loaded;
    engine.RegisterScene(gb::SceneName::GamePlay, [&](eng::Engine&, eng::Scene& sc) { loaded.push_back(sc.name()); });
    end->OnRetry();
    Step(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{gb::SceneName::GamePlay}));
    EXPECT_EQ(gb::GameService::Instance()->CurrentSession.FishId, "Narwhal");  // entry 5: the sixth match
    EXPECT_EQ(profile().UserPlayedCount(), 6);
}

// The trial's candidates: heroes unlocked by video, in catalogue order (Dozir,
// Piranha, Lionfish), the first not offered before; an unlocked hero is still one,
// and only a stored "_UnlockStatus" of -1 or an earlier offer passes a hero over.
struct TrialCase {
    const char* name;
    std::vector<std::string> offered;
    std::vector<std::string> excluded;  // "_UnlockStatus" = -1
    bool unlockDozir;
    const char* expected;
};

class TrialOfferTest : public MatchEndTest, public testing::WithParamInterface<TrialCase> {};

TEST_P(TrialOfferTest, TheTrialOffersTheFirstVideoHeroNotOfferedBefore) {
    const TrialCase& c = GetParam();
    for (const auto& id : c.offered) profile().AddFishOffer(id);
    for (const auto& id : c.excluded) gb::GameStore().SetInt(id + "_UnlockStatus", -1);
    if (c.unlockDozir) profile().UnlockFish("Dozir");
    remote().AB_Offer = true;
    remote().offerInfo = {{5}, 4};  // due at the fixture's played count
    for (int i = 0; i < 30 && !gui().IsShowing(gb::GUIName::GUI_TryAndOfferHandler); ++i) Step();
    auto* offer = gui().LastData<gb::TryAndOffer::Data>(gb::GUIName::GUI_TryAndOfferHandler);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->FishId, c.expected);
    EXPECT_EQ(offer->PopupType, gb::TryAndOffer::PopupType::Try);
    const auto& offeredNow = profile().FishOffered();
    EXPECT_NE(std::find(offeredNow.begin(), offeredNow.end(), c.expected), offeredNow.end());
    // The match waits for the answer; trying swaps the hero in place.
    Step(5);
    EXPECT_EQ(gm().CurState(), gb::GameState::ReadyToPlay);
    offer->OnTry();
    for (int i = 0; i < 5 && gm().CurState() != gb::GameState::Playing; ++i) Step();
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
    EXPECT_EQ(gm().tryFishId, c.expected);
    EXPECT_EQ(player().Data.FishData.Id, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Candidates, TrialOfferTest,
                         testing::Values(TrialCase{"first", {}, {}, false, "Dozir"},
                                         TrialCase{"unlocked", {}, {}, true, "Dozir"},
                                         TrialCase{"offered", {"Dozir"}, {}, false, "Piranha"},
                                         TrialCase{"excluded", {}, {"Dozir", "Piranha"}, false, "Lionfish"}),
                         [](const testing::TestParamInfo<TrialCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gbtest
