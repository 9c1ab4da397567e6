// The match camera's follow: keeps a fixed offset over the player's fish and, by
// default, keeps the view inside the arena's edges.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "game/match/arena/CameraBound.h"

namespace gb {

class CameraController : public eng::Cloneable<CameraController> {
public:
    static inline CameraController* Instance = nullptr;

    /// The followed point: the player's fish.
    eng::GameObject* Player = nullptr;
    /// The match camera, on this object unless set otherwise.
    eng::Ref<MatchCamera> mCamera;
    bool SnapWithBoundEnvironment = true;
    /// The point the camera is placed over, and the camera's offset from it; both are
    /// taken from the scene when the controller is created (Awake).
    eng::Vec3 v{};
    eng::Vec3 offset{};
    bool isFollow = false;

    void FollowPlayer() { isFollow = true; }
    void UnFollowPlayer() { isFollow = false; }
    /// New offset and camera rotation (Euler degrees); used from the next placement on.
    void OnCameraDataApply(eng::Vec3 newOffset, eng::Vec3 rotation);
    /// The camera tuning event (the developer panel's camera values), handed in by the
    /// scene's builder with the component that owns it; the controller listens from
    /// Start until it is destroyed. A signal without an owner must outlive the camera.
    eng::Signal<eng::Vec3, eng::Vec3>* CameraDataApplied = nullptr;
    eng::Ref<eng::Component> CameraDataOwner;
    /// Shares of the screen's height the HUD covers at its top and bottom (set by the
    /// view every frame): at the arena's top and bottom walls the camera goes on past
    /// the wall far enough that the fish is never under the HUD.
    float hudTopInset = 0, hudBottomInset = 0;

    /// The camera's view rectangle (half extents; see CameraBound).
    gb::CameraBound CameraBound() const;
    /// The screen's aspect ratio.
    float PixelScale() const;

    /// Places the camera over `p` now, by the rules of the follow.
    void PlaceOver(eng::Vec3 p);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    eng::ConnectionId cameraDataConnection_ = 0;
    bool cameraDataOwned_ = false;
};

/// Clamp as the level designers know it: below `lo` gives `lo`, else above `hi` gives
/// `hi`. When lo > hi (an arena narrower than the view) every value at or above `lo`
/// gives `hi`.
float DesignerClamp(float value, float lo, float hi);

}  // namespace gb
