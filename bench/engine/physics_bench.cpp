// Cost of the arena's physics: one fixed step with a match's worth of fish among
// pick-up triggers, and the bots' per-frame overlap query. (main() comes from
// benchmark_main, shared by every file of this executable.)
#include <random>

#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kHalfArena = 40.0f;
constexpr float kDt = 0.02f;

// 30 dynamic fish bouncing inside four walls among 200 static trigger circles placed
// with a fixed seed, so every run measures the same scene.
struct Arena {
    eng::PhysicsWorld world;
    std::vector<eng::BodyId> fish;

    Arena() {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> coord(-kHalfArena + 2, kHalfArena - 2);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);

        const struct {
            eng::Vec2 pos, half;
        } walls[] = {{{0, kHalfArena}, {kHalfArena, 1}},
                     {{0, -kHalfArena}, {kHalfArena, 1}},
                     {{kHalfArena, 0}, {1, kHalfArena}},
                     {{-kHalfArena, 0}, {1, kHalfArena}}};
        for (const auto& w : walls) {
            eng::BodyId b = world.CreateBody({.type = eng::BodyType::Static, .position = w.pos});
            eng::ColliderDef box;
            box.shape = eng::ColliderDef::Shape::Box;
            box.halfExtents = w.half;
            world.AddCollider(b, box);
        }
        for (int i = 0; i < 200; ++i) {
            eng::BodyId b = world.CreateBody(
                {.type = eng::BodyType::Static, .position = {coord(rng), coord(rng)}, .userData = 1000u + i});
            eng::ColliderDef pickup;
            pickup.radius = 0.4f;
            pickup.isTrigger = true;
            pickup.userData = 1000u + i;
            world.AddCollider(b, pickup);
        }
        for (int i = 0; i < 30; ++i) {
            eng::BodyId b = world.CreateBody({.position = {coord(rng), coord(rng)}, .userData = 1u + i});
            eng::ColliderDef body;
            body.radius = 0.6f;
            body.restitution = 1.0f;  // keeps them moving off the walls for the whole run
            body.userData = 1u + i;
            world.AddCollider(b, body);
            world.SetVelocity(b, eng::Vec2{unit(rng), unit(rng)}.Normalized() * 8.0f);
            fish.push_back(b);
        }
    }
};

void BM_StepFishAmongTriggers(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.world.Step(kDt);
        benchmark::DoNotOptimize(arena.world.TriggerEvents().data());
    }
}
BENCHMARK(BM_StepFishAmongTriggers)->Unit(benchmark::kMicrosecond);

// Every bot looks around itself once per frame.
void BM_OverlapCircleAroundEachFish(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 50; ++i) arena.world.Step(kDt);
    for (auto _ : state) {
        for (eng::BodyId f : arena.fish) {
            auto hits = arena.world.OverlapCircle(arena.world.GetPosition(f), 6.0f);
            benchmark::DoNotOptimize(hits.data());
        }
    }
}
BENCHMARK(BM_OverlapCircleAroundEachFish)->Unit(benchmark::kMicrosecond);

}  // namespace
