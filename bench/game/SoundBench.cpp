// What rendering the game's sound costs at start-up: every effect and every track of
// the shipped content.
#include <benchmark/benchmark.h>

#include "game/audio/GameSounds.h"
#include "game/config/Assets.h"

namespace {

void BM_RenderGameClips(benchmark::State& state) {
    // Loaded once, outside the timed loop, so only rendering is measured. A record that cannot be
    // loaded counts as empty content, which shows as a low "clips" counter.
    const auto effects =
        gb::LoadRecordAsset<gb::SoundEffectsContent>("audio/effects").value_or(gb::SoundEffectsContent{});
    const auto music = gb::LoadRecordAsset<gb::MusicContent>("audio/music").value_or(gb::MusicContent{});
    size_t samples = 0;
    for (auto _ : state) {
        gb::GameClips clips = gb::RenderGameClips(effects, music);
        // Reset on every pass, so the audio_seconds counter describes one rendering and not the
        // sum of all passes.
        samples = 0;
        for (const auto& c : clips.library.clips()) samples += c->samples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["clips"] = static_cast<double>(effects.effects.size() + music.songs.size());
    state.counters["audio_seconds"] = static_cast<double>(samples) / gb::kGameSampleRate;
}
BENCHMARK(BM_RenderGameClips)->Unit(benchmark::kMillisecond);

}  // namespace
