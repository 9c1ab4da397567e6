/*
 * Takes advert requests from screens to the wrapper and brings back an answer. A request passes
 * its gates in order: adverts off answers true at once, no wrapper gives a scripted answer,
 * otherwise the wrapper decides. A rewarded request also stops the music and raises the loading
 * cover, both undone before the requester hears the result. The wrapper must be bound before Init,
 * which connects its callbacks and does nothing on a second call.
 */
#include "game/services/AdsMediationManager.h"

#include "engine/core/Engine.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/AnalyticService.h"

namespace gb {

void AdsMediationManager::Init() {
    if (isInit) return;
    if (helper) {
        eng::Ref<AdsMediationManager> self(this);
        helper->Init();
        helper->OnCloseInterstitialAds = [self] {
            if (auto* m = self.get()) m->OnIntertitialClosed();
        };
        helper->OnCloseRewardAds = [self] {
            if (auto* m = self.get()) m->Cover(false);
        };
        helper->OnOpenRewardAds = [self] {
            if (auto* m = self.get()) m->OnRewardVideoOpen();
        };
    }
    isInit = true;
}

void AdsMediationManager::ShowRewardVideoAds(const std::string& placement, Callback onFinish) {
    rewardRequests.push_back(placement);
    if (auto* a = AnalyticService::Instance()) a->CurrentPlacement = placement;
    // Adverts switched off: every request succeeds at once, with or without a network.
    if (!Enabled()) {
        if (onFinish) onFinish(true);
        return;
    }
    if (!helper) {
        Answer(std::move(onFinish), rewardResult);
        return;
    }
    FinishVideoAdsRewardCallback = std::move(onFinish);
    // The callback is stored before this point because the offline branch below answers through
    // OnHideRewardVideoAds, which looks for it there and lowers the cover raised here.
    OnRewardVideoOpen();
    if (NetworkReachable && !NetworkReachable()) {
        OnHideRewardVideoAds(false);
        return;
    }
    eng::Ref<AdsMediationManager> self(this);
    helper->ShowRewardedAd([self](bool ok) {
        if (auto* m = self.get()) m->OnHideRewardVideoAds(ok);
    });
}

void AdsMediationManager::OnRewardVideoOpen() {
    Cover(true);
    if (auto* a = AnalyticService::Instance()) a->LogEvent("atb_rewarded", {}, ANALYTIC_MODULE::ATTRIBUTION);
}

void AdsMediationManager::OnHideRewardVideoAds(bool success) {
    Cover(false);
    // One answer per request: a late or repeated result finds no callback.
    if (auto cb = std::move(FinishVideoAdsRewardCallback)) {
        // A moved-from std::function may still hold a value, so it is cleared explicitly, and
        // before the call, so that a new request made inside cb keeps its own callback.
        FinishVideoAdsRewardCallback = nullptr;
        cb(success);
    }
}

// Music changes only when the state does, so lowering twice, from the close callback and from the
// result, resumes it once.
void AdsMediationManager::Cover(bool show) {
    if (show == coverShown) {
        if (show && LoadingCover) LoadingCover(true);  // opened again per raise
        return;
    }
    coverShown = show;
    if (show) {
        if (StopMusic) StopMusic();
    } else if (ResumeMusic) {
        ResumeMusic();
    }
    if (LoadingCover) LoadingCover(show);
}

void AdsMediationManager::ShowInterstitialAds(Callback onFinish) {
    ++interstitialRequests;
    if (!Enabled()) {
        if (onFinish) onFinish(true);
        return;
    }
    if (!helper) {
        Answer(std::move(onFinish), interstitialResult);
        // No close callback comes without a wrapper, so the counter restarts here, even if the
        // answer still waits in pending.
        CooldownIntervalAds = 0;
        return;
    }
    // The end screen that follows starts its own music, so it is not resumed here.
    if (StopMusic) StopMusic();
    helper->ShowInterstitial(std::move(onFinish));
}

void AdsMediationManager::OnIntertitialClosed() {
    CooldownIntervalAds = 0;
    if (auto* a = AnalyticService::Instance()) a->LogEvent("atb_inters", {}, ANALYTIC_MODULE::ATTRIBUTION);
}

void AdsMediationManager::ShowBannerAds() {
    // With adverts off the banner stays hidden, also one shown before they went off.
    if (helper) helper->ToggleBannerVisibility(Enabled());
}

void AdsMediationManager::HideBannerAds() {
    if (helper) helper->ToggleBannerVisibility(false);
}

void AdsMediationManager::AnswerPending() {
    // Taking the list out first lets a callback request another advert: an answer queued meanwhile
    // waits for the next call.
    auto waiting = std::move(pending);
    pending.clear();
    for (auto& [cb, ok] : waiting) cb(ok);
}

void AdsMediationManager::Answer(Callback cb, bool ok) {
    if (!cb) return;
    if (answerImmediately) cb(ok);
    else pending.emplace_back(std::move(cb), ok);
}

void AdsMediationManager::Update() {
    if (StartCount) CooldownIntervalAds += engine().time().deltaTime;
}

}  // namespace gb
