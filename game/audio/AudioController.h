// The game's music, sound effects and vibration, by clip name (SoundName).
//
// Three sources on the engine's audio system: pMusic (the background music, always
// looping), pSFXAudio (one-shots, overlapping) and pRushAudio (one looping effect).
// The player's three switches are read at every call, through the reader handed to
// SetSwitchReader (the profile connects its EnableMusic, EnableSound and EnableHaptic
// there); without a reader all three are on.
//
// Rules kept on purpose, because screens and the match rely on them:
//  - Music: only PlayBgMusic and ForcePlayBgMusic look at EnableMusic; stop, pause and
//    resume always work, so switching music off can silence what plays.
//  - The same track is never restarted while it plays; another one fades the old out
//    (0.01 s), then starts at volume 0 and fades to 0.7 over 0.01 s. ForcePlayBgMusic
//    plays at full volume at once (the switch turned on in the settings).
//  - Effects: nothing plays with EnableSound off, but StopSFX still stops the loop.
//    A one-shot sets the one-shot source's volume (which also applies to one-shots
//    still sounding on it), then plays over them. The loop source ignores a clip of the
//    name it already loops.
//  - A name with no clip plays nothing; it is logged once per name (when the library
//    has clips at all: an empty library is a run without sound, e.g. headless).
//  - Fades run on real time (see eng::AudioSystem).
//
// Vibration is gamepad rumble (nothing without a gamepad that can rumble, or with
// EnableHaptic off). The three impacts, as (heavy motor, light motor, seconds):
//   light  0.25, 0.45, 0.08 s   InitHaptic, HapticHit, HapticGetEnergy
//   medium 0.55, 0.75, 0.16 s   HapticKill
//   heavy  1.00, 1.00, 0.40 s   HapticDead
//
// The calls it received are also kept (musicStarted, sfx, haptics, stopSfxCount,
// bgMusic), so a headless match can be checked for what it would have sounded like.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/Singleton.h"

namespace gb {

/// The player's settings the audio obeys.
struct AudioSwitches {
    bool EnableMusic = true;
    bool EnableSound = true;
    bool EnableHaptic = true;
};
/// Reads the switches now (called at every operation that depends on one).
using AudioSwitchReader = std::function<AudioSwitches()>;

/// A rumble pattern.
struct HapticImpact {
    float lowFrequency;
    float highFrequency;
    double seconds;
};
struct HapticImpacts {
    static constexpr HapticImpact Light{0.25f, 0.45f, 0.08};
    static constexpr HapticImpact Medium{0.55f, 0.75f, 0.16};
    static constexpr HapticImpact Heavy{1.0f, 1.0f, 0.40};
};

class AudioController : public SingletonMonoDontDestroy<AudioController> {
public:
    /// Music volume of a track started by PlayBgMusic, and the fades' length.
    static constexpr float MusicVolume = 0.7f;
    static constexpr double MusicFadeSeconds = 0.01;

    void Awake() override;
    void OnDestroy() override;

    void SetSwitchReader(AudioSwitchReader reader) { switches_ = std::move(reader); }
    AudioSwitches Switches() const { return switches_ ? switches_() : AudioSwitches{}; }

    // --- music ---------------------------------------------------------------------
    /// Starts track `name` (see the rules above).
    void PlayBgMusic(const std::string& name);
    /// Fades the music out and stops it, then calls onComplete (at once when nothing
    /// plays).
    void StopBgMusic(std::function<void()> onComplete = {});
    /// With music on: `name` at volume 1, at once.
    void ForcePlayBgMusic(const std::string& name);
    void ForceStopBgMusic();
    void ForcePauseBgMusic();
    /// Goes on after ForcePauseBgMusic; after a stop, the last track starts again.
    void ResumeBgMusic();

    // --- effects -------------------------------------------------------------------
    /// `volume` 0..1.
    void PlaySFX(const std::string& name, float volume = 1, bool isLoop = false);
    /// Stops the looping effect.
    void StopSFX();

    // --- vibration -----------------------------------------------------------------
    void InitHaptic() { Haptic("init", HapticImpacts::Light); }
    void HapticHit() { Haptic("hit", HapticImpacts::Light); }
    void HapticGetEnergy() { Haptic("energy", HapticImpacts::Light); }
    void HapticKill() { Haptic("kill", HapticImpacts::Medium); }
    void HapticDead() { Haptic("dead", HapticImpacts::Heavy); }

    /// The first clip of ListAudio called `name`, or nullptr.
    eng::AudioClipPtr GetAudioClip(const std::string& name) const { return ListAudio.Find(name); }

    eng::AudioSource* pMusic = nullptr;
    eng::AudioSource* pSFXAudio = nullptr;
    eng::AudioSource* pRushAudio = nullptr;
    /// Every clip of the game; empty until the scene fills it (UseClips).
    eng::ClipLibrary ListAudio;
    /// Fills ListAudio with `library`'s clips (replacing what it held).
    void UseClips(const eng::ClipLibrary& library) { ListAudio = library; }

    // --- what was asked (inspection) -------------------------------------------------
    struct Sfx {
        std::string name;
        float volume = 1;
    };
    /// Number of effects named `name` played so far.
    int CountSfx(const std::string& name) const {
        int n = 0;
        for (const auto& s : sfx) n += s.name == name;
        return n;
    }
    std::string bgMusic;                    // the track playing now; empty when stopped
    std::vector<std::string> musicStarted;  // every track started, in order
    std::vector<Sfx> sfx;                   // every effect started, in order
    std::vector<std::string> haptics;       // every impact asked for with vibration on
    int stopSfxCount = 0;

private:
    /// Steps the audio system of its own, when it has one (see ownSystem_).
    void Update() override;
    /// The clip `name`, logging a miss once per name.
    eng::AudioClipPtr Clip(const std::string& name);
    void StartTrack(const std::string& name, float volume);
    void Haptic(const char* what, const HapticImpact& impact);

    AudioSwitchReader switches_;
    eng::AudioSystem* system_ = nullptr;
    // Made first inside a frame on an engine without audio (a test's match asking for
    // a sound mid-step): adding an engine system while the engine walks its systems is
    // not safe, so this controller keeps a headless one of its own and steps it.
    std::unique_ptr<eng::AudioSystem> ownSystem_;
    std::set<std::string> reportedMissing_;
};

}  // namespace gb
