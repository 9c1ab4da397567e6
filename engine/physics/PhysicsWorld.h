// 2D physics on the ground plane: bodies, colliders, triggers and spatial queries.
//
// Plane convention: bodies move in the world x–z plane (y up). Every Vec2 here is a
// point or direction of that plane: .x is world x and .y is world z
// (Vec3::XZ() and Vec3::FromXZ() convert). Angles are degrees, positive from +x toward
// +z (the plane's +y). Units are world units and seconds. The world has no gravity:
// things move because the game writes their velocity.
//
// Handles: bodies and colliders are named by small value ids carrying a generation.
// When a body or collider is destroyed its slot's generation moves on, so an old id
// never reaches whatever reuses the slot. Every call taking a stale or default id is
// harmless: setters do nothing, getters return the documented default.
//
// Triggers: a collider with isTrigger set is a sensor. It reports, never pushes. After
// each Step the world knows which (trigger, other) collider pairs overlap and which
// pairs began or stopped overlapping during that step. Step never calls game code; the
// game reads TriggerEvents() and TriggerStays() afterwards. Overlap is judged on the
// positions at the end of the step, so an Enter is reported on the very step the
// shapes first touch.
//
// The backing solver only pairs colliders when at least one body is dynamic. Trigger
// pairs between a kinematic body and a static or another kinematic body are found by
// this wrapper itself, so every combination except static-with-static reports.
// Solid (non-trigger) response still needs a dynamic body: kinematic and static bodies
// pass through each other, as they would in any rigid-body engine.
//
// Box shapes carry a thin skin of 0.04 units (the solver's polygon radius); queries
// and triggers treat boxes as that much larger.
//
// Threading: one thread (the game's main thread) owns a world. A moved-from world may
// only be destroyed or assigned to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// A body handle. Default-constructed ids are invalid; generations start at 1.
struct BodyId {
    uint32_t index = 0, generation = 0;
    /// True when the id was ever handed out (it may still be stale).
    bool IsValid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

/// A collider handle; same rules as BodyId.
struct ColliderId {
    uint32_t index = 0, generation = 0;
    bool IsValid() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

enum class BodyType {
    Static,     ///< never moves by itself; SetPosition teleports it
    Kinematic,  ///< moves by its velocity, not pushed by anything
    Dynamic     ///< moves by its velocity and is stopped or pushed by solids
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position;
    float angleDeg = 0;
    /// Bodies keep the heading their owner gives them, so contacts don't spin them
    /// unless asked.
    bool fixedRotation = true;
    /// Velocity loss per second (0 = none).
    float linearDamping = 0;
    /// The game's own tag for the body, returned by GetBodyUserData.
    uint64_t userData = 0;
    /// A disabled body is out of the world: no contacts, no queries, no triggers.
    bool enabled = true;
    /// For a static body whose colliders are only ever looked up by queries and rays
    /// (collectibles, walkable areas): it is kept out of the solver's broad phase, which
    /// then stays small for what moves and pairs. Its colliders never pair with
    /// anything. Ignored (with a warning) for other body types.
    bool queryOnly = false;
    /// With queryOnly: the body's shapes are large (an area spanning much of the
    /// level), which are kept apart from the small ones.
    bool large = false;
};

struct ColliderDef {
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    /// Circle radius; values below 0.01 are raised to 0.01 (with a warning).
    float radius = 0.5f;
    /// Box half width (x) and half depth (plane y = world z); same lower bound.
    Vec2 halfExtents{0.5f, 0.5f};
    /// Shape centre relative to the body, in the body's frame.
    Vec2 offset{};
    /// Box rotation relative to the body (ignored for circles).
    float angleDeg = 0;
    bool isTrigger = false;
    /// Collision layers: two colliders interact when each one's mask has a bit of the
    /// other's category. Queries test their mask against the category.
    uint16_t category = 1;
    uint16_t mask = 0xFFFF;
    float density = 1, friction = 0, restitution = 0;
    /// The game's own tag for the collider, carried in hits and trigger events.
    uint64_t userData = 0;
};

/// One trigger pair that currently overlaps. `trigger` is the sensor; `other` may be a
/// solid or another sensor (two overlapping sensors give two pairs, one per side).
struct TriggerPair {
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUserData = 0, otherUserData = 0;
    bool operator==(const TriggerPair&) const = default;
};

struct TriggerEvent {
    enum class Kind { Enter, Exit };
    Kind kind = Kind::Enter;
    ColliderId trigger;
    ColliderId other;
    /// Copied when the pair began, so an Exit caused by a destruction still says whose
    /// it was even though its ids are stale by then.
    uint64_t triggerUserData = 0, otherUserData = 0;
};

struct OverlapHit {
    ColliderId collider;
    BodyId body;
    uint64_t userData = 0;  ///< the collider's
};

struct RayHit {
    Vec2 point;
    Vec2 normal;         ///< unit surface normal at the hit, facing the ray's start
    float fraction = 0;  ///< 0 at `from`, 1 at `to`
    ColliderId collider;
    BodyId body;
    uint64_t userData = 0;  ///< the collider's
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // --- bodies -------------------------------------------------------------------

    /// Adds a body without colliders. A non-finite position or angle is replaced by
    /// zero with a warning. Returns an invalid id (and logs) only when called during
    /// Step.
    BodyId CreateBody(const BodyDef& def);
    /// Removes the body and its colliders. Trigger pairs it was part of end: their Exit
    /// events are delivered with the next Step's events and they leave TriggerStays()
    /// at once. Stale ids are ignored.
    void DestroyBody(BodyId body);
    /// True while the id names a living body.
    bool Contains(BodyId body) const;
    /// Living bodies.
    size_t BodyCount() const;

    /// Disabling ends the body's trigger pairs like DestroyBody does; enabling lets
    /// them begin again on the next Step.
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;  ///< false for a stale id

    /// Teleports the body (no sweep: it can end up inside a solid). Non-finite values
    /// are ignored with a warning. Getters return zero for a stale id.
    void SetPosition(BodyId body, Vec2 position);
    Vec2 GetPosition(BodyId body) const;
    void SetAngle(BodyId body, float angleDeg);
    float GetAngle(BodyId body) const;
    /// Units per second. Ignored for static bodies.
    void SetVelocity(BodyId body, Vec2 velocity);
    Vec2 GetVelocity(BodyId body) const;
    uint64_t GetBodyUserData(BodyId body) const;  ///< 0 for a stale id

    // --- colliders ----------------------------------------------------------------

    /// Attaches a shape to a body. Returns an invalid id (and logs) for a stale body.
    ColliderId AddCollider(BodyId body, const ColliderDef& def);
    /// Detaches the collider; its trigger pairs end as with DestroyBody.
    void RemoveCollider(ColliderId collider);
    bool Contains(ColliderId collider) const;
    /// The body a collider is on; invalid for a stale id.
    BodyId GetColliderBody(ColliderId collider) const;
    /// Resizes a circle collider in place (a growing body). Overlaps it already has are
    /// kept, new ones begin on the next Step. Ignored, with a warning, for boxes.
    void SetColliderRadius(ColliderId collider, float radius);
    /// Moves a collider's shape within its body (centre and, for boxes, rotation, both
    /// in the body's frame), as when a part moves relative to the body carrying it. The
    /// broad phase catches up during the next Step (at once for a static body).
    void SetColliderPlacement(ColliderId collider, Vec2 offset, float angleDeg);
    float GetColliderRadius(ColliderId collider) const;       ///< 0 for a stale id or a box
    uint64_t GetColliderUserData(ColliderId collider) const;  ///< 0 for a stale id

    // --- stepping and triggers ----------------------------------------------------

    /// Advances the world by dt seconds in one fixed step (8 velocity, 3 position
    /// iterations) and refreshes the trigger state. A negative or non-finite dt is
    /// ignored with a warning; dt = 0 only refreshes the trigger state.
    void Step(float dt);

    /// What began or ended during the last Step, in this order: pairs ended by
    /// destruction or disabling since the previous Step, then other Exits, then
    /// Enters. The list stays unchanged until the next Step, so the game may destroy
    /// bodies while walking it; ids in it may be stale by the time they are handled.
    const std::vector<TriggerEvent>& TriggerEvents() const;
    /// Every pair overlapping now (for per-step "stay" delivery). A copy, so the game
    /// may change the world while walking it.
    std::vector<TriggerPair> TriggerStays() const;

    // --- queries (between steps; see the file comment for the plane convention) ----

    /// Every collider whose shape truly overlaps the circle (not merely its bounding
    /// box), skipping colliders whose category has no bit in `mask` and, unless
    /// `includeTriggers`, sensors. Disabled bodies are never found. Empty for a
    /// non-finite centre or a radius <= 0.
    std::vector<OverlapHit> OverlapCircle(Vec2 center, float radius, uint16_t mask = 0xFFFF,
                                          bool includeTriggers = true) const;
    /// OverlapCircle without the list: `visit(const OverlapHit&)` is called for each
    /// hit, in the same order, until it returns false. It may run queries of its own
    /// but must not change the world. Returns false when a visit stopped the walk.
    template <typename Visit>
    bool ForEachOverlap(Vec2 center, float radius, uint16_t mask, bool includeTriggers, Visit&& visit) const {
        auto call = [](void* v, const OverlapHit& h) { return (*static_cast<std::remove_reference_t<Visit>*>(v))(h); };
        return VisitOverlaps(center, radius, mask, includeTriggers, call, &visit);
    }
    /// The hit closest to `from` along the segment from → to, with the same filtering
    /// as OverlapCircle. A ray starting inside a shape does not hit that shape. Empty
    /// when nothing is hit or the segment is degenerate.
    std::optional<RayHit> RayCast(Vec2 from, Vec2 to, uint16_t mask = 0xFFFF, bool includeTriggers = false) const;

private:
    bool VisitOverlaps(Vec2 center, float radius, uint16_t mask, bool includeTriggers,
                       bool (*visit)(void*, const OverlapHit&), void* context) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
