#include "engine/ui/RectTransform.h"

namespace eng {

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3& p = transform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3& lp = transform().LocalPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // The rectangle spans [anchorBoxMin + offsetMin, anchorBoxMax + offsetMax]; its
    // size beyond the anchor box is the sizeDelta, and its pivot sits at the same
    // fraction of that span as of the anchor box.
    sizeDelta = offsetMax - offsetMin;
    SetAnchoredPosition({offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y});
}

void RectTransform::Stretch(float margin) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsets({margin, margin}, {-margin, -margin});
}

Vec2 RectTransform::ScreenToLocal(Vec2 px) const {
    Vec2 d = px - screenPivot_;
    float sx = pixelScale_.x != 0 ? pixelScale_.x : 1;
    float sy = pixelScale_.y != 0 ? pixelScale_.y : 1;
    return {d.x / sx, -d.y / sy};
}

}  // namespace eng
