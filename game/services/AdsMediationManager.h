// What screens call for adverts: rewarded videos, interstitials, the banner, and the
// interstitial pacing counter. It sits on the services' floor, below the audio and the
// panels, so the composition root hands it what it needs from above: the developer
// switch, the network check, the music stop and resume, and the loading cover
// (GUI_LoadingAdsHandler).
//
// With no ad network bound (headless tests, tools) requests are answered by the
// scripted controls below (`rewardResult`, `interstitialResult`, `answerImmediately`,
// AnswerPending), so a match can be tested without adverts on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace gb {

class AdsMediationHelper;

class AdsMediationManager : public SingletonMonoDontDestroy<AdsMediationManager> {
public:
    using Callback = std::function<void(bool)>;

    /// While true, scaled play time counts towards the interstitial interval.
    bool StartCount = false;
    /// Seconds counted since the last interstitial closed.
    float CooldownIntervalAds = 0;
    float TimeIntervalAds = 20;
    bool isInit = false;
    /// The current rewarded request's result callback (called once).
    Callback FinishVideoAdsRewardCallback;

    // --- wiring (the composition root) -------------------------------------------------
    /// The developer switch "GameConfig_EnableAds"; unset: adverts on.
    std::function<bool()> AdsEnabled;
    /// Unset: the network counts as reachable.
    std::function<bool()> NetworkReachable;
    /// AudioController::ForceStopBgMusic / ResumeBgMusic.
    std::function<void()> StopMusic, ResumeMusic;
    /// Shows (true) or hides (false) the loading cover.
    std::function<void(bool)> LoadingCover;
    /// The wrapper with its network; null: the scripted answers.
    AdsMediationHelper* helper = nullptr;

    /// Subscribes to the wrapper and starts it (once).
    void Init();
    /// `onFinish(true)` once the video paid its reward (or adverts are off), false when
    /// none could be shown (offline, not ready within 10 s, closed early).
    void ShowRewardVideoAds(const std::string& placement, Callback onFinish);
    /// `onFinish(true)` when an interstitial was shown and closed (or adverts are off),
    /// false when none was ready.
    void ShowInterstitialAds(Callback onFinish);
    /// Asks for the banner (it comes on screen once loaded); with adverts off it is
    /// hidden instead.
    void ShowBannerAds();
    void HideBannerAds();
    /// Adverts are on (the developer switch).
    bool AdsOn() const { return Enabled(); }
    bool CheckAdsTime() const { return CooldownIntervalAds > TimeIntervalAds; }
    float GetCurrentTime() const { return CooldownIntervalAds; }
    bool resetCooldownAds() {
        CooldownIntervalAds = 0;
        return true;
    }
    void ResetAds(bool forceInterupt) { (void)forceInterupt; }

    // --- scripted answers (no network bound) --------------------------------------------
    bool rewardResult = true;
    bool interstitialResult = true;
    /// When false, requests wait until AnswerPending().
    bool answerImmediately = true;
    void AnswerPending();
    /// Every request, whatever answers it.
    std::vector<std::string> rewardRequests;
    int interstitialRequests = 0;

protected:
    void Update() override;

private:
    bool Enabled() const { return !AdsEnabled || AdsEnabled(); }
    void OnRewardVideoOpen();
    void OnHideRewardVideoAds(bool success);
    void OnIntertitialClosed();
    void Cover(bool show);
    void Answer(Callback cb, bool ok);

    bool coverShown = false;
    std::vector<std::pair<Callback, bool>> pending;
};

}  // namespace gb
