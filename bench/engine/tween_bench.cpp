// Cost of one frame of tweening with a busy screen's worth of Vec3 tweens.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/tween/Tween.h"

namespace {

using eng::Vec3;
using eng::tween::TweenManager;
using eng::tween::TweenOptions;

void BM_Step100Vec3Tweens(benchmark::State& state) {
    constexpr int kTweens = 100;
    std::vector<Vec3> positions(kTweens);
    TweenManager tweens;
    TweenOptions opts;
    opts.loops = -1;  // endless, so every frame steps all of them
    opts.yoyo = true;
    for (int i = 0; i < kTweens; ++i) {
        Vec3* p = &positions[i];
        tweens.FromTo(
            Vec3{0, 0, 0}, Vec3{float(i), 1, -float(i)}, 0.5f + 0.01f * float(i), [p](Vec3 v) { *p = v; }, opts);
    }
    for (auto _ : state) {
        tweens.Step(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Step100Vec3Tweens);

}  // namespace
