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
//
// Bounds. Every number of the two files has a range and every list a cap, so no
// content, however written, makes the start-up allocate or compute more than stated
// here (content/README.md gives the same table to authors). An entry outside them is
// refused, named by file and entry ("audio/effects.json: effects[fishHit].layers[1].delay"),
// logged as an error and left out; the other clips are made as usual. validate-content
// applies the same checks (PlanSounds) and fails on any refusal.
//
//   a voice (an effect's layer, an instrument's voice)
//     startHz 1..24000, endHz 0..24000 (0: no sweep), lowpassStartHz, lowpassEndHz and
//     highpassHz 0..24000 (0: none), duty 0.05..0.95, vibratoHz 0..50,
//     vibratoCents 0..1200, noise 0..1, gain 0..4, sustain 0..1, seed 0..2147483647;
//     delay, duration, attack, decay, release 0..5 seconds
//   an effect: maxSeconds 0.01..5, peak 0..1, 1..16 layers, and its clip (the longest
//     delay + duration + release of its layers) no longer than its maxSeconds
//   a song: bpm 40..300, beats 1..256, peak 0..1, at most 60 s long (beats * 60 / bpm),
//     1..16 tracks, at most 2,048 notes (every note of a chord and of a repeat counts)
//     and at most 600 voice-seconds (every note's gate plus its instrument's release)
//   a track: repeat 1..64, transpose -48..48, gain 0..4, legato 0.05..1
//   effects.json: at most 64 effects, together at most 60 s and 120 voice-seconds
//   music.json: at most 32 instruments and 32 songs, together at most 300 s and 3,600
//     voice-seconds
//
// So the effects stay within 60 s of samples (10.6 MB of float at 44.1 kHz), the music
// within 300 s (53 MB), and the rendering within 3,720 voice-seconds of work (the
// shipped content: 9.5 s, 130 s and 878 voice-seconds, made in well under a second).
// The caps leave two to eight times the room the shipped content takes: the longest
// song 22.9 s, the most notes in one 385, the most voice-seconds in one 144, the most
// layers 6, the longest effect 1.85 s (maxSeconds 2.5).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/config/ContentValidator.h"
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

/// The content files, relative to the content folder, as they are named in problems.
inline constexpr std::string_view kSoundEffectsFile = "audio/effects.json";
inline constexpr std::string_view kMusicFile = "audio/music.json";

/// The caps of the header comment, for the code that checks them.
struct SoundCaps {
    static constexpr std::size_t kEffects = 64, kLayers = 16;
    static constexpr std::size_t kInstruments = 32, kSongs = 32, kTracks = 16, kNotesPerSong = 2048;
    static constexpr double kSongSeconds = 60, kSongVoiceSeconds = 600;
    static constexpr double kEffectsSeconds = 60, kEffectsVoiceSeconds = 120;
    static constexpr double kMusicSeconds = 300, kMusicVoiceSeconds = 3600;
};

/// The synthesiser's form of a content voice; an unknown wave name is logged and
/// played as a sine.
eng::synth::Voice ToVoice(const SoundVoice& v);

/// What the two files give to render: every entry within its ranges and caps, in file
/// order, and one problem per fault of every entry refused (an entry can have several).
/// A song is refused too when a track names no instrument, or a refused one, or its
/// notes do not parse. Entries past a count cap, or past a file's total, are refused
/// as well (the earlier ones are kept).
struct SoundPlan {
    struct PlannedEffect {
        eng::synth::Effect effect;
        float maxSeconds = 0;
    };
    std::vector<PlannedEffect> effects;
    std::vector<eng::synth::Song> songs;
    std::vector<ContentProblem> problems;
};
SoundPlan PlanSounds(const SoundEffectsContent& effects, const MusicContent& music);

/// The two files under `contentDir` as the game reads them: a file that is missing,
/// too large or does not read is one problem, and every refusal of PlanSounds another.
/// Renders nothing.
std::vector<ContentProblem> ValidateSoundFiles(const std::string& contentDir);

struct GameClips {
    eng::ClipLibrary library;
    /// Per effect: its documented longest length (maxSeconds), in library order.
    std::vector<std::pair<std::string, float>> effectLimits;
    /// Wall-clock seconds the rendering took.
    double renderSeconds = 0;
};

/// Renders every effect and song of the two content files that PlanSounds keeps, on
/// up to 8 threads (the result is the same whatever the number). Refused entries are
/// logged (error, "Sound content refused: <file>: <entry>: <why>") and left out. A stop
/// request (engine/core/StopRequest.h) ends the rendering early: the clips not yet
/// made are left out.
GameClips RenderGameClips(const SoundEffectsContent& effects, const MusicContent& music);
/// The clips of the shipped content, rendered on the first call and shared after.
/// Thread-safe.
const GameClips& SharedGameClips();

}  // namespace gb
