// Country flags and rank crowns, drawn as shapes (no image files): used by the name
// tags over the fish and by any screen that shows a player's country.
//
// Flags are data: each is a FlagSprite of the flag table (content/catalogue/flags.json,
// FlagAssetConfig), drawn from its bands and emblem, so a country added to the table
// draws its own flag with no code change. A code is looked up exactly as the table
// spells it ("US"); a code the table lacks draws the fallback country's flag, "US";
// with no fallback either (an empty or unreadable table) a plain grey flag is drawn,
// so a tag never loses its badge.
#pragma once

#include <string_view>

#include "engine/ui/Canvas2D.h"
#include "game/config/BotConfigs.h"

namespace gb {

/// The fallback for a code the table lacks.
inline constexpr std::string_view kFallbackCountry = "US";

/// The flag drawn for `code`: the table's own, else the fallback's, else null.
const FlagSprite* FlagFor(const FlagAssetConfig& flags, std::string_view code);

/// Whether the table has a flag of its own for `code` (otherwise the fallback is drawn).
bool HasFlag(const FlagAssetConfig& flags, std::string_view code);

/// A "#RRGGBB" colour of the table; grey for anything else.
eng::Color FlagColor(std::string_view hex);

/// `flag` filling `box` (a thin dark frame around it); null draws the plain grey flag.
void DrawFlag(eng::Canvas2D& c, const eng::Rect& box, const FlagSprite* flag, float alpha = 1);
/// The flag of `code` from `flags` (see FlagFor) filling `box`.
void DrawFlag(eng::Canvas2D& c, const eng::Rect& box, const FlagAssetConfig& flags, std::string_view code,
              float alpha = 1);

/// The crown of ranks 1 (gold), 2 (silver) and 3 (bronze) filling `box`; other ranks
/// draw nothing.
void DrawCrown(eng::Canvas2D& c, const eng::Rect& box, int rank, float alpha = 1);

/// The crown's main colour for a rank 1..3 (what a probe of its middle finds).
eng::Color CrownColor(int rank);

}  // namespace gb
