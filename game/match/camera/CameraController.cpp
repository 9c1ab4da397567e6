/*
 * Keeps the match camera at a fixed offset from a followed point. Awake measures that offset from
 * the scene and publishes the shared Instance; afterwards LateUpdate passes the player's position
 * to PlaceOver while following is on. PlaceOver moves the point, holds it inside the arena's walls
 * when all four are known, and sets the camera from it.
 */
#include "game/match/camera/CameraController.h"

#include "game/match/arena/EnvironmentManager.h"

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
    // With no Player the point is the origin, so the offset becomes the camera's whole world
    // position.
    v = Player ? Player->transform().Position() : eng::Vec3{};
    offset = camPos - v;
}

void CameraController::Start() {}

void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraController::OnCameraDataApply(eng::Vec3 newOffset, eng::Vec3 rotation) {
    offset = newOffset;
    if (mCamera) mCamera->transform().SetEulerAngles(rotation);
}

gb::CameraBound CameraController::CameraBound() const { return mCamera ? mCamera->Bound() : gb::CameraBound{}; }

float CameraController::PixelScale() const { return mCamera ? mCamera->aspect : 1.0f; }

void CameraController::PlaceOver(eng::Vec3 p) {
    EnvironmentManager* env = EnvironmentManager::Instance;
    if (SnapWithBoundEnvironment && env && env->Left && env->Right && env->Top && env->Bottom) {
        gb::CameraBound b = CameraBound();
        // The bound holds half extents, so with walls at -50 and 50 and a half width of 20, x
        // stays within -30 to 30.
        v.x = DesignerClamp(p.x, env->Left->transform().Position().x + b.width,
                            env->Right->transform().Position().x - b.width);
        v.z = DesignerClamp(p.z, env->Bottom->transform().Position().z + b.height,
                            env->Top->transform().Position().z - b.height);
    } else {
        v.x = p.x;
        v.z = p.z;
    }
    // Only x and z of the point follow the target; its y stays as Awake took it, so the camera's
    // height does not change with the fish's.
    if (mCamera) mCamera->transform().SetPosition(v + offset);
}

void CameraController::LateUpdate() {
    if (isFollow && Player && !Player->IsDestroyed()) PlaceOver(Player->transform().Position());
}

}  // namespace gb
