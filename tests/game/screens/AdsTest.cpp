// Advertising over the simulated network: the retry table, the rewarded wait, the
// reward paid exactly once whatever order the callbacks come in, pacing, app-open
// units, the banner, and the advert panel with its count-down.
#include <gtest/gtest.h>

#include "tests/support/ScreensFixture.h"
#include "engine/kv/KeyValueStore.h"
#include "game/core/Store.h"
#include "game/config/Assets.h"
#include "game/config/RemoteConfigData.h"
#include "game/config/RemoteConfigManager.h"
#include "game/screens/AdPanels.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/services/AppOpenAdManager.h"
#include "engine/ui/UICanvas.h"

namespace {

using gb::AdKind;
using gb::GUIName;

// A network that behaves the same on each run: fixed seed, and a fill rate of 1 so that a no-fill
// comes from scriptedFills. The waits in the tests follow from these times. A load takes 1 s, so
// Seconds(1.1) is enough to have an ad ready, and a rewarded video runs 2 s.
gb::AdNetworkSettings Quick() {
    gb::AdNetworkSettings s;
    s.fillRate = 1;
    s.loadSeconds = 1;
    s.interstitialSeconds = 1;
    s.rewardedSeconds = 2;
    s.seed = 3;
    return s;
}

// Joins the real helper, manager and advert panel to a simulated network. A test picks its
// settings in Wire, starts the loads with Init, moves time with Seconds, then reads what Record
// has gathered.
class AdsTest : public screenstest::ScreensFixture {
protected:
    // The store is held in memory, so counts such as AppOpenCount start from nothing in each test
    // and leave no trace on disk.
    void SetUp() override {
        ScreensFixture::SetUp();
        gb::SetGameStore(eng::MakeMemoryStore());
        analytics = engine.CreateObject("Analytics")->AddComponent<gb::AnalyticService>();
        gb::AdPanels::Register(*gui);
    }
    /// The helper and manager on `network`; nothing loads until Init.
    void Wire(gb::AdNetworkSettings s = Quick(), bool withPanels = true) {
        // Without panels the presenter stays empty and the test must set its own before it shows
        // an advert. That is how some tests play the network's side themselves.
        network = std::make_unique<gb::SimulatedAdNetwork>(s);
        if (withPanels) network->presenter = gb::AdPanels::Presenter();
        helper = engine.CreateObject("Helper")->AddComponent<gb::AdsMediationHelper>();
        // A raw pointer: the fixture keeps the ownership, so the network has to live as long as
        // the helper may call it.
        helper->network = network.get();
        manager = engine.CreateObject("Manager")->AddComponent<gb::AdsMediationManager>();
        manager->helper = helper;
        // The hooks read the fixture's fields when they are called, so a test can flip adsEnabled
        // or online after Init and the next request sees the change.
        manager->AdsEnabled = [this] { return adsEnabled; };
        manager->NetworkReachable = [this] { return online; };
        manager->StopMusic = [this] { ++musicStops; };
        manager->ResumeMusic = [this] { ++musicResumes; };
        // Notes the state for the test and still drives the real cover, so both paths run.
        manager->LoadingCover = [this](bool show) {
            coverShown = show;
            gb::AdPanels::Cover(show);
        };
    }
    // Appends each answer instead of keeping the last one. Comparing the whole vector therefore
    // catches a callback that runs twice as well as one that does not run.
    gb::AdsMediationManager::Callback Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
    gb::AdvertPanel* Advert() { return gui->GetGUI<gb::AdvertPanel>(GUIName::GUI_AdvertHandler); }

    gb::AnalyticService* analytics = nullptr;
    std::unique_ptr<gb::SimulatedAdNetwork> network;
    gb::AdsMediationHelper* helper = nullptr;
    gb::AdsMediationManager* manager = nullptr;
    bool adsEnabled = true, online = true, coverShown = false;
    int musicStops = 0, musicResumes = 0;
    std::vector<bool> results;
};

// The delay is 2 to the power of the attempt, held at 64 from the sixth on: attempt 3 waits 8 s,
// while 7 and 20 both wait 64 s.
TEST(AdsRetry, DelaysDoubleUpToSixtyFourSeconds) {
    const std::pair<int, double> table[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {20, 64}};
    for (auto [attempt, seconds] : table) EXPECT_DOUBLE_EQ(gb::AdsMediationHelper::RetryDelaySeconds(attempt), seconds);
}

TEST_F(AdsTest, LoadFailuresBackOffAndASuccessResetsTheDelay) {
    Wire();
    // Each interstitial load takes the next entry: three no-fills, one fill, then the no-fill met
    // by the reload after the close.
    network->scriptedFills[AdKind::Interstitial] = {false, false, false, true, false};
    manager->Init();
    // Both loads end at 1 s, so 0.05 s of the first 2 s delay has already gone and about 1.95 s is
    // left.
    Seconds(1.05);  // both loads end: interstitial no fill, rewarded filled
    EXPECT_EQ(helper->interstitialRetryAttempt, 1);
    EXPECT_NEAR(*helper->InterstitialRetryIn(), 2 - 0.05, 0.05);
    // The clock goes from 1.05 s to 4.05 s: the retry starts at 3 s and fails at 4 s, which opens
    // the 4 s delay.
    Seconds(2 + 1);  // retry after 2 s, load 1 s: no fill
    EXPECT_EQ(helper->interstitialRetryAttempt, 2);
    EXPECT_NEAR(*helper->InterstitialRetryIn(), 4, 0.25);
    Seconds(4 + 1);
    EXPECT_EQ(helper->interstitialRetryAttempt, 3);
    EXPECT_NEAR(*helper->InterstitialRetryIn(), 8, 0.25);
    Seconds(8 + 1);  // this one fills
    EXPECT_EQ(helper->interstitialRetryAttempt, 0);
    // An empty optional means that no retry is pending.
    EXPECT_FALSE(helper->InterstitialRetryIn());
    // Show it; the reload after the close fails: the delay starts again at 2 s.
    manager->ShowInterstitialAds(Record());
    ASSERT_NE(Advert(), nullptr);
    // The interstitial lasts 1 s, so its count-down is over before the close.
    Seconds(1.1);
    Advert()->Close();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    // Time for the reload to fail. The attempt is 1 and not 4, because the fill in between cleared
    // the count.
    Seconds(1.05);
    EXPECT_EQ(helper->interstitialRetryAttempt, 1);
    EXPECT_NEAR(*helper->InterstitialRetryIn(), 2, 0.25);
}

TEST_F(AdsTest, ARewardedVideoCountsDownPaysAtTheEndAndResumesTheMusic) {
    Wire();
    manager->Init();
    Seconds(1.1);
    ASSERT_TRUE(network->IsReady(helper->units.RewardedAdUnitId));
    manager->ShowRewardVideoAds("Revive", Record());
    gb::AdvertPanel* ad = Advert();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(gui->IsShowed(GUIName::GUI_AdvertHandler));
    EXPECT_EQ(ad->countdownText->text, "Reward in 2");
    EXPECT_FALSE(ad->CanClose());
    EXPECT_EQ(musicStops, 1);
    Seconds(1);
    EXPECT_EQ(ad->countdownText->text, "Reward in 1");
    EXPECT_TRUE(results.empty());
    Seconds(1.1);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_TRUE(ad->CanClose());
    ad->Close();
    Frames(2);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_FALSE(coverShown);
    EXPECT_EQ(musicResumes, 1);
    EXPECT_TRUE(analytics->Has("videoads_finish"));
    EXPECT_TRUE(analytics->Has("ad_impression"));
    EXPECT_EQ(manager->rewardRequests, (std::vector<std::string>{"Revive"}));
}

TEST_F(AdsTest, AVideoClosedBeforeItsEndPaysNothingAndAnswersOnce) {
    Wire();
    manager->Init();
    Seconds(1.1);
    manager->ShowRewardVideoAds("Unlock_Hero", Record());
    ASSERT_NE(Advert(), nullptr);
    Seconds(0.5);
    // Closed at 0.5 s of a 2 s video. A close alone does not settle the request, since the reward
    // may still arrive within the grace time, so the test waits that time out before it expects
    // false.
    Advert()->Close();
    Seconds(gb::AdsMediationHelper::kRewardGraceSeconds + 0.1);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(analytics->Has("videoads_finish"));
}

// Reward and close can arrive in either order. A reward within the grace time after the close
// still pays. Once that time has passed the answer is false, and a later reward neither changes it
// nor adds another.
TEST_F(AdsTest, TheRewardIsPaidExactlyOnceWhateverOrderTheCallbacksCome) {
    enum Step { Reward, Close, Grace };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool paid;
    };
    const Case cases[] = {
        {"reward then close", {Reward, Close, Grace}, true},
        {"close then reward", {Close, Reward, Grace}, true},
        {"reward twice", {Reward, Reward, Close, Grace}, true},
        {"close, too late a reward", {Close, Grace, Reward}, false},
        {"close twice", {Close, Close, Grace}, false},
    };
    // The network's panel is out of the way: the test plays the network's callbacks.
    Wire(Quick(), false);
    // Accepts the advert but draws nothing and calls nothing back, so the helper hears just the
    // steps listed in the case.
    network->presenter = [](gb::AdPresentation) { return true; };
    manager->Init();
    for (const auto& c : cases) {
        results.clear();
        Seconds(1.1);  // a video is loaded
        ASSERT_TRUE(network->IsReady(helper->units.RewardedAdUnitId)) << c.name;
        manager->ShowRewardVideoAds("Revive", Record());
        for (Step s : c.steps) {
            if (s == Reward) helper->OnRewardedAdReceivedReward();
            if (s == Close) helper->OnRewardedAdHidden();
            if (s == Grace) Seconds(gb::AdsMediationHelper::kRewardGraceSeconds + 0.1);
        }
        // One element means one answer: "reward twice" must give {true}, not {true, true}.
        EXPECT_EQ(results, (std::vector<bool>{c.paid})) << c.name;
        EXPECT_FALSE(coverShown) << c.name;
        // Asks for the next case's video, which the 1.1 s at the top of the loop gives time to
        // load.
        helper->LoadRewardedAd();
    }
}

TEST_F(AdsTest, CallbacksAfterThePanelOrTheWrapperAreGoneDoNothing) {
    Wire(Quick(), false);
    gb::AdPresentation shown;
    // Keeps the presentation so that its callbacks can be run later, after the request they belong
    // to has been settled.
    network->presenter = [&](gb::AdPresentation p) {
        shown = p;
        return true;
    };
    manager->Init();
    Seconds(1.1);
    manager->ShowRewardVideoAds("Revive", Record());
    shown.onClosed();  // the panel went away with the scene
    Seconds(gb::AdsMediationHelper::kRewardGraceSeconds + 0.1);
    // The request was answered false when the grace time ran out, so the late completion and the
    // second close must leave results as they are.
    shown.onCompleted();  // a late call of the destroyed panel
    shown.onClosed();
    EXPECT_EQ(results, (std::vector<bool>{false}));
    // A panel destroyed on screen reports its close.
    helper->LoadRewardedAd();
    Seconds(1.1);
    network->presenter = gb::AdPanels::Presenter();
    manager->ShowRewardVideoAds("Revive", Record());
    ASSERT_NE(Advert(), nullptr);
    // Destroyed without a call to Close. The panel has to report the close itself, or the request
    // would stay open and the second false would not come.
    engine.Destroy(Advert()->gameObject());
    Seconds(gb::AdsMediationHelper::kRewardGraceSeconds + 0.1);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    // The wrapper gone: the network's pending callbacks find nobody.
    helper->LoadRewardedAd();
    Seconds(1.1);
    network->presenter = [&](gb::AdPresentation p) {
        shown = p;
        return true;
    };
    manager->ShowRewardVideoAds("Revive", Record());
    // The callbacks run a frame after the destroy and must not reach the helper that is gone. The
    // count staying at 2 shows that this third request gets no answer.
    engine.Destroy(helper->gameObject());
    Frames(1);
    shown.onCompleted();
    shown.onClosed();
    EXPECT_EQ(results.size(), 2u);
}

// On the clock from Init, the first load fails at 3 s, and the retry starts at 5 s and fills at 8
// s. The request made at 0.5 s looks at whole seconds of its own wait, so it finds the video at
// 8.5 s, just inside the 8.6 s that the test lets pass.
TEST_F(AdsTest, AVideoReadyWithinTenSecondsIsShownOtherwiseTheRequestFailsAfterEleven) {
    auto s = Quick();
    s.loadSeconds = 3;
    Wire(s, false);
    network->presenter = [](gb::AdPresentation) { return true; };
    network->scriptedFills[AdKind::Rewarded] = {false, true};
    manager->Init();
    Seconds(0.5);
    manager->ShowRewardVideoAds("Revive", Record());  // the first load is still running
    EXPECT_TRUE(helper->WaitingForVideo());
    Seconds(3);  // the first load fails; its retry comes after 2 s and loads 3 s
    EXPECT_TRUE(helper->WaitingForVideo());
    Seconds(3);
    // The failed event is sent while the request is still waiting, so it does not stand for the
    // final answer.
    EXPECT_TRUE(analytics->Has("videoads_show_failed"));
    EXPECT_TRUE(helper->WaitingForVideo());
    Seconds(2.1);  // the retry fills at ~8.5 s: shown at the next whole second
    EXPECT_FALSE(helper->WaitingForVideo());
    EXPECT_TRUE(analytics->Has("videoads_show_ready"));
    helper->OnRewardedAdReceivedReward();
    EXPECT_EQ(results, (std::vector<bool>{true}));

    // Nothing ever fills: false 11 s after the request, not before.
    results.clear();
    // Far more no-fills than 11 s of loads and delays can use up, so the request is sure to reach
    // its limit.
    network->scriptedFills[AdKind::Rewarded].assign(20, false);
    manager->ShowRewardVideoAds("Revive", Record());
    // 10.8 s is past the ten seconds of looking but short of the eleventh, where the answer falls;
    // 0.3 s more crosses it.
    Seconds(10.8);
    EXPECT_TRUE(results.empty());
    Seconds(0.3);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(coverShown);
}

TEST_F(AdsTest, OfflineOrWithAdsOffTheAnswerComesAtOnce) {
    Wire();
    manager->Init();
    // Taken before the offline request to show that it starts no load of its own.
    const int loads = network->loadsStarted;
    online = false;
    manager->ShowRewardVideoAds("Revive", Record());
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(network->loadsStarted, loads);
    EXPECT_FALSE(coverShown);
    // The device is still offline here, yet both answers are true: the ads switch is looked at
    // before the network.
    adsEnabled = false;
    manager->ShowRewardVideoAds("Revive", Record());
    manager->ShowInterstitialAds(Record());
    EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
    manager->ShowBannerAds();
    EXPECT_FALSE(helper->isBannerShowing);
    // The scripted manager (no network wired) obeys the switch too, whatever it was
    // told to answer.
    manager->helper = nullptr;
    manager->rewardResult = false;
    manager->interstitialResult = false;
    // These settings ask for a false answer, given later. With ads off both requests must still
    // answer true at once.
    manager->answerImmediately = false;
    manager->ShowRewardVideoAds("Revive", Record());
    manager->ShowInterstitialAds(Record());
    EXPECT_EQ(results, (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(AdsTest, InterstitialsAnswerFalseWhenNotReadyAndResetThePacingWhenClosed) {
    Wire();
    manager->Init();
    // Unlike a rewarded request, an interstitial does not wait for a load in progress: it answers
    // false at once.
    manager->ShowInterstitialAds(Record());  // still loading
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_TRUE(analytics->Has("fullads_show_notready"));
    // Starts the pacing count. At half speed 2 s of real time add 1 s to it.
    manager->StartCount = true;
    engine.SetTimeScale(0.5f);
    Seconds(2);
    EXPECT_NEAR(manager->CooldownIntervalAds, 1.0, 0.05);  // scaled time
    engine.SetTimeScale(1);
    manager->ShowInterstitialAds(Record());
    ASSERT_TRUE(gui->IsShowed(GUIName::GUI_AdvertHandler));
    EXPECT_EQ(Advert()->countdownText->text, "Closes in 1");
    Seconds(1.1);
    Advert()->Close();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    // Closing the advert puts the count back to zero, so the next interval is measured from the
    // close and not from the show.
    EXPECT_LT(manager->CooldownIntervalAds, 0.1f);
    EXPECT_TRUE(analytics->Has("atb_inters"));
}

// The shipped pacing over a new player's first dozen matches of mixed lengths, through
// the real counter and network: the first interstitial comes at the end of the fourth
// match at the earliest, and any two are at least three minutes of play apart (play
// only: the time between matches, the adverts included, does not count).
TEST_F(AdsTest, TheShippedPacingSparesANewPlayerUntilTheFourthMatchAndThreeMinutesBetweenAdverts) {
    auto shipped = gb::LoadRecordAsset<gb::RemoteConfigData>(gb::REMOTE_CONFIG_ASSET);
    ASSERT_TRUE(shipped);
    Wire();
    manager->Init();
    Seconds(1.1);
    const int matchSeconds[] = {40, 75, 190, 30, 95, 60, 150, 45, 20, 240, 35, 185};
    constexpr double kStep = 0.25;
    double play = 0;
    std::vector<int> shownAfterMatch;
    std::vector<double> shownAtPlay;
    int played = 0;
    for (int seconds : matchSeconds) {
        ++played;  // counted as the match is requested
        manager->StartCount = true;
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) engine.StepFrame(kStep);
        manager->StartCount = false;
        play += seconds;
        if (!shipped->IsInterstitialDue(manager->CooldownIntervalAds, played)) continue;
        manager->ShowInterstitialAds(Record());
        ASSERT_TRUE(gui->IsShowed(GUIName::GUI_AdvertHandler)) << "after match " << played;
        Seconds(1.1);
        Advert()->Close();
        Seconds(1.1);  // the next one loads between matches
        shownAfterMatch.push_back(played);
        shownAtPlay.push_back(play);
    }
    ASSERT_FALSE(shownAfterMatch.empty()) << "the shipped pacing must still earn";
    EXPECT_GE(shownAfterMatch.front(), 4);
    for (size_t i = 1; i < shownAtPlay.size(); ++i)
        EXPECT_GE(shownAtPlay[i] - shownAtPlay[i - 1], 180.0)
            << "matches " << shownAfterMatch[i - 1] << " and " << shownAfterMatch[i];
    EXPECT_EQ(results, std::vector<bool>(shownAfterMatch.size(), true));
}

// Every way a player dismisses an advert, for both formats: nothing during the
// count-down (the press is taken, not passed below), a close once it allows; and the
// focus is on the close button from the moment the advert opens.
TEST_F(AdsTest, AnAdvertClosesByEveryKeyButtonAndTapOnceItsCountDownAllows) {
    struct Way {
        const char* name;
        std::function<void(eng::Input&, bool down)> press;
    };
    gb::AdvertPanel* shown = nullptr;
    const Way ways[] = {
        {"Escape", [](eng::Input& in, bool d) { in.SetKey(eng::Key::Escape, d); }},
        {"pad Back", [](eng::Input& in, bool d) { in.SetPadButton(eng::PadButton::Back, d); }},
        {"pad B", [](eng::Input& in, bool d) { in.SetPadButton(eng::PadButton::East, d); }},
        {"Enter on the focus", [](eng::Input& in, bool d) { in.SetKey(eng::Key::Enter, d); }},
        {"pad A on the focus", [](eng::Input& in, bool d) { in.SetPadButton(eng::PadButton::South, d); }},
        {"tap on Close",
         [&shown](eng::Input& in, bool d) {
             in.AddPointerEvent(
                 {1, shown->closeButton->ScreenRect().Center(), d ? eng::PointerPhase::Down : eng::PointerPhase::Up});
         }},
    };
    Wire();
    manager->Init();
    Seconds(1.1);
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (kind == AdKind::Rewarded ? ", rewarded" : ", interstitial"));
            results.clear();
            if (kind == AdKind::Rewarded) manager->ShowRewardVideoAds("Unknow", Record());
            else manager->ShowInterstitialAds(Record());
            for (int i = 0; i < 180 && !gui->IsShowed(GUIName::GUI_AdvertHandler); ++i) Frames(1);
            shown = Advert();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(gui->IsShowed(GUIName::GUI_AdvertHandler));
            auto& ui = eng::UISystem::Of(engine);
            EXPECT_EQ(ui.Focused(), shown->closeButton.get());
            auto press = [&] {
                way.press(engine.input(), true);
                Frames(1);
                way.press(engine.input(), false);
                Frames(1);
            };
            press();  // during the count-down: no effect
            EXPECT_TRUE(gui->IsShowing(GUIName::GUI_AdvertHandler));
            EXPECT_TRUE(results.empty());
            EXPECT_NE(ui.Focused(), shown->learnMoreButton.get());
            Seconds(network->Settings().rewardedSeconds + 0.2);
            ASSERT_TRUE(shown->CanClose());
            EXPECT_EQ(ui.Focused(), shown->closeButton.get());
            press();
            EXPECT_FALSE(gui->IsShowing(GUIName::GUI_AdvertHandler));
            EXPECT_EQ(results, std::vector<bool>{true});
            Seconds(1.2);  // the next advert loads
        }
    }
}

TEST_F(AdsTest, TheBannerChangesOnlyOnAChange) {
    Wire();
    manager->Init();
    manager->ShowBannerAds();
    manager->ShowBannerAds();
    // The second call finds the banner already showing and must not ask the network again.
    EXPECT_EQ(helper->bannerShows, 1);
    manager->HideBannerAds();
    EXPECT_FALSE(helper->isBannerShowing);
    EXPECT_EQ(helper->bannerWidth, 320);
}

TEST_F(AdsTest, AppOpenUnitsFollowTheShowCountAndAnAdvertKeepsFourHours) {
    auto& app = gb::AppOpenAdManager::Instance();
    app.Reset();
    const std::pair<int, std::string> table[] = {{0, app.units.AppOpenAdUnitId1},   {4, app.units.AppOpenAdUnitId1},
                                                 {5, app.units.AppOpenAdUnitId5},   {9, app.units.AppOpenAdUnitId5},
                                                 {10, app.units.AppOpenAdUnitId10}, {50, app.units.AppOpenAdUnitId10}};
    for (const auto& [count, unit] : table) EXPECT_EQ(app.UnitFor(count), unit) << count;

    Wire(Quick(), false);
    network->presenter = [](gb::AdPresentation) { return true; };
    auto now = std::chrono::system_clock::now();
    app.network = network.get();
    app.Now = [&] { return now; };
    gb::GameStore().SetInt("AppOpenCount", 4);
    app.LoadAd();
    network->Update(1);
    ASSERT_TRUE(app.IsAdAvailable());
    EXPECT_EQ(*app.ad, app.units.AppOpenAdUnitId1);
    bool adsOn = false;  // the developer switch off: no show, no count
    app.AdsEnabled = [&] { return adsOn; };
    app.ShowAdIfAvailable();
    EXPECT_FALSE(app.isShowingAd);
    EXPECT_EQ(gb::GameStore().GetInt("AppOpenCount"), 4);
    adsOn = true;
    app.ShowAdIfAvailable();
    EXPECT_EQ(gb::GameStore().GetInt("AppOpenCount"), 5);
    EXPECT_TRUE(app.isShowingAd);
    app.ShowAdIfAvailable();  // showing: nothing
    EXPECT_EQ(gb::GameStore().GetInt("AppOpenCount"), 5);
    // Closed: the next one comes from the second unit, and goes stale after 4 hours.
    // (The close arrives through the network's hidden callback.)
    network->presenter = nullptr;
    app.isShowingAd = false;
    app.ad.reset();
    app.LoadAd();
    network->Update(1);
    EXPECT_EQ(*app.ad, app.units.AppOpenAdUnitId5);
    now += std::chrono::hours(4) + std::chrono::seconds(1);
    EXPECT_FALSE(app.IsAdAvailable());
    app.ShowAdIfAvailable();
    EXPECT_EQ(gb::GameStore().GetInt("AppOpenCount"), 5);
    app.Reset();
}

}  // namespace
