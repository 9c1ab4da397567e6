#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr float kDt = 0.02f;  // the game's fixed physics step

using Kind = TriggerEvent::Kind;

class PhysicsWorldTest : public ::testing::Test {
protected:
    // Both handles are kept because the tests address them separately: velocity, position and
    // enabling go through the body, while radius, removal and event matching go through the
    // collider.
    struct Made {
        BodyId body;
        ColliderId collider;
    };

    Made Circle(BodyType type, Vec2 pos, float radius, bool trigger, uint64_t userData, uint16_t category = 1,
                uint16_t mask = 0xFFFF) {
        BodyId b = world.CreateBody({.type = type, .position = pos, .userData = userData});
        ColliderDef c;
        c.radius = radius;
        c.isTrigger = trigger;
        c.category = category;
        c.mask = mask;
        c.userData = userData;
        return {b, world.AddCollider(b, c)};
    }

    Made Box(BodyType type, Vec2 pos, Vec2 half, uint64_t userData, float bodyAngle = 0, float colliderAngle = 0,
             bool trigger = false) {
        BodyId b = world.CreateBody({.type = type, .position = pos, .angleDeg = bodyAngle});
        ColliderDef c;
        c.shape = ColliderDef::Shape::Box;
        c.halfExtents = half;
        c.angleDeg = colliderAngle;
        c.isTrigger = trigger;
        c.userData = userData;
        return {b, world.AddCollider(b, c)};
    }

    /// Steps once and returns that step's events.
    std::vector<TriggerEvent> StepEvents() {
        // The list is returned by value, so the caller's copy outlives later steps, whereas the
        // world's own list is replaced by the next one.
        world.Step(kDt);
        return world.TriggerEvents();
    }

    PhysicsWorld world;
};

MATCHER_P4(IsEvent, kind, trigger, other, triggerUser, "") {
    return arg.kind == kind && arg.trigger == trigger && arg.other == other && arg.triggerUserData == triggerUser;
}

// --- triggers ------------------------------------------------------------------------

struct CrossingCase {
    const char* name;
    // googletest finds this by argument-dependent lookup and prints the case name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
    BodyType triggerType;
    BodyType moverType;
    bool moverIsTrigger;
};

class TriggerCrossingTest : public PhysicsWorldTest, public ::testing::WithParamInterface<CrossingCase> {};

// A mover crosses a trigger of radius 1 at 5 units/s: one Enter on the first step its
// shape touches, Stay while inside, one Exit on the first step it is clear again.
TEST_P(TriggerCrossingTest, EnterStayExitFollowTheTrueOverlap) {
    const CrossingCase& tc = GetParam();
    Made zone = Circle(tc.triggerType, {0, 0}, 1.0f, true, 100);
    // The radii add up to 1.25 and the mover covers 5 * 0.02 = 0.1 per step. From -3 it is at -1.3
    // after 17 steps and at -1.2 after 18, so Enter belongs to step 18. It is clear again at 1.3
    // after step 43, and 60 steps take it to about 3.
    Made mover = Circle(tc.moverType, {-3, 0}, 0.25f, tc.moverIsTrigger, 200);
    world.SetVelocity(mover.body, {5, 0});
    const TriggerPair pair{zone.collider, mover.collider, 100, 200};

    int enters = 0, exits = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        const float x = world.GetPosition(mover.body).x;
        // The expected state is worked out afresh from the position after the step, so the events
        // and the Stay list are checked against geometry rather than against each other.
        const bool overlapping = std::fabs(x) < 1.25f;
        for (const TriggerEvent& e : world.TriggerEvents()) {
            if (e.trigger != zone.collider) continue;  // the mover's own view, if it is a sensor
            EXPECT_EQ(e.other, mover.collider);
            EXPECT_EQ(e.triggerUserData, 100u);
            EXPECT_EQ(e.otherUserData, 200u);
            if (e.kind == Kind::Enter) {
                ++enters;
                EXPECT_TRUE(overlapping) << "Enter reported at x=" << x;
            } else {
                ++exits;
                EXPECT_FALSE(overlapping) << "Exit reported at x=" << x;
            }
        }
        const auto stays = world.TriggerStays();
        // Counting instead of searching also catches a pair listed twice. The Stay list has to
        // hold the pair from the Enter step itself and must have dropped it by the Exit step.
        EXPECT_EQ(std::count(stays.begin(), stays.end(), pair), overlapping ? 1 : 0) << "x=" << x;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(world.GetPosition(mover.body).x, 1.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerCrossingTest,
    ::testing::Values(CrossingCase{"DynamicThroughStatic", BodyType::Static, BodyType::Dynamic, false},
                      CrossingCase{"KinematicThroughStatic", BodyType::Static, BodyType::Kinematic, false},
                      CrossingCase{"KinematicThroughKinematic", BodyType::Kinematic, BodyType::Kinematic, false},
                      CrossingCase{"SensorThroughStatic", BodyType::Static, BodyType::Dynamic, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Static bodies ignore velocity, so this crossing is driven by the trigger.
TEST_F(PhysicsWorldTest, KinematicTriggerSweepsOverStaticSolid) {
    // The radii add up to 1, and 60 steps of 0.1 carry the blade from -3 to 3, which leaves room
    // for a full entry and exit.
    Made blade = Circle(BodyType::Kinematic, {-3, 0}, 0.5f, true, 1);
    Made rock = Circle(BodyType::Static, {0, 0}, 0.5f, false, 2);
    world.SetVelocity(blade.body, {5, 0});
    std::vector<Kind> kinds;
    for (int i = 0; i < 60; ++i)
        for (const TriggerEvent& e : StepEvents()) {
            EXPECT_EQ(e.trigger, blade.collider);
            EXPECT_EQ(e.other, rock.collider);
            kinds.push_back(e.kind);
        }
    EXPECT_THAT(kinds, ::testing::ElementsAre(Kind::Enter, Kind::Exit));
}

TEST_F(PhysicsWorldTest, MovingTriggerPassesMovingSolidWithoutPushingIt) {
    Made glove = Circle(BodyType::Dynamic, {-2, 0}, 0.5f, true, 1);
    Made fish = Circle(BodyType::Dynamic, {2, 0}, 0.5f, false, 2);
    // The gap of 4 closes at 8 units/s, or 0.16 per step. After 50 steps, one second, the two have
    // swapped places at about 2 and -2, well past the contact distance of 1.
    world.SetVelocity(glove.body, {4, 0});
    world.SetVelocity(fish.body, {-4, 0});
    std::vector<Kind> kinds;
    for (int i = 0; i < 50; ++i) {
        for (const TriggerEvent& e : StepEvents()) {
            EXPECT_EQ(e.trigger, glove.collider);
            EXPECT_EQ(e.other, fish.collider);
            kinds.push_back(e.kind);
        }
        // Checked after every step, because a push during the overlap would show as a changed
        // velocity even if the two still passed each other.
        EXPECT_FLOAT_EQ(world.GetVelocity(fish.body).x, -4.0f);
    }
    EXPECT_THAT(kinds, ::testing::ElementsAre(Kind::Enter, Kind::Exit));
    EXPECT_GT(world.GetPosition(glove.body).x, world.GetPosition(fish.body).x);
}

TEST_F(PhysicsWorldTest, OverlappingSensorsReportEachSide) {
    Made a = Circle(BodyType::Dynamic, {0, 0}, 1.0f, true, 1);
    Made b = Circle(BodyType::Static, {0.5f, 0}, 1.0f, true, 2);
    // The centres are 0.5 apart with radii of 1 each. As both sides are triggers, one overlap
    // gives two events, each naming its own trigger first. Their order within the step is not part
    // of the rule, hence the unordered match.
    EXPECT_THAT(StepEvents(), ::testing::UnorderedElementsAre(IsEvent(Kind::Enter, a.collider, b.collider, 1u),
                                                              IsEvent(Kind::Enter, b.collider, a.collider, 2u)));
}

TEST_F(PhysicsWorldTest, EventsAreClearedByTheNextStep) {
    Circle(BodyType::Static, {0, 0}, 1.0f, true, 1);
    Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 2);
    EXPECT_EQ(StepEvents().size(), 1u);
    // The overlap goes on, but events mark changes only, so the second step has none while the
    // Stay list still holds the pair.
    EXPECT_TRUE(StepEvents().empty());
    EXPECT_EQ(world.TriggerStays().size(), 1u);
}

// The three ways a collider can drop out of the simulation. The removal tests run once for each
// and expect the same events from all.
enum class Removal { DestroyBody, RemoveCollider, DisableBody };

class TriggerRemovalTest : public PhysicsWorldTest, public ::testing::WithParamInterface<Removal> {
protected:
    // Takes both handles because the ways act on different levels: RemoveCollider leaves an empty
    // body behind, while the other two act on the body and so on what is attached to it.
    void Remove(const Made& m) {
        switch (GetParam()) {
            case Removal::DestroyBody: world.DestroyBody(m.body); break;
            case Removal::RemoveCollider: world.RemoveCollider(m.collider); break;
            case Removal::DisableBody: world.SetBodyEnabled(m.body, false); break;
        }
    }
};

// A fish killed inside a zone must leave it: the Exit comes with the next step's
// events, it is gone from Stay at once, and nothing about it is reported afterwards.
TEST_P(TriggerRemovalTest, RemovingTheOtherSideEndsThePairOnce) {
    Made zone = Circle(BodyType::Static, {0, 0}, 2.0f, true, 10);
    Made fish = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 20);
    ASSERT_THAT(StepEvents(), ::testing::ElementsAre(IsEvent(Kind::Enter, zone.collider, fish.collider, 10u)));

    Remove(fish);
    // The two lists follow different rules between steps: the Stay list reflects the removal at
    // once, while the event list still holds the Enter of the last step.
    EXPECT_TRUE(world.TriggerStays().empty());
    // The list the game may be walking is not touched until the next step.
    EXPECT_EQ(world.TriggerEvents().size(), 1u);

    const auto events = StepEvents();
    // An ASSERT, because the next line indexes the first event and would read past the end of an
    // empty list.
    ASSERT_THAT(events, ::testing::ElementsAre(IsEvent(Kind::Exit, zone.collider, fish.collider, 10u)));
    // The user data still arrives although the fish may already be destroyed, so a handler can
    // tell who left without looking up a handle that no longer resolves.
    EXPECT_EQ(events[0].otherUserData, 20u);
    // Further steps make sure the pair is really forgotten and the Exit is not sent again.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(StepEvents().empty());
}

// Removing the trigger itself ends the pair the same way.
TEST_P(TriggerRemovalTest, RemovingTheTriggerEndsThePairOnce) {
    Made zone = Circle(BodyType::Static, {0, 0}, 2.0f, true, 10);
    Made fish = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 20);
    // This step only sets up the pair. Its Enter is not looked at, and the next step replaces it.
    world.Step(kDt);
    Remove(zone);
    EXPECT_THAT(StepEvents(), ::testing::ElementsAre(IsEvent(Kind::Exit, zone.collider, fish.collider, 10u)));
    EXPECT_TRUE(StepEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemovalTest,
                         ::testing::Values(Removal::DestroyBody, Removal::RemoveCollider, Removal::DisableBody),
                         [](const ::testing::TestParamInfo<Removal>& tc) -> std::string {
                             // The returned text becomes part of the test name, so it has to be
                             // unique in the suite and made of letters, digits or underscores.
                             switch (tc.param) {
                                 case Removal::DestroyBody: return "DestroyBody";
                                 case Removal::RemoveCollider: return "RemoveCollider";
                                 case Removal::DisableBody: return "DisableBody";
                             }
                             return "Unknown";
                         });

// A new fish taking the dead one's slot in the same spot is a different collider: the
// old one exits, the new one enters, and neither is mistaken for the other.
TEST_F(PhysicsWorldTest, ReusedSlotIsANewPair) {
    Made zone = Circle(BodyType::Static, {0, 0}, 2.0f, true, 10);
    Made dead = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 20);
    world.Step(kDt);
    // No step runs between the destroy and the create, so the old pair's Exit is still pending
    // when the slot is taken again. That is the moment when the two fish could be confused.
    world.DestroyBody(dead.body);
    Made born = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 30);
    ASSERT_EQ(born.collider.index, dead.collider.index);  // the point of the test
    // The index is the same but the handles must compare unequal, so a handle carries more than
    // its slot number.
    ASSERT_NE(born.collider, dead.collider);

    const auto events = StepEvents();
    // The order matters here: the Exit of the old fish comes before the Enter of the new one, so a
    // handler that counts occupants never sees both at once.
    ASSERT_THAT(events, ::testing::ElementsAre(IsEvent(Kind::Exit, zone.collider, dead.collider, 10u),
                                               IsEvent(Kind::Enter, zone.collider, born.collider, 10u)));
    EXPECT_EQ(events[0].otherUserData, 20u);
    EXPECT_EQ(events[1].otherUserData, 30u);
}

TEST_F(PhysicsWorldTest, ReenabledBodyEntersAgain) {
    Made zone = Circle(BodyType::Static, {0, 0}, 2.0f, true, 10);
    Made fish = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 20);
    world.Step(kDt);
    world.SetBodyEnabled(fish.body, false);
    // This step uses up the Exit caused by disabling. Without it, that Exit would still be
    // outstanding when the body is enabled again.
    world.Step(kDt);
    world.SetBodyEnabled(fish.body, true);
    EXPECT_THAT(StepEvents(), ::testing::ElementsAre(IsEvent(Kind::Enter, zone.collider, fish.collider, 10u)));
}

// A growing fish reaches a trigger without moving; growing further keeps the pair.
TEST_F(PhysicsWorldTest, GrowingColliderEntersTriggerAndStays) {
    // The centres are 3 apart. With radii 1 and 0.5 the reach is 1.5, so nothing touches; at
    // radius 2.5 the reach is 3.5 and the fish enters without having moved.
    Made zone = Circle(BodyType::Static, {3, 0}, 1.0f, true, 10);
    Made fish = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 20);
    EXPECT_TRUE(StepEvents().empty());
    world.SetColliderRadius(fish.collider, 2.5f);
    EXPECT_FLOAT_EQ(world.GetColliderRadius(fish.collider), 2.5f);
    // The probe sits 2.4 from the fish, within 2.5 + 0.1, and 0.6 from the zone. Both count
    // because OverlapCircle includes triggers by default. At the old radius only the zone would be
    // found.
    EXPECT_EQ(world.OverlapCircle({2.4f, 0}, 0.1f).size(), 2u);  // queries see the new size at once
    EXPECT_THAT(StepEvents(), ::testing::ElementsAre(IsEvent(Kind::Enter, zone.collider, fish.collider, 10u)));
    world.SetColliderRadius(fish.collider, 3.0f);
    EXPECT_TRUE(StepEvents().empty());
    EXPECT_EQ(world.TriggerStays().size(), 1u);
}

// The trigger's mask is compared with the other collider's category. One shared bit is enough:
// 0x0006 & 0x0002 is 0x0002, so the pair is reported, while 0x0004 & 0x0002 is 0.
struct MaskCase {
    const char* name;
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
    uint16_t triggerMask;
    uint16_t otherCategory;
    bool reported;
};

class TriggerMaskTest : public PhysicsWorldTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(TriggerMaskTest, TriggersHonourLayers) {
    for (BodyType moverType : {BodyType::Dynamic, BodyType::Kinematic}) {
        PhysicsWorld fresh;
        // The helpers work on the fixture's world, so a new one is swapped in for each body type.
        // Otherwise the shapes of the first pass would still be there and add events to the
        // second.
        std::swap(world, fresh);
        Circle(BodyType::Static, {0, 0}, 1.0f, true, 1, 1, GetParam().triggerMask);
        Circle(moverType, {0, 0}, 0.5f, false, 2, GetParam().otherCategory);
        EXPECT_EQ(StepEvents().size(), GetParam().reported ? 1u : 0u)
            << (moverType == BodyType::Dynamic ? "dynamic" : "kinematic");
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, TriggerMaskTest,
                         ::testing::Values(MaskCase{"Matching", 0x0004, 0x0004, true},
                                           MaskCase{"Excluded", 0x0004, 0x0002, false},
                                           MaskCase{"AnySharedBit", 0x0006, 0x0002, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- solids ------------------------------------------------------------------------

class WallTest : public PhysicsWorldTest, public ::testing::WithParamInterface<float> {};

// A fish writing its velocity every frame toward a rock is held at the rock's face,
// also at dash speed (no tunnelling through a thin wall).
TEST_P(WallTest, DrivenBodyStopsAtStaticWall) {
    // The wall's near face is at 2 - 0.1 = 1.9, so a fish of radius 0.5 rests with its centre at
    // 1.4. The loop allows 0.02 of overlap. At 300 units/s one step covers 6 units, thirty times
    // the wall's thickness, so testing only the end positions would miss it.
    Box(BodyType::Static, {2, 0}, {0.1f, 3}, 1);
    Made fish = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 2);
    for (int i = 0; i < 100; ++i) {
        world.SetVelocity(fish.body, {GetParam(), 0});
        world.Step(kDt);
        ASSERT_LT(world.GetPosition(fish.body).x, 1.4f + 0.02f) << "step " << i;
    }
    // The lower bound makes sure the fish really reached the wall and was not held back short of
    // it.
    EXPECT_GT(world.GetPosition(fish.body).x, 1.3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WallTest, ::testing::Values(5.0f, 300.0f),
                         [](const ::testing::TestParamInfo<float>& tc) {
                             return "speed_" + std::to_string(static_cast<int>(tc.param));
                         });

TEST_F(PhysicsWorldTest, SolidsHonourLayers) {
    Box(BodyType::Static, {2, 0}, {0.1f, 3}, 1);  // category 1
    BodyId ghost = world.CreateBody({.position = {0, 0}});
    ColliderDef c;
    c.mask = 0xFFFE;  // ignores category 1
    world.AddCollider(ghost, c);
    world.SetVelocity(ghost, {5, 0});
    for (int i = 0; i < 50; ++i) world.Step(kDt);
    // One second at 5 units/s takes the ghost to about 5, beyond the wall at 2. A held body would
    // have stopped before the wall's near face at 1.9.
    EXPECT_GT(world.GetPosition(ghost).x, 4.0f);
}

// --- queries -----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, OverlapCircleTestsShapesNotBoundingBoxes) {
    // Probe: radius 1 at the origin.
    Circle(BodyType::Static, {-1.4f, 0}, 0.5f, false, 1);          // 1.4 < 1.5
    Box(BodyType::Static, {0, 1.6f}, {0.5f, 0.5f}, 2, 0, 45);      // corner at 0.89
    Circle(BodyType::Static, {1.2f, 1.2f}, 0.4f, false, 3);        // 1.70 > 1.4
    Box(BodyType::Static, {1.3f, -1.3f}, {0.5f, 0.5f}, 4, 45, 0);  // face at 1.34
    Box(BodyType::Static, {0, -1.6f}, {0.5f, 0.5f}, 5);            // unrotated: 1.1
    std::vector<uint64_t> found;
    for (const OverlapHit& h : world.OverlapCircle({0, 0}, 1.0f)) {
        found.push_back(h.userData);
        EXPECT_EQ(h.body, world.GetColliderBody(h.collider));
    }
    EXPECT_THAT(found, ::testing::UnorderedElementsAre(1u, 2u));
}

// The fixture's three colliders carry user data 1, 2 and 3, and expected lists the ones that
// should get past the mask and the trigger flag.
struct QueryFilterCase {
    const char* name;
    friend void PrintTo(const QueryFilterCase& c, std::ostream* os) { *os << c.name; }
    uint16_t mask;
    bool includeTriggers;
    std::vector<uint64_t> expected;
};

class QueryFilterTest : public PhysicsWorldTest, public ::testing::WithParamInterface<QueryFilterCase> {
protected:
    void SetUp() override {
        // Three colliders on one line: a solid of layer 1 nearest, a trigger of layer 1,
        // a solid of layer 2 farthest.
        Circle(BodyType::Static, {2, 0}, 0.5f, false, 1, 0x0001);
        Circle(BodyType::Static, {4, 0}, 0.5f, true, 2, 0x0001);
        Circle(BodyType::Dynamic, {6, 0}, 0.5f, false, 3, 0x0002);
    }
};

TEST_P(QueryFilterTest, OverlapCircleFilters) {
    std::vector<uint64_t> found;
    // The probe covers x from 1 to 7, which takes in all three shapes, so only the filters decide
    // what is returned.
    for (const OverlapHit& h : world.OverlapCircle({4, 0}, 3.0f, GetParam().mask, GetParam().includeTriggers))
        found.push_back(h.userData);
    EXPECT_THAT(found, ::testing::UnorderedElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Masks, QueryFilterTest,
                         ::testing::Values(QueryFilterCase{"All", 0xFFFF, true, {1, 2, 3}},
                                           QueryFilterCase{"NoTriggers", 0xFFFF, false, {1, 3}},
                                           QueryFilterCase{"LayerOne", 0x0001, true, {1, 2}},
                                           QueryFilterCase{"LayerTwo", 0x0002, true, {3}},
                                           QueryFilterCase{"NoLayer", 0x0008, true, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Shapes that never move by themselves (query-only ones, and static ones while no
// moving shape shares their layer) are searched through a grid rather than a tree.
// The reference is the same shapes in a world where a moving body of the same layer
// sends every search through the tree: after any mix of placing, moving, turning,
// resizing, disabling and removing, every query must find the same colliders in all
// three worlds, each once, including shapes that span several cells, lie far outside
// where the first ones were, or are found by wide or early-stopped searches.
TEST(QueryOnlyIndexTest, FindsExactlyWhatTheSolversTreeFinds) {
    PhysicsWorld indexed, statics, reference;
    {
        // The moving body sits far from every probe, so it influences how the reference world
        // searches without ever showing up in its results.
        const BodyId mover = reference.CreateBody({.type = BodyType::Dynamic, .position = {5000, 5000}});
        reference.AddCollider(mover, ColliderDef{});
    }
    // One logical shape and its handles in the three worlds: a and ca for indexed, b and cb for
    // reference, s and cs for statics. Every edit has to go to all three, or the worlds stop being
    // comparable.
    struct Item {
        BodyId a, b, s;
        ColliderId ca, cb, cs;
        bool circle;
    };
    std::vector<Item> items;
    uint64_t nextTag = 1;
    auto add = [&](Vec2 at, bool circle, float size, float angle) {
        ColliderDef c;
        c.shape = circle ? ColliderDef::Shape::Circle : ColliderDef::Shape::Box;
        // Size is the radius of a circle or the half width of a box, whose half height is half of
        // that. Both are set and the shape picks the one that applies.
        c.radius = size;
        c.halfExtents = {size, size * 0.5f};
        c.isTrigger = true;
        c.mask = 0;
        // The same tag is given to the shape in all three worlds, so results can be compared by
        // tag and no handle from one world is held against another's.
        c.userData = nextTag++;
        Item it{};
        it.circle = circle;
        it.a = indexed.CreateBody({.type = BodyType::Static, .position = at, .angleDeg = angle, .queryOnly = true});
        it.b = reference.CreateBody({.type = BodyType::Static, .position = at, .angleDeg = angle});
        it.s = statics.CreateBody({.type = BodyType::Static, .position = at, .angleDeg = angle});
        it.ca = indexed.AddCollider(it.a, c);
        it.cb = reference.AddCollider(it.b, c);
        it.cs = statics.AddCollider(it.s, c);
        items.push_back(it);
    };
    // Sorting removes differences in visiting order but keeps duplicates, so a shape spanning
    // several cells and reported twice makes the lists unequal.
    auto found = [](const PhysicsWorld& w, Vec2 at, float r) {
        std::vector<uint64_t> out;
        for (const OverlapHit& h : w.OverlapCircle(at, r)) out.push_back(h.userData);
        std::sort(out.begin(), out.end());
        return out;
    };
    // A fixed seed and a small generator in place of a random device let a failing round be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        // Unsigned arithmetic wraps around by definition. The upper 24 bits are used next because
        // a float holds 24 bits exactly, which gives a fraction from 0 to just below 1.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };

    for (int i = 0; i < 60; ++i) add({next(-30, 30), next(-30, 30)}, i % 3 != 0, next(0.2f, 6.0f), next(0, 90));
    add({900, -700}, true, 1.0f, 0);  // far from the rest: the index must stretch to it
    for (int round = 0; round < 300; ++round) {
        // The 0.01 keeps the truncated index in range: with 61 items the upper limit is 60.99, so
        // the highest index is 60.
        Item& it = items[static_cast<size_t>(next(0, static_cast<float>(items.size()) - 0.01f))];
        switch (round % 6) {
            case 0: {
                const Vec2 to{next(-40, 40), next(-40, 40)};
                indexed.SetPosition(it.a, to);
                reference.SetPosition(it.b, to);
                statics.SetPosition(it.s, to);
                break;
            }
            case 1: {
                const float a = next(0, 180);
                indexed.SetAngle(it.a, a);
                reference.SetAngle(it.b, a);
                statics.SetAngle(it.s, a);
                break;
            }
            case 2:
                if (it.circle) {
                    const float r = next(0.1f, 9.0f);
                    indexed.SetColliderRadius(it.ca, r);
                    reference.SetColliderRadius(it.cb, r);
                    statics.SetColliderRadius(it.cs, r);
                }
                break;
            case 3: {
                // The state is read from one world and written to all three. Bodies can also be
                // moved, resized or destroyed while disabled, so enabling one must bring it back
                // with its current shape and place.
                const bool on = !indexed.IsBodyEnabled(it.a);
                indexed.SetBodyEnabled(it.a, on);
                reference.SetBodyEnabled(it.b, on);
                statics.SetBodyEnabled(it.s, on);
                break;
            }
            case 4: {
                const Vec2 offset{next(-3, 3), next(-3, 3)};
                indexed.SetColliderPlacement(it.ca, offset, 30);
                reference.SetColliderPlacement(it.cb, offset, 30);
                statics.SetColliderPlacement(it.cs, offset, 30);
                break;
            }
            default:
                indexed.DestroyBody(it.a);
                reference.DestroyBody(it.b);
                statics.DestroyBody(it.s);
                // The last item takes the freed place, which keeps the list dense, and the add
                // that follows restores its length. The reference must not be used after that, as
                // the list has changed underneath it.
                it = items.back();
                items.pop_back();
                add({next(-30, 30), next(-30, 30)}, round % 4 != 0, next(0.2f, 6.0f), next(0, 90));
                break;
        }
        indexed.Step(kDt);
        reference.Step(kDt);
        statics.Step(kDt);
        for (int q = 0; q < 8; ++q) {
            const Vec2 at{next(-45, 45), next(-45, 45)};
            // The first query of each round is wide, with a radius of 8 to 25, and the other seven
            // are small, so both extents are tried after every edit.
            const float r = q == 0 ? next(8, 25) : next(0.05f, 4);
            const auto expected = found(reference, at, r);
            ASSERT_EQ(found(indexed, at, r), expected) << "round " << round << " query " << q;
            ASSERT_EQ(found(statics, at, r), expected) << "round " << round << " query " << q;
        }
        // Random probes stay within 45 of the origin and would never reach the distant shape.
        // Comparing with the reference instead of a fixed tag keeps this valid after that shape
        // has been moved or destroyed.
        ASSERT_EQ(found(indexed, {900, -700}, 2), found(reference, {900, -700}, 2));
        ASSERT_EQ(found(statics, {900, -700}, 2), found(reference, {900, -700}, 2));
        // A search stopped at its first hit still finds one whenever there is one.
        const Vec2 at{next(-30, 30), next(-30, 30)};
        const int expectedVisits = found(reference, at, 3).empty() ? 0 : 1;
        for (const PhysicsWorld* w : {&indexed, &statics}) {
            int visits = 0;
            // The callback returns false on its first call, because ++visits is then 1. Any
            // further call would push the count to 2, so this checks both that a hit is found and
            // that the search really stops.
            w->ForEachOverlap(at, 3, 0xFFFF, true, [&visits](const OverlapHit&) { return ++visits < 1; });
            ASSERT_EQ(visits, expectedVisits) << "round " << round;
        }
    }
}

// A shape parked far from the others cannot stretch the grid across the distance; it
// is still found, and so are the rest.
TEST(QueryOnlyIndexTest, AShapeFarFromTheRestIsStillFound) {
    PhysicsWorld w;
    ColliderDef c;
    c.mask = 0;
    auto add = [&](Vec2 at, uint64_t tag) {
        c.userData = tag;
        w.AddCollider(w.CreateBody({.type = BodyType::Static, .position = at, .queryOnly = true}), c);
    };
    add({0, 0}, 1);
    // The other two shapes lie near the origin, millions of units away. Whole numbers of this size
    // are still exact in a float, so the probe below lands on the very same centre.
    add({3e6f, -2e6f}, 2);
    add({5, 5}, 3);
    auto tags = [&](Vec2 at) {
        std::vector<uint64_t> out;
        for (const OverlapHit& h : w.OverlapCircle(at, 1)) out.push_back(h.userData);
        return out;
    };
    EXPECT_EQ(tags({0, 0}), std::vector<uint64_t>{1});
    EXPECT_EQ(tags({3e6f, -2e6f}), std::vector<uint64_t>{2});
    EXPECT_EQ(tags({5, 5}), std::vector<uint64_t>{3});
}

TEST_F(PhysicsWorldTest, OverlapCircleSkipsDisabledBodies) {
    Made m = Circle(BodyType::Dynamic, {0, 0}, 0.5f, false, 1);
    world.SetBodyEnabled(m.body, false);
    EXPECT_TRUE(world.OverlapCircle({0, 0}, 1.0f).empty());
    // A radius of 0 tests a single point. It lies at the disabled circle's centre, so a result
    // here could only come from the body being treated as enabled.
    EXPECT_TRUE(world.OverlapCircle({0, 0}, 0.0f).empty());
}

TEST_F(PhysicsWorldTest, RayCastReturnsTheNearestAcceptedHit) {
    Made wall = Box(BodyType::Static, {6, 0}, {0.5f, 2}, 3);
    Made rock = Circle(BodyType::Static, {3, 0}, 0.5f, false, 1, 0x0002);
    Circle(BodyType::Static, {1.5f, 0}, 0.25f, true, 9);  // a trigger, nearest of all

    auto hit = world.RayCast({0, 0}, {10, 0}, 0xFFFF);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, rock.collider);
    EXPECT_EQ(hit->body, rock.body);
    EXPECT_EQ(hit->userData, 1u);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.25f, 1e-4f);

    hit = world.RayCast({0, 0}, {10, 0}, 0x0001);  // the rock's layer excluded
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall.collider);
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-4f);

    hit = world.RayCast({0, 0}, {10, 0}, 0xFFFF, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userData, 9u);

    EXPECT_FALSE(world.RayCast({0, 0}, {0, 10}, 0xFFFF));  // misses everything
    EXPECT_FALSE(world.RayCast({0, 0}, {0, 0}, 0xFFFF));   // degenerate
    EXPECT_FALSE(world.RayCast({0, 0}, {2, 0}, 0xFFFF));   // stops short
}

// --- handles -----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, StaleIdsAreHarmless) {
    Made old = Circle(BodyType::Dynamic, {1, 1}, 0.5f, false, 7);
    world.DestroyBody(old.body);
    Made next = Circle(BodyType::Dynamic, {5, 5}, 0.5f, false, 8);
    // The test needs the slot to be taken again. Otherwise a stale handle would point at an empty
    // slot and could not affect a live body.
    ASSERT_EQ(next.body.index, old.body.index);

    // Three sorts of bad handle: one whose slot now belongs to another body, a default one, and
    // one with an index far beyond the bodies that exist. Setters must do nothing for them and
    // getters return zero values.
    for (BodyId stale : {old.body, BodyId{}, BodyId{999, 1}}) {
        world.SetPosition(stale, {0, 0});
        world.SetVelocity(stale, {9, 9});
        world.SetAngle(stale, 90);
        world.SetBodyEnabled(stale, false);
        world.DestroyBody(stale);
        EXPECT_FALSE(world.Contains(stale));
        EXPECT_EQ(world.GetPosition(stale), Vec2{});
        EXPECT_EQ(world.GetVelocity(stale), Vec2{});
        EXPECT_EQ(world.GetAngle(stale), 0.0f);
        EXPECT_EQ(world.GetBodyUserData(stale), 0u);
        EXPECT_FALSE(world.IsBodyEnabled(stale));
        EXPECT_FALSE(world.AddCollider(stale, {}).IsValid());
    }
    for (ColliderId stale : {old.collider, ColliderId{}, ColliderId{999, 1}}) {
        world.SetColliderRadius(stale, 3);
        world.RemoveCollider(stale);
        EXPECT_FALSE(world.Contains(stale));
        EXPECT_EQ(world.GetColliderUserData(stale), 0u);
        EXPECT_FALSE(world.GetColliderBody(stale).IsValid());
    }
    // The body now in the reused slot was touched by none of the calls above.
    EXPECT_EQ(world.BodyCount(), 1u);
    // The stale calls tried to disable, move, speed up and destroy, so each getter here would
    // reveal one of them having reached the new body.
    EXPECT_TRUE(world.IsBodyEnabled(next.body));
    EXPECT_EQ(world.GetPosition(next.body), (Vec2{5, 5}));
    EXPECT_EQ(world.GetVelocity(next.body), Vec2{});
    EXPECT_EQ(world.GetBodyUserData(next.body), 8u);
    EXPECT_FLOAT_EQ(world.GetColliderRadius(next.collider), 0.5f);
    EXPECT_EQ(world.GetColliderBody(next.collider), next.body);
}

TEST_F(PhysicsWorldTest, BodyStateRoundTripsInWorldUnitsAndDegrees) {
    BodyId b = world.CreateBody({.position = {1, 2}, .angleDeg = 30, .userData = 5});
    EXPECT_EQ(world.GetPosition(b), (Vec2{1, 2}));
    EXPECT_NEAR(world.GetAngle(b), 30.0f, 1e-4f);
    world.SetVelocity(b, {2, 0});
    world.Step(0.5f);
    // Half a second at 2 units/s adds 1 to the starting x of 1. The angle set below reads back as
    // -90, not as 270.
    EXPECT_NEAR(world.GetPosition(b).x, 2.0f, 1e-4f);
    world.SetAngle(b, -90);
    EXPECT_NEAR(world.GetAngle(b), -90.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, BadValuesFallBackSafely) {
    BodyId b = world.CreateBody({.position = {NAN, 0}, .angleDeg = INFINITY});
    // One bad component rejects the whole position, so the body starts at the origin and not at a
    // partly kept value.
    EXPECT_EQ(world.GetPosition(b), Vec2{});
    world.SetPosition(b, {1, 1});
    // On an existing body a bad position is dropped as a whole, so the last good one, (1, 1),
    // stays in place.
    world.SetPosition(b, {INFINITY, 0});
    world.SetVelocity(b, {NAN, 0});
    EXPECT_EQ(world.GetPosition(b), (Vec2{1, 1}));
    ColliderDef tiny;
    tiny.radius = -2;
    ColliderId c = world.AddCollider(b, tiny);
    // A radius of -2 is raised to the smallest allowed, 0.01, and the collider is still created.
    EXPECT_FLOAT_EQ(world.GetColliderRadius(c), 0.01f);
    ColliderDef flat;
    flat.shape = ColliderDef::Shape::Box;
    flat.halfExtents = {0, NAN};
    EXPECT_TRUE(world.AddCollider(b, flat).IsValid());
    world.Step(-1);
    world.Step(NAN);
    // A normal step follows the negative and the NaN one, so a bad value stored by either would
    // have the chance to spread into the position.
    world.Step(kDt);
    EXPECT_TRUE(std::isfinite(world.GetPosition(b).x));
}

}  // namespace
}  // namespace eng
