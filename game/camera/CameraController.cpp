/*
 * Places two views over the followed fish: the scene camera the match computes with, and the
 * closer frame that is drawn. LateUpdate eases the drawn zoom, then PlaceOver runs FollowCentre
 * once per view, so both obey the same wall and framing rules and differ only in extents and
 * insets. Awake has to see the scene's starting poses, since the offset it measures is added to
 * placements until a tuning event replaces it.
 */
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "game/arena/EnvironmentManager.h"

namespace gb {

// The low bound is tested first, so crossed bounds still give an answer: with lo 5 and hi -5, 0
// gives 5 and 7 gives -5.
float DesignerClamp(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

// The offset is the scene's: where the camera stands over the player's fish when the
// match is built, before the fish is placed. Builders set Player before activating
// the camera's object.
void CameraController::Awake() {
    Instance = this;
    if (!mCamera) mCamera = gameObject()->GetComponent<MatchCamera>();
    eng::Vec3 camPos = mCamera ? mCamera->transform().Position() : transform().Position();
    v = Player ? Player->transform().Position() : eng::Vec3{};
    offset = camPos - v;
}

void CameraController::Start() {
    if (!CameraDataApplied || cameraDataConnection_) return;
    // Remembered because in OnDestroy an owner that has died and one that was never given both
    // read as null, yet only the first means the signal is gone.
    cameraDataOwned_ = static_cast<bool>(CameraDataOwner);
    eng::Ref<CameraController> self = this;
    cameraDataConnection_ = CameraDataApplied->Connect([self](eng::Vec3 newOffset, eng::Vec3 rotation) {
        if (CameraController* c = self.get()) c->OnCameraDataApply(newOffset, rotation);
    });
}

void CameraController::OnDestroy() {
    // A newer controller may have published itself since; its entry must stay.
    if (Instance == this) Instance = nullptr;
    // The owner's signal is gone with its owner; only a live one is told.
    if (cameraDataConnection_ && CameraDataApplied && (!cameraDataOwned_ || CameraDataOwner.get()))
        CameraDataApplied->Disconnect(cameraDataConnection_);
    cameraDataConnection_ = 0;
}

void CameraController::OnCameraDataApply(eng::Vec3 newOffset, eng::Vec3 rotation) {
    offset = newOffset;
    if (mCamera) mCamera->transform().SetEulerAngles(rotation);
}

gb::CameraBound CameraController::CameraBound() const { return mCamera ? mCamera->Bound() : gb::CameraBound{}; }

float CameraController::PixelScale() const { return mCamera ? mCamera->aspect : 1.0f; }

float KeepInFrame(float camera, float fish, float lo, float hi) {
    // std::clamp needs ordered bounds, so a crossed window is settled first. Otherwise, with the
    // fish at 10, lo -4 and hi 6, a camera at 0 moves to 4.
    if (lo > hi) return fish - (lo + hi) / 2;
    return std::clamp(camera, fish - hi, fish - lo);
}

eng::Vec2 CameraController::FollowCentre(eng::Vec3 p, float halfWidth, float halfHeight, const ScreenInsets& insets) const {
    eng::Vec2 c{p.x, p.z};
    EnvironmentManager* env = EnvironmentManager::Instance;
    if (SnapWithBoundEnvironment && env && env->Left && env->Right && env->Top && env->Bottom) {
        c.x = DesignerClamp(p.x, env->Left->transform().Position().x + halfWidth,
                            env->Right->transform().Position().x - halfWidth);
        c.y = DesignerClamp(p.z, env->Bottom->transform().Position().z + halfHeight,
                            env->Top->transform().Position().z - halfHeight);
    }
    // The walls give way to the clear frame: the fish's square stays inside it.
    const float scale = Player ? std::max(1.0f, std::fabs(Player->transform().LocalScale().x)) : 1.0f;
    const float r = kFishFrameHalf * scale;
    auto share = [](float s) { return std::clamp(s, 0.0f, 0.45f); };
    const float w = 2 * halfWidth, h = 2 * halfHeight;
    // Runs after the wall clamp so that it wins where they conflict. Limits count from the view's
    // centre: vertically, half height 13, top inset 0.25 and scale 1 allow the fish 13 - 26 * 0.25
    // - 3 = 3.5 above it.
    c.x = KeepInFrame(c.x, p.x, -halfWidth + w * share(insets.left) + r,
                      halfWidth - w * share(insets.right) - r);
    // The screen's top is the world's +z.
    c.y = KeepInFrame(c.y, p.z, -halfHeight + h * share(insets.bottom) + r,
                      halfHeight - h * share(insets.top) - r);
    return c;
}

float CameraController::DrawnHalfHeight(float rulesHalfHeight, float playerScale) {
    // Scale 2 gives 13 * 1.5 = 19.5; a scale below 1 counts as 1.
    const float grown = kDrawnHalfHeight * (1 + 0.5f * std::max(0.0f, playerScale - 1));
    return std::max(std::min(grown, rulesHalfHeight), std::min(kDrawnHalfHeight, rulesHalfHeight));
}

void CameraController::EaseDrawnZoom(float dt) {
    if (!mCamera) return;
    const float scale = Player && !Player->IsDestroyed() ? std::fabs(Player->transform().LocalScale().x) : 1.0f;
    const float target = DrawnHalfHeight(mCamera->orthographicSize, scale);
    if (drawn_.halfHeight <= 0) drawn_.halfHeight = target;
    // A 0.02 s frame closes a tenth of the gap, from 13 to 13.65 when the target is 19.5. The cap
    // at 1 keeps a long frame from overshooting.
    drawn_.halfHeight += (target - drawn_.halfHeight) * std::min(1.0f, kZoomEase * std::max(0.0f, dt));
}

void CameraController::PlaceOver(eng::Vec3 p) {
    const gb::CameraBound b = CameraBound();
    const eng::Vec2 c = FollowCentre(p, b.width, b.height, ScreenInsets{});
    // v.y keeps its height from Awake, so a change in the fish's height moves neither view.
    v.x = c.x;
    v.z = c.y;
    if (mCamera) mCamera->transform().SetPosition(v + offset);

    if (!mCamera) return;
    // A direct call can come before the first LateUpdate; the zero step sets the starting half
    // height.
    if (drawn_.halfHeight <= 0) EaseDrawnZoom(0);
    drawn_.aspect = mCamera->aspect;
    const eng::Vec2 d = FollowCentre(p, drawn_.aspect * drawn_.halfHeight, drawn_.halfHeight, hudInsets);
    drawn_.position = eng::Vec3{d.x, v.y, d.y} + offset;
    drawn_.rotation = mCamera->transform().Rotation();
}

void CameraController::LateUpdate() {
    if (!isFollow || !Player || Player->IsDestroyed()) return;
    EaseDrawnZoom(engine().time().unscaledDeltaTime);
    PlaceOver(Player->transform().Position());
}

eng::Vec3 DrawnFrame::WorldToViewportPoint(eng::Vec3 world) const {
    const eng::Vec3 local = rotation.Inverse().Rotate(world - position);
    // An unplaced frame would divide by zero; -1 is outside the view, so IsInView answers false.
    if (halfHeight <= 0 || aspect <= 0) return {-1, -1, local.z};
    return {local.x / (2 * halfHeight * aspect) + 0.5f, local.y / (2 * halfHeight) + 0.5f, local.z};
}

bool DrawnFrame::IsInView(eng::Vec3 world) const {
    const eng::Vec3 p = WorldToViewportPoint(world);
    return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0;
}

}  // namespace gb
