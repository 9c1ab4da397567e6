// The match camera as the arena sees it, and the rectangle of its view.
//
// The arena needs three things from the camera: where it is, how much of the plane
// an orthographic view covers, and whether a world point falls inside the view. The
// engine has no camera component yet, so the match keeps this small one; the camera
// controller moves its object and the renderer may read it.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace gb {

/// A view rectangle: `x`, `y` are the camera position's x and y, `width` and
/// `height` are half extents in world units (the view reaches from x − width to
/// x + width).
struct CameraBound {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// An orthographic camera on a scene object. Its object's transform places and turns
/// it; it looks along the object's +z (a match camera is turned 90° about x to look
/// down on the arena, so the screen's up is the world's +z).
class MatchCamera : public eng::Cloneable<MatchCamera> {
public:
    /// Half the view's height in world units.
    float orthographicSize = 20;
    /// Width / height of the screen ("PixelScale").
    float aspect = 16.0f / 9.0f;

    /// The point in viewport space: x and y from 0 (left, bottom) to 1 (right, top)
    /// inside the view, z the distance in front of the camera (negative behind it).
    eng::Vec3 WorldToViewportPoint(eng::Vec3 world) const;
    /// True when the viewport point has 0 < x < 1, 0 < y < 1 and z > 0 (strictly: a
    /// point exactly on the frame is outside).
    bool IsInView(eng::Vec3 world) const;
    /// The full view rectangle: width = aspect × orthographicSize, height =
    /// orthographicSize, at the camera's position x and y.
    gb::CameraBound Bound() const;
};

}  // namespace gb
