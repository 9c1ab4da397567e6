/*
 * Works out how much of a window the system covers, in window units, and turns that into a
 * rectangle of drawable pixels.
 */
#include "engine/sdl/SafeArea.h"

#include <algorithm>

namespace eng::sdl {

// A 1920x1080 window at 0,0 over usable bounds 0,32,1920,1048 gives top 32 and 0 elsewhere.
SafeInsets InsetsWithin(int wx, int wy, int ww, int wh, int ux, int uy, int uw, int uh) {
    if (ww <= 0 || wh <= 0 || uw <= 0 || uh <= 0) return {};
    const int left = std::max(wx, ux), top = std::max(wy, uy);
    const int right = std::min(wx + ww, ux + uw), bottom = std::min(wy + wh, uy + uh);
    if (right <= left || bottom <= top) return {};  // off the usable bounds: nothing to go by
    return {static_cast<float>(left - wx), static_cast<float>(top - wy), static_cast<float>(wx + ww - right),
            static_cast<float>(wy + wh - bottom)};
}

void SafeAreaFromInsets(Vec2 windowSize, Vec2 drawableSize, const SafeInsets& insets, Vec2& origin, Vec2& size) {
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
    const float left = std::clamp(insets.left * sx, 0.0f, drawableSize.x);
    const float top = std::clamp(insets.top * sy, 0.0f, drawableSize.y);
    // Clamped to what left has not taken: 100 pixels with insets 80 and 50 give left 80, right 20,
    // width 0.
    const float right = std::clamp(insets.right * sx, 0.0f, drawableSize.x - left);
    const float bottom = std::clamp(insets.bottom * sy, 0.0f, drawableSize.y - top);
    origin = {left, top};
    size = {drawableSize.x - left - right, drawableSize.y - top - bottom};
}

}  // namespace eng::sdl
