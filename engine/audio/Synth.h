// A small parametric synthesiser and a step sequencer: sound effects and music are
// made from numbers, not recordings.
//
// A Voice is one oscillator (sine, triangle, square, saw or noise) with a pitch sweep,
// vibrato, an attack-decay-sustain-release envelope and one-pole filters. An Effect is
// a few voices layered, each starting at its own delay. A Song is tracks of notes at a
// tempo, each track played by one voice; it renders as a seamless loop (the release
// tails that run past the end are folded back onto its start).
//
// Every render is normalised to the peak asked for, so the loudest sample is known in
// advance and the mix can keep headroom: nothing made here reaches full scale. Output
// is mono float PCM (AudioClip). Rendering is deterministic (noise comes from a seeded
// generator per voice).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Seconds and a level: attack 0 to 1, decay 1 to sustain, hold at sustain while the
/// gate is open, release to 0 after it closes (from wherever the level then is).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.08f;
};

struct Voice {
    Wave wave = Wave::Sine;
    /// Pitch at the start and at the end of the gate, in Hz; the sweep is exponential
    /// (even in musical terms). In a song the note's pitch replaces startHz and the
    /// ratio endHz / startHz is kept as a per-note bend. For noise, the rate at which a
    /// new random value is drawn (high: hiss, low: rumble).
    float startHz = 440;
    float endHz = 440;
    /// Square waves: fraction of the period spent high.
    float duty = 0.5f;
    float vibratoHz = 0;
    float vibratoCents = 0;
    /// White noise mixed into a tonal wave, 0..1.
    float noiseMix = 0;
    float gain = 1;
    /// Effects: seconds after the clip's start at which this voice begins.
    float delay = 0;
    /// Seconds the gate stays open (effects; a song's notes bring their own length).
    float duration = 0.2f;
    Envelope envelope;
    /// One-pole low-pass cutoff at the start and the end of the voice, Hz; 0: none.
    float lowpassStartHz = 0;
    float lowpassEndHz = 0;
    /// One-pole high-pass cutoff, Hz; 0: none.
    float highpassHz = 0;
    uint32_t seed = 1;
};

struct Effect {
    std::string name;
    std::vector<Voice> layers;
    /// The loudest sample after rendering (0..1).
    float peak = 0.5f;
};

struct Note {
    double beat = 0;   ///< start, in beats from the pattern's start
    double beats = 1;  ///< gate length in beats
    int pitch = 60;    ///< MIDI number (60 = middle C, 69 = A 440 Hz)
    float velocity = 1;
};

struct Track {
    Voice instrument;
    /// false: every note sounds at the instrument's own startHz (drums).
    bool pitched = true;
    std::vector<Note> notes;
    float gain = 1;
};

struct Song {
    std::string name;
    double bpm = 120;
    /// Length of the loop in beats; notes beyond it are dropped.
    double beats = 32;
    std::vector<Track> tracks;
    float peak = 0.4f;
};

/// Hz of a MIDI pitch.
double PitchToHz(double pitch);

/// What a render costs, known before anything is allocated: the clip's length and the
/// synthesiser's work, the seconds of all voices (every layer, every note: gate plus
/// release) added up. Work is what takes time; length is what takes memory.
struct RenderCost {
    double seconds = 0;
    double voiceSeconds = 0;
};
RenderCost CostOf(const Effect& effect);
RenderCost CostOf(const Song& song);

/// The largest render the synthesiser takes on: a request beyond either cap, a sample
/// rate outside kMinSampleRate..kMaxSampleRate, or a cost that is not a finite number
/// is refused with a warning naming the clip, and its clip comes back empty (nothing
/// allocated). The caps are set far above any game sound (minutes of audio, 32 MiB of
/// samples, a few seconds of work), so they only stop a request that would otherwise
/// eat the memory or the start-up; a game bounds its own content well below them.
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 192000;
/// Samples of one clip: 8,388,608 (32 MiB of float; 190 s at 44.1 kHz).
inline constexpr double kMaxClipSamples = 1 << 23;
/// Voice samples computed for one clip: 134,217,728 (some 3,000 voice-seconds at 44.1 kHz).
inline constexpr double kMaxVoiceSamples = 1 << 27;

/// Why a render of `cost` at `sampleRate` is refused; empty when it is taken on.
std::string RenderRefusal(const RenderCost& cost, int sampleRate);

/// A stop request (engine/core/StopRequest.h) gives up a render between its voices
/// (layers, notes): the clip comes back empty.
///
/// The clip of an effect: as long as its longest layer (delay + gate + release).
AudioClip RenderEffect(const Effect& effect, int sampleRate);
/// The clip of a song: exactly beats * 60 / bpm seconds, looping without a seam.
AudioClip RenderSong(const Song& song, int sampleRate);

/// Notes of a pattern written as text, for note data kept in content files.
/// Tokens, separated by spaces, each advance the position by its length in beats:
///   C4:1       one note (names C D E F G A B, then # or b, then the octave; C4 = 60)
///   C4+E4+G4:2 a chord
///   r:0.5      a rest
///   x:0.5      a hit of an unpitched track (pitch 60)
///   ...@0.6    a velocity suffix on any note or chord (default 1)
///   |          a bar line, ignored
///   (C4:1 r:1)*4  the group repeated 4 times (groups nest; 1 to 256 times)
/// A gate is the token's length times `legato` (0..1, so notes of equal length do not
/// run into each other). Returns nothing and sets `error` (the first bad token) when
/// the text does not parse. `lengthBeats` receives the pattern's length.
std::optional<std::vector<Note>> ParseNotes(std::string_view text, double legato, double* lengthBeats,
                                            std::string* error);

}  // namespace eng::synth
