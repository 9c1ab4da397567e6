// The layout rectangle of a UI object.
//
// UI trees are ordinary scene objects: a UICanvas component marks the root of a
// tree, a RectTransform on an object gives it a rectangle relative to its parent's,
// and widgets (Image, Text, Button...) are components beside it. Building panels
// from templates, activating them and animating their transforms therefore works
// with the engine's usual tools (Instantiate, SetActive, tweens of localPosition).
//
// Layout units are reference units: the canvas is laid out as if the screen were
// its reference resolution (1920×1080 by default) and then scaled to the window.
// Inside layout, y points UP and (0, 0) is the bottom-left of the parent, so
// anchor (0, 0) is the parent's bottom-left corner and (1, 1) its top-right.
// Results are given in screen pixels (origin top-left, y down) for drawing and hit
// testing.
//
// The anchored position is the object's Transform localPosition (x, y): one place
// holds it, so moving a panel's transform moves its rectangle. The transform's
// localScale (x, y) scales the rectangle and its children around the pivot. Turning
// about x or y flattens the rectangle (by |cos| of the angle, the look of a card
// flip seen head-on); turning about z rotates the drawn shapes around the pivot.
// Hit tests use the unrotated rectangle.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Geometry.h"

namespace eng {

class UICanvas;

class RectTransform : public Cloneable<RectTransform> {
public:
    /// The anchor box inside the parent, as fractions of its size.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rectangle (fractions of its size) that the anchored
    /// position places, and that scale and rotation turn around.
    Vec2 pivot{0.5f, 0.5f};
    /// Size added to the anchor box's size, in reference units. With anchorMin ==
    /// anchorMax it is the rectangle's size.
    Vec2 sizeDelta{100, 100};

    /// Position of the pivot relative to the anchor box's pivot point, reference units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Places the edges by their distances from the anchors: offsetMin is the
    /// bottom-left corner relative to anchorMin, offsetMax the top-right relative to
    /// anchorMax (a margin m on every side of a stretched rect: {m, m}, {-m, -m}).
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    /// Anchors at the parent's corners with the given margin on every side.
    void Stretch(float margin = 0);

    /// The rectangle in screen pixels from the last layout of its canvas.
    const Rect& ScreenRect() const { return screenRect_; }
    /// The pivot in screen pixels from the last layout.
    Vec2 ScreenPivot() const { return screenPivot_; }
    /// Screen pixels per reference unit of this object (canvas scale times the
    /// local scales above and on it).
    Vec2 PixelScale() const { return pixelScale_; }
    /// A screen pixel as a point relative to the pivot, in this object's reference
    /// units, y up (for dragging a control to where a finger is).
    Vec2 ScreenToLocal(Vec2 px) const;

private:
    friend class UICanvas;
    Rect screenRect_;
    Vec2 screenPivot_;
    Vec2 pixelScale_{1, 1};
};

}  // namespace eng
