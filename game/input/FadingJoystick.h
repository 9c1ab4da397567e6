// The on-screen joystick's input side: turns pointer events into a steering direction
// and a "handle held" flag. Its background sits faded at `PercentFade` opacity while
// untouched; a touch inside the control's area moves the background (the stick's
// anchor) under the finger and shows it fully until the finger lifts. Drawing reads
// `BackgroundAlpha()`, `Anchor()` and `HandleOffset()`; it never changes them.
//
// Screen positions are pixels, origin top-left (engine/core/Input.h); the direction is
// y-up, each axis -1..1, length at most 1.
//
// Keyboards and gamepads steer through the same control: while no pointer holds the
// handle, the arrow keys or the gamepad's left stick deflect it (and count as held),
// so the match sees one input whatever the device.
#pragma once

#include "engine/core/Object.h"

namespace gb {

class FadingJoystick : public eng::Cloneable<FadingJoystick> {
public:
    /// Background opacity while the stick is idle (scene setting, 0..1).
    float PercentFade = 0.35f;
    /// Pixels of finger travel from the anchor that give a full deflection.
    static constexpr float kHandleRange = 80;
    float HandleRange = kHandleRange;
    /// The control's touch area in screen pixels (x, y of the top-left corner, width,
    /// height). A zero size accepts touches anywhere.
    eng::Vec2 areaOrigin{};
    eng::Vec2 areaSize{};

    /// Current direction (y-up), zero while released.
    eng::Vec2 Direction() const { return direction; }
    /// True while a pointer holds the handle, or keys or a stick deflect it.
    bool IsHeld() const { return held || deviceHeld; }
    /// True only while a pointer holds it (drawing anchors the background then).
    bool IsHeldByPointer() const { return held; }
    float BackgroundAlpha() const { return alpha; }
    /// The background's anchored position (touch position relative to the area).
    eng::Vec2 Anchor() const { return anchor; }
    eng::Vec2 HandleOffset() const { return direction * HandleRange; }

    /// Releases the handle as if the finger lifted (the HUD's ResetJoystick).
    void Release();

    /// The deflection of a handle dragged to `at` from `anchor` (pixels, screen y down)
    /// with `range` pixels for a full deflection: y-up, length at most 1. The drag's own
    /// arithmetic, so whatever steers as a thumb would (the autopilot) reads the same.
    static eng::Vec2 Deflection(eng::Vec2 anchor, eng::Vec2 at, float range) {
        const eng::Vec2 delta = at - anchor;
        // Screen y grows downwards; steering is y-up.
        const eng::Vec2 d{delta.x / range, -delta.y / range};
        const float len = d.Magnitude();
        return len > 1 ? d / len : d;
    }
    /// Whether a handle reading `direction` steers: held, and off its centre (a handle
    /// held dead centre gives no direction to swim in).
    static bool Steers(eng::Vec2 direction, bool held) {
        return held && (direction * 10000.0f).Normalized().Magnitude() >= 0.5f;
    }

    // Pointer handling; Update feeds this frame's events through them. Public so a
    // HUD or test can drive the control directly.
    void OnPointerDown(int pointerId, eng::Vec2 screenPos);
    void OnPointerDrag(int pointerId, eng::Vec2 screenPos);
    void OnPointerUp(int pointerId);

protected:
    void Start() override;
    void Update() override;

private:
    bool InArea(eng::Vec2 p) const;

    eng::Vec2 direction{};
    eng::Vec2 anchor{};
    float alpha = 1;
    bool held = false;
    bool deviceHeld = false;  // arrows or a stick deflect the handle this frame
    int pointer = -1;         // the pointer that holds the handle
};

}  // namespace gb
