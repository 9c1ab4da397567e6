// The sound files (content/audio/effects.json and music.json) from arbitrary text,
// through the checks the game makes before it renders, and the synthesiser behind
// them. The text is read as both files (each ignores the other's keys). Properties:
// never crashes; whatever the checks keep stays within the stated caps and renders
// to clips no longer than planned; a request the synthesiser's own caps refuse comes
// back empty, unallocated, whatever the content said.
#include <cstdint>
#include <string>

#include "engine/audio/Synth.h"
#include "fuzz/FuzzSupport.h"
#include "game/audio/GameSounds.h"

namespace {

// Rendering is the slow part: clips are made at the lowest rate the synthesiser
// takes, and only up to this much work per input, so a run stays quick.
constexpr int kFuzzRate = eng::synth::kMinSampleRate;
constexpr double kRenderBudgetVoiceSeconds = 1000;

template <class T>
T ReadOrEmpty(std::string_view text) {
    try {
        return gb::json::ParseRecord<T>(text);
    } catch (const gb::json::RecordError&) {
        return T{};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const std::string_view text = gbfuzz::Text(data, size);
    const auto effects = ReadOrEmpty<gb::SoundEffectsContent>(text);
    const auto music = ReadOrEmpty<gb::MusicContent>(text);

    // The synthesiser on its own: what it refuses it does not allocate.
    for (const gb::SoundEffectRecord& e : effects.effects) {
        eng::synth::Effect raw{e.name, {}, e.peak};
        for (const gb::SoundVoice& v : e.layers) raw.layers.push_back(gb::ToVoice(v));
        if (!eng::synth::RenderRefusal(eng::synth::CostOf(raw), gb::kGameSampleRate).empty())
            gbfuzz::Check(eng::synth::RenderEffect(raw, gb::kGameSampleRate).samples.empty(),
                          "a refused effect renders to nothing");
    }
    for (const gb::SongRecord& s : music.songs) {
        const eng::synth::Song raw{s.name, s.bpm, s.beats, {}, s.peak};
        if (!eng::synth::RenderRefusal(eng::synth::CostOf(raw), gb::kGameSampleRate).empty())
            gbfuzz::Check(eng::synth::RenderSong(raw, gb::kGameSampleRate).samples.empty(),
                          "a refused song renders to nothing");
    }

    using Caps = gb::SoundCaps;
    const gb::SoundPlan plan = gb::PlanSounds(effects, music);
    gbfuzz::Check(plan.effects.size() <= Caps::kEffects && plan.songs.size() <= Caps::kSongs, "count caps hold");
    double work = 0, effectSeconds = 0, songSeconds = 0, effectWork = 0, songWork = 0;
    for (const auto& e : plan.effects) {
        const auto cost = eng::synth::CostOf(e.effect);
        gbfuzz::Check(e.effect.layers.size() <= Caps::kLayers, "layer cap holds");
        gbfuzz::Check(cost.seconds <= e.maxSeconds && e.maxSeconds <= 5, "an effect keeps to its maxSeconds");
        effectSeconds += cost.seconds;
        effectWork += cost.voiceSeconds;
        if ((work += cost.voiceSeconds) > kRenderBudgetVoiceSeconds) continue;
        const eng::AudioClip clip = eng::synth::RenderEffect(e.effect, kFuzzRate);
        gbfuzz::Check(clip.Length() <= cost.seconds + 1.0 / kFuzzRate, "an effect renders to its planned length");
    }
    for (const auto& s : plan.songs) {
        const auto cost = eng::synth::CostOf(s);
        size_t notes = 0;
        for (const auto& t : s.tracks) notes += t.notes.size();
        gbfuzz::Check(s.tracks.size() <= Caps::kTracks && notes <= Caps::kNotesPerSong, "track and note caps hold");
        gbfuzz::Check(cost.seconds <= Caps::kSongSeconds && cost.voiceSeconds <= Caps::kSongVoiceSeconds,
                      "a song keeps to its length and work caps");
        songSeconds += cost.seconds;
        songWork += cost.voiceSeconds;
        if ((work += cost.voiceSeconds) > kRenderBudgetVoiceSeconds) continue;
        const eng::AudioClip clip = eng::synth::RenderSong(s, kFuzzRate);
        gbfuzz::Check(clip.Length() <= cost.seconds + 1.0 / kFuzzRate, "a song renders to its planned length");
    }
    gbfuzz::Check(effectSeconds <= Caps::kEffectsSeconds && effectWork <= Caps::kEffectsVoiceSeconds &&
                      songSeconds <= Caps::kMusicSeconds && songWork <= Caps::kMusicVoiceSeconds,
                  "the files' totals hold");
    return 0;
}
