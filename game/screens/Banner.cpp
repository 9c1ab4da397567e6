/*
 * Reads the banner places from the running GameService and passes show or hide on to the ads
 * manager, doing nothing when either is absent.
 */
#include "game/screens/Banner.h"

#include "game/boot/GameService.h"
#include "game/services/AdsMediationManager.h"

namespace gb {

const BannerAdsSettings* BannerSettings() {
    auto* s = GameService::Instance();
    return s && s->RemoteConfig.banner_ads_settings ? &*s->RemoteConfig.banner_ads_settings : nullptr;
}

void SetBanner(bool show) {
    auto* ads = AdsMediationManager::Instance();
    if (!ads) return;
    if (show) ads->ShowBannerAds();
    else ads->HideBannerAds();
}

}  // namespace gb
