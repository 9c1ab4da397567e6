// The end screen's progression strip, its completed-target offer and the match's hero
// trial popup, on a small track of our own so each case reaches the step it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/ContentProgression.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/MapOcean.h"
#include "game/screens/OfferProgressionPopup.h"
#include "game/screens/ShopCells.h"
#include "game/screens/TryAndOffer.h"
#include "game/panels/GUIManagerBase.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "tests/support/GameRun.h"
#include "tests/support/LogCapture.h"

namespace {

using gb::GUIName;

/// Hero Hammerhead (3 heads), glove Barracuda (3), map KelpForest (2), hero Swordfin (10).
constexpr const char* kTrack = R"({"ListProgressUnlockInOrder": [
    {"id": "Hammerhead", "type": 0, "fragmentRequire": 3},
    {"id": "Barracuda", "type": 1, "fragmentRequire": 3},
    {"id": "KelpForest", "type": 2, "fragmentRequire": 2},
    {"id": "Swordfin", "type": 0, "fragmentRequire": 10}],
  "ListProgressLoop": []})";

class ProgressionStrip : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        gbtest::StartOnAFreshStore();
        engine.input().SetScreenSize({1280, 720});
        eng::UISystem::Of(engine);
        gui = gb::GUIManagerBase::Instance();
        gb::EndGameV2::Register(*gui);
        gb::OfferProgressionPopup::Register(*gui);
        gb::TryAndOffer::Register(*gui);
        service().RemoteConfig.sessionTutorial.FishId = {"Gladiator", "Hammerhead"};
        service().CurrentSession.MapId = "CoralReef";
        track().Init();
        ASSERT_TRUE(track().LoadTrack(kTrack));
        Reset();
    }

    /// A returning player (past the scripted matches) at the track's start, with the
    /// shipped catalogue and no panel open: each case of a table starts here.
    void Reset() {
        gui->CloseAll();
        Step(30);
        gb::GameConfigManager::Instance()->Load();
        profile().Load();  // a stored record, so saves write
        profile().UserData = gb::UserData{};
        profile().UserPlayedCount(5);
        profile().UserData.MatchStarted = 7;
        ads().rewardResult = true;
        track().RefreshProgressStatus(true);
        ASSERT_EQ(info().CurrentIDProgression, "Hammerhead");
    }

    /// Moves the track to position `n` as a player who won every step before it.
    void StandAt(int n) {
        for (int i = 0; i < n; ++i) {
            profile().AddFragmentToProgress(info().TargetFragmentProgression);
            track().RefreshProgressStatus(true);
        }
    }

    /// What a match ending does: adds its heads to the track, then shows the end screen.
    gb::EndGameV2& EndMatch(std::vector<std::string> heads, int headLimit = 5) {
        profile().AddFragmentToProgress(static_cast<int>(heads.size()));
        gb::ProgressionPlayer p;
        p.Heads = std::move(heads);
        p.Kills = static_cast<int>(p.Heads.size());
        p.Ranking = 2;
        p.FishId = "Gladiator";
        p.BladeId = "Gladiator";
        p.HeadLimit = headLimit;
        gb::EndGameV2::Data d;
        d.Player = std::move(p);
        d.OnHome = [this] { ++homes; };
        EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {d}));
        return *gui->GetGUI<gb::EndGameV2>(GUIName::GUI_EndGameV2Handler);
    }
    gb::GUI_ContentProgression& strip() {
        return *gui->GetGUI<gb::EndGameV2>(GUIName::GUI_EndGameV2Handler)->contentProgression.get();
    }
    gb::OfferProgressionPopup& offer() {
        return *gui->GetGUI<gb::OfferProgressionPopup>(GUIName::GUI_OfferProgressionHandler);
    }
    /// Steps until the heads are in (or `seconds` pass).
    void UntilSettled(double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !strip().isFinishAnim; ++i) Step();
        Step(40);  // the offer's entrance, the next target's fade
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.StepFrame(kFrame);
            engine.input().BeginFrame();
        }
    }
    void Tap(eng::Button* b) {
        Step();
        const eng::Rect r = b->ScreenRect();
        const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Down});
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Up});
        Step();
    }
    static std::vector<std::string> Repeat(const std::string& id, int n) { return std::vector<std::string>(n, id); }
    gb::GameService& service() { return *gb::GameService::Instance(); }
    gb::UserDataService& profile() { return *gb::UserDataService::Instance(); }
    gb::ProgressionMapManager& track() { return *gb::ProgressionMapManager::Instance(); }
    gb::ProgressionUserInfo& info() { return profile().UserData.DefaultProgressionInfo; }
    gb::AdsMediationManager& ads() { return *gb::AdsMediationManager::Instance(); }
    gb::GamePlayConfig& tuning() { return gb::GameConfigManager::Instance()->GamePlayConfig; }
    bool Has(const std::string& event) {
        const auto names = gb::AnalyticService::Instance()->Names();
        return std::find(names.begin(), names.end(), event) != names.end();
    }
    std::string HeadName(const std::string& gloveId) {
        const auto* asset = gb::GameConfigManager::Instance()->FishAssetsConfig.FindBladeAssetById(gloveId);
        return "Head_" + (asset && !asset->Lv1.empty() ? asset->Lv1 : gloveId);
    }

    eng::Engine engine;
    gb::GUIManagerBase* gui = nullptr;
    int homes = 0;
};

// Eight heads with five allowed to fly: the glove holds its limit and waits for the
// screen's entrance; only the five newest fly, the plus-count climbs to +5 as they
// land, then shows the match's +8 and the bar its stored count.
TEST_F(ProgressionStrip, OnlyTheNewestHeadsFlyOnceTheEntranceEnded) {
    tuning().MaxNumberHeadAnim = 5;
    StandAt(3);  // Swordfin, 10 heads
    std::vector<std::string> heads = Repeat("Gladiator", 3);
    for (const auto& h : Repeat("Hammerhead", 5)) heads.push_back(h);
    const double shown = engine.time().unscaledTime;
    EndMatch(heads, 3);
    gb::GUI_ContentProgression& s = strip();
    EXPECT_EQ(s.listHeadGo.size(), 3u);  // the glove's limit
    EXPECT_FALSE(s.rewardGo->interactable);
    EXPECT_FALSE(s.retryGo->interactable);

    // A flight is new when its head was not flying a step before (a landed head's
    // memory may be reused by a later one, so addresses alone cannot tell them apart).
    std::vector<std::string> made;
    std::vector<eng::GameObject*> flyingBefore;
    int maxPlus = 0;
    double firstLanding = -1;
    for (int i = 0; i < 300 && !s.isFinishAnim; ++i) {
        Step();
        for (eng::GameObject* h : s.listHeadAnim)
            if (std::find(flyingBefore.begin(), flyingBefore.end(), h) == flyingBefore.end()) made.push_back(h->name);
        flyingBefore = s.listHeadAnim;
        if (s.addedHead > 0 && firstLanding < 0) firstLanding = engine.time().unscaledTime;
        maxPlus = std::max(maxPlus, s.addedHead);
    }
    ASSERT_TRUE(s.isFinishAnim);
    EXPECT_EQ(maxPlus, 5);
    EXPECT_EQ(made.size(), 5u);
    for (const auto& m : made) EXPECT_EQ(m.rfind(HeadName("Hammerhead"), 0), 0u) << m << " is an older head";
    // The entrance (0.35 s) ends, then the first head waits 0.2 s and flies 0.2 s.
    EXPECT_NEAR(firstLanding - shown, 0.75, 0.05);
    EXPECT_EQ(s.txtNumberHeadDouble->text, "+8");
    EXPECT_EQ(s.txtProgress->text, "8/10");
    EXPECT_FLOAT_EQ(s.sliderProgress->Value(), 0.8f);
    EXPECT_TRUE(s.listHeadAnim.empty());
    EXPECT_TRUE(s.rewardGo->interactable);  // 8 of 10: the doubling is offered
    EXPECT_TRUE(s.retryGo->interactable);
    // The focus is back on retry, so Enter goes on as before the flight.
    EXPECT_EQ(eng::UISystem::Of(engine).Focused(), s.retryGo.get());
}

// During the scripted first matches the strip shows no track and offers no doubling,
// whatever the player took.
TEST_F(ProgressionStrip, TheScriptedMatchesOfferNoDoubling) {
    profile().UserPlayedCount(0);
    EndMatch(Repeat("Gladiator", 2));
    Step(30);
    gb::GUI_ContentProgression& s = strip();
    EXPECT_FALSE(s.headContent->activeSelf());
    EXPECT_TRUE(s.NoProgress->gameObject()->activeSelf());
    s.OnClickDoubleReward();
    EXPECT_TRUE(ads().rewardRequests.empty());
}

// No heads: nothing to double, the bar shows the stored count at once and the strip
// is done without a flight.
TEST_F(ProgressionStrip, AMatchWithoutHeadsCompletesAtOnce) {
    profile().AddFragmentToProgress(1);
    EndMatch({});
    Step();
    gb::GUI_ContentProgression& s = strip();
    EXPECT_TRUE(s.isFinishAnim);
    EXPECT_TRUE(s.listHeadAnim.empty());
    EXPECT_EQ(s.txtProgress->text, "1/3");
    EXPECT_FALSE(s.rewardGo->interactable);
    s.OnClickDoubleReward();
    EXPECT_TRUE(ads().rewardRequests.empty());
}

// Declining a completed hero: the track moves on and shows the next target at 0 of its
// requirement, the hero stays behind its advert lock, and doubling is refused for the
// rest of the showing.
TEST_F(ProgressionStrip, DecliningAHeroMovesOnAndDoublingIsRefusedAfterwards) {
    profile().AddFragmentToProgress(1);
    EndMatch(Repeat("Barracuda", 2));  // 1 + 2 = 3 of 3
    UntilSettled();
    ASSERT_TRUE(gui->IsShowed(GUIName::GUI_OfferProgressionHandler));
    EXPECT_EQ(offer().txtTitle->text, "New Hero Unlocked!");
    EXPECT_TRUE(Has("battle_7_hero_unlock"));
    EXPECT_TRUE(Has("screen_unlock"));

    offer().OnClickClose();
    Step(60);
    gb::GUI_ContentProgression& s = strip();
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_EQ(s.txtProgress->text, "0/3");
    EXPECT_EQ(s.TitleProgress->text, "NEW GLOVE");
    EXPECT_EQ(s.txtLevel->text, "Level 2");
    EXPECT_FALSE(s.rewardGo->interactable);
    s.OnClickDoubleReward();
    EXPECT_TRUE(ads().rewardRequests.empty());
    EXPECT_EQ(info().CurrentFragmentProgression, 0);

    const gb::FishData* hero = gb::GameConfigManager::Instance()->FishDataConfig.GetFishShopById("Hammerhead");
    ASSERT_TRUE(hero && hero->ShopData);
    EXPECT_EQ(gb::FishLockState(*hero->ShopData, "Hammerhead", profile().UserData), gb::CellLock::AdvertLock);

    // Hiding the end screen moves on once more only when a step is complete: not here.
    gui->HideGUI(GUIName::GUI_EndGameV2Handler);
    Step(30);
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
}

// Leaving the end screen before answering the offer still moves the track on.
TEST_F(ProgressionStrip, HidingTheEndScreenMovesTheTrackOn) {
    EndMatch(Repeat("Barracuda", 3));
    UntilSettled();
    ASSERT_TRUE(gui->IsShowing(GUIName::GUI_OfferProgressionHandler));
    gui->HideGUI(GUIName::GUI_EndGameV2Handler);
    Step(30);
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_TRUE(strip().listHeadAnim.empty());
}

// Claiming by video: a hero is unlocked, chosen and written to the store at once (a
// save with force); a glove is unlocked and chosen in memory and left to the next
// regular save. A failed video leaves everything as it was and the popup open.
TEST_F(ProgressionStrip, ClaimingAHeroSavesWithForceAndAGloveWithout) {
    struct Case {
        const char* name;
        const char* type;
        const char* id;
        bool videoPaid;
        const char* placement;
    } cases[] = {{"hero", "Hero", "Hammerhead", true, "Unlock_Hero"},
                 {"glove", "Glove", "Barracuda", true, "Unlock_Glove"},
                 {"hero, failed video", "Hero", "Hammerhead", false, "Unlock_Hero"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        gb::OfferProgressionPopup::Data d;
        d.ProgressionInfo.CurrentIDProgression = c.id;
        d.ProgressionInfo.CurrentTypeProgression = c.type;
        d.ProgressionInfo.CurrentIndexProgression = 4;
        int watched = 0;
        d.ActionFinishWatchVideo = [&] { ++watched; };
        ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_OfferProgressionHandler, {d}));
        Step(30);
        profile().Save(true);  // nothing unsaved before the claim
        ads().rewardResult = c.videoPaid;
        offer().OnClickAdsReward();
        Step(30);
        EXPECT_EQ(ads().rewardRequests.back(), c.placement);
        const auto stored = nlohmann::json::parse(gb::PrefsHelper::GetString(gb::PrefsKeys::USER_DATA_PREF, "{}"));
        const bool hero = std::string(c.type) == "Hero";
        if (!c.videoPaid) {
            EXPECT_TRUE(gui->IsShowed(GUIName::GUI_OfferProgressionHandler));
            EXPECT_FALSE(profile().IsFishUnlocked(c.id));
            EXPECT_EQ(watched, 0);
            continue;
        }
        EXPECT_FALSE(gui->IsShowing(GUIName::GUI_OfferProgressionHandler));
        EXPECT_EQ(watched, 1);
        EXPECT_TRUE(Has("progress_videoads_click"));
        if (hero) {
            EXPECT_TRUE(profile().IsFishUnlocked(c.id));
            EXPECT_EQ(profile().UserData.FishIdSelected, c.id);
            EXPECT_EQ(gb::ChoseFish::lastSelectFishId, c.id);
            EXPECT_EQ(stored.value("FishIdSelected", ""), c.id);
            EXPECT_TRUE(Has("battle_7_hero_claim_RW"));
            EXPECT_TRUE(Has(std::string("battle_7_hero_") + c.id));
        } else {
            EXPECT_TRUE(profile().IsBladeUnlocked(c.id));
            EXPECT_EQ(profile().UserData.BladeIdSelected, c.id);
            EXPECT_EQ(gb::ChoseFish::lastSelectBladeId, c.id);
            EXPECT_NE(stored.value("BladeIdSelected", ""), c.id);
        }
    }
}

// Claimed from the strip, the item shows as unlocked and the track moves on to the
// next target.
TEST_F(ProgressionStrip, AClaimFromTheStripMovesTheTrackOn) {
    EndMatch(Repeat("Gladiator", 3));
    UntilSettled();
    ASSERT_TRUE(gui->IsShowed(GUIName::GUI_OfferProgressionHandler));
    offer().OnClickAdsReward();
    Step(60);
    EXPECT_TRUE(profile().IsFishUnlocked("Hammerhead"));
    EXPECT_EQ(info().CurrentIDProgression, "Barracuda");
    EXPECT_EQ(strip().TitleProgress->text, "NEW GLOVE");
    EXPECT_EQ(strip().txtProgress->text, "0/3");
}

// A completed map step: one that skips the reward opens no offer; the ocean map opens
// from the end screen while its tutorial is pending, else the track moves on at once.
// A map that takes the reward offers itself like any other step.
TEST_F(ProgressionStrip, ASkipRewardMapOpensNoOffer) {
    struct Case {
        const char* name;
        gb::MapUnlockType unlock;
        bool tutorialDone;
        bool offer, mapScreen;
    } cases[] = {
        {"skip, tutorial pending", gb::MapUnlockType::ProgressionSkipReward, false, false, true},
        {"skip, tutorial done", gb::MapUnlockType::ProgressionSkipReward, true, false, false},
        {"with reward", gb::MapUnlockType::Progression, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        gb::MapData* kelp = gb::GameConfigManager::Instance()->FishDataConfig.GetMapById("KelpForest");
        ASSERT_NE(kelp, nullptr);
        kelp->ShopData.UnlockType = c.unlock;
        StandAt(2);
        ASSERT_EQ(info().CurrentIDProgression, "KelpForest");
        gb::PrefsHelper::SetInt(std::string("MapOceanTutorialFinished_") + "KelpForest", c.tutorialDone ? 1 : 0);
        EndMatch(Repeat("Gladiator", 2));
        UntilSettled();
        EXPECT_EQ(gui->IsShowing(GUIName::GUI_OfferProgressionHandler), c.offer);
        EXPECT_EQ(gui->IsShowing(GUIName::GUI_MapOceanHandler), c.mapScreen);
        if (c.mapScreen) {
            const auto* opened = gui->LastData<gb::MapOcean::Data>(GUIName::GUI_MapOceanHandler);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->placement, gb::MapOcean::Placement::EndGame);
        }
        if (c.unlock == gb::MapUnlockType::ProgressionSkipReward && c.tutorialDone) {
            EXPECT_EQ(info().CurrentIDProgression, "Swordfin");
        }
        EXPECT_TRUE(profile().IsMapUnlocked("KelpForest"));
    }
}

// A map that takes the reward is won by the track itself: its claim plays no video,
// the popup closes, the strip names the map as unlocked and then the next target as
// new. Claiming again afterwards never names that next target as unlocked.
TEST_F(ProgressionStrip, ClaimingAMapPlaysNoVideoAndNeverNamesTheNextTargetUnlocked) {
    StandAt(2);
    ASSERT_EQ(info().CurrentIDProgression, "KelpForest");
    gb::PrefsHelper::SetInt(std::string("MapOceanTutorialFinished_") + "KelpForest", 1);
    EndMatch(Repeat("Gladiator", 2));
    UntilSettled();
    ASSERT_TRUE(gui->IsShowed(GUIName::GUI_OfferProgressionHandler));
    EXPECT_EQ(offer().btnClaim->gameObject()->GetComponentInChildren<eng::Text>()->text, "CLAIM");
    // No video icon on a claim that plays none.
    eng::GameObject* claim = offer().btnClaim->gameObject();
    for (size_t i = 0; i < claim->ChildCount(); ++i)
        if (claim->GetChild(i)->name == "Icon") {
            EXPECT_FALSE(claim->GetChild(i)->activeSelf());
        }

    offer().OnClickAdsReward();
    EXPECT_TRUE(ads().rewardRequests.empty());
    EXPECT_EQ(strip().TitleProgress->text, "UNLOCKED MAP");
    Step(60);
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_OfferProgressionHandler));
    EXPECT_TRUE(profile().IsMapUnlocked("KelpForest"));
    EXPECT_EQ(info().CurrentIDProgression, "Swordfin");
    EXPECT_EQ(strip().TitleProgress->text, "NEW HERO");

    offer().OnClickAdsReward();
    Step(30);
    EXPECT_TRUE(ads().rewardRequests.empty());
    EXPECT_EQ(strip().TitleProgress->text, "NEW HERO");
    EXPECT_FALSE(profile().IsFishUnlocked("Swordfin"));
}

// Doubling: the video adds this match's heads again and a completed target then opens
// the offer; a failed video changes nothing and leaves the button on.
TEST_F(ProgressionStrip, DoublingAddsTheHeadsAgainOnlyWhenTheVideoPaid) {
    EndMatch(Repeat("Gladiator", 2));
    UntilSettled();
    gb::GUI_ContentProgression& s = strip();
    ASSERT_TRUE(s.rewardGo->interactable);
    ads().rewardResult = false;
    s.OnClickDoubleReward();
    Step();
    EXPECT_EQ(info().CurrentFragmentProgression, 2);
    EXPECT_TRUE(s.rewardGo->interactable);

    ads().rewardResult = true;
    Tap(s.rewardGo.get());
    Step(30);
    EXPECT_EQ(ads().rewardRequests.back(), "Double_Prize");
    EXPECT_EQ(info().CurrentFragmentProgression, 3);  // 2 + 2, kept within the 3 required
    EXPECT_EQ(s.txtProgress->text, "3/3");
    EXPECT_FALSE(s.rewardGo->interactable);
    EXPECT_TRUE(gui->IsShowing(GUIName::GUI_OfferProgressionHandler));
    EXPECT_TRUE(Has("battle_7_hero_fill_RW"));
}

// A head whose glove has no asset stops the adding with its two log lines; the heads
// already made still fly and the strip completes.
TEST_F(ProgressionStrip, AHeadWithoutAnAssetStopsTheAddingButNotTheStrip) {
    StandAt(3);
    gbtest::LogCapture log;
    gbtest::ExpectErrorLogs expected;
    EndMatch({"NoSuchGlove", "Gladiator", "Gladiator"}, 7);
    EXPECT_EQ(strip().listHeadGo.size(), 2u);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Can found fishAssset: NoSuchGlove"));
    EXPECT_TRUE(log.Contains("Can't found fish on ID NoSuchGlove"));
    UntilSettled();
    EXPECT_TRUE(strip().isFinishAnim);
    EXPECT_EQ(strip().txtProgress->text, "3/10");
}

// The trial and offer popup answers every device: keys and the pad through the focus
// and the back key, the mouse and touch through its buttons. Unlock only asks; the
// caller closes the popup once its video paid.
TEST_F(ProgressionStrip, TheHeroPopupAnswersKeysPadClickAndTap) {
    using Type = gb::TryAndOffer::PopupType;
    enum class Device { Enter, Escape, PadA, PadB, Click, Tap };
    struct Case {
        const char* name;
        Type type;
        Device device;
        const char* answer;
        bool closes;
    } cases[] = {
        {"Enter on the focused Try", Type::Try, Device::Enter, "try", true},
        {"Escape", Type::Try, Device::Escape, "close", true},
        {"pad A on the focused Unlock", Type::Offer, Device::PadA, "unlock", false},
        {"pad B", Type::Offer, Device::PadB, "close", true},
        {"click on Try", Type::Try, Device::Click, "try", true},
        {"tap on No thanks", Type::Offer, Device::Tap, "close", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer;
        gb::TryAndOffer::Data d;
        d.PopupType = c.type;
        d.FishId = "Hammerhead";
        d.OnTry = [&] { answer += "try"; };
        d.OnClose = [&] { answer += "close"; };
        d.OnUnlock = [&] { answer += "unlock"; };
        ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_TryAndOfferHandler, {d}));
        Step(30);
        auto* popup = gui->GetGUI<gb::TryAndOffer>(GUIName::GUI_TryAndOfferHandler);
        EXPECT_EQ(popup->tryGo->activeSelf(), c.type == Type::Try);
        EXPECT_EQ(popup->offerGo->activeSelf(), c.type == Type::Offer);
        EXPECT_EQ(popup->txtTitle->text, gb::TryAndOffer::TitleOf(c.type));
        auto press = [&](auto set) {
            set(true);
            Step();
            set(false);
            Step();
        };
        switch (c.device) {
            case Device::Enter: press([&](bool on) { engine.input().SetKey(eng::Key::Enter, on); }); break;
            case Device::Escape: press([&](bool on) { engine.input().SetKey(eng::Key::Escape, on); }); break;
            case Device::PadA: press([&](bool on) { engine.input().SetPadButton(eng::PadButton::South, on); }); break;
            case Device::PadB: press([&](bool on) { engine.input().SetPadButton(eng::PadButton::East, on); }); break;
            case Device::Click: popup->btnTry->Click(); break;
            case Device::Tap: Tap(popup->btnClose.get()); break;
        }
        Step(30);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(gui->IsShowing(GUIName::GUI_TryAndOfferHandler), !c.closes);
        gui->CloseAll();
        Step(30);
    }
}

}  // namespace
