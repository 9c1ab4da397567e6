// The engine's audio: one backend, the sources made on it, and volume fades.
//
// Fades run on unscaled (real) time, stepped once per frame in the system's Update:
// slow motion or a time scale of 0 (a paused game) must not hold a fade-out
// half-way and leave music playing that was asked to stop.
//
// Installing: the windowed app adds an AudioSystem over the SDL backend before the
// game starts (engine.AddSystem<AudioSystem>(backend)); anything that asks for audio
// on an engine without one gets the headless backend (AudioSystem::Of).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSystem;

/// One source of the backend with the state the engine keeps for it: its clip, its
/// volume and at most one running fade. Owned by the AudioSystem (stable address).
class AudioSource {
public:
    const std::string& name() const { return name_; }
    AudioSourceId id() const { return id_; }

    /// The clip given to the last Play (kept after Stop, as the source's clip).
    const AudioClipPtr& clip() const { return clip_; }
    bool loop() const { return loop_; }
    /// Plays `clip` from its start (see AudioBackend::Play).
    void Play(const AudioClipPtr& clip, bool loop = false);
    void PlayOneShot(const AudioClipPtr& clip);
    void Stop();
    void Pause();
    /// Goes on where Pause held it; a source that was stopped starts its clip again
    /// from the beginning, so whatever paused or stopped the music for a while (an
    /// advert) can bring it back with one call. Nothing without a clip.
    void Resume();
    bool IsPlaying() const;
    bool IsPaused() const;

    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Moves the volume linearly to `target` over `seconds` of real time, replacing a
    /// running fade (whose onComplete is then never called). `onComplete` runs once the
    /// target is reached, from the system's Update; seconds <= 0 reaches it at the next
    /// step.
    void FadeTo(float target, double seconds, std::function<void()> onComplete = {});
    /// Ends a running fade where it is, without its onComplete.
    void CancelFades();
    bool IsFading() const { return fade_.active; }

private:
    friend class AudioSystem;
    AudioSource(AudioBackend& backend, AudioSourceId id, std::string name)
        : backend_(&backend), id_(id), name_(std::move(name)) {}
    struct Fade {
        bool active = false;
        float from = 0, to = 0;
        double seconds = 0, elapsed = 0;
        std::function<void()> onComplete;
    };
    /// Steps the fade; returns its onComplete when it just finished.
    std::function<void()> StepFade(double dt);

    AudioBackend* backend_;
    AudioSourceId id_;
    std::string name_;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1;
    Fade fade_;
};

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    /// The engine's audio system, adding one over the headless backend on first use.
    static AudioSystem& Of(Engine& engine);

    /// The source called `name`, made on first use. Lives as long as the system, so
    /// whoever asks again by the same name (a service made anew) gets the same one.
    AudioSource& Source(const std::string& name);

    /// See AudioBackend::Rumble.
    bool Rumble(float lowFrequency, float highFrequency, double seconds) {
        return backend_->Rumble(lowFrequency, highFrequency, seconds);
    }

    AudioBackend& backend() { return *backend_; }

    /// Advances fades and the backend's time by `seconds` of real time (Update calls
    /// it with the frame's unscaled time; tests may call it directly).
    void Step(double seconds);
    void Update(Engine& engine) override { Step(engine.time().unscaledDeltaTime); }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::unique_ptr<AudioSource>> sources_;
};

}  // namespace eng
