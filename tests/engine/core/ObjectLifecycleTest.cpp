/*
 * Checks the engine's object model by what it does to components: the order of their hooks,
 * activation, deferred destruction, copying, cached world poses and scene loading. Recorder
 * components append each hook to the shared g_events, and a test steps frames and compares that
 * log. Most lifecycle tests clear the log again after setting up, so that only the step under test
 * is compared. Frame lengths matter: a fixed step is 0.02 s, so a first frame of 1/60 s runs none.
 * The transform and scene tests build their own Engine and look at poses and objects instead of
 * the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Engine.h"

namespace {

using eng::Engine;
using eng::GameObject;
using eng::Transform;

// Shared by all recorders, so its order is the order of the calls across objects. It outlives each
// test's engine, whose recorders may still write here while it is torn down.
std::vector<std::string> g_events;

/// Writes every hook it receives into g_events, prefixed with its label.
class Recorder : public eng::Cloneable<Recorder> {
public:
    std::string label = "r";
    int updates = 0;
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    // Counts as well as logs, so a test can follow one component without picking its lines out of
    // the log.
    void Update() override {
        ++updates;
        g_events.push_back(label + ".Update");
    }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Drops whatever an earlier test left in the log.
    void SetUp() override { g_events.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrderOverAFrame) {
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable have already run when AddComponent returns; Start waits for the next
    // frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_events.clear();
    engine.StepFrame(0.02);  // exactly one fixed step
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivation) {
    GameObject* o = engine.CreateObject("o");
    // The object is switched off before it gets the component; otherwise Awake would run inside
    // AddComponent.
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    engine.StepFrame(1.0 / 60);
    EXPECT_TRUE(g_events.empty());
    // Both hooks run inside this call, without waiting for a frame.
    o->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenParentFirstAndReactivationDoesNotAwakeAgain) {
    GameObject* p = engine.CreateObject("p");
    GameObject* c = engine.CreateObject("c", p);
    p->AddComponent<Recorder>("p");
    c->AddComponent<Recorder>("c");
    engine.StepFrame(1.0 / 60);
    g_events.clear();
    p->SetActive(false);
    // The child's own flag stays set while its parent is off, which is how it comes back by itself
    // when the parent does.
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    g_events.clear();
    p->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrameChildrenFirst) {
    GameObject* p = engine.CreateObject("p");
    GameObject* c = engine.CreateObject("c", p);
    auto* rp = p->AddComponent<Recorder>("p");
    c->AddComponent<Recorder>("c");
    eng::Ref<Recorder> ref(rp);
    engine.StepFrame(1.0 / 60);
    g_events.clear();

    // Destroys its victim on every Update, so only one frame may be stepped with it: in a second
    // one the pointer would be stale.
    struct Killer : eng::Component {
        GameObject* victim = nullptr;
        void Update() override { engine().Destroy(victim); }
    };
    engine.CreateObject("k")->AddComponent<Killer>()->victim = p;
    // The earlier 1/60 s and this 0.02 s add up to about 0.037 s, enough for one fixed step and
    // not two, so each recorder logs a single FixedUpdate.
    engine.StepFrame(0.02);
    // Both recorders updated in that frame (they come first); once marked they get no
    // more per-frame hooks, and at the end of the frame the destroy order follows.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update",
                                                  "p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    // The Ref notices that its component is gone, where the raw pointer rp would dangle.
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.FindObject("p"), nullptr);
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : eng::Component {
        bool done = false;
        void Update() override {
            // Without this guard another recorder would be added each frame.
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>("n");
        }
    };
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<Spawner>();
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
    g_events.clear();
    engine.StepFrame(1.0 / 60);
    // Only the first event is compared: two frames of 1/60 s pass 0.02 s, so a fixed step also
    // falls into this frame, after Start.
    EXPECT_EQ(g_events.front(), "n.Start");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButItsObjectStaysActive) {
    GameObject* o = engine.CreateObject("o");
    auto* r = o->AddComponent<Recorder>("a");
    // Disabled before its first frame, so the component has yet to start when it is enabled again.
    r->SetEnabled(false);
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(r->updates, 1);
}

// Components that skip a phase are left out of it; that must never cost a component
// the phases it does use, however it was toggled in between.
TEST_F(LifecycleTest, PhasesAComponentUsesKeepComingAfterThoseItSkipsAreDropped) {
    struct LateOnly : eng::Component {
        int lates = 0;
        void LateUpdate() override { ++lates; }
    };
    // Uses no phase at all and sits between the two others, so leaving it out must not disturb its
    // neighbours.
    struct Idle : eng::Component {};
    GameObject* o = engine.CreateObject("o");
    auto* late = o->AddComponent<LateOnly>();
    o->AddComponent<Idle>();
    auto* r = o->AddComponent<Recorder>("r");
    for (int i = 0; i < 3; ++i) engine.StepFrame(1.0 / 60);
    EXPECT_EQ(late->lates, 3);
    EXPECT_EQ(r->updates, 3);
    // One frame passes with the object off and counts for nobody, then one with only late
    // disabled, then two with both on: late gets 3 + 0 + 0 + 2 = 5 and r gets 3 + 0 + 1 + 2 = 6.
    o->SetActive(false);
    engine.StepFrame(1.0 / 60);
    o->SetActive(true);
    late->SetEnabled(false);
    engine.StepFrame(1.0 / 60);
    late->SetEnabled(true);
    for (int i = 0; i < 2; ++i) engine.StepFrame(1.0 / 60);
    EXPECT_EQ(late->lates, 5);
    EXPECT_EQ(r->updates, 6);
}

// Only enabled components sit in the per-frame lists, so enabling one during a pass
// inserts it: it must still run in registration order, later in the same pass when it
// comes after the caller, from the next frame when it comes before, and never twice.
TEST_F(LifecycleTest, ComponentsEnabledDuringAPassKeepTheirPlaceInTheOrder) {
    struct Toggler : Recorder {
        using Recorder::Recorder;
        std::function<void()> onUpdate;
        void Update() override {
            // Logs its own update first, so the log shows b before whatever the callback sets off.
            Recorder::Update();
            if (onUpdate) onUpdate();
        }
    };
    GameObject* o = engine.CreateObject("o");
    auto* a = o->AddComponent<Recorder>("a");
    auto* b = o->AddComponent<Toggler>("b");
    auto* c = o->AddComponent<Recorder>("c");
    GameObject* later = engine.CreateObject("later");
    later->AddComponent<Recorder>("d");  // read back through its events
    engine.StepFrame(1.0 / 60);          // everyone has started
    a->SetEnabled(false);
    later->SetActive(false);
    engine.StepFrame(1.0 / 60);  // their places in the lists are gone now
    b->onUpdate = [&] {
        a->SetEnabled(true);     // before b: from the next frame
        later->SetActive(true);  // after b: later in this pass
        // c comes after b and has not had its turn yet, so it loses its update in this very pass.
        c->SetEnabled(false);
        // Runs the change once only, or c would be disabled again in the next frame. It stays last
        // because it destroys the lambda that is running, captures included.
        b->onUpdate = nullptr;
    };
    // The dot in the suffix matters: it keeps out FixedUpdate and LateUpdate, so the result does
    // not depend on whether a fixed step fell into the frame.
    auto updates = [] {
        std::vector<std::string> out;
        for (const std::string& e : g_events)
            if (e.ends_with(".Update")) out.push_back(e);
        return out;
    };
    g_events.clear();
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b.Update", "d.Update"}));
    g_events.clear();
    // Enabled between frames, so c is back in its old place for the whole of the next pass.
    c->SetEnabled(true);
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update"}));
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInternalReferences) {
    // The copied pointer still names the template's child until OnCloned swaps it for the matching
    // object in the new tree.
    struct Holder : eng::Cloneable<Holder> {
        GameObject* child = nullptr;
        void OnCloned(const eng::CloneMap& map) override { child = map.Map(child); }
    };
    GameObject* templ = engine.CreateTemplate("fish");
    templ->tag = "Bot";
    // An object created under a template belongs to it, so the tail is copied along and gets no
    // hooks of its own there.
    GameObject* tail = engine.CreateObject("tail", templ);
    tail->transform().SetLocalPosition({0, 0, -1});
    templ->AddComponent<Recorder>("t");
    templ->AddComponent<Holder>()->child = tail;
    EXPECT_TRUE(g_events.empty()) << "templates receive no hooks";

    GameObject* a = engine.Instantiate(*templ);
    GameObject* b = engine.Instantiate(*templ);
    // Each copy wakes inside Instantiate, and both log as "t" because the label is copied too.
    EXPECT_EQ(g_events, (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Awake", "t.OnEnable"}));
    EXPECT_EQ(a->tag, "Bot");
    ASSERT_EQ(a->ChildCount(), 1u);
    EXPECT_EQ(a->GetComponent<Holder>()->child, a->GetChild(0));
    EXPECT_EQ(b->GetComponent<Holder>()->child, b->GetChild(0));
    EXPECT_NE(a->GetChild(0), tail);
    // Moving one copy must leave the other alone: b stays at the origin, with its tail one unit
    // behind.
    a->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(b->GetChild(0)->transform().Position(), (eng::Vec3{0, 0, -1}));
}

// A component's copy keeps exactly its listed settings, a subclass's copy its base's
// list as well, and every listed reference into the copied tree points at the copy
// while one to an object outside the tree is kept.
struct Spark : eng::Copied<Spark> {
    // A component without settings still gives a list, an empty one.
    static constexpr auto CopiedFields() { return std::tuple<>(); }
};
struct Glow : eng::Copied<Glow> {
    float seconds = 1;               // listed
    GameObject* tip = nullptr;       // listed, inside the tree
    GameObject* target = nullptr;    // listed, outside the tree
    Spark* spark = nullptr;          // listed component
    Transform* pivot = nullptr;      // listed transform
    std::vector<GameObject*> parts;  // listed list of references
    float left = 0;                  // state: not listed
    // Pointers to the members a copy takes over. A field left out, such as left, starts at its
    // default in the copy, so a new setting has to be added here to survive copying.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&Glow::seconds, &Glow::tip, &Glow::target, &Glow::spark, &Glow::pivot, &Glow::parts);
    }
};
// Lists only what it adds; naming Glow as the base brings in Glow's own list.
struct BrightGlow : eng::Copied<BrightGlow, Glow> {
    int level = 1;
    static constexpr auto CopiedFields() { return std::make_tuple(&BrightGlow::level); }
};

TEST_F(LifecycleTest, ACopyKeepsTheListedSettingsAndItsReferencesFollowTheCopiedTree) {
    GameObject* outside = engine.CreateObject("outside");
    GameObject* templ = engine.CreateTemplate("fx");
    GameObject* tip = engine.CreateObject("tip", templ);
    auto* glow = templ->AddComponent<BrightGlow>();
    // The values all differ from the defaults, so a setting that was not copied would show, and so
    // would a left that was.
    glow->seconds = 3;
    glow->level = 2;
    glow->left = 9;
    glow->tip = tip;
    glow->target = outside;
    glow->spark = tip->AddComponent<Spark>();
    glow->pivot = &tip->transform();
    // One reference inside the tree and one outside, so a single list has to be remapped in part
    // while keeping its order.
    glow->parts = {tip, outside};
    // The enabled flag is in no list, yet a copy carries it over.
    glow->SetEnabled(false);

    GameObject* copy = engine.Instantiate(*templ);
    auto* c = copy->GetComponent<BrightGlow>();
    ASSERT_NE(c, nullptr);
    GameObject* copiedTip = copy->GetChild(0);
    EXPECT_EQ(c->seconds, 3);
    EXPECT_EQ(c->level, 2);
    EXPECT_EQ(c->left, 0) << "state starts as in a new component";
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->tip, copiedTip);
    EXPECT_EQ(c->target, outside);
    EXPECT_EQ(c->spark, copiedTip->GetComponent<Spark>());
    EXPECT_EQ(c->pivot, &copiedTip->transform());
    EXPECT_EQ(c->parts, (std::vector<GameObject*>{copiedTip, outside}));
}

TEST(TransformTest, WorldPositionFollowsParentRotationAndScale) {
    Engine engine;
    GameObject* p = engine.CreateObject("p");
    GameObject* c = engine.CreateObject("c", p);
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), turns to (2, 0, 0) and
    // lands at x = 10 + 2 = 12.
    eng::Vec3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // With true the world pose is kept and the local values are worked out anew: without a parent
    // the scale of 2 becomes the child's own, and back under p the local z is (12 - 10) / 2 = 1.
    c->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().Position().x, 12, 1e-4);
    EXPECT_NEAR(c->transform().LocalScale().x, 2, 1e-4);
    c->SetParent(p, true);
    EXPECT_NEAR(c->transform().LocalPosition().z, 1, 1e-4);
}

// World poses are cached: every way an ancestor can move must reach the
// descendants that were already read, however deep.
TEST(TransformTest, CachedWorldPoseFollowsEveryChangeAbove) {
    Engine engine;
    GameObject* root = engine.CreateObject("root");
    GameObject* mid = engine.CreateObject("mid", root);
    GameObject* leaf = engine.CreateObject("leaf", mid);
    leaf->transform().SetLocalPosition({0, 0, 1});
    const eng::Transform& t = leaf->transform();
    EXPECT_EQ(t.Position(), (eng::Vec3{0, 0, 1}));

    uint64_t seen = t.ChangeCount();
    // Reads the pose after comparing the counts, so the next change is always tested against a
    // pose that has already been cached.
    auto changedSinceLastLook = [&] {
        const bool changed = t.ChangeCount() != seen;
        (void)t.WorldPose();
        seen = t.ChangeCount();
        return changed;
    };
    EXPECT_FALSE(changedSinceLastLook());

    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_TRUE(changedSinceLastLook());
    EXPECT_EQ(t.Position(), (eng::Vec3{10, 0, 1}));

    // The leaf's offset of 1 is scaled to 3, and the turn of the root below swings it onto x,
    // giving 10 + 3 = 13.
    mid->transform().SetLocalScale({3, 3, 3});
    EXPECT_TRUE(changedSinceLastLook());
    EXPECT_NEAR(t.Position().z, 3, 1e-5);

    root->transform().SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
    EXPECT_TRUE(changedSinceLastLook());
    EXPECT_NEAR(t.Position().x, 13, 1e-4);
    EXPECT_NEAR(t.Position().z, 0, 1e-4);

    // Writing the value it already has is no change.
    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_FALSE(changedSinceLastLook());

    // Two changes before anyone looks: the second must not be lost.
    root->transform().SetLocalPosition({20, 0, 0});
    mid->transform().SetLocalScale({1, 1, 1});
    // 20 plus the offset, back at 1. With the second change lost this would still read 23.
    EXPECT_NEAR(t.Position().x, 21, 1e-4);

    // A new parent without keeping the world position: the leaf now sits under it.
    GameObject* other = engine.CreateObject("other");
    other->transform().SetLocalPosition({-5, 0, 0});
    // With false the local values stay and the world pose changes. The quarter turn belonged to
    // the old root, so the leaf's offset points along z again, from x = -5.
    mid->SetParent(other, false);
    EXPECT_TRUE(changedSinceLastLook());
    EXPECT_NEAR(t.Position().x, -5, 1e-4);
    EXPECT_NEAR(t.Position().z, 1, 1e-4);

    // A copy read during its own copying still lands where its new parent is.
    struct ReadsPoseWhenCopied : eng::Cloneable<ReadsPoseWhenCopied> {
        // Reading here can cache a pose while the copy is still being put together; that pose must
        // not stick.
        void OnCloned(const eng::CloneMap&) override { (void)transform().Position(); }
    };
    GameObject* templ = engine.CreateTemplate("templ");
    templ->AddComponent<ReadsPoseWhenCopied>();
    GameObject* copy = engine.Instantiate(*templ, other);
    EXPECT_EQ(copy->transform().Position(), (eng::Vec3{-5, 0, 0}));
}

TEST(TransformTest, EulerRoundTrip) {
    // 270 has to come back as 270 and not as the equal angle -90.
    for (float y : {0.f, 45.f, 90.f, 179.f, 270.f}) {
        eng::Quat q = eng::Quat::FromEuler({0, y, 0});
        EXPECT_NEAR(q.ToEuler().y, y, 1e-3) << y;
    }
}

TEST(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    Engine engine;
    std::vector<std::string> loaded;
    // Notes each scene as it is reported loaded, so order and repeats would both show.
    engine.sceneLoaded.Connect([&](eng::Scene& s, eng::LoadSceneMode) { loaded.push_back(s.name()); });
    engine.RegisterScene("A", [](Engine& e, eng::Scene&) { e.CreateObject("fromA"); });
    engine.RegisterScene("B", [](Engine& e, eng::Scene&) { e.CreateObject("fromB"); });
    engine.LoadScene("A");
    // Created while A is the active scene, so without this call it would go away together with A.
    engine.DontDestroyOnLoad(engine.CreateObject("keeper"));
    engine.LoadScene("B");
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(engine.FindObject("fromA"), nullptr);
    EXPECT_NE(engine.FindObject("fromB"), nullptr);
    EXPECT_NE(engine.FindObject("keeper"), nullptr);
    EXPECT_EQ(engine.ActiveScene()->name(), "B");
}

TEST(SceneTest, AsyncLoadReportsDoneAfterSomeFrames) {
    Engine engine;
    engine.RegisterScene("A", [](Engine& e, eng::Scene&) { e.CreateObject("fromA"); });
    auto op = engine.LoadSceneAsync("A");
    EXPECT_FALSE(op->isDone);
    int frames = 0;
    // The limit makes a load that never finishes fail the test instead of hanging it.
    while (!op->isDone && frames < 10) {
        engine.StepFrame(1.0 / 60);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    // The load may not complete within the first frame, so callers have to wait on isDone over
    // several.
    EXPECT_GE(frames, 2);
    EXPECT_NE(engine.FindObject("fromA"), nullptr);
}

TEST(SceneTest, LoadAskedForInsideAFrameHappensAtItsEnd) {
    Engine engine;
    engine.RegisterScene("A", [](Engine& e, eng::Scene&) { e.CreateObject("fromA"); });
    engine.RegisterScene("B", [](Engine& e, eng::Scene&) { e.CreateObject("fromB"); });
    engine.LoadScene("A");
    struct Loader : eng::Component {
        bool sawOwnSceneStill = false;
        // The load is only asked for here. Carrying it out at once would destroy this component in
        // the middle of its own Update.
        void Update() override {
            engine().LoadScene("B");
            sawOwnSceneStill = engine().FindObject("fromA") != nullptr;
        }
    };
    // Created after A was loaded, so the loader belongs to the scene it replaces; l is stale after
    // the frame, and only the Ref can be asked.
    auto* l = engine.CreateObject("loader")->AddComponent<Loader>();
    eng::Ref<Loader> ref(l);
    engine.StepFrame(1.0 / 60);
    EXPECT_FALSE(ref);  // its scene went away at the end of the frame
    EXPECT_NE(engine.FindObject("fromB"), nullptr);
}

TEST(SceneTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    Engine engine;
    engine.CreateObject("a")->AddComponent<Recorder>();
    GameObject* b = engine.CreateObject("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    // By default only the recorder on the active object is found; passing true adds the one on the
    // inactive object.
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
}

}  // namespace
