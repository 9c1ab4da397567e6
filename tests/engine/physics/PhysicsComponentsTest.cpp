#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace {

using eng::Collider;
using eng::Engine;
using eng::GameObject;

/// Records trigger callbacks as "<me>:<kind>:<other>".
struct Listener : eng::Component {
    std::vector<std::string>* out = nullptr;
    bool insideStep = false;
    void OnTriggerEnter(Collider& o) override { out->push_back(gameObject()->name + ":enter:" + o.gameObject()->name); }
    void OnTriggerExit(Collider& o) override { out->push_back(gameObject()->name + ":exit:" + o.gameObject()->name); }
};

GameObject* MakeCircle(Engine& e, const std::string& name, eng::Vec2 at, float r, bool trigger) {
    GameObject* o = e.CreateObject(name);
    o->transform().SetLocalPosition(eng::Vec3::FromXZ(at));
    auto* c = o->AddComponent<Collider>();
    c->radius = r;
    c->isTrigger = trigger;
    c->Refresh();
    return o;
}

TEST(PhysicsComponentsTest, TriggerEnterAndExitReachComponentsOfBothMovingSides) {
    Engine engine;
    std::vector<std::string> events;
    // A moving solid fish and a moving trigger (a glove), heading towards each other.
    GameObject* fish = engine.CreateObject("fish");
    fish->transform().SetLocalPosition({-3, 0, 0});
    fish->AddComponent<eng::Rigidbody>();
    fish->AddComponent<Collider>()->radius = 0.5f;
    fish->AddComponent<Listener>()->out = &events;
    fish->GetComponent<eng::Rigidbody>()->SetVelocity({3, 0});

    GameObject* glove = MakeCircle(engine, "glove", {3, 0}, 0.5f, true);
    glove->AddComponent<Listener>()->out = &events;
    auto* gloveBody = glove->AddComponent<eng::Rigidbody>();
    gloveBody->SetBodyType(eng::BodyType::Kinematic);
    gloveBody->SetVelocity({-3, 0});

    for (int i = 0; i < 60 && events.empty(); ++i) engine.StepFrame(0.02);
    ASSERT_EQ(events, (std::vector<std::string>{"glove:enter:fish", "fish:enter:glove"}));
    EXPECT_LT(fish->transform().Position().x, 0.0f);  // the body moved the transform
    events.clear();
    for (int i = 0; i < 120 && events.empty(); ++i) engine.StepFrame(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"glove:exit:fish", "fish:exit:glove"}));
}

// The exit of a pair whose solid was destroyed is still pending when a new collider
// takes the freed registry slot: it must reach nobody, least of all the newcomer.
// A carried shape is placed again only when something between it and its body, or
// the body's own turn or scale, changed: each of those must still move the shape after
// steps in which nothing did.
TEST(PhysicsComponentsTest, ACarriedShapeFollowsTurnsAndScalesAnywhereBetweenItAndItsBody) {
    Engine engine;
    GameObject* fish = engine.CreateObject("fish");
    fish->AddComponent<eng::Rigidbody>();
    fish->AddComponent<Collider>()->radius = 0.3f;
    GameObject* root = engine.CreateObject("root", fish);  // turned towards the heading
    GameObject* glove = engine.CreateObject("glove", root);
    glove->transform().SetLocalPosition({0, 0, 2});  // ahead: +z
    auto* c = glove->AddComponent<Collider>();
    c->radius = 0.3f;
    c->isTrigger = true;
    c->Refresh();
    auto& physics = eng::PhysicsSystem::Of(engine);
    auto gloveAt = [&](eng::Vec2 p) {
        for (Collider* hit : physics.OverlapCircle(p, 0.05f))
            if (hit == c) return true;
        return false;
    };
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) engine.StepFrame(0.02);
    };
    settle();
    EXPECT_TRUE(gloveAt({0, 2}));

    struct Case {
        const char* what;
        std::function<void()> change;
        eng::Vec2 expected;
    };
    const Case cases[] = {
        {"the middle object turns",
         [&] {
             root->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {2, 0}},
        {"the body's object turns",
         [&] {
             fish->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {0, -2}},
        {"the body's object grows",
         [&] {
             fish->transform().SetLocalScale({2, 2, 2});
         },
         {0, -4}},
        {"the shape's own object moves",
         [&] {
             glove->transform().SetLocalPosition({0, 0, 1});
         },
         {0, -2}},
    };
    for (const Case& k : cases) {
        k.change();
        settle();
        EXPECT_TRUE(gloveAt(k.expected)) << k.what;
    }
    EXPECT_NEAR(physics.world().GetColliderRadius(c->Id()), 0.6f, 1e-4f);  // grown with the body
}

TEST(PhysicsComponentsTest, APendingExitOfADestroyedColliderNeverReachesTheColliderThatReusesItsSlot) {
    Engine engine;
    std::vector<std::string> events;
    GameObject* zone = MakeCircle(engine, "zone", {0, 0}, 2, true);
    zone->AddComponent<Listener>()->out = &events;
    GameObject* fish = MakeCircle(engine, "fish", {0.5f, 0}, 0.5f, false);
    fish->AddComponent<eng::Rigidbody>();
    engine.StepFrame(0.02);
    ASSERT_EQ(events, (std::vector<std::string>{"zone:enter:fish"}));
    events.clear();

    engine.DestroyImmediate(fish);
    GameObject* newcomer = MakeCircle(engine, "newcomer", {40, 0}, 0.5f, false);
    newcomer->AddComponent<Listener>()->out = &events;
    for (int i = 0; i < 3; ++i) engine.StepFrame(0.02);
    EXPECT_TRUE(events.empty()) << events.front();
    // The newcomer is a collider like any other once it does touch something.
    newcomer->transform().SetPosition({1, 0, 0});
    newcomer->AddComponent<eng::Rigidbody>();
    engine.StepFrame(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"zone:enter:newcomer", "newcomer:enter:zone"}));
}

TEST(PhysicsComponentsTest, OverlapQueryFindsCollidersAndFollowsScaleAndActivation) {
    Engine engine;
    GameObject* a = MakeCircle(engine, "a", {0, 0}, 0.5f, false);
    MakeCircle(engine, "b", {5, 0}, 0.5f, true);
    auto& physics = eng::PhysicsSystem::Of(engine);
    engine.StepFrame(0.02);
    auto near = physics.OverlapCircle({1.2f, 0}, 0.5f);
    EXPECT_TRUE(near.empty());
    a->transform().SetLocalScale({2, 2, 2});  // radius 1 now
    engine.StepFrame(0.02);
    near = physics.OverlapCircle({1.2f, 0}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), a);
    a->SetActive(false);
    EXPECT_TRUE(physics.OverlapCircle({1.2f, 0}, 0.5f).empty());
    EXPECT_EQ(physics.OverlapCircle({5, 0}, 0.1f).size(), 1u);
    EXPECT_TRUE(physics.OverlapCircle({5, 0}, 0.1f, 0xFFFF, false).empty());
}

TEST(PhysicsComponentsTest, AStaticColliderFollowsItsObjectAndItsParentWhenMoved) {
    Engine engine;
    GameObject* container = engine.CreateObject("container");
    GameObject* rock = engine.CreateObject("rock", container);
    auto* c = rock->AddComponent<Collider>();
    c->isStatic = true;
    c->Refresh();
    auto& physics = eng::PhysicsSystem::Of(engine);
    auto at = [&](eng::Vec2 p) { return physics.OverlapCircle(p, 0.1f).size() == 1; };
    engine.StepFrame(0.02);
    EXPECT_TRUE(at({0, 0}));
    for (int i = 0; i < 3; ++i) engine.StepFrame(0.02);  // nothing moved: stays
    EXPECT_TRUE(at({0, 0}));
    rock->transform().SetLocalPosition({3, 0, 0});
    engine.StepFrame(0.02);
    EXPECT_TRUE(at({3, 0}));
    container->transform().SetLocalPosition({0, 0, 4});
    engine.StepFrame(0.02);
    EXPECT_TRUE(at({3, 4}));
    EXPECT_FALSE(at({3, 0}));
    c->radius = 2;  // a new size is picked up without a Refresh, as for moving colliders
    engine.StepFrame(0.02);
    EXPECT_TRUE(at({4.8f, 4}));
}

TEST(PhysicsComponentsTest, ASolidWallStopsADynamicBody) {
    Engine engine;
    GameObject* wall = engine.CreateObject("wall");
    wall->transform().SetLocalPosition({2, 0, 0});
    auto* box = wall->AddComponent<Collider>();
    box->shape = eng::ColliderDef::Shape::Box;
    box->halfExtents = {0.5f, 5};
    box->Refresh();
    GameObject* fish = engine.CreateObject("fish");
    fish->AddComponent<eng::Rigidbody>()->SetVelocity({5, 0});
    fish->AddComponent<Collider>()->radius = 0.5f;
    for (int i = 0; i < 100; ++i) engine.StepFrame(0.02);
    EXPECT_LT(fish->transform().Position().x, 1.05f);
}

TEST(PhysicsComponentsTest, ChildCollidersRideTheirParentsBodyAndFollowAReparenting) {
    Engine engine;
    std::vector<std::string> events;
    auto makeFish = [&](const std::string& name, eng::Vec2 at) {
        GameObject* fish = engine.CreateObject(name);
        fish->transform().SetLocalPosition(eng::Vec3::FromXZ(at));
        fish->AddComponent<eng::Rigidbody>();
        fish->AddComponent<Collider>()->radius = 0.5f;
        return fish;
    };
    GameObject* a = makeFish("a", {0, 0});
    GameObject* b = makeFish("b", {10, 0});
    // A glove ahead of fish a, overlapping a's own body: parts of one body never pair.
    GameObject* glove = engine.CreateObject("glove", a);
    glove->transform().SetLocalPosition({0.8f, 0, 0});
    auto* gloveCollider = glove->AddComponent<Collider>();
    gloveCollider->radius = 0.5f;
    gloveCollider->isTrigger = true;
    gloveCollider->Refresh();
    glove->AddComponent<Listener>()->out = &events;
    auto* bodyA = a->GetComponent<eng::Rigidbody>();
    EXPECT_EQ(gloveCollider->AttachedRigidbody(), bodyA);

    auto& physics = eng::PhysicsSystem::Of(engine);
    engine.StepFrame(0.02);
    EXPECT_TRUE(events.empty()) << events.front();
    // The body moves the glove with it; a turn of the glove's object moves its shape.
    bodyA->SetVelocity({5, 0});
    for (int i = 0; i < 10; ++i) engine.StepFrame(0.02);
    bodyA->SetVelocity({});
    const float ax = a->transform().Position().x;
    EXPECT_NEAR(ax, 1.0f, 0.05f);
    ASSERT_EQ(physics.OverlapCircle({ax + 0.8f, 0}, 0.1f, 0xFFFF).size(), 1u);
    glove->transform().SetLocalPosition({0, 0, 0.8f});
    engine.StepFrame(0.02);
    EXPECT_TRUE(physics.OverlapCircle({ax + 0.8f, 0}, 0.1f, 0xFFFF).empty());
    auto hits = physics.OverlapCircle({ax, 0.8f}, 0.1f, 0xFFFF);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], gloveCollider);

    // Handed to fish b: it now rides b's body and touches a only when brought to it.
    glove->SetParent(b, false);
    EXPECT_EQ(gloveCollider->AttachedRigidbody(), b->GetComponent<eng::Rigidbody>());
    engine.StepFrame(0.02);
    EXPECT_TRUE(events.empty()) << events.front();
    glove->transform().SetLocalPosition({ax - 10.0f + 0.8f, 0, 0});
    engine.StepFrame(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"glove:enter:a"}));

    // Without a body above it the glove gets one of its own and still follows its object.
    b->GetComponent<eng::Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(gloveCollider->AttachedRigidbody(), nullptr);
    glove->transform().SetLocalPosition({0, 0, 5});
    engine.StepFrame(0.02);
    hits = physics.OverlapCircle({10, 5}, 0.1f, 0xFFFF);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], gloveCollider);
}

}  // namespace
