#include "game/arena/CameraBound.h"

namespace gb {

eng::Vec3 MatchCamera::WorldToViewportPoint(eng::Vec3 world) const {
    const eng::Transform& t = transform();
    // Into the camera's frame: x right, y up on the screen, z along the view.
    const eng::Vec3 local = t.Rotation().Inverse().Rotate(world - t.Position());
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect;
    if (halfHeight <= 0 || halfWidth <= 0) return {-1, -1, local.z};  // a degenerate camera sees nothing
    return {local.x / (2 * halfWidth) + 0.5f, local.y / (2 * halfHeight) + 0.5f, local.z};
}

bool MatchCamera::IsInView(eng::Vec3 world) const {
    const eng::Vec3 v = WorldToViewportPoint(world);
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

gb::CameraBound MatchCamera::Bound() const {
    const eng::Vec3 p = transform().Position();
    return {p.x, p.y, aspect * orthographicSize, orthographicSize};
}

}  // namespace gb
