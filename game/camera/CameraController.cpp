#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "game/arena/EnvironmentManager.h"

namespace gb {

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
    cameraDataOwned_ = static_cast<bool>(CameraDataOwner);
    eng::Ref<CameraController> self = this;
    cameraDataConnection_ = CameraDataApplied->Connect([self](eng::Vec3 newOffset, eng::Vec3 rotation) {
        if (CameraController* c = self.get()) c->OnCameraDataApply(newOffset, rotation);
    });
}

void CameraController::OnDestroy() {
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
    if (lo > hi) return fish - (lo + hi) / 2;
    return std::clamp(camera, fish - hi, fish - lo);
}

void CameraController::PlaceOver(eng::Vec3 p) {
    const gb::CameraBound b = CameraBound();
    EnvironmentManager* env = EnvironmentManager::Instance;
    if (SnapWithBoundEnvironment && env && env->Left && env->Right && env->Top && env->Bottom) {
        v.x = DesignerClamp(p.x, env->Left->transform().Position().x + b.width,
                            env->Right->transform().Position().x - b.width);
        v.z = DesignerClamp(p.z, env->Bottom->transform().Position().z + b.height,
                            env->Top->transform().Position().z - b.height);
    } else {
        v.x = p.x;
        v.z = p.z;
    }
    // The walls give way to the clear frame: the fish's square stays inside it.
    const float scale = Player ? std::max(1.0f, std::fabs(Player->transform().LocalScale().x)) : 1.0f;
    const float r = kFishFrameHalf * scale;
    auto share = [](float s) { return std::clamp(s, 0.0f, 0.45f); };
    const float w = 2 * b.width, h = 2 * b.height;
    v.x = KeepInFrame(v.x, p.x, -b.width + w * share(hudInsets.left) + r, b.width - w * share(hudInsets.right) - r);
    // The screen's top is the world's +z.
    v.z = KeepInFrame(v.z, p.z, -b.height + h * share(hudInsets.bottom) + r, b.height - h * share(hudInsets.top) - r);
    if (mCamera) mCamera->transform().SetPosition(v + offset);
}

void CameraController::LateUpdate() {
    if (isFollow && Player && !Player->IsDestroyed()) PlaceOver(Player->transform().Position());
}

}  // namespace gb
