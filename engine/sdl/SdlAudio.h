// The audio backend of the desktop: SDL2_mixer for sound, SDL's game controllers for
// rumble. Nothing here exposes SDL.
//
// Each source gets a mixer channel of its own (reserved, so one-shots never take it);
// one-shots play on the free channels, tagged with their source so the source's
// volume, pause and stop reach them. When every free channel sounds, the new one-shot
// is dropped (a burst of effects, not worth cutting an earlier one short).
//
// Clips are converted once to the device's format, on their first play, and kept for
// as long as the backend lives.
//
// The mix is 32-bit float, stereo, and passes a peak limiter at -1 dBFS before it
// leaves: a pile-up of effects turns the whole mix down for a moment instead of
// clipping. (With SDL_AUDIODRIVER=disk the file holds that float mix.)
//
// Rumble goes to the first connected game controller that supports it (whoever opened
// it: the app's input loop does). The audio and game-controller subsystems are started
// here and shut down when the backend is destroyed, so the backend works with or
// without a window (SDL_AUDIODRIVER=disk writes the mix to SDL_DISKAUDIOFILE).
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct SdlAudioOptions {
    int frequency = 44100;
    /// Sample frames per device buffer: smaller reacts faster, larger survives a busy
    /// machine without crackle.
    int bufferFrames = 1024;
    /// Mixer channels for one-shots (on top of one per source).
    int oneShotChannels = 24;
};

/// The SDL2_mixer backend, or nullptr (with an error logged) when no audio device
/// opens; the caller then falls back to the headless backend.
std::unique_ptr<AudioBackend> OpenSdlAudio(const SdlAudioOptions& options = {});

}  // namespace eng
