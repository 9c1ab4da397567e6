// Where sound and gamepad rumble actually go: the contract every audio backend keeps.
//
// A backend owns a few sources. A source plays one clip at a time (its main clip,
// optionally looping) plus any number of overlapping one-shots; its volume scales
// both. Sources are created once and live as long as the backend.
//
// Rumble sits here too because on every platform we target it comes from the same
// device layer as sound (SDL's game controllers on desktops, the vibrator on phones),
// and because the game asks for sound and feel from one place.
//
// Backends: HeadlessAudioBackend (engine/audio, records and keeps virtual time: tests
// and headless runs) and the SDL2_mixer one (engine/sdl/SdlAudio.h, the windowed game).
// All calls come from the main thread.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

using AudioSourceId = int;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A new source, silent, at volume 1.
    virtual AudioSourceId CreateSource() = 0;

    /// Stops the source's main clip and plays `clip` from its start; `loop` repeats it
    /// until stopped. A null clip only stops. One-shots already sounding go on.
    virtual void Play(AudioSourceId source, const AudioClipPtr& clip, bool loop) = 0;
    /// Plays `clip` once on the source, over whatever it already plays.
    virtual void PlayOneShot(AudioSourceId source, const AudioClipPtr& clip) = 0;
    /// Silences the source: its main clip and its one-shots. Nothing to resume after.
    virtual void Stop(AudioSourceId source) = 0;
    /// Holds the source where it is (main clip and one-shots).
    virtual void Pause(AudioSourceId source) = 0;
    /// Goes on from where Pause held it; nothing when the source is not paused.
    virtual void Resume(AudioSourceId source) = 0;
    /// 0 (silent) to 1 (the clip as it is); out-of-range values are clamped.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;

    /// The main clip sounds now (false while paused, after Stop, after a non-looping
    /// clip ended).
    virtual bool IsPlaying(AudioSourceId source) const = 0;
    virtual bool IsPaused(AudioSourceId source) const = 0;

    /// Moves the backend's own time on by `seconds` of real time. Backends driven by a
    /// sound card ignore it; the headless one lets clips end by it.
    virtual void Advance(double seconds) { (void)seconds; }

    /// Shakes the gamepad: motor strengths 0..1 (low: the heavy motor, high: the light
    /// one) for `seconds`. False, doing nothing, when no gamepad that can rumble is
    /// connected.
    virtual bool Rumble(float lowFrequency, float highFrequency, double seconds) = 0;

    /// A short name for logs ("headless", "sdl2_mixer/pulseaudio").
    virtual std::string Name() const = 0;
};

}  // namespace eng
