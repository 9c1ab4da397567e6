// The wrapper around the ad network: initialisation, loading with retry, showing,
// the network's callbacks and revenue. Screens do not call it; they call
// AdsMediationManager.
//
// Load failures are retried after 2^min(6, n) seconds of scaled game time (2, 4, 8, 16,
// 32, then every 64 s), n the consecutive failures of that format (the banner's too);
// a successful load resets n. The banner is loaded once at set-up and then kept: it is
// on screen while a screen asks for it and one is loaded, each time it comes on screen
// is an impression the network pays for (logged only: banner revenue is not reported). A rewarded request whose video is not ready waits for it up to 10 s, then
// fails 11 s after the request.
//
// Rewards are paid exactly once per request, whatever the network does: a second
// reward finds nobody waiting; a close before the reward waits kRewardGraceSeconds
// (real time) for a late reward and then answers false (a video closed early earns
// nothing, and its requester is not left hanging to take the result of a later
// video); callbacks after the wrapper is gone do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/services/SimulatedAdNetwork.h"

namespace gb {

/// The operator's ad configuration; the defaults are the game's own build values.
struct AdUnitSettings {
    /// The mediation SDK key: 86 letters, digits, hyphens and underscores.
    std::string MediationSdkKey =
        "1mulWjODfx1gozRHRZTaqPIn0K8S0rC3vGtG9vAzeObfuHiIjYQgnsoVqMiqBGsC7i8GZnhJ-CRz-yXZgTObGn";
    /// Ad unit ids: 16 hexadecimal characters each.
    std::string InterstitialAdUnitId = "aa15d298cf227785";
    std::string RewardedAdUnitId = "91fcf7de2e67fa6b";
    std::string BannerAdUnitId = "0d1a57ab569dbe23";
    /// App-open units (publisher id "/" ten-digit slot), by the count of shows so far.
    std::string AppOpenAdUnitId1 = "gbsim-pub-80398277782887704/4207553041";
    std::string AppOpenAdUnitId5 = "gbsim-pub-80017493107830616/0803844558";
    std::string AppOpenAdUnitId10 = "gbsim-pub-96608510455152837/4714316437";
};

class AdsMediationHelper : public SingletonMonoDontDestroy<AdsMediationHelper> {
public:
    using Callback = std::function<void(bool)>;
    /// Two formats the game never starts.
    static constexpr const char* RewardedInterstitialAdUnitId = "rewarded-interstitial-unit-not-used";
    static constexpr const char* MRecAdUnitId = "mrec-unit-not-used";
    static constexpr double kRewardGraceSeconds = 1.0;
    static constexpr int kRewardWaitLimit = 10;

    /// 2^min(6, attempt) seconds.
    static double RetryDelaySeconds(int attempt);

    // --- wiring ----------------------------------------------------------------------
    /// The network; null: nothing is ever ready (requests fail).
    SimulatedAdNetwork* network = nullptr;
    AdUnitSettings units;
    /// Banner width 728 on tablets, 320 otherwise.
    bool isTablet = false;

    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    int32_t rewardedInterstitialRetryAttempt = 0;
    bool IsInit = false;
    /// Pending result callbacks (each is called once, then the list is cleared).
    std::vector<Callback> OnFinishRewardedAds;
    std::vector<Callback> OnFinishInterstitialAds;
    std::function<void()> OnOpenRewardAds, OnCloseRewardAds;
    std::function<void()> OnOpenInterstitialAds, OnCloseInterstitialAds;
    /// The banner as created: width in points (the SDK's unit); shows counted.
    int bannerWidth = 0;
    int bannerShows = 0;
    int32_t bannerRetryAttempt = 0;
    /// The banner is on screen: asked for (isBannerShowing) and loaded. The banner's
    /// view (game/screens) follows this.
    bool IsBannerOnScreen() const { return bannerOnScreen; }

    /// Registers the callbacks, sets the user id and key, and starts the network; the
    /// formats are set up once it reports itself initialised.
    void Init();
    void ShowInterstitial(Callback onFinish);
    void ShowRewardedAd(Callback onFinish);
    void ToggleBannerVisibility(bool isShow);
    void LoadInterstitial();
    void LoadRewardedAd();

    // The network's callbacks (public so the odd orders of a real network can be tested).
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(int errorCode);
    void OnInterstitialDisplayed();
    void OnInterstitialDisplayFailed(int errorCode);
    void OnInterstitialHidden();
    void OnInterstitialClicked();
    void OnRewardedAdLoaded();
    void OnRewardedAdLoadFailed(int errorCode);
    void OnRewardedAdDisplayed();
    void OnRewardedAdDisplayFailed(int errorCode);
    void OnRewardedAdReceivedReward();
    void OnRewardedAdHidden();
    void OnRewardedAdClicked();
    void OnRevenuePaid(AdKind kind, const AdInfo& info);
    void OnBannerLoaded();
    void OnBannerLoadFailed(int errorCode);

    /// Scheduled reloads (seconds left), for tests and the developer panel.
    std::optional<double> InterstitialRetryIn() const { return interstitialRetry; }
    std::optional<double> RewardedRetryIn() const { return rewardedRetry; }
    bool WaitingForVideo() const { return rewardWait.has_value(); }

protected:
    void Update() override;

private:
    void OnSdkInitialized();
    void SetupInterstitial();
    void SetupRewarded();
    void SetupBanner();
    void ShowReadyVideo();
    void FinishRewarded(bool ok);
    void FinishInterstitial(bool ok);
    bool VideoReady() const;
    void LoadBanner();
    /// Puts the banner on or off screen as asked and loaded.
    void UpdateBanner();

    std::optional<double> interstitialRetry, rewardedRetry, bannerRetry;
    bool bannerOnScreen = false;
    struct RewardWait {
        double clock = 0;
        int waitTime = 0;
    };
    std::optional<RewardWait> rewardWait;
    /// Real seconds left before a closed video with no reward answers false.
    std::optional<double> rewardGrace;
};

}  // namespace gb
