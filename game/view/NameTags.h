// What floats over the fish in screen space: each fish's name tag (the tag's own text,
// with a flag, or the player's rank crown for ranks 1-3) and health bar, the player's
// energy slots, and the floating damage, heal and point numbers. Drawn after the
// world, before the HUD; a fish hidden in grass gets none of it (FishVisibility.h).
//
// Placement by the fish's scale s (its local x scale): the tag sits 1.4 units (a boss:
// 1.7) plus s - 1 above the fish, the health bar 1.1 (a boss: 1.5) plus s - 1, and
// both are drawn 1 + (s - 1) / 2 times their size at scale 1. "Above" is up the
// screen: the arena is seen from above.
//
// Crowds: when fish touch, their tags would pile into one unreadable block. Each
// fish's tag and bars form one block (TagBlockOf); StackTags walks them nearest the
// player first (the player's own first of all) and lifts a block that lands on one
// already placed to just above it, one or two rows at most; a block that still lands
// on another is faded out. So no tag or bar covers the tag of a fish it does not
// belong to by more than kTagOverlapTolerance pixels, and the player's own and the
// nearest fish's are the ones that stay readable.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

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

/// The screen rectangle the name tag, health bar and (for the player) energy slots of
/// `fish` cover, unlifted, with its centre at `at` and `pixelsPerUnit`.
eng::Rect TagBlockOf(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float pixelsPerUnit);

/// Pixels by which two fish's blocks may still overlap.
inline constexpr float kTagOverlapTolerance = 3.0f;

/// Where a block goes: lifted up the screen by `lift` pixels, or not shown.
struct TagSlot {
    float lift = 0;
    bool shown = true;
};
/// The slots of `blocks`, given in priority order (the first is never moved).
std::vector<TagSlot> StackTags(const std::vector<eng::Rect>& blocks);

/// The name tag, health bar (and, for the player, the energy slots) of `fish`, whose
/// centre is at `at` on screen with `pixelsPerUnit` pixels per world unit, lifted up
/// by `lift` pixels and drawn at `alpha`; the tag's flag comes from `flags` (Flags.h).
void DrawNameTag(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float pixelsPerUnit,
                 const FlagAssetConfig& flags, float lift = 0, float alpha = 1);

/// How the floating numbers look, and the memory that makes a new one pop.
/// Damage the player deals shows gold and pops; damage the player takes shows red and
/// larger; what bots do to each other shows smaller and paler, so the numbers that
/// matter to the player read first. Heals show green, kill points gold.
class FloatingTextLook {
public:
    /// Every floating text showing, placed by `toScreen` (world to screen pixels);
    /// `now` is the view's clock, `reducedMotion` turns the pop off.
    void Draw(eng::Canvas2D& c, eng::Engine& engine, const std::function<eng::Vec2(eng::Vec3)>& toScreen, double now,
              bool reducedMotion);

private:
    struct Seen {
        uint32_t showing = 0;
        double start = 0;
        int kind = 0;
    };
    std::unordered_map<const void*, Seen> seen_;
};

}  // namespace gb
