/*
 * Turns one finger's drag into a steering direction of length 0 to 1 and an alpha for drawing.
 * Update hands the frame's pointer events to the handlers; the first press inside the area claims
 * the stick, and until Release other fingers are ignored.
 */
#include "game/match/FadingJoystick.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace gb {

void FadingJoystick::Start() { alpha = PercentFade; }

void FadingJoystick::Update() {
    for (const eng::PointerEvent& e : engine().input().PointerEvents()) {
        switch (e.phase) {
            case eng::PointerPhase::Down: OnPointerDown(e.id, e.position); break;
            case eng::PointerPhase::Move: OnPointerDrag(e.id, e.position); break;
            case eng::PointerPhase::Up: OnPointerUp(e.id); break;
        }
    }
}

bool FadingJoystick::InArea(eng::Vec2 p) const {
    // An area without a size accepts a press anywhere.
    if (areaSize.x <= 0 || areaSize.y <= 0) return true;
    return p.x >= areaOrigin.x && p.y >= areaOrigin.y && p.x <= areaOrigin.x + areaSize.x &&
           p.y <= areaOrigin.y + areaSize.y;
}

void FadingJoystick::OnPointerDown(int pointerId, eng::Vec2 screenPos) {
    if (held || !InArea(screenPos)) return;
    anchor = screenPos - areaOrigin;
    alpha = 1;
    held = true;
    pointer = pointerId;
    direction = {};
}

void FadingJoystick::OnPointerDrag(int pointerId, eng::Vec2 screenPos) {
    if (!held || pointerId != pointer) return;
    eng::Vec2 delta = (screenPos - areaOrigin) - anchor;
    // Screen y grows downwards; steering is y-up.
    eng::Vec2 d{delta.x / HandleRange, -delta.y / HandleRange};
    // With a HandleRange of 100, a drag of 30 right and 40 up gives (0.3, 0.4) and is kept; 300
    // and 400 give length 5 and are cut to (0.6, 0.8).
    const float len = d.Magnitude();
    direction = len > 1 ? d / len : d;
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
