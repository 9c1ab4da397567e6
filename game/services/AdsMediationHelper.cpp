/*
 * Stands between the game and an advert network, loading interstitials, rewarded videos and a
 * banner and reporting to requesters how their advert ended. A request queues its callback, and a
 * network event or a timer in Update later drains the queue, so one outcome answers all who wait
 * in it. Failed loads arm retry timers that also count down in Update. A rewarded request without
 * a ready video waits there for one, and a video closed before its reward gets a grace period.
 * Init registers the event handlers and starts the first loads, so it comes before any request.
 */
#include "game/services/AdsMediationHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/AnalyticService.h"

namespace gb {
namespace {

AnalyticService* Analytics() { return AnalyticService::Instance(); }

void Attribution(const char* name) {
    if (auto* a = Analytics()) a->LogEvent(name, {}, ANALYTIC_MODULE::EVENTS_ATTRIBUTION);
}

/// Calls every pending callback once; the list is emptied first, so a callback that
/// asks for a new advert adds to a fresh list.
void Drain(std::vector<AdsMediationHelper::Callback>& list, bool ok) {
    auto pending = std::move(list);
    list.clear();
    for (auto& cb : pending)
        if (cb) cb(ok);
}

}  // namespace

// Doubles the delay with each failure in a row, with the exponent held between 0 and 6: attempt 1
// waits 2 seconds, attempt 3 waits 8, and attempt 6 or later waits 64.
double AdsMediationHelper::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(6, std::max(0, attempt))); }

void AdsMediationHelper::Init() {
    // A second call must not register the handlers and start the loads again.
    if (IsInit) return;
    std::string userId;
    if (auto* a = Analytics()) userId = a->GetAttributionId();
    // Logs the key's length, not the key itself.
    eng::log::Info("Ads mediation: user {} with a key of {} characters", userId, units.MediationSdkKey.size());
    IsInit = true;
    // Our network is ready at once; a real SDK calls this back later.
    OnSdkInitialized();
}

void AdsMediationHelper::OnSdkInitialized() {
    eng::log::Info("Mediation SDK initialized");
    SetupInterstitial();
    SetupRewarded();
    SetupBanner();
}

void AdsMediationHelper::SetupInterstitial() {
    if (network) {
        // The handlers hold a Ref and check it on every event, so one that arrives after this
        // helper is gone does nothing.
        eng::Ref<AdsMediationHelper> self(this);
        AdEvents ev;
        ev.loaded = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnInterstitialLoaded();
        };
        ev.loadFailed = [self](const std::string&, int code) {
            if (auto* h = self.get()) h->OnInterstitialLoadFailed(code);
        };
        ev.displayed = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnInterstitialDisplayed();
        };
        ev.displayFailed = [self](const AdInfo&, int code) {
            if (auto* h = self.get()) h->OnInterstitialDisplayFailed(code);
        };
        ev.hidden = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnInterstitialHidden();
        };
        ev.clicked = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnInterstitialClicked();
        };
        ev.revenuePaid = [self](const AdInfo& i) {
            if (auto* h = self.get()) h->OnRevenuePaid(AdKind::Interstitial, i);
        };
        network->SetEvents(AdKind::Interstitial, std::move(ev));
    }
    // Loading comes after SetEvents, so a network that answers at once already finds the handlers
    // in place.
    LoadInterstitial();
}

void AdsMediationHelper::SetupRewarded() {
    if (network) {
        eng::Ref<AdsMediationHelper> self(this);
        AdEvents ev;
        ev.loaded = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnRewardedAdLoaded();
        };
        ev.loadFailed = [self](const std::string&, int code) {
            if (auto* h = self.get()) h->OnRewardedAdLoadFailed(code);
        };
        ev.displayed = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnRewardedAdDisplayed();
        };
        ev.displayFailed = [self](const AdInfo&, int code) {
            if (auto* h = self.get()) h->OnRewardedAdDisplayFailed(code);
        };
        ev.hidden = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnRewardedAdHidden();
        };
        ev.clicked = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnRewardedAdClicked();
        };
        ev.rewardReceived = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnRewardedAdReceivedReward();
        };
        ev.revenuePaid = [self](const AdInfo& i) {
            if (auto* h = self.get()) h->OnRevenuePaid(AdKind::Rewarded, i);
        };
        network->SetEvents(AdKind::Rewarded, std::move(ev));
    }
    LoadRewardedAd();
}

void AdsMediationHelper::SetupBanner() {
    // Banner callbacks only log; its revenue is not reported.
    bannerWidth = isTablet ? 728 : 320;
    eng::log::Info("Banner created at the bottom centre, width {}", bannerWidth);
    if (network) {
        eng::Ref<AdsMediationHelper> self(this);
        AdEvents ev;
        ev.loaded = [self](const AdInfo&) {
            if (auto* h = self.get()) h->OnBannerLoaded();
        };
        ev.loadFailed = [self](const std::string&, int code) {
            if (auto* h = self.get()) h->OnBannerLoadFailed(code);
        };
        ev.clicked = [](const AdInfo&) { eng::log::Info("Banner clicked"); };
        ev.revenuePaid = [](const AdInfo& i) { eng::log::Info("Banner revenue paid: {}", i.revenue); };
        network->SetEvents(AdKind::Banner, std::move(ev));
    }
    LoadBanner();
}

void AdsMediationHelper::LoadBanner() {
    bannerRetry.reset();
    if (network) network->Load(AdKind::Banner, units.BannerAdUnitId);
}

void AdsMediationHelper::OnBannerLoaded() {
    eng::log::Info("Banner loaded");
    // A success ends the streak of failures, so the next failure starts again from the 2-second
    // delay.
    bannerRetryAttempt = 0;
    UpdateBanner();
}

void AdsMediationHelper::OnBannerLoadFailed(int errorCode) {
    bannerRetryAttempt += 1;
    eng::log::Info("Banner failed to load with error code: {}", errorCode);
    bannerRetry = RetryDelaySeconds(bannerRetryAttempt);
}

void AdsMediationHelper::UpdateBanner() {
    // The banner needs both the game's wish and a loaded advert. Since ToggleBannerVisibility and
    // OnBannerLoaded both come here, the two may happen in either order: a banner asked for before
    // its load appears when the load arrives.
    const bool on = isBannerShowing && network && network->IsReady(units.BannerAdUnitId);
    // Acting on changes alone keeps a reload from showing a banner that is already up.
    if (on == bannerOnScreen) return;
    bannerOnScreen = on;
    if (on) network->ShowBanner(units.BannerAdUnitId);
}

void AdsMediationHelper::LoadInterstitial() {
    // Clears a pending retry, so a load started for another reason is not followed by a second one
    // from the old timer.
    interstitialRetry.reset();
    if (network) network->Load(AdKind::Interstitial, units.InterstitialAdUnitId);
}

void AdsMediationHelper::LoadRewardedAd() {
    eng::log::Info("Rewarded ad loaded call");
    rewardedRetry.reset();
    if (network) network->Load(AdKind::Rewarded, units.RewardedAdUnitId);
}

bool AdsMediationHelper::VideoReady() const { return network && network->IsReady(units.RewardedAdUnitId); }

// --- interstitials -----------------------------------------------------------------------

void AdsMediationHelper::ShowInterstitial(Callback onFinish) {
    // Queued before the readiness check, so the branch without an advert answers this caller too.
    // In that branch the callback runs with false before this method returns.
    OnFinishInterstitialAds.push_back(std::move(onFinish));
    if (network && network->IsReady(units.InterstitialAdUnitId)) {
        if (OnOpenInterstitialAds) OnOpenInterstitialAds();
        Attribution("atb_inters_api_called");
        if (auto* a = Analytics()) a->OnFullAds_Ready();
        network->Show(AdKind::Interstitial, units.InterstitialAdUnitId);
    } else {
        if (auto* a = Analytics()) a->OnFullAds_NotReady();
        FinishInterstitial(false);
    }
}

void AdsMediationHelper::FinishInterstitial(bool ok) { Drain(OnFinishInterstitialAds, ok); }

void AdsMediationHelper::OnInterstitialLoaded() {
    eng::log::Info("Interstitial loaded");
    interstitialRetryAttempt = 0;
}

void AdsMediationHelper::OnInterstitialLoadFailed(int errorCode) {
    // Counted before the delay is worked out, so the first failure waits 2 seconds rather than 1.
    interstitialRetryAttempt += 1;
    eng::log::Info("Interstitial failed to load with error code: {}", errorCode);
    if (auto* a = Analytics()) a->OnFullAds_Failed();
    interstitialRetry = RetryDelaySeconds(interstitialRetryAttempt);
}

void AdsMediationHelper::OnInterstitialDisplayed() {
    eng::log::Info("Interstitial Displayed");
    if (auto* a = Analytics()) a->OnFullAds_Show();
    Attribution("atb_inters_displayed");
}

void AdsMediationHelper::OnInterstitialDisplayFailed(int errorCode) {
    eng::log::Info("Interstitial failed to display with error code: {}", errorCode);
    if (auto* a = Analytics()) a->OnFullAds_Failed();
    // The next advert is requested before the callers hear of the failure, so a callback that asks
    // again finds a load already under way.
    LoadInterstitial();
    FinishInterstitial(false);
}

void AdsMediationHelper::OnInterstitialHidden() {
    eng::log::Info("Interstitial dismissed");
    // For an interstitial, success means it was shown and closed; nothing has to be earned, unlike
    // a rewarded video.
    FinishInterstitial(true);
    if (OnCloseInterstitialAds) OnCloseInterstitialAds();
    if (auto* a = Analytics()) a->OnFullAds_Finish();
    LoadInterstitial();
}

void AdsMediationHelper::OnInterstitialClicked() {
    if (auto* a = Analytics()) a->OnFullAds_Click();
}

// --- rewarded videos ---------------------------------------------------------------------

void AdsMediationHelper::ShowRewardedAd(Callback onFinish) {
    OnFinishRewardedAds.push_back(std::move(onFinish));
    if (VideoReady() && OnOpenRewardAds) OnOpenRewardAds();
    // WaitForVideoAdsReady
    if (VideoReady()) {
        ShowReadyVideo();
        return;
    }
    if (auto* a = Analytics()) a->OnVideoAds_NotReady();
    // Asks for a video now instead of leaving it to a retry timer, which may still have up to 64
    // seconds to run.
    LoadRewardedAd();
    if (VideoReady()) {  // a network that loads at once
        ShowReadyVideo();
        return;
    }
    // The request stays queued and Update polls for a video. A further request during the wait
    // restarts the clock for everyone queued.
    rewardWait = RewardWait{};
}

// Call this only after VideoReady has returned true, as that check also covers the network pointer
// used below. Both timers are cleared first, so neither an old wait nor the grace of an earlier
// video can fail the request now being served.
void AdsMediationHelper::ShowReadyVideo() {
    rewardWait.reset();
    rewardGrace.reset();
    Attribution("atb_rewarded_api_called");
    if (auto* a = Analytics()) a->OnVideoAds_Ready();
    network->Show(AdKind::Rewarded, units.RewardedAdUnitId,
                  Analytics() ? Analytics()->CurrentPlacement : std::string());
}

void AdsMediationHelper::FinishRewarded(bool ok) {
    // Cleared before the callbacks run, so a grace period started by a new request inside one of
    // them is not wiped out afterwards.
    rewardGrace.reset();
    Drain(OnFinishRewardedAds, ok);
}

void AdsMediationHelper::OnRewardedAdLoaded() {
    eng::log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdsMediationHelper::OnRewardedAdLoadFailed(int errorCode) {
    rewardedRetryAttempt += 1;
    eng::log::Info("Rewarded ad failed to load with error code: {}", errorCode);
    if (auto* a = Analytics()) a->OnVideoAds_Failed();
    rewardedRetry = RetryDelaySeconds(rewardedRetryAttempt);
}

void AdsMediationHelper::OnRewardedAdDisplayed() {
    eng::log::Info("Rewarded ad displayed");
    Attribution("atb_rewarded_ad_displayed");
    if (auto* a = Analytics()) a->OnVideoAds_Show();
    if (OnOpenRewardAds) OnOpenRewardAds();
}

void AdsMediationHelper::OnRewardedAdReceivedReward() {
    eng::log::Info("Rewarded ad received reward");
    if (OnFinishRewardedAds.empty()) return;  // paid already (a second reward)
    if (auto* a = Analytics()) a->OnVideoAds_Finish();
    FinishRewarded(true);
}

void AdsMediationHelper::OnRewardedAdDisplayFailed(int errorCode) {
    eng::log::Info("Rewarded ad failed to display with error code: {}", errorCode);
    if (auto* a = Analytics()) a->OnVideoAds_Failed();
    // The requesters get false here, since a video that never appeared cannot bring a reward.
    FinishRewarded(false);
    LoadRewardedAd();
}

void AdsMediationHelper::OnRewardedAdHidden() {
    eng::log::Info("Rewarded ad dismissed");
    if (OnCloseRewardAds) OnCloseRewardAds();
    // Closed with its requester still waiting: the reward may yet arrive (networks
    // send it after the close); past the grace the video was closed early.
    if (!OnFinishRewardedAds.empty() && !rewardWait) rewardGrace = kRewardGraceSeconds;
}

void AdsMediationHelper::OnRewardedAdClicked() {
    if (auto* a = Analytics()) a->OnVideoAds_Click();
    eng::log::Info("Rewarded ad clicked");
}

// Serves interstitials and rewarded videos; any kind other than Interstitial is recorded as a
// rewarded video. The same record goes out twice, once in real time and once for the threshold
// events.
void AdsMediationHelper::OnRevenuePaid(AdKind kind, const AdInfo& info) {
    const bool inters = kind == AdKind::Interstitial;
    eng::log::Info("{}", inters ? "Interstitial revenue paid" : "Rewarded ad revenue paid");
    ImpressionData record;
    record.AdFormat = inters ? "interstitial" : "video_reward";
    // The country comes from the network's settings, while the other details come from the
    // impression itself.
    record.CountryCode = network ? network->Settings().countryCode : "";
    record.NetworkName = info.networkName;
    record.AdUnitIdentifier = info.adUnitId;
    record.Placement = info.placement;
    record.Revenue = info.revenue;
    if (auto* a = Analytics()) {
        a->SendEventRealtime(record);
        a->SendEventThreshold(record, inters ? AdFormat::interstitial : AdFormat::video_rewarded);
    }
}

// --- banner and time ---------------------------------------------------------------------

void AdsMediationHelper::ToggleBannerVisibility(bool isShow) {
    // Repeated calls with the same value stop here, so bannerShows counts changes from hidden to
    // shown: show, show, hide, show adds 2.
    if (isShow == isBannerShowing) return;
    isBannerShowing = isShow;
    if (isShow) ++bannerShows;
    eng::log::Info("{}", isShow ? "Banner shown" : "Banner hidden");
    UpdateBanner();
}

void AdsMediationHelper::Update() {
    const double dt = engine().time().deltaTime;
    // The network moves first, so whatever becomes ready in this step is seen by the checks below
    // in the same frame.
    if (network) network->Update(dt);
    // Returns true once, on the frame the time runs out, and disarms the timer. With 2 seconds
    // left and steps of 0.5, the fourth call fires.
    auto tick = [dt](std::optional<double>& left) {
        if (!left) return false;
        *left -= dt;
        if (*left > 0) return false;
        left.reset();
        return true;
    };
    if (tick(interstitialRetry)) LoadInterstitial();
    if (tick(rewardedRetry)) LoadRewardedAd();
    if (tick(bannerRetry)) LoadBanner();
    if (rewardWait) {
        rewardWait->clock += dt;
        // Turns frame time into whole seconds: a step of 2.5 from zero runs twice and leaves 0.5.
        // The wait is tested again on each pass because both branches below can end it.
        while (rewardWait && rewardWait->clock >= 1) {
            rewardWait->clock -= 1;
            rewardWait->waitTime += 1;
            // A wait time equal to the limit still gets a poll; the request is given up on the
            // second after that.
            if (rewardWait->waitTime > kRewardWaitLimit) {
                // Ended before the callbacks, so a callback that asks for another video starts a
                // wait of its own that survives.
                rewardWait.reset();
                if (OnCloseRewardAds) OnCloseRewardAds();
                FinishRewarded(false);
            } else if (VideoReady()) {
                ShowReadyVideo();
            }
        }
    }
    if (rewardGrace) {
        *rewardGrace -= engine().time().unscaledDeltaTime;
        // The grace runs on unscaled time, so it still ends while the game's time scale is zero.
        // FinishRewarded clears the timer, so this happens once.
        if (*rewardGrace <= 0) {
            eng::log::Info("Rewarded ad closed before its reward");
            FinishRewarded(false);
        }
    }
}

}  // namespace gb
