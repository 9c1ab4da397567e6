// Operator and player settings read at start-up from settings.json in the data folder.
//
// A missing file is created with the defaults below so operators find every key to
// edit. A file that does not parse is left untouched (it may hold someone's edits),
// logged, and the defaults are used for this run. Unknown keys are ignored; a key of
// the wrong type keeps its default with a warning.
#pragma once

#include <string>

#include "game/services/AdsMediationHelper.h"

namespace gb::app {

struct GameSettings {
    /// The remote configuration document (a JSON object of parameters). Empty: no
    /// network; the cached or shipped configuration is used.
    std::string remoteConfigUrl;
    /// Where analytics batches are posted. Empty: events stay in the local journal.
    std::string analyticsCollectorUrl;
    /// IP geolocation endpoint answering JSON with a country code. Empty: use LANG.
    std::string geolocationUrl;
    /// The simulated ad network: share of requests that get an advert, and its load time.
    float adFillRate = 0.9f;
    float adLoadSeconds = 1.5f;
    /// What one shown advert pays per format, in dollars (the analytics revenue events).
    double adRevenueInterstitial = 0.012;
    double adRevenueRewarded = 0.035;
    double adRevenueAppOpen = 0.008;
    /// The ad SDK key and unit ids ("adUnits": {"MediationSdkKey": ..., ...}).
    AdUnitSettings adUnits;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
};

GameSettings LoadSettings(const std::string& path);

}  // namespace gb::app
