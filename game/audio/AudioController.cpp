/*
 * Plays looping background music, one-shot effects, one looping effect and rumble through three
 * named sources of an audio system. Awake picks that system and fetches the sources, and until
 * then the play and stop calls do nothing to the sound. The switches are checked when something
 * starts, while stopping, pausing and resuming ignore them. Music changes go through fades whose
 * callbacks run the next step, so each direct change cancels pending fades first.
 */
#include "game/audio/AudioController.h"

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

namespace gb {
namespace {
bool Plays(const eng::AudioSource& s, const std::string& name) {
    return s.IsPlaying() && s.clip() && s.clip()->name == name;
}
}  // namespace

void AudioController::Awake() {
    if (auto* installed = engine().GetSystem<eng::AudioSystem>()) {
        system_ = installed;
    } else if (!engine().InFrame()) {
        system_ = &eng::AudioSystem::Of(engine());
    } else {
        // A private headless system serves when none is installed and the engine is already in a
        // frame; Update must then step it.
        ownSystem_ = std::make_unique<eng::AudioSystem>(std::make_unique<eng::HeadlessAudioBackend>());
        system_ = ownSystem_.get();
    }
    pMusic = &system_->Source("pMusic");
    pSFXAudio = &system_->Source("pSFXAudio");
    pRushAudio = &system_->Source("pRushAudio");
}

void AudioController::Update() {
    // Unscaled time keeps the private system's pace independent of the game's time scale.
    if (ownSystem_) ownSystem_->Step(engine().time().unscaledDeltaTime);
}

void AudioController::OnDestroy() {
    // The sources outlive this component (the system owns them): nothing may call back
    // into it, and nothing it started goes on sounding.
    for (eng::AudioSource* s : {pMusic, pSFXAudio, pRushAudio}) {
        if (!s) continue;
        s->CancelFades();
        s->Stop();
    }
}

eng::AudioClipPtr AudioController::Clip(const std::string& name) {
    eng::AudioClipPtr clip = GetAudioClip(name);
    // The insert succeeds once per name, so a missing clip is logged on its first request only; an
    // empty ListAudio logs nothing.
    if (!clip && !ListAudio.empty() && reportedMissing_.insert(name).second)
        eng::log::Warn("AudioController: no clip named \"{}\"; it plays nothing", name);
    return clip;
}

void AudioController::StartTrack(const std::string& name, float volume) {
    pMusic->SetVolume(volume);
    pMusic->Play(Clip(name), true);
    bgMusic = name;
    musicStarted.push_back(name);
}

void AudioController::PlayBgMusic(const std::string& name) {
    if (!pMusic || !Switches().EnableMusic) return;
    if (pMusic->IsPlaying()) {
        if (pMusic->clip() && pMusic->clip()->name == name) return;
        // The new track starts silent once the old one has faded out, then rises to MusicVolume;
        // bgMusic keeps the old name until then.
        StopBgMusic([this, name] {
            StartTrack(name, 0);
            pMusic->FadeTo(MusicVolume, MusicFadeSeconds);
        });
        return;
    }
    pMusic->CancelFades();
    StartTrack(name, MusicVolume);
}

void AudioController::StopBgMusic(std::function<void()> onComplete) {
    if (!pMusic) return;
    pMusic->CancelFades();
    if (!pMusic->IsPlaying()) {
        bgMusic.clear();
        if (onComplete) onComplete();
        return;
    }
    pMusic->FadeTo(0, MusicFadeSeconds, [this, done = std::move(onComplete)] {
        pMusic->Stop();
        // Cleared before the callback, which may start a track and set bgMusic; clearing
        // afterwards would wipe the new name.
        bgMusic.clear();
        if (done) done();
    });
}

void AudioController::ForcePlayBgMusic(const std::string& name) {
    if (!pMusic || !Switches().EnableMusic) return;
    pMusic->CancelFades();
    StartTrack(name, 1);
}

void AudioController::ForceStopBgMusic() {
    if (!pMusic) return;
    pMusic->CancelFades();
    pMusic->Stop();
    bgMusic.clear();
}

void AudioController::ForcePauseBgMusic() {
    if (!pMusic) return;
    pMusic->CancelFades();
    pMusic->Pause();
}

void AudioController::ResumeBgMusic() {
    if (!pMusic) return;
    pMusic->CancelFades();
    pMusic->Resume();
    if (pMusic->IsPlaying() && pMusic->clip()) bgMusic = pMusic->clip()->name;
}

void AudioController::PlaySFX(const std::string& name, float volume, bool isLoop) {
    if (!pSFXAudio || !Switches().EnableSound) return;
    if (!isLoop) {
        sfx.push_back({name, volume});
        pSFXAudio->SetVolume(volume);
        pSFXAudio->PlayOneShot(Clip(name));
        return;
    }
    // A loop already sounding under this name goes on unrestarted, with its volume unchanged and
    // no new entry in sfx.
    if (Plays(*pRushAudio, name)) return;
    sfx.push_back({name, volume});
    pRushAudio->SetVolume(volume);
    pRushAudio->Play(Clip(name), true);
}

void AudioController::StopSFX() {
    ++stopSfxCount;
    // Only the looping effect is cut; one-shots on pSFXAudio play out.
    if (pRushAudio && pRushAudio->IsPlaying()) pRushAudio->Stop();
}

void AudioController::Haptic(const char* what, const HapticImpact& impact) {
    if (!system_ || !Switches().EnableHaptic) return;
    haptics.emplace_back(what);
    system_->Rumble(impact.lowFrequency, impact.highFrequency, impact.seconds);
}

}  // namespace gb
