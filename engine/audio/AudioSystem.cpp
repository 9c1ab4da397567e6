/*
 * Passes playback requests to the backend by source id and keeps, on the engine side, the clip,
 * loop flag, volume and fade that the backend is not asked to remember. Sources are created by
 * name on first request and then reused. In a step, fades run first, then the callbacks of those
 * that finished, then the backend's clock, so volumes are up to date before time moves on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {

// --- AudioSource --------------------------------------------------------------

void AudioSource::Play(const AudioClipPtr& clip, bool loop) {
    clip_ = clip;
    loop_ = loop;
    backend_->Play(id_, clip, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip) { backend_->PlayOneShot(id_, clip); }

void AudioSource::Stop() { backend_->Stop(id_); }

void AudioSource::Pause() { backend_->Pause(id_); }

// Paused is tested first, because restarting the clip would lose the held position. A source that
// is already playing is left alone.
void AudioSource::Resume() {
    if (backend_->IsPaused(id_)) backend_->Resume(id_);
    else if (!backend_->IsPlaying(id_) && clip_) backend_->Play(id_, clip_, loop_);
}

bool AudioSource::IsPlaying() const { return backend_->IsPlaying(id_); }

bool AudioSource::IsPaused() const { return backend_->IsPaused(id_); }

void AudioSource::SetVolume(float volume) {
    // std::clamp lets a NaN through, so non-finite input becomes silence here.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    backend_->SetVolume(id_, volume_);
}

void AudioSource::FadeTo(float target, double seconds, std::function<void()> onComplete) {
    // Starts from the current volume, so replacing a running fade causes no jump.
    fade_ = Fade{true, volume_, std::clamp(target, 0.0f, 1.0f), std::max(0.0, seconds), 0, std::move(onComplete)};
}

void AudioSource::CancelFades() {
    fade_.active = false;
    fade_.onComplete = nullptr;
}

std::function<void()> AudioSource::StepFade(double dt) {
    if (!fade_.active) return nullptr;
    fade_.elapsed += dt;
    // A zero-length fade finishes here, which also keeps the division below from having a zero
    // divisor.
    if (fade_.elapsed >= fade_.seconds) {
        SetVolume(fade_.to);
        fade_.active = false;
        return std::exchange(fade_.onComplete, nullptr);
    }
    const double t = fade_.elapsed / fade_.seconds;
    // A fade from 1 to 0 over 2 seconds is at 0.75 after half a second.
    SetVolume(static_cast<float>(fade_.from + (fade_.to - fade_.from) * t));
    return nullptr;
}

// --- AudioSystem --------------------------------------------------------------

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
    log::Debug("Audio backend: {}", backend_->Name());
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
    auto* s = engine.GetSystem<AudioSystem>();
    if (!s) s = engine.AddSystem<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
    return *s;
}

AudioSource& AudioSystem::Source(const std::string& name) {
    for (auto& s : sources_)
        if (s->name() == name) return *s;
    const AudioSourceId id = backend_->CreateSource();
    // The constructor is private, so make_unique cannot reach it. Holding sources by pointer keeps
    // returned references valid when the vector grows.
    sources_.push_back(std::unique_ptr<AudioSource>(new AudioSource(*backend_, id, name)));
    return *sources_.back();
}

void AudioSystem::Step(double seconds) {
    if (seconds < 0) seconds = 0;
    // Completions run after every fade stepped: one may start another fade or play.
    std::vector<std::function<void()>> done;
    for (auto& s : sources_)
        if (auto f = s->StepFade(seconds)) done.push_back(std::move(f));
    // A callback may call Source and grow sources_, which would invalidate the iterators of the
    // loop above.
    for (auto& f : done) f();
    backend_->Advance(seconds);
}

}  // namespace eng
