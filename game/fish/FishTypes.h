// Plain records of a fish in a match: its identity, its queued floating numbers, a
// strike request and a ranking entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/config/Enums.h"
#include "game/config/FishDataConfig.h"

namespace gb {

/// A fish's match identity; one per fish and match, owned by the fish (`Data`).
struct FishBase {
    int32_t Id = 0;     ///< 0 for the player, the bot id (100 and up) for bots
    std::string Name;   ///< name-tag text
    int32_t Point = 0;  ///< match score; reset by Init
    bool IsBoss = false;
    std::string CountryCode;  ///< empty: no flag
    gb::FishData FishData;    ///< hero, with the remote combat values applied
    gb::BladeData BladeData;  ///< glove; its Id selects the glove pools
    /// The colour variants worn on the hero and the glove (VariantData ids; empty: their
    /// own colours). Only pictures read them: a variant plays exactly as its item.
    std::string BodyVariant;
    std::string GloveVariant;

    /// Adds `pointPlus` (it comes from content and remote values), saturating at the
    /// int32 range instead of overflowing.
    void AddPoint(int32_t pointPlus) {
        const int64_t sum = int64_t{Point} + pointPlus;
        Point = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
};

/// One floating number waiting to be shown over a fish.
struct PointFloat {
    PointType Type = PointType::Dame;
    int32_t Point = 0;
};

/// A strike request.
struct StrikeData {
    StrikeType strikeType = StrikeType::Normal;
};

/// A ranking entry kept by the match controller.
struct FishPoint {
    int32_t fID = 0;
    int32_t fPoint = 0;
    std::string FishName;
};

}  // namespace gb
