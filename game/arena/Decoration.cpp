/*
 * Keeps tile rows across the view, slides parallax layers, carries props round the arena and
 * replays an effect on touch. Both tile classes measure the camera's movement once per Update with
 * their own CameraMotion, then hand its x direction and the view rectangle to WrapTiles. Camera,
 * view and edges are looked up through EnvironmentManager::Instance on every use, so without a
 * manager layers stay put and props drift on without wrapping.
 */
#include "game/arena/Decoration.h"

#include <algorithm>

#include "game/arena/CameraBound.h"
#include "game/arena/EnvironmentManager.h"

namespace gb {

namespace {

const MatchCamera* ArenaCamera() {
    return EnvironmentManager::Instance ? EnvironmentManager::Instance->GPCamera.get() : nullptr;
}

gb::CameraBound ArenaView() {
    return EnvironmentManager::Instance ? EnvironmentManager::Instance->CameraBound() : gb::CameraBound{};
}

// Swaps each pointer for its counterpart in the clone map; empty slots stay empty, which WrapTiles
// tolerates.
void RemapAll(std::vector<eng::GameObject*>& objects, const eng::CloneMap& map) {
    for (auto*& g : objects)
        if (g) g = map.Map(g);
}

}  // namespace

void WrapTiles(std::vector<eng::GameObject*>& tiles, float elementLength, float cameraMoveX, float viewX,
               float viewHalfWidth) {
    if (cameraMoveX == 0 || tiles.empty()) return;
    const float half = elementLength / 2;
    float minX = 0, maxX = 0;
    bool boundsStale = true;  // worked out again only after a tile moved
    for (eng::GameObject* tile : tiles) {
        if (!tile) continue;
        // The ends are measured again after a move so that a second tile wrapped in the same call
        // lands beyond the first. With length 10, tiles at 0, 10 and 20, a layer at the origin and
        // a view starting at x 22, a camera moving right sends 0 to 30 and then 10 to 40, while 20
        // still reaches 25 and stays.
        if (boundsStale) {
            bool first = true;
            for (eng::GameObject* t : tiles) {
                if (!t) continue;
                const float x = t->transform().LocalPosition().x;
                minX = first ? x : std::min(minX, x);
                maxX = first ? x : std::max(maxX, x);
                first = false;
            }
            boundsStale = false;
        }
        // Tiles sit in their layer's frame; the view is in the world's. The layer's pose
        // is shared by its tiles (and moves every frame), so it places each one directly.
        eng::Vec3 p = tile->transform().LocalPosition();
        const eng::Transform* layer = tile->transform().parent();
        const float worldX = layer ? layer->TransformPoint(p).x : p.x;
        if (cameraMoveX > 0 && worldX + half < viewX - viewHalfWidth) {
            // The test above is in world x, but the new place is in the layer's frame, as minX and
            // maxX are.
            p.x = maxX + elementLength;
            boundsStale = true;
        } else if (cameraMoveX < 0 && worldX - half > viewX + viewHalfWidth) {
            p.x = minX - elementLength;
            boundsStale = true;
        }
        tile->transform().SetLocalPosition(p);
    }
}

// --- EnvirElement ----------------------------------------------------------------------

void EnvirElement::OnCloned(const eng::CloneMap& map) { RemapAll(Elements, map); }

std::optional<eng::Vec3> CameraMotion::Advance() {
    const MatchCamera* cam = ArenaCamera();
    if (!cam) return std::nullopt;
    const eng::Vec3 now = cam->transform().Position();
    std::optional<eng::Vec3> moved;
    if (last) moved = now - *last;
    // Stored on the first call too, which gives the next one something to measure from. While
    // there is no camera the old value is kept, so the first movement reported afterwards spans
    // the whole gap.
    last = now;
    return moved;
}

// Takes the starting position, so the first Update already has a movement to work with.
void EnvirElement::Start() { cameraMotion_.Advance(); }

void EnvirElement::Update() {
    const auto moved = cameraMotion_.Advance();
    if (!moved) return;
    const gb::CameraBound view = ArenaView();
    // WrapTiles uses only the sign of the x component, so the length of the movement does not
    // matter.
    WrapTiles(Elements, ElementLength, moved->Normalized().x, view.x, view.width);
}

// --- EnvirParallax ---------------------------------------------------------------------

void EnvirParallax::OnCloned(const eng::CloneMap& map) { RemapAll(Elements, map); }

void EnvirParallax::Start() { cameraMotion_.Advance(); }

void EnvirParallax::Update() {
    const auto movedOpt = cameraMotion_.Advance();
    if (!movedOpt) return;
    const eng::Vec3 moved = *movedOpt;
    eng::Vec3 step = moved * (moveSpeed * engine().time().deltaTime);
    // Despite its name, LockY holds back the z part of the step; y is cleared on the next line
    // either way.
    if (LockY) step = {step.x, 0, 0};
    step.y = 0;  // layers stay on their plane
    // The layer moves before the wrap, so tiles parented to it are tested where they stand this
    // frame.
    transform().SetLocalPosition(transform().LocalPosition() + step);
    if (UpdateChildPos) {
        const gb::CameraBound view = ArenaView();
        WrapTiles(Elements, ElementLength, moved.Normalized().x, view.x, view.width);
    }
}

// --- EnvirMoving -----------------------------------------------------------------------

void EnvirMoving::Update() {
    eng::Transform& t = transform();
    eng::Vec3 p = t.Position();
    p += eng::Vec3{Direction.x, 0, Direction.z} * (Speed * engine().time().deltaTime);
    const EnvironmentManager* env = EnvironmentManager::Instance;
    if (env && env->Left && env->Right) {
        const float left = env->Left->transform().Position().x;
        const float right = env->Right->transform().Position().x;
        const float halfX = Size.x / 2;
        // A prop must be wholly outside before it wraps, and it reappears wholly outside the
        // opposite edge, so it never pops in view of the arena. With edges at -40 and 40 and
        // Size.x 4, one going right passes 42 and restarts at -42. The direction test leaves alone
        // a prop that is still drifting in from outside.
        if (Direction.x > 0 && p.x - halfX > right) p.x = left - halfX;
        else if (Direction.x < 0 && p.x + halfX < left) p.x = right + halfX;
    }
    // Vertical wrap between Bottom and Top, the same way, for props drifting along z.
    if (env && env->Bottom && env->Top) {
        const float bottom = env->Bottom->transform().Position().z;
        const float top = env->Top->transform().Position().z;
        // Size is a two-part vector, so its y holds the extent along z.
        const float halfZ = Size.y / 2;
        if (Direction.z > 0 && p.z - halfZ > top) p.z = bottom - halfZ;
        else if (Direction.z < 0 && p.z + halfZ < bottom) p.z = top + halfZ;
    }
    t.SetPosition(p);
}

// --- EnvironmentInteractible -----------------------------------------------------------

void EnvironmentInteractible::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag(TagName::Blade)) return;
    const double now = engine().RealtimeSinceStartup();
    // A touch exactly coolDown seconds after the last play is still ignored, and ignored touches
    // do not lengthen the wait.
    if (now - lastTriggeredTime <= coolDown) return;
    lastTriggeredTime = now;
    // Counts the accepted touch even when there is no effect object.
    ++playCount;
    if (effect) {
        // Switching off first makes the activation a fresh one when the effect is still active
        // from the last play.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void EnvironmentInteractible::OnCloned(const eng::CloneMap& map) {
    if (effect) effect = map.Map(effect);
}

}  // namespace gb
