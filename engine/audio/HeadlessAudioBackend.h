// The audio backend without a sound card: keeps every source's state on virtual time
// and records what was asked of it, so tests and headless runs can see what would have
// sounded and when. A non-looping clip ends once Advance has moved its length on.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class HeadlessAudioBackend final : public AudioBackend {
public:
    enum class Op { Play, PlayOneShot, Stop, Pause, Resume, Rumble };
    /// One request, in call order. `clip` is empty for operations without one;
    /// `volume` is the source's volume at the time (for Rumble: the low motor);
    /// `time` is the backend's time in seconds.
    struct Event {
        Op op;
        AudioSourceId source = -1;
        std::string clip;
        float volume = 0;
        bool loop = false;
        double time = 0;
    };
    struct RumbleRequest {
        float low = 0, high = 0;
        double seconds = 0;
    };

    AudioSourceId CreateSource() override;
    void Play(AudioSourceId source, const AudioClipPtr& clip, bool loop) override;
    void PlayOneShot(AudioSourceId source, const AudioClipPtr& clip) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void Resume(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsPlaying(AudioSourceId source) const override;
    bool IsPaused(AudioSourceId source) const override;
    void Advance(double seconds) override;
    bool Rumble(float lowFrequency, float highFrequency, double seconds) override;
    std::string Name() const override { return "headless"; }

    /// Whether a rumbling gamepad is "connected" (default: none, as on a server).
    void SetGamepadConnected(bool connected) { gamepad_ = connected; }

    const std::vector<Event>& events() const { return events_; }
    /// Rumbles that reached the (simulated) pad.
    const std::vector<RumbleRequest>& rumbles() const { return rumbles_; }
    float Volume(AudioSourceId source) const;
    /// Seconds into the main clip (0 when none).
    double Position(AudioSourceId source) const;
    /// One-shots of the source still sounding.
    int ActiveOneShots(AudioSourceId source) const;
    double Now() const { return now_; }

private:
    struct Voice {
        AudioSourceId source;
        AudioClipPtr clip;
        double position = 0;
    };
    struct Source {
        AudioClipPtr clip;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        double position = 0;
        float volume = 1;
    };
    Source* Find(AudioSourceId id);
    const Source* Find(AudioSourceId id) const;
    void Record(Op op, AudioSourceId source, const AudioClipPtr& clip, bool loop = false);

    std::vector<Source> sources_;
    std::vector<Voice> oneShots_;
    std::vector<Event> events_;
    std::vector<RumbleRequest> rumbles_;
    double now_ = 0;
    bool gamepad_ = false;
};

}  // namespace eng
