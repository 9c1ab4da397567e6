// What floats over the fish in screen space: each fish's name tag and health bar, and
// the floating damage, heal and point numbers. Drawn after the world, before the HUD.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"

namespace gb {

class FishBehavior;

/// The name tag and health bar of `fish`, whose centre is at `at` on screen and whose
/// body is `bodyHalfLength` pixels from centre to nose.
void DrawNameTag(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float bodyHalfLength);

/// Every floating text showing, placed by `toScreen` (world to screen pixels).
void DrawFloatingTexts(eng::Canvas2D& c, eng::Engine& engine, const std::function<eng::Vec2(eng::Vec3)>& toScreen);

}  // namespace gb
