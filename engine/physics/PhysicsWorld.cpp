// PhysicsWorld over Box2D 2.4. Box2D types stay inside this file.
//
// Bookkeeping: each body and collider lives in a slot of a vector; Box2D's user data
// holds the slot index, the slot holds the generation. Trigger state is recomputed
// after every step from Box2D's contact list (pairs with a dynamic body) plus our own
// broad-phase pass for kinematic bodies (pairs Box2D never makes), then compared with
// the previous step's pairs to produce Enter and Exit events. Recomputing instead of
// listening to Box2D's begin/end callbacks gives end-of-step overlap (Box2D's touching
// flags lag one step behind the solved positions) and one code path for every source.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <tuple>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/CellGrid.h"

namespace eng {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Smaller shapes make the solver divide by near-zero areas.
constexpr float kMinExtent = 0.01f;

// World units per solver length unit. The solver pads every shape's broad-phase box
// by a fixed 0.1 of its own units; a body crossing more than that per step would be
// taken out of the search tree and put back nearly every step (a third of a whole
// step's cost). At 4 units per solver unit the padding covers a few steps of a body
// moving at 10 units per second, and sizes (0.1 to 20 units) stay in the range the
// solver's other fixed tolerances are made for. A power of two keeps every
// conversion exact.
constexpr float kUnitsPerSolverLength = 4.0f;

// Points, offsets, sizes and velocities go through these; directions do not.
b2Vec2 ToB2(Vec2 v) { return {v.x / kUnitsPerSolverLength, v.y / kUnitsPerSolverLength}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x * kUnitsPerSolverLength, v.y * kUnitsPerSolverLength}; }
float ToB2(float length) { return length / kUnitsPerSolverLength; }
float FromB2(float length) { return length * kUnitsPerSolverLength; }
bool IsFinite(float f) { return std::isfinite(f); }
bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

uint32_t NextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

float ClampExtent(float v, const char* what) {
    if (IsFinite(v) && v >= kMinExtent) return v;
    log::Warn("physics: collider {} {} out of range, using {}", what, v, kMinExtent);
    return kMinExtent;
}

// Box2D's default contact filter, needed for the pairs we find ourselves.
bool FiltersAccept(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) return fa.groupIndex > 0;
    return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
}

// Box2D's general test runs GJK even for two circles, which are nearly every pair and
// query here; the closed form gives the same answer (Box2D counts a gap under
// 10 epsilon as touching, and so does this).
bool Overlap(const b2Shape* a, int32 childA, const b2Transform& xfA, const b2Shape* b, int32 childB,
             const b2Transform& xfB) {
    if (a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_circle) {
        const b2Vec2 ca = b2Mul(xfA, static_cast<const b2CircleShape*>(a)->m_p);
        const b2Vec2 cb = b2Mul(xfB, static_cast<const b2CircleShape*>(b)->m_p);
        const float reach = a->m_radius + b->m_radius + 10.0f * b2_epsilon;
        return b2DistanceSquared(ca, cb) < reach * reach;
    }
    // A circle against a box (a search around a point against an area or a patch of
    // grass) has a direct test too: the deepest face, then the nearest corner.
    if (a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_polygon) {
        b2Manifold m;
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(b), xfB, static_cast<const b2CircleShape*>(a),
                                  xfA);
        return m.pointCount > 0;
    }
    if (a->GetType() == b2Shape::e_polygon && b->GetType() == b2Shape::e_circle)
        return Overlap(b, childB, xfB, a, childA, xfA);
    return b2TestOverlap(a, childA, b, childB, xfA, xfB);
}

bool ShapesOverlap(const b2Fixture* a, int32 childA, const b2Fixture* b, int32 childB) {
    return Overlap(a->GetShape(), childA, a->GetBody()->GetTransform(), b->GetShape(), childB,
                   b->GetBody()->GetTransform());
}

bool QueryAccepts(const b2Fixture* f, uint16_t mask, bool includeTriggers) {
    if (f->IsSensor() && !includeTriggers) return false;
    return (f->GetFilterData().categoryBits & mask) != 0;
}

auto PairKey(const TriggerPair& p) {
    return std::tie(p.trigger.index, p.trigger.generation, p.other.index, p.other.generation);
}
bool PairLess(const TriggerPair& a, const TriggerPair& b) { return PairKey(a) < PairKey(b); }

TriggerEvent MakeEvent(TriggerEvent::Kind kind, const TriggerPair& p) {
    return {kind, p.trigger, p.other, p.triggerUserData, p.otherUserData};
}

// Walks a world's broad phase directly rather than through b2World::QueryAABB, handing
// each candidate to `offer`, which returns false to stop: the tree walk is compiled
// here with the filter inlined, instead of one virtual call per candidate. Queries run
// many times per frame (every mover looks around itself).
template <typename Offer>
class BroadPhaseWalker {
public:
    BroadPhaseWalker(const b2BroadPhase& bp, Offer& offer) : bp_(bp), offer_(offer) {}
    bool QueryCallback(int32 proxyId) {
        return offer_(static_cast<const b2FixtureProxy*>(bp_.GetUserData(proxyId))->fixture);
    }

private:
    const b2BroadPhase& bp_;
    Offer& offer_;
};

template <typename Offer>
void WalkFixtures(const b2World& world, const b2AABB& box, Offer& offer) {
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    BroadPhaseWalker<Offer> walk(bp, offer);
    bp.Query(&walk, box);
}

// The grid's cells are one solver unit (4 world units) wide: about the reach of the
// short searches made most often.
CellGrid::Box GridBox(const b2AABB& b) { return {b.lowerBound.x, b.lowerBound.y, b.upperBound.x, b.upperBound.y}; }

// Wide searches (an object looking around itself) meet many grid cells, most of them
// empty; past this many, the world's tree answers them faster.
constexpr int64_t kMostGridCells = 9;
// Shapes wider than this (units) would fill too many cells: queries reach them
// through the tree.
constexpr float kLargestGridShape = 32.0f;

class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(uint16_t mask, bool includeTriggers) : mask_(mask), includeTriggers_(includeTriggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!QueryAccepts(fixture, mask_, includeTriggers_)) return -1.0f;
        // One ray may walk several worlds: a farther hit in a later one is no hit.
        if (hit && fraction >= hitFraction) return fraction;
        hit = fixture;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        return fraction;  // clip: only closer hits are reported from now on
    }
    b2Fixture* hit = nullptr;
    b2Vec2 hitPoint{0, 0}, hitNormal{0, 0};
    float hitFraction = 1;

private:
    uint16_t mask_;
    bool includeTriggers_;
};

}  // namespace

struct PhysicsWorld::Impl {
    struct BodySlot {
        b2Body* body = nullptr;  // null while the slot is free
        uint8_t home = kSolver;  // which of the worlds holds it
        uint32_t generation = 1;
        uint64_t userData = 0;
        std::vector<uint32_t> colliders;
    };
    struct ColliderSlot {
        b2Fixture* fixture = nullptr;  // null while the slot is free
        uint32_t generation = 1;
        uint32_t bodyIndex = 0;
        uint64_t userData = 0;
        Vec2 halfExtents{};  // boxes: what placement changes rebuild the shape from
        uint16_t category = 0;
        enum class Found : uint8_t { Nowhere, Grid, Tree };
        Found foundBy = Found::Nowhere;  // how an overlap query reaches it
    };

    /// Which collision categories a world holds, so a query skips a world without any.
    struct CategoryCount {
        std::array<uint32_t, 16> counts{};
        uint16_t present = 0;
        void Add(uint16_t category, int delta) {
            for (int bit = 0; bit < 16; ++bit) {
                if (!(category & (1u << bit))) continue;
                counts[bit] = static_cast<uint32_t>(static_cast<int>(counts[bit]) + delta);
                if (counts[bit]) present |= static_cast<uint16_t>(1u << bit);
                else present &= static_cast<uint16_t>(~(1u << bit));
            }
        }
    };

    // Bodies live in one of three worlds. Only the first is stepped; the others hold
    // static bodies found only by queries and rays, so they make no contacts. Large
    // query-only shapes (areas spanning the level) get a world of their own: the
    // solver's search tree degrades badly around one shape spanning the level, to
    // the point where every small query visits most of the tree.
    enum Home : uint8_t { kSolver = 0, kQuery = 1, kQueryLarge = 2 };
    std::array<b2World, 3> worlds{b2World(b2Vec2(0, 0)), b2World(b2Vec2(0, 0)), b2World(b2Vec2(0, 0))};
    std::array<CategoryCount, 3> categories{};
    // Overlap queries find small shapes that never move by themselves (query-only ones
    // and the solver's static ones) through a grid per world rather than the world's
    // tree, which still serves rays. `treeOnly` counts, per world, the categories of
    // shapes the grid does not hold (on moving bodies, too large, or in the world of
    // areas): a query asking for any of those walks the tree instead.
    std::array<CellGrid, 2> grids;  // for kSolver and kQuery
    std::array<CategoryCount, 3> treeOnly{};
    b2World& world = worlds[kSolver];
    std::vector<BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;

    std::vector<TriggerPair> stays;  // sorted by PairLess
    std::vector<TriggerEvent> events;
    // Exits caused by destruction or disabling between steps; they open the next
    // step's event list so the game, which reads events right after a step, sees them.
    std::vector<TriggerEvent> pendingEvents;

    BodySlot* Find(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        BodySlot& s = bodies[id.index];
        return s.body && s.generation == id.generation ? &s : nullptr;
    }
    const BodySlot* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }
    b2Body* BodyOf(BodyId id) const {
        const BodySlot* s = Find(id);
        return s ? s->body : nullptr;
    }

    ColliderSlot* Find(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        ColliderSlot& s = colliders[id.index];
        return s.fixture && s.generation == id.generation ? &s : nullptr;
    }
    const ColliderSlot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

    // Box2D 2.4 offers user data only through non-const accessors.
    static uint32_t SlotOf(const b2Fixture* f) {
        return static_cast<uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    static uint32_t SlotOf(const b2Body* b) {
        return static_cast<uint32_t>(const_cast<b2Body*>(b)->GetUserData().pointer);
    }
    ColliderId IdOf(const b2Fixture* f) const {
        uint32_t i = SlotOf(f);
        return {i, colliders[i].generation};
    }
    BodyId IdOf(const b2Body* b) const {
        uint32_t i = SlotOf(b);
        return {i, bodies[i].generation};
    }

    /// Empties a world's list of moved shapes without a step.
    static void ForgetMoves(b2World& world) {
        struct NoPairs {
            void AddPair(void*, void*) {}
        } sink;
        // Box2D hands out its contact manager as const only; the world itself is ours
        // and not const, so the cast is sound.
        auto& broadPhase = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
        broadPhase.UpdatePairs(&sink);
    }

    bool RefuseWhileStepping(const char* what) const {
        if (!world.IsLocked()) return false;
        log::Error("physics: {} called during Step; ignored", what);
        return true;
    }

    /// Ends every current pair involving the collider slot, queueing their Exits.
    void EndPairsOf(uint32_t colliderIndex) {
        auto involved = [colliderIndex](const TriggerPair& p) {
            return p.trigger.index == colliderIndex || p.other.index == colliderIndex;
        };
        for (const TriggerPair& p : stays)
            if (involved(p)) pendingEvents.push_back(MakeEvent(TriggerEvent::Kind::Exit, p));
        std::erase_if(stays, involved);
    }

    /// Brings the grid in line with a collider of the small query-only world.
    /// Brings the grids in line with a collider: after it was added, moved, resized or
    /// re-placed, its body enabled or disabled, or (with `gone`) before it is freed.
    void Index(uint32_t colliderIndex, bool gone = false) {
        using Found = ColliderSlot::Found;
        ColliderSlot& s = colliders[colliderIndex];
        const BodySlot& b = bodies[s.bodyIndex];
        Found now = Found::Nowhere;
        b2AABB box{};
        if (!gone && s.fixture && b.body->IsEnabled()) {
            now = Found::Tree;
            if (b.home != kQueryLarge && b.body->GetType() == b2_staticBody) {
                s.fixture->GetShape()->ComputeAABB(&box, b.body->GetTransform(), 0);
                const b2Vec2 size = box.upperBound - box.lowerBound;
                if (std::max(size.x, size.y) <= ToB2(kLargestGridShape) &&
                    grids[b.home].Fits(CellGrid::RangeOf(GridBox(box))))
                    now = Found::Grid;
            }
        }
        if (now == Found::Tree && s.foundBy == Found::Tree) return;  // a moving body moved
        if (s.foundBy == Found::Tree) treeOnly[b.home].Add(s.category, -1);
        if (now == Found::Tree) treeOnly[b.home].Add(s.category, +1);
        if (b.home != kQueryLarge) {
            CellGrid& grid = grids[b.home];
            if (now == Found::Grid) grid.Place(colliderIndex, CellGrid::RangeOf(GridBox(box)));
            else grid.Remove(colliderIndex);
        }
        s.foundBy = now;
    }
    void IndexBody(const BodySlot& b) {
        for (uint32_t c : b.colliders) Index(c);
    }

    void FreeCollider(uint32_t index) {
        Index(index, true);
        EndPairsOf(index);
        ColliderSlot& s = colliders[index];
        categories[bodies[s.bodyIndex].home].Add(s.category, -1);
        s.fixture = nullptr;
        s.generation = NextGeneration(s.generation);
        s.userData = 0;
        freeColliders.push_back(index);
    }

    void AddPair(std::vector<TriggerPair>& out, const b2Fixture* trigger, const b2Fixture* other) const {
        out.push_back(
            {IdOf(trigger), IdOf(other), colliders[SlotOf(trigger)].userData, colliders[SlotOf(other)].userData});
    }

    void CollectSolverPairs(std::vector<TriggerPair>& out) {
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            b2Fixture* a = c->GetFixtureA();
            b2Fixture* b = c->GetFixtureB();
            if (!a->IsSensor() && !b->IsSensor()) continue;
            if (!ShapesOverlap(a, c->GetChildIndexA(), b, c->GetChildIndexB())) continue;
            if (a->IsSensor()) AddPair(out, a, b);
            if (b->IsSensor()) AddPair(out, b, a);
        }
    }

    // Box2D makes no contacts unless a dynamic body is involved, so pairs of a kinematic
    // body with a static or kinematic one are looked up here.
    void CollectKinematicPairs(std::vector<TriggerPair>& out) {
        for (b2Body* k = world.GetBodyList(); k; k = k->GetNext()) {
            if (k->GetType() != b2_kinematicBody || !k->IsEnabled()) continue;
            for (b2Fixture* f = k->GetFixtureList(); f; f = f->GetNext()) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, k->GetTransform(), 0);
                auto pairWith = [&](const b2Fixture* g) {
                    const b2Body* other = g->GetBody();
                    if (other == k || other->GetType() == b2_dynamicBody) return true;
                    // Two kinematic bodies find each other; keep the lower slot's find.
                    if (other->GetType() == b2_kinematicBody && SlotOf(other) < SlotOf(k)) return true;
                    if (!f->IsSensor() && !g->IsSensor()) return true;
                    if (!FiltersAccept(f, g) || !ShapesOverlap(f, 0, g, 0)) return true;
                    if (f->IsSensor()) AddPair(out, f, g);
                    if (g->IsSensor()) AddPair(out, g, f);
                    return true;
                };
                WalkFixtures(world, box, pairWith);
            }
        }
    }

    void RefreshTriggers() {
        std::vector<TriggerPair> now;
        now.reserve(stays.size() + 8);
        CollectSolverPairs(now);
        CollectKinematicPairs(now);
        std::sort(now.begin(), now.end(), PairLess);

        std::vector<TriggerPair> changed;
        std::set_difference(stays.begin(), stays.end(), now.begin(), now.end(), std::back_inserter(changed), PairLess);
        for (const TriggerPair& p : changed) events.push_back(MakeEvent(TriggerEvent::Kind::Exit, p));
        changed.clear();
        std::set_difference(now.begin(), now.end(), stays.begin(), stays.end(), std::back_inserter(changed), PairLess);
        for (const TriggerPair& p : changed) events.push_back(MakeEvent(TriggerEvent::Kind::Enter, p));
        stays = std::move(now);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("CreateBody")) return {};
    uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    if (IsFinite(def.position)) {
        bd.position = ToB2(def.position);
    } else {
        log::Warn("physics: body position ({}, {}) is not finite, using the origin", def.position.x, def.position.y);
    }
    if (IsFinite(def.angleDeg)) {
        bd.angle = def.angleDeg * kDeg2Rad;
    } else {
        log::Warn("physics: body angle {} is not finite, using 0", def.angleDeg);
    }
    bd.fixedRotation = def.fixedRotation;
    bd.linearDamping = IsFinite(def.linearDamping) ? std::max(0.0f, def.linearDamping) : 0.0f;
    bd.enabled = def.enabled;
    bd.userData.pointer = index;

    Impl::BodySlot& slot = w.bodies[index];
    const bool queryOnly = def.queryOnly && def.type == BodyType::Static;
    if (def.queryOnly && !queryOnly) log::Warn("physics: only a static body can be query-only; this one pairs");
    slot.home = !queryOnly ? Impl::kSolver : def.large ? Impl::kQueryLarge : Impl::kQuery;
    slot.body = w.worlds[slot.home].CreateBody(&bd);
    slot.userData = def.userData;
    slot.colliders.clear();
    return {index, slot.generation};
}

void PhysicsWorld::DestroyBody(BodyId body) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("DestroyBody")) return;
    Impl::BodySlot* s = w.Find(body);
    if (!s) {
        log::Debug("physics: DestroyBody with a stale id {}:{}", body.index, body.generation);
        return;
    }
    for (uint32_t c : s->colliders) w.FreeCollider(c);
    s->colliders.clear();
    s->body->GetWorld()->DestroyBody(s->body);  // also destroys its fixtures and contacts
    s->body = nullptr;
    s->generation = NextGeneration(s->generation);
    s->userData = 0;
    w.freeBodies.push_back(body.index);
}

bool PhysicsWorld::Contains(BodyId body) const { return impl_->Find(body) != nullptr; }

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size() - impl_->freeBodies.size(); }

void PhysicsWorld::SetBodyEnabled(BodyId body, bool enabled) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("SetBodyEnabled")) return;
    Impl::BodySlot* s = w.Find(body);
    if (!s || s->body->IsEnabled() == enabled) return;
    if (!enabled)
        for (uint32_t c : s->colliders) w.EndPairsOf(c);
    s->body->SetEnabled(enabled);
    w.IndexBody(*s);
}

bool PhysicsWorld::IsBodyEnabled(BodyId body) const {
    b2Body* b = impl_->BodyOf(body);
    return b && b->IsEnabled();
}

void PhysicsWorld::SetPosition(BodyId body, Vec2 position) {
    Impl::BodySlot* s = impl_->Find(body);
    if (!s) return;
    if (!IsFinite(position)) {
        log::Warn("physics: SetPosition({}, {}) is not finite; ignored", position.x, position.y);
        return;
    }
    b2Body* b = s->body;
    b->SetTransform(ToB2(position), b->GetAngle());
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);  // a sleeping body makes no new contacts
    impl_->IndexBody(*s);
}

Vec2 PhysicsWorld::GetPosition(BodyId body) const {
    b2Body* b = impl_->BodyOf(body);
    return b ? FromB2(b->GetPosition()) : Vec2{};
}

void PhysicsWorld::SetAngle(BodyId body, float angleDeg) {
    Impl::BodySlot* s = impl_->Find(body);
    if (!s) return;
    if (!IsFinite(angleDeg)) {
        log::Warn("physics: SetAngle({}) is not finite; ignored", angleDeg);
        return;
    }
    s->body->SetTransform(s->body->GetPosition(), angleDeg * kDeg2Rad);
    impl_->IndexBody(*s);
}

float PhysicsWorld::GetAngle(BodyId body) const {
    b2Body* b = impl_->BodyOf(body);
    return b ? b->GetAngle() * kRad2Deg : 0.0f;
}

void PhysicsWorld::SetVelocity(BodyId body, Vec2 velocity) {
    b2Body* b = impl_->BodyOf(body);
    if (!b) return;
    if (!IsFinite(velocity)) {
        log::Warn("physics: SetVelocity({}, {}) is not finite; ignored", velocity.x, velocity.y);
        return;
    }
    b->SetLinearVelocity(ToB2(velocity));
}

Vec2 PhysicsWorld::GetVelocity(BodyId body) const {
    b2Body* b = impl_->BodyOf(body);
    return b ? FromB2(b->GetLinearVelocity()) : Vec2{};
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId body) const {
    const Impl::BodySlot* s = impl_->Find(body);
    return s ? s->userData : 0;
}

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDef& def) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("AddCollider")) return {};
    Impl::BodySlot* bs = w.Find(body);
    if (!bs) {
        log::Warn("physics: AddCollider on a stale body id {}:{}; no collider made", body.index, body.generation);
        return {};
    }
    uint32_t index;
    if (!w.freeColliders.empty()) {
        index = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }

    const Vec2 offset = IsFinite(def.offset) ? def.offset : Vec2{};
    b2CircleShape circle;
    b2PolygonShape box;
    Vec2 boxHalf{};
    b2FixtureDef fd;
    if (def.shape == ColliderDef::Shape::Circle) {
        circle.m_radius = ToB2(ClampExtent(def.radius, "radius"));
        circle.m_p = ToB2(offset);
        fd.shape = &circle;
    } else {
        const float angle = IsFinite(def.angleDeg) ? def.angleDeg * kDeg2Rad : 0.0f;
        boxHalf = {ClampExtent(def.halfExtents.x, "half width"), ClampExtent(def.halfExtents.y, "half depth")};
        box.SetAsBox(ToB2(boxHalf.x), ToB2(boxHalf.y), ToB2(offset), angle);
        fd.shape = &box;
    }
    fd.density = IsFinite(def.density) ? std::max(0.0f, def.density) : 1.0f;
    fd.friction = IsFinite(def.friction) ? std::max(0.0f, def.friction) : 0.0f;
    fd.restitution = IsFinite(def.restitution) ? std::max(0.0f, def.restitution) : 0.0f;
    fd.isSensor = def.isTrigger;
    fd.filter.categoryBits = def.category;
    fd.filter.maskBits = def.mask;
    fd.userData.pointer = index;

    Impl::ColliderSlot& cs = w.colliders[index];
    cs.fixture = bs->body->CreateFixture(&fd);
    cs.bodyIndex = body.index;
    cs.userData = def.userData;
    cs.halfExtents = boxHalf;
    cs.category = def.category;
    w.categories[bs->home].Add(def.category, +1);
    bs->colliders.push_back(index);
    w.Index(index);
    return {index, cs.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId collider) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("RemoveCollider")) return;
    Impl::ColliderSlot* cs = w.Find(collider);
    if (!cs) {
        log::Debug("physics: RemoveCollider with a stale id {}:{}", collider.index, collider.generation);
        return;
    }
    Impl::BodySlot& bs = w.bodies[cs->bodyIndex];
    bs.body->DestroyFixture(cs->fixture);
    std::erase(bs.colliders, collider.index);
    w.FreeCollider(collider.index);
}

bool PhysicsWorld::Contains(ColliderId collider) const { return impl_->Find(collider) != nullptr; }

BodyId PhysicsWorld::GetColliderBody(ColliderId collider) const {
    const Impl::ColliderSlot* cs = impl_->Find(collider);
    if (!cs) return {};
    return {cs->bodyIndex, impl_->bodies[cs->bodyIndex].generation};
}

void PhysicsWorld::SetColliderRadius(ColliderId collider, float radius) {
    Impl::ColliderSlot* cs = impl_->Find(collider);
    if (!cs) return;
    b2Fixture* f = cs->fixture;
    if (f->GetType() != b2Shape::e_circle) {
        log::Warn("physics: SetColliderRadius on a box collider; ignored");
        return;
    }
    static_cast<b2CircleShape*>(f->GetShape())->m_radius = ToB2(ClampExtent(radius, "radius"));
    b2Body* b = f->GetBody();
    if (b->GetType() == b2_dynamicBody) {
        b->ResetMassData();
        b->SetAwake(true);
    }
    // Re-placing the body at its own transform refits its broad-phase boxes to the new
    // size, so queries and new contacts see it at once.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    impl_->Index(collider.index);
}

void PhysicsWorld::SetColliderPlacement(ColliderId collider, Vec2 offset, float angleDeg) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("SetColliderPlacement")) return;
    Impl::ColliderSlot* cs = w.Find(collider);
    if (!cs) return;
    if (!IsFinite(offset) || !IsFinite(angleDeg)) {
        log::Warn("physics: SetColliderPlacement({}, {}, {}) is not finite; ignored", offset.x, offset.y, angleDeg);
        return;
    }
    b2Fixture* f = cs->fixture;
    if (f->GetType() == b2Shape::e_circle) {
        static_cast<b2CircleShape*>(f->GetShape())->m_p = ToB2(offset);
    } else {
        static_cast<b2PolygonShape*>(f->GetShape())
            ->SetAsBox(ToB2(cs->halfExtents.x), ToB2(cs->halfExtents.y), ToB2(offset), angleDeg * kDeg2Rad);
    }
    b2Body* b = f->GetBody();
    if (!f->IsSensor() && b->GetType() == b2_dynamicBody) b->ResetMassData();
    if (b->GetType() == b2_staticBody) {
        b->SetTransform(b->GetPosition(), b->GetAngle());  // static bodies are never refitted by a step
    } else {
        b->SetAwake(true);  // an awake body's shapes are refitted by the step
    }
    w.Index(collider.index);
}

float PhysicsWorld::GetColliderRadius(ColliderId collider) const {
    const Impl::ColliderSlot* cs = impl_->Find(collider);
    if (!cs || cs->fixture->GetType() != b2Shape::e_circle) return 0.0f;
    return FromB2(cs->fixture->GetShape()->m_radius);
}

uint64_t PhysicsWorld::GetColliderUserData(ColliderId collider) const {
    const Impl::ColliderSlot* cs = impl_->Find(collider);
    return cs ? cs->userData : 0;
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    if (w.RefuseWhileStepping("Step")) return;
    if (!IsFinite(dt) || dt < 0) {
        log::Warn("physics: Step({}) needs a finite dt >= 0; ignored", dt);
        return;
    }
    w.events = std::move(w.pendingEvents);
    w.pendingEvents.clear();
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    // The query-only worlds never solve anything, but their broad phases remember
    // every moved shape until pairs are looked for. Their shapes pair with nothing, so
    // the pair search is run with a sink instead of a whole (timed, locked) step.
    for (size_t home = Impl::kQuery; home < w.worlds.size(); ++home) w.ForgetMoves(w.worlds[home]);
    w.RefreshTriggers();
}

const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl_->events; }

std::vector<TriggerPair> PhysicsWorld::TriggerStays() const { return impl_->stays; }

std::vector<OverlapHit> PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint16_t mask,
                                                    bool includeTriggers) const {
    std::vector<OverlapHit> hits;
    ForEachOverlap(center, radius, mask, includeTriggers, [&hits](const OverlapHit& h) {
        hits.push_back(h);
        return true;
    });
    return hits;
}

bool PhysicsWorld::VisitOverlaps(Vec2 center, float radius, uint16_t mask, bool includeTriggers,
                                 bool (*visit)(void*, const OverlapHit&), void* context) const {
    if (!IsFinite(center) || !IsFinite(radius) || radius <= 0) return true;
    const Impl& w = *impl_;
    b2CircleShape probe;
    probe.m_radius = ToB2(radius);
    const b2Transform at(ToB2(center), b2Rot(0));
    b2AABB box;
    probe.ComputeAABB(&box, at, 0);
    // Candidates are tested and handed over during the tree walk itself: no list, and
    // a visitor that has what it wanted stops the walk.
    bool stopped = false;
    auto offer = [&](const b2Fixture* f) {
        if (!QueryAccepts(f, mask, includeTriggers)) return true;
        if (!Overlap(&probe, 0, at, f->GetShape(), 0, f->GetBody()->GetTransform())) return true;
        const OverlapHit hit{w.IdOf(f), w.IdOf(f->GetBody()), w.colliders[Impl::SlotOf(f)].userData};
        stopped = !visit(context, hit);
        return !stopped;
    };
    const CellGrid::Range cells = CellGrid::RangeOf(GridBox(box));
    const bool gridFits = CellGrid::Area(cells) <= kMostGridCells;
    for (size_t home = 0; home < w.worlds.size() && !stopped; ++home) {
        if (!(w.categories[home].present & mask)) continue;
        if (home != Impl::kQueryLarge && gridFits && !(w.treeOnly[home].present & mask)) {
            w.grids[home].Query(cells, [&](uint32_t slot) { return offer(w.colliders[slot].fixture); });
        } else {
            WalkFixtures(w.worlds[home], box, offer);
        }
    }
    return !stopped;
}

std::optional<RayHit> PhysicsWorld::RayCast(Vec2 from, Vec2 to, uint16_t mask, bool includeTriggers) const {
    if (!IsFinite(from) || !IsFinite(to) || (to - from).SqrMagnitude() < 1e-12f) return std::nullopt;
    const Impl& w = *impl_;
    ClosestRay ray(mask, includeTriggers);
    for (size_t home = 0; home < w.worlds.size(); ++home)
        if (w.categories[home].present & mask) w.worlds[home].RayCast(&ray, ToB2(from), ToB2(to));
    if (!ray.hit) return std::nullopt;
    return RayHit{
        FromB2(ray.hitPoint),       Vec2{ray.hitNormal.x, ray.hitNormal.y},     ray.hitFraction, w.IdOf(ray.hit),
        w.IdOf(ray.hit->GetBody()), w.colliders[Impl::SlotOf(ray.hit)].userData};
}

}  // namespace eng
