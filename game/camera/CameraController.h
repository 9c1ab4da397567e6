// The match camera's follow: keeps a fixed offset over the player's fish, keeps the
// view inside the arena's walls where it can, and never lets the player's fish out of
// the clear part of the screen.
//
// The geometry of a match, as we chose it:
// - The arena's edges are walls (BuildArena makes them solid): everywhere a fish can
//   swim lies inside Left..Right x Bottom..Top, burning band and corners included.
// - The play zone's circle starts inside the walls (arena validation refuses one that
//   does not), so its whole edge is on the map from the first second, and the water
//   between the circle and the walls is the burning band.
// - The camera follows the player everywhere the player can swim. It prefers the
//   position that keeps the view inside the walls (little dead water on screen), but
//   two rules outrank it: the player's fish stays in the picture, and it stays inside
//   the clear frame, the part of the screen that no opaque HUD panel covers (the HUD
//   view hands its insets in every frame; see HudLayout::ClearFrame). So against a
//   wall or in a corner the view runs past the wall by as much as the HUD needs.
//   The HUD's insets move only the drawn view: the rules' camera is placed as in a
//   headless match, so a match in the window is the same match as the simulator's
//   and its recording replays headless to the same end.
// - The fish's extent on screen is a square of half side kFishFrameHalf x its scale
//   world units around its centre: the body picture turned any way with its glove.
//
// Two views, one follow. The rules' camera (mCamera, orthographicSize from the scene)
// is what a match computes with: bots spawn outside it, the decorations and pick-ups
// are placed against it, and a headless match has nothing else. What the window draws
// is a closer view (DrawnFrame): the same follow rules applied to a smaller half
// height, so a fresh fish reads at a size a player can follow (its body at least 8% of
// the screen's height) while the rules' figure stays what every fingerprint was taken
// with. The drawn view is never larger than the rules' one, so a bot that spawns out of
// the rules' sight also spawns out of the player's. It widens as the player's fish
// grows (DrawnHalfHeight) and eases there over a fraction of a second, so a level-up
// reads as the camera pulling back rather than a cut.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "game/arena/CameraBound.h"

namespace gb {

/// The view the window draws: an orthographic camera looking down like the rules'
/// one, with its own centre and half height. Presentation only; no rule reads it.
struct DrawnFrame {
    eng::Vec3 position{};
    eng::Quat rotation{};
    float halfHeight = 0;  // 0 until the controller has placed it once
    float aspect = 16.0f / 9.0f;

    /// As MatchCamera's: x, y from 0 to 1 across the view, z the depth.
    eng::Vec3 WorldToViewportPoint(eng::Vec3 world) const;
    bool IsInView(eng::Vec3 world) const;
};

class CameraController : public eng::Cloneable<CameraController> {
public:
    /// The live camera; per thread, like the match's other published managers.
    static inline thread_local CameraController* Instance = nullptr;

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
    /// The clear frame as shares of the screen from each edge (left and right of its
    /// width, top and bottom of its height) that opaque HUD panels cover; set by the
    /// HUD view every frame. Each is taken within 0..0.45. The drawn view keeps the
    /// fish inside it; the rules' camera does not read it.
    struct ScreenInsets {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    ScreenInsets hudInsets;

    /// Half the side, in world units at scale 1, of the square a fish is drawn in.
    static constexpr float kFishFrameHalf = 3.0f;

    /// The camera's view rectangle (half extents; see CameraBound).
    gb::CameraBound CameraBound() const;
    /// The screen's aspect ratio.
    float PixelScale() const;

    /// Places the camera over `p` now, by the rules of the follow, and the drawn view
    /// with it.
    void PlaceOver(eng::Vec3 p);

    /// The drawn view's half height at a player's fish of `playerScale` (its local x
    /// scale): kDrawnHalfHeight at scale 1, half as much again per unit of growth, never
    /// more than the rules' `rulesHalfHeight` (nor less than the start's).
    static float DrawnHalfHeight(float rulesHalfHeight, float playerScale);
    /// Half the drawn view's height at scale 1, in world units. Our fish art gives a
    /// scale-1 body (nose to the root of the tail) about 2.2 units, so 13 puts it at
    /// about 8.3% of the view's height.
    static constexpr float kDrawnHalfHeight = 13.0f;
    /// How fast the drawn view's zoom catches up with growth (share per second).
    static constexpr float kZoomEase = 5.0f;
    /// The view the window draws, placed with the camera; for the match view.
    const DrawnFrame& Drawn() const { return drawn_; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// The follow's centre (x, z) for a view of half extents `halfWidth` x `halfHeight`
    /// whose screen has `insets` covered.
    eng::Vec2 FollowCentre(eng::Vec3 p, float halfWidth, float halfHeight, const ScreenInsets& insets) const;
    /// Eases the drawn view's half height towards the player's growth by `dt` seconds.
    void EaseDrawnZoom(float dt);

    DrawnFrame drawn_;
    eng::ConnectionId cameraDataConnection_ = 0;
    bool cameraDataOwned_ = false;
};

/// Moves the camera coordinate `camera` (the view's centre on one axis) the least
/// needed so that a fish at `fish` stays between `lo` and `hi` of the centre (lo ≤
/// fish − camera ≤ hi). A window too small for the fish (lo > hi) centres it between.
float KeepInFrame(float camera, float fish, float lo, float hi);

/// Clamp as the level designers know it: below `lo` gives `lo`, else above `hi` gives
/// `hi`. When lo > hi (an arena narrower than the view) every value at or above `lo`
/// gives `hi`.
float DesignerClamp(float value, float lo, float hi);

}  // namespace gb
