// The revenue record of one shown advert, handed by the advertising service to
// analytics (the "ad_impression" events).
#pragma once

#include <string>

namespace gb {

/// The formats that report revenue.
enum class AdFormat : int { interstitial = 0, video_rewarded = 1 };

inline const char* AdFormatName(AdFormat f) { return f == AdFormat::interstitial ? "interstitial" : "video_rewarded"; }

struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0;
    /// "interstitial" or "video_reward".
    std::string AdFormat;
};

}  // namespace gb
