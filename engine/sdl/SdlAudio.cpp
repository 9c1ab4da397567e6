/*
 * Plays clips through SDL2_mixer by making a source id double as the number of its reserved mixer
 * channel, so most calls pass the id straight to the mixer. One-shots land on the channels above
 * those, and owner_ remembers which source started each. Play and PlayOneShot get their sound from
 * Chunk, which converts a clip on first use and caches it. OpenSdlAudio has to open the device
 * before the backend is constructed, since channel allocation and conversion depend on the spec
 * actually obtained. The limiter runs on the mixer's thread, and the destructor detaches it before
 * anything it uses goes away.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

/// Sources are few (a game has a handful); their channels are reserved up front so a
/// one-shot never lands on one.
constexpr int kMaxSources = 8;

/// The master bus's safety: a peak limiter on the float mix, run by the mixer on its
/// own thread after every channel was mixed. Instant attack (a sample over the ceiling
/// never leaves), release over about 150 ms, so a pile-up of effects dips the whole mix
/// for a moment instead of clipping. Touched only by the audio thread once installed.
class Limiter {
public:
    // As a linear amplitude: 10^(-1/20) is about 0.891.
    static constexpr float kCeiling = 0.89f;  // -1 dBFS
    // release_ is the share of the remaining distance to the target gain covered per sample frame.
    // At 44100 Hz it is 1 - exp(-1/6615), about 0.00015, so after 0.15 s roughly 63% of a dip has
    // been recovered.
    Limiter(int frequency, int channels)
        : channels_(std::max(1, channels)),
          release_(1.0f - std::exp(-1.0f / (0.15f * static_cast<float>(frequency)))) {}

    // Matches the mixer's C callback signature, with the limiter passed as the user pointer. len
    // is in bytes and becomes sample frames: 8192 bytes of stereo float are 8192 / 4 / 2 = 1024
    // frames.
    static void SDLCALL PostMix(void* self, Uint8* stream, int len) {
        auto* l = static_cast<Limiter*>(self);
        l->Process(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)) / l->channels_);
    }

private:
    // Works in place on interleaved samples. One gain is applied to all channels of a frame, taken
    // from the loudest of them, so the stereo balance does not shift. gain_ carries over between
    // calls, which lets a release span several buffers.
    void Process(float* s, int frames) {
        for (int f = 0; f < frames; ++f, s += channels_) {
            float peak = 0;
            for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(s[c]));
            // The test uses the peak as the current gain would leave it. From gain 1, a peak of
            // 2.0 gives wanted = 0.445 and comes out at 0.89; a following peak of 0.5 passes the
            // test, so wanted is 1 and the gain starts creeping back up.
            const float wanted = peak * gain_ > kCeiling ? kCeiling / peak : 1.0f;
            gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
            for (int c = 0; c < channels_; ++c) s[c] *= gain_;
        }
    }
    int channels_;
    float release_;
    float gain_ = 1;
};

class SdlAudioBackend final : public AudioBackend {
public:
    // Expects the mixer to be open already, with the queried spec as arguments. With 24 one-shot
    // channels it allocates 32: 0 to 7 are reserved for sources and 8 to 31 serve one-shots.
    // owner_ has an entry for each, -1 meaning no source.
    SdlAudioBackend(int oneShotChannels, int frequency, Uint16 format, int channels)
        : frequency_(frequency), format_(format), channels_(channels), limiter_(frequency, channels) {
        Mix_AllocateChannels(kMaxSources + oneShotChannels);
        Mix_ReserveChannels(kMaxSources);
        owner_.assign(static_cast<size_t>(kMaxSources + oneShotChannels), -1);
        // Limiter::Process reads the stream as floats, so it may only be installed on a float mix.
        if (format == AUDIO_F32SYS) Mix_SetPostMix(&Limiter::PostMix, &limiter_);
        else log::Warn("Audio: the device mixes in format {:#x}, not float: loud moments may clip", format);
    }

    // The order matters: the callback points at limiter_, and playing channels read chunk memory,
    // so both are stopped before the chunks are freed. The sample buffers themselves belong to
    // chunks_ and go after this body, once the device is closed.
    ~SdlAudioBackend() override {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        if (ownedPad_) SDL_GameControllerClose(ownedPad_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
    }

    AudioSourceId CreateSource() override {
        // An id past the reserved range would collide with the one-shot channels. The -1 returned
        // instead fails Valid, which turns later calls with it into no-ops.
        if (sources_.size() >= static_cast<size_t>(kMaxSources)) {
            log::Error("Audio: no more than {} sources; this one stays silent", kMaxSources);
            return -1;
        }
        sources_.push_back({});
        return static_cast<AudioSourceId>(sources_.size() - 1);
    }

    void Play(AudioSourceId source, const AudioClipPtr& clip, bool loop) override {
        if (!Valid(source)) return;
        // Halting comes first, so playing a null or empty clip still silences what the source was
        // playing. Its one-shots keep sounding.
        Mix_HaltChannel(source);
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return;
        if (Mix_PlayChannel(source, chunk, loop ? -1 : 0) < 0) {
            log::Error("Audio: cannot play \"{}\": {}", clip->name, Mix_GetError());
            return;
        }
        Mix_Volume(source, MixVolume(source));
    }

    void PlayOneShot(AudioSourceId source, const AudioClipPtr& clip) override {
        if (!Valid(source)) return;
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) return;  // every one-shot channel busy: dropped (see the header)
        // Overwrites the tag of whichever source used this channel before. The volume is set as
        // well, because a mixer channel keeps the level of its previous sound.
        owner_[static_cast<size_t>(channel)] = source;
        Mix_Volume(channel, MixVolume(source));
    }

    void Stop(AudioSourceId source) override {
        if (!Valid(source)) return;
        ForEachChannel(source, [](int ch) { Mix_HaltChannel(ch); });
    }

    void Pause(AudioSourceId source) override {
        if (!Valid(source)) return;
        ForEachChannel(source, [](int ch) { Mix_Pause(ch); });
    }

    void Resume(AudioSourceId source) override {
        if (!Valid(source)) return;
        ForEachChannel(source, [](int ch) { Mix_Resume(ch); });
    }

    void SetVolume(AudioSourceId source, float volume) override {
        if (!Valid(source)) return;
        sources_[static_cast<size_t>(source)].volume = std::clamp(volume, 0.0f, 1.0f);
        const int v = MixVolume(source);
        ForEachChannel(source, [v](int ch) { Mix_Volume(ch, v); });
    }

    // Mix_Playing also reports paused channels, hence the second test. Only the source's own
    // channel is asked; its one-shots do not count.
    bool IsPlaying(AudioSourceId source) const override {
        return Valid(source) && Mix_Playing(source) && !Mix_Paused(source);
    }
    bool IsPaused(AudioSourceId source) const override {
        return Valid(source) && Mix_Playing(source) && Mix_Paused(source);
    }

    bool Rumble(float lowFrequency, float highFrequency, double seconds) override {
        SDL_GameController* pad = Pad();
        if (!pad) return false;
        // Maps 0..1 onto the 16-bit motor range, so 0.5 becomes 32768. Clamping first keeps the
        // cast from wrapping.
        auto strength = [](float f) { return static_cast<Uint16>(std::lround(std::clamp(f, 0.0f, 1.0f) * 0xFFFF)); };
        // A single request lasts at most 10 seconds (10000 ms).
        const auto ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0, 10.0) * 1000.0));
        return SDL_GameControllerRumble(pad, strength(lowFrequency), strength(highFrequency), ms) == 0;
    }

    std::string Name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("sdl2_mixer/") + (driver ? driver : "?");
    }

private:
    struct SourceState {
        float volume = 1;
    };
    // chunk points into data without owning it, so data has to stay allocated and unmoved for as
    // long as the chunk can be played.
    struct Converted {
        AudioClipPtr clip;  // held so the address stays this clip's
        std::vector<Uint8> data;
        Mix_Chunk* chunk = nullptr;
    };

    bool Valid(AudioSourceId s) const { return s >= 0 && static_cast<size_t>(s) < sources_.size(); }
    // Scales to the mixer's integer range, where MIX_MAX_VOLUME is 128: a volume of 0.5 gives 64.
    // The id must already have passed Valid.
    int MixVolume(AudioSourceId s) const {
        return static_cast<int>(std::lround(sources_[static_cast<size_t>(s)].volume * MIX_MAX_VOLUME));
    }

    /// The source's own channel and the free channels still playing its one-shots.
    template <typename F>
    void ForEachChannel(AudioSourceId source, F f) {
        // Called even when the channel is idle, which is harmless for these operations.
        f(source);
        for (size_t ch = kMaxSources; ch < owner_.size(); ++ch) {
            if (owner_[ch] != source) continue;
            // Tags of finished one-shots are cleared here, lazily, since nothing reports their
            // end. A paused one-shot still counts as playing, so Resume can reach it.
            if (Mix_Playing(static_cast<int>(ch))) f(static_cast<int>(ch));
            else owner_[ch] = -1;
        }
    }

    // Returns the cached chunk, converting mono float samples to the device's format first if
    // needed. Gives nullptr for a null or empty clip and on failure; failures are not cached, so
    // the next play tries again.
    Mix_Chunk* Chunk(const AudioClipPtr& clip) {
        if (!clip || clip->samples.empty()) return nullptr;
        if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_),
                              frequency_) < 0) {
            log::Error("Audio: cannot convert \"{}\": {}", clip->name, SDL_GetError());
            return nullptr;
        }
        Converted c;
        c.clip = clip;
        const size_t bytes = clip->samples.size() * sizeof(float);
        // SDL converts in place, so the buffer needs room for the largest intermediate stage,
        // len_mult times the input.
        c.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c.data.data(), clip->samples.data(), bytes);
        cvt.buf = c.data.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            log::Error("Audio: cannot convert \"{}\": {}", clip->name, SDL_GetError());
            return nullptr;
        }
        const auto converted = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
        // Trims to the real result. 1000 mono samples (4000 bytes) become 8000 bytes on a stereo
        // float device at the same rate.
        c.data.resize(converted);
        c.chunk = Mix_QuickLoad_RAW(c.data.data(), converted);
        if (!c.chunk) {
            log::Error("Audio: cannot load \"{}\": {}", clip->name, Mix_GetError());
            return nullptr;
        }
        // Moving the vector hands over its heap block, so the chunk's pointer into it stays valid.
        return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
    }

    SDL_GameController* Pad() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // Finds only controllers that are already open, and such a handle stays with whoever
            // opened it.
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (!pad) {
                // Nobody opened it (no window): open it for rumble and keep it.
                if (ownedPad_) SDL_GameControllerClose(ownedPad_);
                pad = ownedPad_ = SDL_GameControllerOpen(i);
            }
            if (pad && SDL_GameControllerHasRumble(pad)) return pad;
        }
        return nullptr;
    }

    int frequency_;
    Uint16 format_;
    int channels_;
    std::vector<SourceState> sources_;
    // Entries below kMaxSources stay -1, because those channels belong to sources by number.
    std::vector<AudioSourceId> owner_;  // per mixer channel: the source of its one-shot
    std::unordered_map<const AudioClip*, Converted> chunks_;
    SDL_GameController* ownedPad_ = nullptr;
    Limiter limiter_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(const SdlAudioOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER) != 0) {
        log::Error("Audio: SDL audio does not start: {}", SDL_GetError());
        return nullptr;
    }
    // Mixed in float: SDL sums float channels without clamping, so the limiter sees the
    // true peaks (16-bit mixing would clip each addition before anyone could help).
    if (Mix_OpenAudio(options.frequency, AUDIO_F32SYS, 2, options.bufferFrames) != 0) {
        log::Error("Audio: no audio device: {}", Mix_GetError());
        // Undoes the start above; after success the backend's destructor does this instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with another rate or channel count than requested, so the backend
    // is built from what it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    auto backend = std::make_unique<SdlAudioBackend>(std::max(1, options.oneShotChannels), frequency, format, channels);
    log::Info("Audio: {} at {} Hz, {} channels", backend->Name(), frequency, channels);
    return backend;
}

}  // namespace eng
