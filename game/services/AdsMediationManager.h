// Stand-in for the advertising service: counts play time for the interstitial pacing
// and answers advert requests with a configurable result, at once or when a test says
// so. Replaced by the advertising feature (simulated network, real panels).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace gb {

class AdsMediationManager : public SingletonMonoDontDestroy<AdsMediationManager> {
public:
    using Callback = std::function<void(bool)>;

    /// While true, play time counts towards the interstitial interval.
    bool StartCount = false;
    /// Seconds counted since the last interstitial closed.
    float CooldownIntervalAds = 0;

    /// What a rewarded video / an interstitial reports.
    bool rewardResult = true;
    bool interstitialResult = true;
    /// When false, requests wait until AnswerPending().
    bool answerImmediately = true;

    /// `onFinish` is called once with the success flag.
    void ShowRewardVideoAds(const std::string& placement, Callback onFinish) {
        rewardRequests.push_back(placement);
        Answer(std::move(onFinish), rewardResult);
    }
    void ShowInterstitialAds(Callback onFinish) {
        ++interstitialRequests;
        Answer(std::move(onFinish), interstitialResult);
        CooldownIntervalAds = 0;
    }
    /// The banner advert at the screen's bottom edge.
    void ShowBannerAds() { bannerShown = true; }
    void HideBannerAds() { bannerShown = false; }
    bool bannerShown = false;

    /// Answers every waiting request with its configured result.
    void AnswerPending() {
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& [cb, ok] : waiting) cb(ok);
    }

    std::vector<std::string> rewardRequests;
    int interstitialRequests = 0;

protected:
    void Update() override {
        if (StartCount) CooldownIntervalAds += engine().time().unscaledDeltaTime;
    }

private:
    void Answer(Callback cb, bool ok) {
        if (!cb) return;
        if (answerImmediately) cb(ok);
        else pending.emplace_back(std::move(cb), ok);
    }
    std::vector<std::pair<Callback, bool>> pending;
};

}  // namespace gb
