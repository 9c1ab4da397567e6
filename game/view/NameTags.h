// What floats over the fish in screen space: each fish's name tag (the tag's own text,
// with a flag, or the player's rank crown for ranks 1-3) and health bar, the player's
// energy slots, and the floating damage, heal and point numbers. Drawn after the
// world, before the HUD; a fish hidden in grass gets none of it (FishVisibility.h).
//
// Placement by the fish's scale s (its local x scale): the tag sits 1.4 units (a boss:
// 1.7) plus s - 1 above the fish, the health bar 1.1 (a boss: 1.5) plus s - 1, and
// both are drawn 1 + (s - 1) / 2 times their size at scale 1. "Above" is up the
// screen: the arena is seen from above.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"

namespace gb {

class FishBehavior;
struct FlagAssetConfig;

/// Where a fish's tag and bar go, in world units above the fish, and their size.
struct NameTagPlacement {
    float tagHeight = 0, barHeight = 0, scale = 1;
    static NameTagPlacement For(bool isBoss, float fishScale);
};

/// The health bar's fill as a share of its full width: a sliver of 6 of 100 stays at
/// zero health so an almost dead fish still shows its bar. `percent` is clamped to 0..1.
float HealthBarFill(float percent);

/// The name tag, health bar (and, for the player, the energy slots) of `fish`, whose
/// centre is at `at` on screen with `pixelsPerUnit` pixels per world unit; the tag's
/// flag comes from `flags` (Flags.h).
void DrawNameTag(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float pixelsPerUnit,
                 const FlagAssetConfig& flags);

/// Every floating text showing, placed by `toScreen` (world to screen pixels).
void DrawFloatingTexts(eng::Canvas2D& c, eng::Engine& engine, const std::function<eng::Vec2(eng::Vec3)>& toScreen);

}  // namespace gb
