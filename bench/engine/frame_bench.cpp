// Per-frame cost of the engine's frame loop under a match-sized load.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenSystem.h"

namespace {

// A component with next to no work of its own, so that the cost measured is mostly the engine's
// visit to it. It also serves as the host for the routines.
struct Spinner : eng::Component {
    float angle = 0;
    void Update() override { angle += engine().time().deltaTime * 90.0f; }
};

// Never finishes, so the number of live routines stays the same in every measured frame.
eng::Routine Forever() {
    for (;;) co_await eng::NextFrame();
}

// How much of each kind to create. Everything starts at 0, so a benchmark names only the kinds it
// wants.
struct Load {
    int objects = 0, routines = 0, tweens = 0, movers = 0, triggers = 0;
};

void Populate(eng::Engine& e, const Load& load) {
    // A fixed seed gives the same positions and velocities in every run, which keeps results
    // comparable.
    eng::Random rng(7);
    for (int i = 0; i < load.objects; ++i) e.CreateObject("o")->AddComponent<Spinner>();
    // One host carries all the routines, so 100 routines add a single object and not 100.
    if (load.routines) {
        auto* host = e.CreateObject("routines")->AddComponent<Spinner>();
        for (int i = 0; i < load.routines; ++i) host->StartRoutine(Forever());
    }
    auto& tweens = eng::TweenSystem::Of(e);
    for (int i = 0; i < load.tweens; ++i) {
        auto* o = e.CreateObject("t");
        eng::tween::TweenOptions opts;
        // Endless and swinging back and forth, so no tween ends and the load does not shrink
        // during a long measurement.
        opts.loops = -1;
        opts.yoyo = true;
        tweens.FromTo(
            eng::Vec3{0, 0, 0}, eng::Vec3{1, 2, 3}, 1.0f, [o](eng::Vec3 v) { o->transform().SetLocalPosition(v); },
            opts);
    }
    for (int i = 0; i < load.triggers; ++i) {
        auto* o = e.CreateObject("food");
        o->transform().SetLocalPosition({rng.Range(-40.f, 40.f), 0, rng.Range(-40.f, 40.f)});
        auto* c = o->AddComponent<eng::Collider>();
        c->radius = 0.3f;
        c->isTrigger = true;
        c->isStatic = true;
        c->Refresh();
    }
    for (int i = 0; i < load.movers; ++i) {
        auto* o = e.CreateObject("fish");
        o->transform().SetLocalPosition({rng.Range(-40.f, 40.f), 0, rng.Range(-40.f, 40.f)});
        auto* rb = o->AddComponent<eng::Rigidbody>();
        o->AddComponent<eng::Collider>()->radius = 0.6f;
        rb->SetVelocity(rng.InsideUnitCircle() * 4.0f);
    }
}

void RunFrames(benchmark::State& state, const Load& load) {
    eng::Engine e;
    Populate(e, load);
    // Done outside the timed loop to keep the one-off start-up work out of the figures.
    e.StepFrame(1.0 / 60);  // Start() of everything
    for (auto _ : state) e.StepFrame(1.0 / 60);
}

void BM_Frame_1000Components(benchmark::State& s) { RunFrames(s, {.objects = 1000}); }
void BM_Frame_100Routines(benchmark::State& s) { RunFrames(s, {.routines = 100}); }
void BM_Frame_100Tweens(benchmark::State& s) { RunFrames(s, {.tweens = 100}); }
void BM_Frame_30MoversAmong200Triggers(benchmark::State& s) { RunFrames(s, {.movers = 30, .triggers = 200}); }
// Shows whether the kinds cost more together than the separate benchmarks suggest.
void BM_Frame_AllTogether(benchmark::State& s) {
    RunFrames(s, {.objects = 1000, .routines = 100, .tweens = 100, .movers = 30, .triggers = 200});
}

BENCHMARK(BM_Frame_1000Components);
BENCHMARK(BM_Frame_100Routines);
BENCHMARK(BM_Frame_100Tweens);
BENCHMARK(BM_Frame_30MoversAmong200Triggers);
BENCHMARK(BM_Frame_AllTogether);

}  // namespace
