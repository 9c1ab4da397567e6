// Country flags and rank crowns, drawn as shapes (no image files): used by the name
// tags over the fish and by any screen that shows a player's country.
//
// A flag is looked up by its two-letter country code (upper or lower case). The
// designs are simple stripe, cross, disc and canton patterns in the countries' colours;
// a code we have no design for draws the fallback country's flag, "US".
#pragma once

#include <string_view>

#include "engine/ui/Canvas2D.h"

namespace gb {

/// The fallback for an unknown or malformed code.
inline constexpr std::string_view kFallbackCountry = "US";

/// Whether a design exists for `code` (otherwise DrawFlag draws the fallback).
bool HasFlag(std::string_view code);

/// The flag of `code` filling `box` (a thin dark frame around it).
void DrawFlag(eng::Canvas2D& c, const eng::Rect& box, std::string_view code, float alpha = 1);

/// The crown of ranks 1 (gold), 2 (silver) and 3 (bronze) filling `box`; other ranks
/// draw nothing.
void DrawCrown(eng::Canvas2D& c, const eng::Rect& box, int rank, float alpha = 1);

/// The crown's main colour for a rank 1..3 (what a probe of its middle finds).
eng::Color CrownColor(int rank);

}  // namespace gb
