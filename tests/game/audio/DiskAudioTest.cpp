// The game's audio through SDL2_mixer for real, into SDL's disk audio driver: the
// samples the sound card would have played are read back from the file and checked.
// These run on real time (the disk driver writes at the pace of a sound card).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/sdl/SdlAudio.h"
#include "game/audio/AudioController.h"
#include "game/audio/GameSounds.h"
#include "game/core/Constants.h"

namespace gb {
namespace {

// Plays sounds through the game's audio controller into a raw file, then judges the recording by
// its samples. A test builds a DiskAudio, skips if no backend opened, sets switches and asks for
// sounds, lets real time pass in Run, and calls Finish for the mono samples. The free functions
// below measure those samples: loudness, gaps, clipping and pitch. Where a check needs a position,
// it is mostly counted from the first audible sample, so a silent lead-in does not shift it.
// Limits are looser than the time asked for, since the runs follow the wall clock.
constexpr int kRate = 44100;

/// One run of the game's audio into a disk file; Finish closes the device and hands
/// back the mono mix (the louder of the two channels per frame, -1..1).
class DiskAudio {
public:
    explicit DiskAudio(const std::string& name) : path_(std::string(GB_BINARY_DIR) + "/disk-audio-" + name + ".raw") {
        // Without this, a run that wrote nothing would read back the recording of an earlier one.
        std::remove(path_.c_str());
        SharedGameClips();  // rendered before the device opens, so the file starts with the sound
        // SDL takes the driver and the output path from the environment when audio is opened, so
        // both are set before OpenSdlAudio. The last argument overwrites values already there,
        // such as the path set by the previous test.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        engine_ = std::make_unique<eng::Engine>();
        auto backend = eng::OpenSdlAudio();
        // Read before the move below, which leaves backend null.
        ok_ = backend != nullptr;
        engine_->AddSystem<eng::AudioSystem>(std::move(backend));
        audio = AudioController::Instance();
        // The lambda holds this object's address and reads switches at the time of the call, so a
        // test can flip a switch midway. The object must stay where it is while the reader is in
        // use.
        audio->SetSwitchReader([this] { return switches; });
        audio->UseClips(SharedGameClips().library);
    }
    bool ok() const { return ok_; }

    /// Frames of 10 ms on the wall clock.
    void Run(double seconds, const std::function<void()>& eachFrame = {}) {
        const auto start = std::chrono::steady_clock::now();
        double stepped = 0;
        while (stepped < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Runs before the step, so what the callback asks for is already in place when the
            // engine advances.
            if (eachFrame) eachFrame();
            // Passes on the time measured, not a fixed 10 ms: if a sleep takes 14 ms the engine
            // steps by 0.014, and its clock keeps pace with the device.
            engine_->StepFrame(now - stepped);
            stepped = now;
        }
    }

    std::vector<float> Finish() {
        // Destroying the engine comes first, so that the device is closed and the file complete
        // before it is read. Run must not be called afterwards, as engine_ is null. A file that
        // cannot be opened gives an empty result.
        engine_.reset();
        std::ifstream in(path_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // The device mixes float stereo (see SdlAudio.h).
        std::vector<float> mono(bytes.size() / 8);
        // A frame is two 4-byte floats, left then right, so frame 10 starts at byte 80. The
        // division above drops an incomplete frame at the end.
        for (size_t i = 0; i < mono.size(); ++i) {
            float l, r;
            std::memcpy(&l, &bytes[i * 8], 4);
            std::memcpy(&r, &bytes[i * 8 + 4], 4);
            // Keeps the sign, which Crossings relies on. Averaging instead would weaken a sound
            // heard on one side only.
            mono[i] = std::abs(l) > std::abs(r) ? l : r;
        }
        return mono;
    }

    AudioController* audio = nullptr;
    AudioSwitches switches;

private:
    std::string path_;
    std::unique_ptr<eng::Engine> engine_;
    bool ok_ = false;
};

double Rms(const std::vector<float>& s, double from, double to) {
    // Both ends are clamped to the recording, and an empty range yields 0 instead of a division by
    // zero. The times must not be negative, because they are converted to an unsigned index.
    const auto a = std::min(s.size(), static_cast<size_t>(from * kRate));
    const auto b = std::min(s.size(), static_cast<size_t>(to * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

/// Longest run of samples at full scale (where a sound card's 16 bits would clip).
int LongestFullScaleRun(const std::vector<float>& s) {
    int longest = 0, run = 0;
    for (float x : s) {
        // One sample below the threshold starts the count again, so separate peaks do not add up.
        run = std::abs(x) >= 32767.0f / 32768.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

/// Index of the first sample above `level`, or the size.
size_t FirstAbove(const std::vector<float>& s, float level) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > level) return i;
    return s.size();
}

/// 5 ms windows from `from` on whose peak falls under `level`.
int QuietWindows(const std::vector<float>& s, size_t from, size_t to, float level) {
    // 44100 / 200 is 220 samples. A 441 Hz tone has a period of 100 samples, so a window holds two
    // full periods and a zero crossing alone cannot make it look quiet.
    constexpr size_t kWindow = kRate / 200;
    int quiet = 0;
    // A remainder shorter than one window is not judged.
    for (size_t w = from; w + kWindow <= std::min(to, s.size()); w += kWindow) {
        float peak = 0;
        for (size_t i = w; i < w + kWindow; ++i) peak = std::max(peak, std::abs(s[i]));
        quiet += peak < level;
    }
    return quiet;
}

/// The loudest stretch of `window` seconds from `from` on (RMS), stepping 50 ms.
double LoudestWindow(const std::vector<float>& s, double from, double window) {
    double best = 0;
    // Windows overlap, so a short sound is caught wherever it starts. If not even one window fits,
    // the result is 0.
    for (double t = from; t + window <= static_cast<double>(s.size()) / kRate; t += 0.05)
        best = std::max(best, Rms(s, t, t + window));
    return best;
}

/// Seconds of the longest run of silent samples from `from` on, and where it ends.
std::pair<double, size_t> LongestSilence(const std::vector<float>& s, size_t from) {
    size_t best = 0, bestEnd = from, run = 0;
    for (size_t i = from; i < s.size(); ++i) {
        run = std::abs(s[i]) < 1e-4f ? run + 1 : 0;
        // The strict comparison keeps the first of equally long runs. The end is one past the last
        // silent sample, so it equals the size when the silence reaches the end of the recording.
        if (run > best) {
            best = run;
            bestEnd = i + 1;
        }
    }
    return {static_cast<double>(best) / kRate, bestEnd};
}

/// Sign changes per second between two sample indices (twice the pitch of a tone).
double Crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    to = std::min(to, s.size());
    // Zero counts as positive, so touching zero from above is no change. A 441 Hz tone changes
    // sign twice per period and gives about 882.
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return to > from ? n * static_cast<double>(kRate) / static_cast<double>(to - from) : 0;
}

eng::AudioClipPtr SteadyTone(const std::string& name, double hz = 441) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    c->samples.resize(kRate);  // 1 s of whole periods: it loops without a seam
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = 0.3f * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / kRate));
    return c;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the test running.
#define REQUIRE_DISK_DRIVER(d) \
    if (!(d).ok()) GTEST_SKIP() << "SDL's disk audio driver is not available here"

TEST(DiskAudioTest, MusicPlaysAudiblyWithoutClippingAndEffectsRiseOverIt) {
    DiskAudio d("music");
    REQUIRE_DISK_DRIVER(d);
    d.audio->PlayBgMusic(SoundName::BattleMusicPrefix + std::string("1"));
    d.Run(0.6);
    d.audio->PlaySFX(SoundName::Siren);
    d.Run(0.6);
    const std::vector<float> s = d.Finish();
    ASSERT_GT(s.size(), static_cast<size_t>(kRate)) << "about 1.2 s were written";
    const double t0 = static_cast<double>(FirstAbove(s, 0.0f)) / kRate;
    // Ends 0.5 s after the first sound, ahead of the siren, which is asked for after 0.6 s.
    const double music = Rms(s, t0 + 0.05, t0 + 0.5);
    const double withEffect = LoudestWindow(s, t0 + 0.5, 0.3);
    EXPECT_GT(music, 0.02) << "the music is audible";
    EXPECT_GT(withEffect, music * 1.5) << "the siren stands out over the music";
    EXPECT_LE(LongestFullScaleRun(s), 2) << "nothing clips";
}

TEST(DiskAudioTest, APileUpOfEffectsIsHeldUnderTheCeilingInsteadOfClipping) {
    DiskAudio d("pileup");
    REQUIRE_DISK_DRIVER(d);
    d.audio->ForcePlayBgMusic(SoundName::BattleMusicPrefix + std::string("3"));
    d.Run(0.2);
    // Eight effects are requested three times, 0.1 s apart, on top of the music, so that many
    // overlap.
    for (int round = 0; round < 3; ++round) {
        for (const char* n : {SoundName::FishDie, SoundName::FishHit, SoundName::CharacterHit, SoundName::PowerStrike,
                              SoundName::FishSlash, SoundName::Siren, SoundName::Win, SoundName::BgStartGame})
            d.audio->PlaySFX(n);
        d.Run(0.1);
    }
    d.Run(0.3);
    const std::vector<float> s = d.Finish();
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    // The lower bound shows the mix was loud enough for the ceiling below to mean something.
    EXPECT_GT(peak, 0.5f) << "the pile-up is loud";
    EXPECT_LE(peak, 0.9f) << "and held at the limiter's ceiling";
    EXPECT_EQ(LongestFullScaleRun(s), 0);
}

TEST(DiskAudioTest, WithMusicAndSoundOffNothingSounds) {
    DiskAudio d("off");
    REQUIRE_DISK_DRIVER(d);
    d.switches.EnableMusic = false;
    d.switches.EnableSound = false;
    d.audio->PlayBgMusic(SoundName::BattleMusicPrefix + std::string("2"));
    d.audio->ForcePlayBgMusic(SoundName::BgMusic);
    d.audio->PlaySFX(SoundName::FishHit);
    d.audio->PlaySFX(SoundName::FishRush, 1, true);
    d.Run(0.4);
    const std::vector<float> s = d.Finish();
    // An empty recording would also pass the check below, so at least 0.2 s must have been
    // written.
    ASSERT_GT(s.size(), static_cast<size_t>(kRate / 5));
    EXPECT_EQ(FirstAbove(s, 0.0f), s.size()) << "every sample is zero";
}

TEST(DiskAudioTest, StopSfxSilencesTheLoopEvenWithSoundOff) {
    DiskAudio d("loop");
    REQUIRE_DISK_DRIVER(d);
    eng::ClipLibrary lib;
    lib.Add(SteadyTone("rush"));
    d.audio->UseClips(lib);
    d.audio->PlaySFX("rush", 1, true);
    d.Run(0.3);
    // Switched off before the stop, to show that StopSFX does not depend on the switch.
    d.switches.EnableSound = false;
    d.audio->StopSFX();
    d.Run(0.3);
    const std::vector<float> s = d.Finish();
    const size_t start = FirstAbove(s, 0.0f);
    EXPECT_GT(Rms(s, static_cast<double>(start) / kRate + 0.05, static_cast<double>(start) / kRate + 0.2), 0.1);
    const auto [silent, end] = LongestSilence(s, start);
    EXPECT_GT(silent, 0.15) << "the loop stopped";
    // The longest silence has to run up to the last sample; a loop that came back would end it
    // earlier.
    EXPECT_EQ(end, s.size()) << "and stayed stopped";
}

TEST(DiskAudioTest, PausedMusicIsSilentAndGoesOnWhenResumed) {
    DiskAudio d("pause");
    REQUIRE_DISK_DRIVER(d);
    eng::ClipLibrary lib;
    lib.Add(SteadyTone("steady"));
    d.audio->UseClips(lib);
    d.audio->PlayBgMusic("steady");
    d.Run(0.3);
    d.switches.EnableMusic = false;  // pause and resume work with music off
    d.audio->ForcePauseBgMusic();
    EXPECT_TRUE(d.audio->pMusic->IsPaused());
    d.Run(0.3);
    d.audio->ResumeBgMusic();
    EXPECT_TRUE(d.audio->pMusic->IsPlaying());
    d.Run(0.3);
    const std::vector<float> s = d.Finish();
    const size_t start = FirstAbove(s, 0.0f);
    const auto [silent, end] = LongestSilence(s, start);
    EXPECT_GT(silent, 0.15) << "silent while paused";
    // The silence ends where the music resumes, so this measures the first 0.1 s after it.
    EXPECT_GT(Rms(s, static_cast<double>(end) / kRate, static_cast<double>(end) / kRate + 0.1), 0.1)
        << "and on again after the resume";
}

TEST(DiskAudioTest, TheSameTrackAskedForAgainPlaysOnWithoutAGapAndAnotherOneSwitches) {
    DiskAudio d("gap");
    REQUIRE_DISK_DRIVER(d);
    eng::ClipLibrary lib;
    lib.Add(SteadyTone("steady"));
    lib.Add(SteadyTone("other", 882));
    d.audio->UseClips(lib);
    d.audio->PlayBgMusic("steady");
    // Repeats the request on each frame; a restart would show up as a gap or a disturbed pitch.
    d.Run(0.6, [&] { d.audio->PlayBgMusic("steady"); });
    d.audio->PlayBgMusic("other");
    d.Run(0.3);
    const std::vector<float> s = d.Finish();
    const float level = 0.3f * AudioController::MusicVolume;
    const size_t start = FirstAbove(s, level * 0.5f);
    ASSERT_LT(start, s.size()) << "the track was heard";
    // 0.45 s stays inside the 0.6 s during which only the first track was requested.
    const size_t sameUntil = start + static_cast<size_t>(0.45 * kRate);
    EXPECT_EQ(QuietWindows(s, start + kRate / 100, sameUntil, level * 0.5f), 0) << "no gap while the same track plays";
    EXPECT_NEAR(Crossings(s, start + kRate / 10, sameUntil), 882, 20) << "441 Hz while the same track plays on";
    // Counted back from the end, from 0.2 s to 0.05 s before it, well after the switch. 882 Hz
    // gives 1764 crossings.
    EXPECT_NEAR(Crossings(s, s.size() - kRate / 5, s.size() - kRate / 20), 1764, 40) << "then the other track";
}

}  // namespace
}  // namespace gb
