// Gamepad stick shaping, kept apart from SDL so it can be tested and reused.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

/// Dead zone of the left stick as a fraction of full tilt: small enough for a
/// gentle push, large enough that worn sticks resting off-centre do not drift.
inline constexpr float kPadStickDeadZone = 0.2f;

/// A stick reading (each axis -1..1) with a radial dead zone: zero inside
/// `deadZone`, then rescaled so the dead zone's edge is 0 and full tilt is length 1.
inline Vec2 ApplyRadialDeadZone(Vec2 raw, float deadZone = kPadStickDeadZone) {
    float m = raw.Magnitude();
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    if (!(m > deadZone)) return {};
    float scaled = std::min((m - deadZone) / (1 - deadZone), 1.0f);
    return raw * (scaled / m);
}

}  // namespace eng
