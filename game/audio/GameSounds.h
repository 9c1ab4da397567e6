// The game's own sound: effects and music made by the engine's synthesiser from the
// content files audio/effects.json and audio/music.json (format in content/README.md).
//
// Music is note data played through synthesised instruments, not MIDI through a
// soundfont: the same numbers render the same clip everywhere (desktop, browser,
// tests), with no package to install and nothing to load from disk but two small
// JSON files.
//
// The clips are rendered once per process, on first use, and shared from then on
// (SharedGameClips): a later scene, a second AudioController, a test, all get the
// same clips without paying again. Rendering all of them takes some 40-70 ms on a
// desktop (bench_game's BM_RenderGameClips), too little to be worth a cache on disk
// that would have to be kept in step with the content. A broken file or entry is logged and left out; the
// game then plays nothing for the missing names.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/core/JsonRecord.h"

namespace gb {

/// One synthesiser voice as written in content (see eng::synth::Voice).
struct SoundVoice {
    /// "sine", "triangle", "square", "saw" or "noise".
    std::string wave = "sine";
    float startHz = 440;
    /// 0: the same as startHz (no sweep).
    float endHz = 0;
    float duty = 0.5f;
    float vibratoHz = 0;
    float vibratoCents = 0;
    float noise = 0;
    float gain = 1;
    float delay = 0;
    float duration = 0.2f;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.08f;
    float lowpassStartHz = 0;
    /// 0: the same as lowpassStartHz.
    float lowpassEndHz = 0;
    float highpassHz = 0;
    int seed = 1;
};
GB_JSON_RECORD(SoundVoice, wave, startHz, endHz, duty, vibratoHz, vibratoCents, noise, gain, delay, duration, attack,
               decay, sustain, release, lowpassStartHz, lowpassEndHz, highpassHz, seed)

struct SoundEffectRecord {
    std::string name;
    /// The longest the clip may be, seconds: effects stay short so they never pile up.
    float maxSeconds = 1;
    float peak = 0.5f;
    std::vector<SoundVoice> layers;
};
GB_JSON_RECORD(SoundEffectRecord, name, maxSeconds, peak, layers)

struct SoundEffectsContent {
    std::vector<SoundEffectRecord> effects;
};
GB_JSON_RECORD(SoundEffectsContent, effects)

struct InstrumentRecord {
    std::string name;
    /// false: notes only trigger the voice at its own pitch (drums).
    bool pitched = true;
    SoundVoice voice;
};
GB_JSON_RECORD(InstrumentRecord, name, pitched, voice)

struct SongTrackRecord {
    std::string instrument;
    /// Pattern text (eng::synth::ParseNotes).
    std::string notes;
    int repeat = 1;
    int transpose = 0;
    float gain = 1;
    float legato = 0.9f;
};
GB_JSON_RECORD(SongTrackRecord, instrument, notes, repeat, transpose, gain, legato)

struct SongRecord {
    std::string name;
    float bpm = 120;
    float beats = 32;
    float peak = 0.35f;
    std::vector<SongTrackRecord> tracks;
};
GB_JSON_RECORD(SongRecord, name, bpm, beats, peak, tracks)

struct MusicContent {
    std::vector<InstrumentRecord> instruments;
    std::vector<SongRecord> songs;
};
GB_JSON_RECORD(MusicContent, instruments, songs)

/// Sample rate of every generated clip.
constexpr int kGameSampleRate = 44100;

/// The synthesiser's form of a content voice; an unknown wave name is logged and
/// played as a sine.
eng::synth::Voice ToVoice(const SoundVoice& v);
/// The song of a record with its instruments; nothing (logged) when a track names no
/// known instrument or its notes do not parse.
std::optional<eng::synth::Song> ToSong(const SongRecord& song, const std::vector<InstrumentRecord>& instruments);

struct GameClips {
    eng::ClipLibrary library;
    /// Per effect: its documented longest length (maxSeconds), in library order.
    std::vector<std::pair<std::string, float>> effectLimits;
    /// Wall-clock seconds the rendering took.
    double renderSeconds = 0;
};

/// Renders every effect and song of the two content files, on up to 8 threads (the
/// result is the same whatever the number). Entries that cannot be rendered are
/// logged and left out.
GameClips RenderGameClips(const SoundEffectsContent& effects, const MusicContent& music);
/// The clips of the shipped content, rendered on the first call and shared after.
/// Thread-safe.
const GameClips& SharedGameClips();

}  // namespace gb
