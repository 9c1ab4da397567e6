// The banner advert as the out-of-match screens use it: where the remote record
// allows one (banner_ads_settings) and showing or hiding it.
#pragma once

#include "game/config/RemoteConfigData.h"

namespace gb {

/// The remote record's banner places, or nullptr when the record has none.
const BannerAdsSettings* BannerSettings();
/// Shows the banner when `show`, else hides it.
void SetBanner(bool show);

}  // namespace gb
