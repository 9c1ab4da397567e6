// Physics as components: colliders and rigid bodies on scene objects, stepped by the
// engine's fixed step, with trigger contacts delivered to components after the step.
//
// Plane: objects move in the world x–z plane; a body's position is the object's
// world (x, z); its world y is left alone.
//
// - A Rigidbody makes its object's colliders one movable body (dynamic by default:
//   moved by its velocity, stopped by solids). Its position is written back to the
//   transform after each step; moving the transform by hand teleports the body.
// - A Collider rides the body of the nearest enabled Rigidbody on its object or above
//   it (a compound body): a character's hand-held sensors are shapes of the character's own
//   body, placed where their objects are relative to it before every step. Shapes of
//   one body never pair with each other, and the solver moves them with the body.
//   Triggers carried this way add no mass.
// - A Collider with no Rigidbody above it gets a body of its own that follows the
//   transform (placed at the transform before every step).
// - Triggers: after each fixed step, for every trigger pair that began, continues or
//   ended, the components of the trigger's object get OnTriggerEnter/Stay/Exit with
//   the other collider; when the other collider is solid its object's components get
//   the same call with the trigger. Never during the step itself. Stay calls come only
//   for pairs where one of the colliders has reportStay set.
// - A collider on an inactive object, or a disabled collider, is out of the world.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class PhysicsSystem;
class Rigidbody;

class Collider : public Copied<Collider> {
public:
    ColliderDef::Shape shape = ColliderDef::Shape::Circle;
    float radius = 0.5f;           ///< circle radius (times the object's x scale)
    Vec2 halfExtents{0.5f, 0.5f};  ///< box half size in x and z (times the scale)
    Vec2 offset{};                 ///< centre relative to the object, in x–z
    float angleDeg = 0;            ///< box rotation relative to the object
    bool isTrigger = false;
    uint16_t category = 1;
    uint16_t mask = 0xFFFF;
    /// For colliders without a Rigidbody: the object stays put once placed (rocks,
    /// pick-ups). Such a collider gets a static body, which is far cheaper among many
    /// but never pairs with another static one; moving its object still teleports it.
    /// Leave false for anything that moves with its parent (held parts, hit boxes).
    /// A static collider with mask 0 pairs with nothing and is only found by queries;
    /// it is kept out of the solver's broad phase.
    bool isStatic = false;
    /// OnTriggerStay is delivered only for pairs where one side asks for it: a stay
    /// call per pair per step adds up over a crowded world.
    bool reportStay = false;

    Collider() = default;
    /// The settings a copy keeps (see Copied.h); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&Collider::shape, &Collider::radius, &Collider::halfExtents, &Collider::offset,
                               &Collider::angleDeg, &Collider::isTrigger, &Collider::category, &Collider::mask,
                               &Collider::isStatic, &Collider::reportStay);
    }

    /// Applies changed settings (shape, size, trigger flag, layers) to the world now.
    /// Growing with the object's scale needs no call: it is picked up every step.
    void Refresh();
    /// The object's world position in the plane.
    Vec2 PlanePosition() const { return transform().Position().XZ(); }
    ColliderId Id() const { return collider_; }
    /// The Rigidbody whose body carries this collider (null when it has its own body
    /// or is not in the world).
    Rigidbody* AttachedRigidbody() const { return carrier_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    void Create();
    void Remove();
    /// Remakes the collider when the body that should carry it is not the one that does.
    void Rehome();
    Rigidbody* FindCarrier() const;
    /// Whether turning the collider changes where its shape is: a circle around its
    /// object's origin looks the same at every angle, so turning it would only cost
    /// broad-phase updates.
    bool TurnMatters() const { return shape == ColliderDef::Shape::Box || offset != Vec2{}; }
    /// The shape's centre and rotation in the carrier's body frame, for the collider
    /// placed at `pose` with shape scale `scale`.
    void PlacementOnCarrier(const Transform::Pose& pose, float scale, Vec2& offsetOut, float& angleOut) const;

    /// Static colliders remember their transform's change count at the last sync:
    /// while it stands still, nothing about the shape's placement needs a look. Most
    /// colliders in a level are static.
    bool PlacementUnchanged() const {
        return syncedChanges_ != 0 && transform().ChangeCount() == syncedChanges_ && radius == syncedRadius_;
    }
    void RememberPlacement() {
        syncedChanges_ = transform().ChangeCount();
        syncedRadius_ = radius;
    }
    uint64_t syncedChanges_ = 0;  // 0: nothing remembered
    float syncedRadius_ = 0;

    /// A carried collider's shape sits where it does relative to its body because of
    /// the local placements between its object and the carrier's, and the carrier's
    /// turn and scale; the carrier moving does not change it. While none of those
    /// changed since the last sync, the shape need not be placed again.
    bool CarriedPlacementUnchanged() const;
    void RememberCarriedPlacement();
    struct ChainLink {
        const Transform* transform = nullptr;
        uint64_t localChanges = 0;
    };
    static constexpr int kMostChainLinks = 4;
    std::array<ChainLink, kMostChainLinks> chain_{};
    int chainLength_ = -1;  // -1: nothing remembered
    Quat carrierRotation_{};
    Vec3 carrierScale_{};

    PhysicsSystem* system_ = nullptr;
    ColliderId collider_{};
    Rigidbody* carrier_ = nullptr;  // whose body holds the shape, when not our own
    Vec2 placedOffset_{};           // placement last given to the carried shape
    float placedAngle_ = 0;
    BodyId ownBody_{};  // when no Rigidbody carries it
    uint64_t key_ = 0;  // our id in the system's maps
    float appliedRadius_ = 0;
    Vec2 syncedPosition_{};  // where the own body was last put
    float syncedAngle_ = 0;
};

class Rigidbody : public Copied<Rigidbody> {
public:
    BodyType type = BodyType::Dynamic;
    float linearDamping = 0;

    /// Changes the body type, rebuilding the body when it already exists.
    void SetBodyType(BodyType t);
    void SetVelocity(Vec2 v);
    Vec2 Velocity() const;
    /// Moves the body (and the transform) at once.
    void Teleport(Vec2 planePosition);
    BodyId Id() const { return body_; }

    Rigidbody() = default;
    /// The settings a copy keeps (see Copied.h); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::make_tuple(&Rigidbody::type, &Rigidbody::linearDamping); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    void EnsureBody();
    PhysicsSystem* system_ = nullptr;
    BodyId body_{};
    Vec2 lastSynced_{};
    Vec2 pendingVelocity_{};
    std::vector<Collider*> carried_;  // colliders whose shapes are on body_
};

/// The engine system that owns the physics world. Added on first use (Of).
class PhysicsSystem final : public EngineSystem {
public:
    static PhysicsSystem& Of(Engine& engine);

    PhysicsWorld& world() { return world_; }

    /// Colliders whose shape overlaps the circle around `center` (world x–z).
    std::vector<Collider*> OverlapCircle(Vec2 center, float radius, uint16_t mask = 0xFFFF,
                                         bool includeTriggers = true) const;
    /// OverlapCircle without the list: `visit(Collider&)` for each, in the same order,
    /// until it returns false (see PhysicsWorld::ForEachOverlap). Returns false when a
    /// visit stopped the walk.
    template <typename Visit>
    bool ForEachOverlap(Vec2 center, float radius, uint16_t mask, bool includeTriggers, Visit&& visit) const {
        return world_.ForEachOverlap(center, radius, mask, includeTriggers, [&](const OverlapHit& h) {
            Collider* c = FromKey(h.userData);
            return !c || visit(*c);
        });
    }
    /// Whether any collider overlapping the circle satisfies `pred(Collider&)`.
    template <typename Pred>
    bool AnyOverlap(Vec2 center, float radius, uint16_t mask, bool includeTriggers, Pred&& pred) const {
        return !ForEachOverlap(center, radius, mask, includeTriggers, [&](Collider& c) { return !pred(c); });
    }
    struct Hit {
        Collider* collider = nullptr;
        Vec2 point;
        Vec2 normal;
        float fraction = 0;
    };
    std::optional<Hit> RayCast(Vec2 from, Vec2 to, uint16_t mask = 0xFFFF, bool includeTriggers = false) const;
    Collider* FromKey(uint64_t key) const;

    void FixedStep(Engine& engine, float dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    uint64_t Register(Collider* c);
    void Unregister(Collider* c);
    void Deliver(const TriggerEvent& e, bool enter);
    static void ForEachComponent(GameObject& o, const std::function<void(Component&)>& fn);

    PhysicsWorld world_;
    // Registered colliders by slot. A key is the slot and the slot's generation, so a
    // key left in a trigger event by a collider that is gone finds nothing even after
    // its slot was reused; looking one up is an index, not a search.
    struct Slot {
        Collider* collider = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Rigidbody*> bodies_;
    int stayListeners_ = 0;  // registered colliders with reportStay
};

}  // namespace eng
