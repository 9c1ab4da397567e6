/*
 * Keeps a physics world on the x-z plane in step with the scene's transforms and passes trigger
 * events back to components. A Collider puts its shape on the body of the nearest active Rigidbody
 * that can carry it, or else on a body of its own. FixedStep pushes changed transforms into the
 * world, steps it, writes the Rigidbody positions back and then delivers the events. The world's
 * user data holds slot keys rather than pointers, so an event naming a collider that has since
 * been removed resolves to null.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Object yaw is measured from +z towards +x; plane angles from +x towards +z.
float PlaneAngle(const Transform& t) { return -t.EulerAngles().y; }
float PlaneAngle(const Transform::Pose& p) { return -p.rotation.ToEuler().y; }
// Only x is read, so a scale of (2, 1, 1) doubles the shape in both directions. A mirrored scale
// counts by its size, and zero counts as 1 so that the shape never shrinks to nothing.
float ScaleOf(const Transform::Pose& p) {
    const float s = std::fabs(p.scale.x);
    return s > 0 ? s : 1.0f;
}
// Turns from the first axis towards the second: (1, 0) by 90 degrees becomes (0, 1).
Vec2 Rotated(Vec2 v, float deg) {
    if (deg == 0) return v;
    const float c = Cos(deg * kDeg2Rad), s = Sin(deg * kDeg2Rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
// Carried shapes are re-placed only when they moved by more than this (units and
// degrees): the relative position of two world transforms wobbles in the last bits
// as the body moves, and every re-placement wakes the body.
constexpr float kPlacementTolerance = 1e-5f;
// A query-only shape wider than this (units) counts as an area (see BodyDef::large).
constexpr float kLargeExtent = 32.0f;
}  // namespace

// --- Collider ------------------------------------------------------------------------


Rigidbody* Collider::FindCarrier() const {
    // A static collider stays put on a body of its own unless its own object is the body.
    for (GameObject* o = gameObject(); o; o = isStatic ? nullptr : o->parent()) {
        // A disabled Rigidbody is passed over and the search goes on to the parents.
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// Expresses the collider's world pose in the frame of the carrier's body; carrier_ and its body
// must exist. With the body at (10, 0) turned by 90 degrees and the collider's object at (10, 2),
// the difference (0, 2) is turned back by 90 degrees and gives (2, 0). The collider's own scaled
// offset is then added, turned by the angle between the two.
void Collider::PlacementOnCarrier(const Transform::Pose& pose, float scale, Vec2& offsetOut, float& angleOut) const {
    const float bodyAngle = system_->world().GetAngle(carrier_->body_);
    const Vec2 bodyAt = carrier_->gameObject() == gameObject() ? pose.position.XZ()
                                                               : carrier_->transform().Position().XZ();
    const float relative = TurnMatters() ? PlaneAngle(pose) - bodyAngle : 0.0f;
    offsetOut = Rotated(pose.position.XZ() - bodyAt, -bodyAngle) + Rotated(offset * scale, relative);
    // Circles report angle 0, so their angle alone never makes FixedStep place them again.
    angleOut = shape == ColliderDef::Shape::Box ? angleDeg + relative : 0.0f;
}

// Climbs from the collider to its carrier and compares each transform with the recorded chain,
// which spares FixedStep the collider's world pose when nothing between them changed. A changed
// radius counts as a change too, so that the radius update in FixedStep is reached.
bool Collider::CarriedPlacementUnchanged() const {
    if (chainLength_ < 0 || radius != syncedRadius_) return false;
    const Transform* t = &transform();
    for (int i = 0; i < chainLength_; ++i, t = t->parent()) {
        const ChainLink& link = chain_[static_cast<size_t>(i)];
        // The pointer test must come first: t is null once the chain has become shorter. The
        // recorded pointer is only compared, never followed.
        if (t != link.transform || t->LocalChangeCount() != link.localChanges) return false;
    }
    if (t != &carrier_->transform()) return false;
    const Transform::Pose& carrier = t->WorldPose();
    // The carrier's position is not compared because it moves collider and body alike.
    return carrier.rotation == carrierRotation_ && carrier.scale == carrierScale_;
}

void Collider::RememberCarriedPlacement() {
    // An early return below leaves -1, which CarriedPlacementUnchanged takes as changed.
    chainLength_ = -1;
    const Transform* carrier = &carrier_->transform();
    int n = 0;
    for (const Transform* t = &transform(); t != carrier; t = t->parent(), ++n) {
        if (!t || n == kMostChainLinks) return;  // too far to remember: placed every step
        chain_[static_cast<size_t>(n)] = {t, t->LocalChangeCount()};
    }
    chainLength_ = n;
    syncedRadius_ = radius;
    const Transform::Pose& pose = carrier->WorldPose();
    carrierRotation_ = pose.rotation;
    carrierScale_ = pose.scale;
}

void Collider::Create() {
    // Makes repeated calls harmless, for example when OnEnable follows a Create made by a
    // Rigidbody.
    if (collider_.IsValid()) return;
    syncedChanges_ = 0;
    // Forgets the chain recorded for an earlier carrier, so the next FixedStep works out the
    // placement afresh.
    chainLength_ = -1;
    system_ = &PhysicsSystem::Of(engine());
    PhysicsWorld& w = system_->world();
    // The key is needed before the body and the shape, since both carry it as user data. It may
    // still be set here: Rigidbody::OnDisable drops the shape but leaves the collider registered.
    if (!key_) key_ = system_->Register(this);
    const Transform::Pose pose = transform().WorldPose();
    const float s = ScaleOf(pose);
    ColliderDef d;
    d.shape = shape;
    d.radius = radius * s;
    d.halfExtents = halfExtents * s;
    d.offset = offset * s;
    d.angleDeg = angleDeg;
    d.isTrigger = isTrigger;
    d.category = category;
    d.mask = mask;
    d.userData = key_;
    BodyId body;
    if (Rigidbody* rb = FindCarrier()) {
        // The Rigidbody can be active before its own OnEnable has made a body.
        rb->EnsureBody();
        body = rb->body_;
        // Set before PlacementOnCarrier, which reads it.
        carrier_ = rb;
        // Through this list Rigidbody::OnDisable finds the shapes that die with its body.
        rb->carried_.push_back(this);
        PlacementOnCarrier(pose, s, placedOffset_, placedAngle_);
        d.offset = placedOffset_;
        d.angleDeg = placedAngle_;
        // A carried trigger (a hand-held sensor, say) must not make its body heavier.
        if (isTrigger && rb->gameObject() != gameObject()) d.density = 0;
    } else {
        BodyDef bd;
        // A moving trigger rides a dynamic body (sensors never push), so the solver's
        // own broad phase pairs it; kinematic bodies would need a search of their own.
        bd.type = isStatic ? BodyType::Static : (isTrigger ? BodyType::Dynamic : BodyType::Kinematic);
        bd.position = pose.position.XZ();
        bd.angleDeg = PlaneAngle(pose);
        bd.userData = key_;
        bd.queryOnly = isStatic && mask == 0;
        // The full width after scaling: a circle of radius 17 gives 34 and counts as large, while
        // a box with half extents 16 and 1 gives exactly 32 and does not.
        const float extent = shape == ColliderDef::Shape::Circle ? 2 * d.radius
                                                                 : 2 * std::max(d.halfExtents.x, d.halfExtents.y);
        bd.large = extent > kLargeExtent;
        ownBody_ = w.CreateBody(bd);
        // Recorded so that the next FixedStep does not take the starting position for a move.
        syncedPosition_ = bd.position;
        syncedAngle_ = bd.angleDeg;
        body = ownBody_;
    }
    collider_ = w.AddCollider(body, d);
    appliedRadius_ = d.radius;
}

// Undoes Create for either kind of body. The handles are reset at the end, so OnDestroy after
// OnDisable finds nothing left to release.
void Collider::Remove() {
    if (!system_) return;
    PhysicsWorld& w = system_->world();
    if (collider_.IsValid()) w.RemoveCollider(collider_);
    if (carrier_) std::erase(carrier_->carried_, this);
    if (ownBody_.IsValid()) w.DestroyBody(ownBody_);
    collider_ = {};
    carrier_ = nullptr;
    ownBody_ = {};
    // Unregister finds the slot through key_, so the key is cleared only afterwards.
    if (key_) system_->Unregister(this);
    key_ = 0;
}

// Builds the shape again from the current fields; FixedStep itself follows only placement and
// circle radius. The collider gets a new key, so events still waiting under the old one are
// dropped.
void Collider::Refresh() {
    if (!collider_.IsValid()) return;
    Remove();
    Create();
}

// Moves the shape only when the search now gives another carrier. Null on both sides means it
// stays on its own body.
void Collider::Rehome() {
    if (!collider_.IsValid() || FindCarrier() == carrier_) return;
    Remove();
    Create();
}

void Collider::OnEnable() { Create(); }
void Collider::OnDisable() { Remove(); }
void Collider::OnDestroy() { Remove(); }
void Collider::OnTransformParentChanged() { Rehome(); }

// --- Rigidbody -----------------------------------------------------------------------

void Rigidbody::EnsureBody() {
    // Reached from OnEnable and from Collider::Create; whichever runs first makes the body.
    if (body_.IsValid()) return;
    system_ = &PhysicsSystem::Of(engine());
    BodyDef bd;
    bd.type = type;
    bd.position = transform().Position().XZ();
    bd.angleDeg = PlaneAngle(transform());
    bd.linearDamping = linearDamping;
    body_ = system_->world().CreateBody(bd);
    lastSynced_ = bd.position;
    // Applies a velocity that was set before the body existed.
    system_->world().SetVelocity(body_, pendingVelocity_);
    system_->bodies_.push_back(this);
}

void Rigidbody::OnEnable() {
    EnsureBody();
    // Colliders here and below that were placed before this body existed (on bodies
    // of their own or a farther one) move onto it.
    for (auto* c : gameObject()->GetComponentsInChildren<Collider>())
        if (c->IsActiveAndEnabled()) c->Rehome();
}

void Rigidbody::OnDisable() {
    if (!system_ || !body_.IsValid()) return;
    // Moved out first, because Create below adds each collider to the list of whichever Rigidbody
    // it finds.
    std::vector<Collider*> carried = std::move(carried_);
    carried_.clear();
    for (Collider* c : carried) {
        // Cleared so that a later Collider::Remove does not release a shape the world has already
        // destroyed with its body.
        c->collider_ = {};  // dies with the body
        c->carrier_ = nullptr;
    }
    system_->world().DestroyBody(body_);
    body_ = {};
    auto& list = system_->bodies_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Only this component went away (the object stays active): its colliders find
    // another body. When the object itself is deactivating they are disabled next.
    if (!gameObject()->activeInHierarchy()) return;
    for (Collider* c : carried)
        if (c->IsActiveAndEnabled()) c->Create();
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SetBodyType(BodyType t) {
    if (t == type) return;
    type = t;
    if (!body_.IsValid()) return;
    // The type is stored before this because the new body is built from it. The colliders' Create
    // may find this same Rigidbody, still enabled, and make the new body during OnDisable; with
    // nothing carried, OnEnable makes it. The new body starts with the velocity last passed to
    // SetVelocity.
    OnDisable();
    OnEnable();
}

void Rigidbody::SetVelocity(Vec2 v) {
    pendingVelocity_ = v;
    if (system_ && body_.IsValid()) system_->world().SetVelocity(body_, v);
}

Vec2 Rigidbody::Velocity() const {
    return system_ && body_.IsValid() ? system_->world().GetVelocity(body_) : pendingVelocity_;
}

void Rigidbody::Teleport(Vec2 p) {
    Vec3 pos = transform().Position();
    transform().SetPosition({p.x, pos.y, p.y});
    if (system_ && body_.IsValid()) system_->world().SetPosition(body_, p);
    // Keeps the next FixedStep from treating the teleport as another move; the height stays as it
    // was.
    lastSynced_ = p;
}

// --- PhysicsSystem -------------------------------------------------------------------

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return *engine.AddSystem<PhysicsSystem>();
}

uint64_t PhysicsSystem::Register(Collider* c) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].collider = c;
    // Generation in the high half, slot index in the low half: generation 3 in slot 5 gives 3 *
    // 2^32 + 5 = 12884901893.
    const uint64_t k = (static_cast<uint64_t>(slots_[index].generation) << 32) | index;
    if (c->reportStay) ++stayListeners_;
    return k;
}

void PhysicsSystem::Unregister(Collider* c) {
    const auto index = static_cast<uint32_t>(c->key_);
    // A key that no longer leads to this collider must not free a slot that may belong to another.
    if (FromKey(c->key_) != c) return;
    Slot& slot = slots_[index];
    slot.collider = nullptr;
    // Raising the generation makes keys already handed out for this slot invalid. Zero is skipped
    // on wrap-around, since slot 0 with generation 0 would give key 0, which means not registered.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    freeSlots_.push_back(index);
    if (c->reportStay) --stayListeners_;
}

void PhysicsSystem::ForEachComponent(GameObject& o, const std::function<void(Component&)>& fn) {
    // By index: a callback may add components (appended) or destroy some (marked).
    const auto& list = o.components();
    // The size is read again on each turn, so a component added by a callback is called as well.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->IsDestroyed()) fn(*c);
    }
}

// Returns null for a slot that was freed or reused: after slot 5 moves from generation 3 to 4, a
// key holding 3 no longer matches.
Collider* PhysicsSystem::FromKey(uint64_t key) const {
    const auto index = static_cast<uint32_t>(key);
    if (index >= slots_.size() || slots_[index].generation != static_cast<uint32_t>(key >> 32)) return nullptr;
    return slots_[index].collider;
}

void PhysicsSystem::FixedStep(Engine&, float dt) {
    // Bring the world in line with what game code did to transforms.
    for (const Slot& slot : slots_) {
        Collider* c = slot.collider;
        if (!c) continue;
        // Only static colliders on a body of their own use this shortcut; other colliders with
        // their own body have their pose compared on each step.
        const bool remembers = c->isStatic && c->ownBody_.IsValid();
        if (remembers && c->PlacementUnchanged()) continue;
        const bool carried = c->carrier_ && c->collider_.IsValid();
        if (carried && c->CarriedPlacementUnchanged()) continue;
        const Transform::Pose pose = c->transform().WorldPose();
        if (carried) {
            Vec2 at;
            float angle;
            c->PlacementOnCarrier(pose, ScaleOf(pose), at, angle);
            // Compared with the placement last applied, not the last one seen, so slow drift adds
            // up and is applied once it passes the tolerance.
            if (std::fabs(at.x - c->placedOffset_.x) > kPlacementTolerance ||
                std::fabs(at.y - c->placedOffset_.y) > kPlacementTolerance ||
                std::fabs(angle - c->placedAngle_) > kPlacementTolerance) {
                world_.SetColliderPlacement(c->collider_, at, angle);
                c->placedOffset_ = at;
                c->placedAngle_ = angle;
            }
        } else if (c->ownBody_.IsValid()) {
            Vec2 p = pose.position.XZ();
            if (p != c->syncedPosition_) world_.SetPosition(c->ownBody_, p);
            c->syncedPosition_ = p;
            if (c->TurnMatters()) {
                float a = PlaneAngle(pose);
                if (a != c->syncedAngle_) world_.SetAngle(c->ownBody_, a);
                c->syncedAngle_ = a;
            }
        }
        if (c->shape == ColliderDef::Shape::Circle) {
            float r = c->radius * ScaleOf(pose);
            if (std::fabs(r - c->appliedRadius_) > 1e-5f) {
                world_.SetColliderRadius(c->collider_, r);
                c->appliedRadius_ = r;
            }
        }
        // Remembered only after the changes above have reached the world; doing it earlier would
        // let the next step skip a change not yet applied.
        if (remembers) c->RememberPlacement();
        if (carried) c->RememberCarriedPlacement();
    }
    for (Rigidbody* rb : bodies_) {
        Vec2 now = rb->transform().Position().XZ();
        // lastSynced_ holds the position last shared with the body, so a difference means that
        // something else moved the transform.
        if (now != rb->lastSynced_) world_.SetPosition(rb->body_, now);
    }
    world_.Step(dt);
    for (Rigidbody* rb : bodies_) {
        Vec2 p = world_.GetPosition(rb->body_);
        Vec3 pos = rb->transform().Position();
        // The plane has no height, so y is kept from the transform.
        rb->transform().SetPosition({p.x, pos.y, p.y});
        rb->lastSynced_ = p;
    }
    // Deliver after the step, never inside it. The event list stays valid while
    // callbacks change the world.
    auto events = world_.TriggerEvents();
    for (const auto& e : events) Deliver(e, e.kind == TriggerEvent::Kind::Enter);
    // Spares the walk over lasting overlaps when no registered collider asks for them.
    if (stayListeners_ > 0) {
        for (const auto& p : world_.TriggerStays()) {
            Collider* trig = FromKey(p.triggerUserData);
            Collider* other = FromKey(p.otherUserData);
            // Keys are resolved here because earlier callbacks may have removed a collider. One
            // side asking is enough for the pair to be reported.
            if (!trig || !other || !(trig->reportStay || other->reportStay)) continue;
            ForEachComponent(*trig->gameObject(), [&](Component& c) { c.OnTriggerStay(*other); });
            if (!other->isTrigger && FromKey(p.otherUserData) && FromKey(p.triggerUserData))
                ForEachComponent(*other->gameObject(), [&](Component& c) { c.OnTriggerStay(*trig); });
        }
    }
}

void PhysicsSystem::Deliver(const TriggerEvent& e, bool enter) {
    Collider* trig = FromKey(e.triggerUserData);
    Collider* other = FromKey(e.otherUserData);
    if (!trig || !other) return;  // one side is gone: nobody to tell about the other
    ForEachComponent(*trig->gameObject(),
                     [&](Component& c) { enter ? c.OnTriggerEnter(*other) : c.OnTriggerExit(*other); });
    if (other->isTrigger) return;  // the other side reports its own pair
    // The callbacks just made may have removed either collider, so both keys are looked up again
    // before the pointers are used.
    if (!FromKey(e.otherUserData) || !FromKey(e.triggerUserData)) return;
    ForEachComponent(*other->gameObject(),
                     [&](Component& c) { enter ? c.OnTriggerEnter(*trig) : c.OnTriggerExit(*trig); });
}

std::vector<Collider*> PhysicsSystem::OverlapCircle(Vec2 center, float radius, uint16_t mask,
                                                    bool includeTriggers) const {
    std::vector<Collider*> out;
    ForEachOverlap(center, radius, mask, includeTriggers, [&out](Collider& c) {
        out.push_back(&c);
        return true;
    });
    return out;
}

// Gives nothing when the ray hits nothing, and also when the hit's key no longer leads to a
// collider; it does not look further along the ray.
std::optional<PhysicsSystem::Hit> PhysicsSystem::RayCast(Vec2 from, Vec2 to, uint16_t mask,
                                                         bool includeTriggers) const {
    auto h = world_.RayCast(from, to, mask, includeTriggers);
    if (!h) return std::nullopt;
    Collider* c = FromKey(h->userData);
    if (!c) return std::nullopt;
    return Hit{c, h->point, h->normal, h->fraction};
}

}  // namespace eng
