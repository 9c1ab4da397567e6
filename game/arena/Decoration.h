// Arena decoration: tile rows that wrap with the camera, parallax layers, drifting
// props and props that sparkle when a blade brushes them. None of it touches play.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace gb {

class MatchCamera;

/// Moves the tiles of a row so the row keeps covering the camera's view along x.
/// A tile that fell behind the view on the side the camera leaves is put right after
/// the last tile on the other side (one ElementLength beyond it, so the row stays
/// contiguous); a camera that did not move wraps nothing.
void WrapTiles(std::vector<eng::GameObject*>& tiles, float elementLength, float cameraMoveX, float viewX,
               float viewHalfWidth);

/// How far the arena's camera moved since the last call; nothing on the first call or
/// without a camera. Shared by the layers that react to the camera.
struct CameraMotion {
    std::optional<eng::Vec3> last;
    std::optional<eng::Vec3> Advance();
};

/// A row of tiles that wraps along x as the camera moves.
class EnvirElement : public eng::Cloneable<EnvirElement> {
public:
    /// Length of one tile along x, world units.
    float ElementLength = 10;
    std::vector<eng::GameObject*> Elements;

    void OnCloned(const eng::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    CameraMotion cameraMotion_;
};

/// A decoration layer that follows the camera's movement by `moveSpeed` (along x only
/// while LockY), and wraps its tiles like EnvirElement when UpdateChildPos.
class EnvirParallax : public eng::Cloneable<EnvirParallax> {
public:
    float moveSpeed = 0;
    float ElementLength = 10;
    bool LockY = true;
    bool UpdateChildPos = true;
    std::vector<eng::GameObject*> Elements;

    void OnCloned(const eng::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    CameraMotion cameraMotion_;
};

/// A prop that drifts by Direction × Speed per second and reappears on the other
/// side of the arena once it has left it (x between the Left and Right edges; z
/// between Bottom and Top for a non-zero Direction z).
class EnvirMoving : public eng::Cloneable<EnvirMoving> {
public:
    /// The prop's size in x and z, world units.
    eng::Vec2 Size{1, 1};
    float Speed = 1;
    /// Plane direction in x–z (not necessarily unit).
    eng::Vec3 Direction{1, 0, 0};

protected:
    void Update() override;
};

/// Plays `effect` when a collider tagged "Blade" enters its trigger, at most once per
/// `coolDown` seconds of real time.
class EnvironmentInteractible : public eng::Cloneable<EnvironmentInteractible> {
public:
    /// "Playing" is activating the effect object. May be null.
    eng::GameObject* effect = nullptr;
    float coolDown = 1;
    /// Real time of the last play; starts far in the past so the first touch plays.
    double lastTriggeredTime = -1e9;
    /// Times the effect was played (presentation and tests read it).
    int playCount = 0;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnCloned(const eng::CloneMap& map) override;
};

}  // namespace gb
