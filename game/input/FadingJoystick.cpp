/*
 * Merges pointers, arrow keys and a pad stick into one steering direction. Update first feeds the
 * frame's pointer events through the OnPointer methods, then reads the devices only if no pointer
 * holds the handle. The first finger down in the area owns the stick until its own up event or
 * Release, and other fingers are ignored meanwhile.
 */
#include "game/input/FadingJoystick.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace gb {

void FadingJoystick::Start() { alpha = PercentFade; }

void FadingJoystick::Update() {
    const eng::Input& in = engine().input();
    for (const eng::PointerEvent& e : in.PointerEvents()) {
        switch (e.phase) {
            case eng::PointerPhase::Down: OnPointerDown(e.id, e.position); break;
            case eng::PointerPhase::Move: OnPointerDrag(e.id, e.position); break;
            case eng::PointerPhase::Up: OnPointerUp(e.id); break;
        }
    }
    if (held) return;  // a finger wins over keys and sticks
    eng::Vec2 keys{(in.GetKey(eng::Key::Right) ? 1.0f : 0.0f) - (in.GetKey(eng::Key::Left) ? 1.0f : 0.0f),
                   (in.GetKey(eng::Key::Up) ? 1.0f : 0.0f) - (in.GetKey(eng::Key::Down) ? 1.0f : 0.0f)};
    // Keys win over the pad. A diagonal of (1, 1) becomes about (0.71, 0.71), so it steers no
    // harder than a straight press; opposite keys cancel out and let the pad through.
    eng::Vec2 d = keys.SqrMagnitude() > 0 ? keys.Normalized() : in.PadStick();
    if (d.Magnitude() > 1) d = d.Normalized();
    bool wasHeld = deviceHeld;
    deviceHeld = d.SqrMagnitude() > 0;
    if (deviceHeld) {
        direction = d;
        alpha = 1;
    } else if (wasHeld) {
        direction = {};
        alpha = PercentFade;
    }
}

bool FadingJoystick::InArea(eng::Vec2 p) const {
    if (areaSize.x <= 0 || areaSize.y <= 0) return true;
    return p.x >= areaOrigin.x && p.y >= areaOrigin.y && p.x <= areaOrigin.x + areaSize.x &&
           p.y <= areaOrigin.y + areaSize.y;
}

void FadingJoystick::OnPointerDown(int pointerId, eng::Vec2 screenPos) {
    if (held || !InArea(screenPos)) return;
    // Kept relative to the area, so OnPointerDrag must subtract the same origin.
    anchor = screenPos - areaOrigin;
    alpha = 1;
    held = true;
    pointer = pointerId;
    direction = {};
}

void FadingJoystick::OnPointerDrag(int pointerId, eng::Vec2 screenPos) {
    if (!held || pointerId != pointer) return;
    direction = Deflection(anchor, screenPos - areaOrigin, HandleRange);
}

void FadingJoystick::OnPointerUp(int pointerId) {
    if (!held || pointerId != pointer) return;
    Release();
}

void FadingJoystick::Release() {
    held = false;
    pointer = -1;
    direction = {};
    alpha = PercentFade;
}

}  // namespace gb
