// The audio controller's rules, on the headless backend.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/HeadlessAudioBackend.h"
#include "game/audio/AudioController.h"
#include "game/core/Constants.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

using Op = eng::HeadlessAudioBackend::Op;

// Makes a clip of constant level at 1000 samples per second, so 2 s are 2000 samples. The tests
// look at operations, names and volumes, not at the waveform.
eng::AudioClipPtr Tone(const std::string& name, double seconds = 2.0) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0.2f);
    return c;
}

// Fixture with an engine whose audio runs on a backend that records operations, so a test can ask
// what was played, when and how loudly. Tests flip the fields of `switches` directly, and the
// controller sees the change at its next call.
struct AudioRig : ::testing::Test {
    eng::Engine engine;
    eng::HeadlessAudioBackend* backend = nullptr;
    AudioController* audio = nullptr;
    AudioSwitches switches;

    AudioRig() {
        auto b = std::make_unique<eng::HeadlessAudioBackend>();
        // The raw pointer is taken before the move, because ownership passes to the audio system
        // and `b` is null afterwards.
        backend = b.get();
        engine.AddSystem<eng::AudioSystem>(std::move(b));
        audio = AudioController::Instance();
        // The reader captures the fixture and returns the current values, not those at the time of
        // installation.
        audio->SetSwitchReader([this] { return switches; });
        eng::ClipLibrary clips;
        for (const char* n : {"battleMusic1", "battleMusic2", "bgMusic", "siren", "fishRush", "channeling"})
            clips.Add(Tone(n));
        audio->UseClips(clips);
    }
    // Steps of 5 ms are half the length of a music fade, so a fade can be caught before and after
    // its end. The 1e-9 keeps rounding in the running sum from adding a step: 0.015 s is three
    // steps, not four.
    void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.005) engine.StepFrame(0.005);
    }
    // Counts over the whole event list since the rig was built, so an expected 1 also proves that
    // nothing was repeated earlier in the test.
    int Count(Op op, const std::string& clip) const {
        int n = 0;
        for (const auto& e : backend->events()) n += e.op == op && e.clip == clip;
        return n;
    }
    // Asks the backend, so it shows the volume that really arrived there and not the one the
    // controller intended.
    float MusicVolume() const { return backend->Volume(audio->pMusic->id()); }
};

TEST_F(AudioRig, AFirstTrackStartsAtOnceAtSevenTenths) {
    audio->PlayBgMusic("battleMusic1");
    EXPECT_TRUE(audio->pMusic->IsPlaying());
    EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
    EXPECT_TRUE(audio->pMusic->loop());
    EXPECT_EQ(audio->bgMusic, "battleMusic1");
}

TEST_F(AudioRig, TheSameTrackIsNeverRestarted) {
    audio->PlayBgMusic("battleMusic1");
    Seconds(0.5);
    for (int i = 0; i < 5; ++i) {
        audio->PlayBgMusic("battleMusic1");
        // Each pause is five fade lengths, long enough for an unwanted fade and restart to leave a
        // Stop and a second Play in the events.
        Seconds(0.05);
    }
    EXPECT_EQ(Count(Op::Play, "battleMusic1"), 1);
    EXPECT_EQ(Count(Op::Stop, "battleMusic1"), 0);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
    EXPECT_EQ(audio->musicStarted, std::vector<std::string>{"battleMusic1"});
}

TEST_F(AudioRig, ANewTrackFadesTheOldOutThenFadesInFromSilence) {
    audio->PlayBgMusic("battleMusic1");
    Seconds(0.1);
    audio->PlayBgMusic("battleMusic2");
    EXPECT_EQ(audio->pMusic->clip()->name, "battleMusic1") << "the old track fades out first";
    // Three steps cover the 0.01 s fade-out, after which the old track stops and the new one
    // starts.
    Seconds(0.015);
    EXPECT_EQ(Count(Op::Stop, "battleMusic1"), 1);
    ASSERT_EQ(Count(Op::Play, "battleMusic2"), 1);
    std::vector<float> startVolumes;
    // The starting volume is taken from the recorded Play event, because the current volume may
    // already have moved on with the fade-in.
    for (const auto& e : backend->events())
        if (e.op == Op::Play && e.clip == "battleMusic2") startVolumes.push_back(e.volume);
    EXPECT_EQ(startVolumes, std::vector<float>{0.0f}) << "starts at volume 0";
    Seconds(0.015);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.7f) << "and reaches 0.7 within 0.01 s";
    EXPECT_EQ(audio->bgMusic, "battleMusic2");
}

TEST_F(AudioRig, StopBgMusicCompletesAfterItsFadeOrAtOnceWhenSilent) {
    int done = 0;
    // Nothing is playing, so the callback has to run inside the call itself; a caller waiting for
    // it would otherwise depend on a fade that does not exist.
    audio->StopBgMusic([&] { ++done; });
    EXPECT_EQ(done, 1);
    audio->PlayBgMusic("battleMusic1");
    // With music playing the callback is held back until the fade ends, so the count stays at 1
    // and the track sounds on until frames have run.
    audio->StopBgMusic([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(audio->pMusic->IsPlaying());
    Seconds(0.02);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(audio->pMusic->IsPlaying());
    EXPECT_TRUE(audio->bgMusic.empty());
}

TEST_F(AudioRig, MusicOffStartsNothingButStopPauseAndResumeStillWork) {
    audio->PlayBgMusic("battleMusic1");
    switches.EnableMusic = false;
    audio->PlayBgMusic("battleMusic2");
    // The forced variant skips the fade but not the switch, so it starts nothing either.
    audio->ForcePlayBgMusic("bgMusic");
    Seconds(0.1);
    EXPECT_EQ(Count(Op::Play, "battleMusic2"), 0);
    EXPECT_EQ(Count(Op::Play, "bgMusic"), 0);
    audio->ForcePauseBgMusic();
    EXPECT_TRUE(audio->pMusic->IsPaused());
    audio->ResumeBgMusic();
    EXPECT_TRUE(audio->pMusic->IsPlaying());
    audio->ForceStopBgMusic();
    EXPECT_FALSE(audio->pMusic->IsPlaying());
    EXPECT_TRUE(audio->bgMusic.empty());
}

TEST_F(AudioRig, SwitchingMusicOnPlaysBgMusicAtFullVolumeNotTheMatchTrack) {
    audio->PlayBgMusic("battleMusic1");
    Seconds(0.1);
    audio->ForceStopBgMusic();
    // No frame runs before the checks: the forced start is immediate and at volume 1, where
    // PlayBgMusic would settle at 0.7.
    audio->ForcePlayBgMusic(SoundName::BgMusic);
    EXPECT_EQ(audio->pMusic->clip()->name, "bgMusic");
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
}

TEST_F(AudioRig, ForceCallsCancelAFadeInProgress) {
    audio->PlayBgMusic("battleMusic1");
    audio->PlayBgMusic("battleMusic2");  // fading battleMusic1 out
    audio->ForceStopBgMusic();
    // Five fade lengths, by which time a switch that had survived the stop would have started
    // battleMusic2.
    Seconds(0.05);
    EXPECT_EQ(Count(Op::Play, "battleMusic2"), 0) << "the stopped switch never completes";
    EXPECT_FALSE(audio->pMusic->IsPlaying());
}

TEST_F(AudioRig, ResumeAfterAStopBringsTheTrackBack) {
    audio->PlayBgMusic("battleMusic1");
    audio->ForceStopBgMusic();
    // A forced stop empties the current track's name, so resuming has to restore the name as well
    // as the playback.
    audio->ResumeBgMusic();
    EXPECT_TRUE(audio->pMusic->IsPlaying());
    EXPECT_EQ(audio->bgMusic, "battleMusic1");
}

TEST_F(AudioRig, OneShotsOverlapAtTheirVolume) {
    audio->PlaySFX("siren", 0.4f);
    audio->PlaySFX("siren");
    EXPECT_EQ(backend->ActiveOneShots(audio->pSFXAudio->id()), 2);
    // The 0.4 belongs to the first shot alone. If it were set on the shared source, it would
    // change the loudness of other effects still sounding there.
    EXPECT_FLOAT_EQ(backend->Volume(audio->pSFXAudio->id()), 1.0f);
    EXPECT_EQ(audio->CountSfx("siren"), 2);
    ASSERT_EQ(audio->sfx.size(), 2u);
    EXPECT_FLOAT_EQ(audio->sfx[0].volume, 0.4f);
}

TEST_F(AudioRig, TheLoopSourceIgnoresTheClipItAlreadyLoops) {
    audio->PlaySFX("fishRush", 0.8f, true);
    Seconds(0.5);
    // The repeated request is dropped whole, volume included, so the loop stays at 0.8. A
    // different clip name below does replace the loop.
    audio->PlaySFX("fishRush", 1.0f, true);
    EXPECT_EQ(Count(Op::Play, "fishRush"), 1);
    EXPECT_FLOAT_EQ(backend->Volume(audio->pRushAudio->id()), 0.8f);
    audio->PlaySFX("channeling", 0.5f, true);
    EXPECT_EQ(audio->pRushAudio->clip()->name, "channeling");
    EXPECT_TRUE(audio->pRushAudio->IsPlaying());
}

TEST_F(AudioRig, SoundOffPlaysNoEffectButStopSfxStillStopsTheLoop) {
    audio->PlaySFX("fishRush", 1, true);
    switches.EnableSound = false;
    audio->PlaySFX("siren");
    audio->PlaySFX("channeling", 1, true);
    EXPECT_EQ(audio->CountSfx("siren"), 0);
    EXPECT_EQ(backend->ActiveOneShots(audio->pSFXAudio->id()), 0);
    // The refused request must not have swapped the clip on the loop source, or the running loop
    // would have been cut off or changed.
    EXPECT_EQ(audio->pRushAudio->clip()->name, "fishRush");
    audio->StopSFX();
    EXPECT_FALSE(audio->pRushAudio->IsPlaying());
}

TEST_F(AudioRig, AMissingClipPlaysNothingAndIsLoggedOnce) {
    gbtest::LogCapture log;
    audio->PlaySFX("nope");
    audio->PlaySFX("nope");
    audio->PlayBgMusic("nope2");
    EXPECT_EQ(backend->ActiveOneShots(audio->pSFXAudio->id()), 0);
    EXPECT_FALSE(audio->pMusic->IsPlaying());
    // The closing quote is part of the search text, so the message for nope2 is not counted here.
    // Two requests for the same missing name give one message.
    EXPECT_EQ(log.Count("no clip named \"nope\""), 1);
    EXPECT_EQ(log.Count("no clip named \"nope2\""), 1);
}

TEST_F(AudioRig, ImpactsRumbleLightMediumHeavyOnlyWithVibrationOnAndAPad) {
    audio->HapticHit();
    EXPECT_TRUE(backend->rumbles().empty()) << "no pad, nothing to shake";
    // The request is noted even though no pad is connected; the list records what was asked for,
    // the backend what was carried out.
    EXPECT_EQ(audio->haptics, std::vector<std::string>{"hit"});

    backend->SetGamepadConnected(true);
    audio->InitHaptic();
    audio->HapticGetEnergy();
    audio->HapticKill();
    audio->HapticDead();
    const auto& r = backend->rumbles();
    // The hit above came before the pad was connected and left no rumble, so index 0 is
    // InitHaptic, 1 the energy pickup, 2 the kill and 3 the death.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].seconds, r[1].seconds) << "init and energy are the light impact";
    EXPECT_LT(r[1].low, r[2].low);
    EXPECT_LT(r[2].low, r[3].low);
    EXPECT_LT(r[1].seconds, r[2].seconds);
    EXPECT_LT(r[2].seconds, r[3].seconds);

    switches.EnableHaptic = false;
    audio->HapticDead();
    EXPECT_EQ(r.size(), 4u);
}

TEST_F(AudioRig, TheSwitchesAreReadAtEveryCall) {
    int reads = 0;
    audio->SetSwitchReader([&] {
        ++reads;
        return AudioSwitches{};
    });
    audio->PlaySFX("siren");
    audio->PlayBgMusic("bgMusic");
    audio->HapticHit();
    // One read for each of the three calls, and none for installing the reader. A value remembered
    // between calls would lower the count and make a changed setting take effect late.
    EXPECT_EQ(reads, 3);
}

/// Asks for music from inside a frame, the way a match's hit or kill first reaches
/// the audio.
class MidFrameCaller : public eng::Component {
public:
    void Update() override {
        auto* audio = AudioController::Instance();
        // Asks again in each frame, with the first track once and the second from then on. Repeats
        // are harmless because a track already current is not restarted.
        audio->PlayBgMusic(frame++ == 0 ? "battleMusic1" : "battleMusic2");
    }
    int frame = 0;
};

TEST(AudioControllerDefaultsTest, MadeInsideAFrameWithoutInstalledAudioItStillRunsItsFades) {
    eng::Engine engine;
    engine.CreateObject("caller")->AddComponent<MidFrameCaller>();
    // The first Instance call happens inside this frame's Update, with no audio system added
    // beforehand. The library is still empty then, so the clips are handed over afterwards.
    engine.StepFrame(0.02);
    auto* audio = AudioController::Instance();
    eng::ClipLibrary clips;
    clips.Add(Tone("battleMusic1"));
    clips.Add(Tone("battleMusic2"));
    audio->UseClips(clips);
    // Puts battleMusic1 on the source at once, so that the component's next request has something
    // to fade out.
    audio->ForcePlayBgMusic("battleMusic1");
    for (int i = 0; i < 5; ++i) engine.StepFrame(0.02);
    EXPECT_EQ(audio->bgMusic, "battleMusic2") << "the switch's fade-out completed";
    // The forced start was at volume 1, so 0.7 shows that the new track's fade-in ran to its end
    // as well.
    EXPECT_FLOAT_EQ(audio->pMusic->volume(), 0.7f);
}

TEST(AudioControllerDefaultsTest, WithoutAReaderEverythingIsOnAndAnEmptyLibraryIsQuiet) {
    eng::Engine engine;
    gbtest::LogCapture log;
    auto* audio = AudioController::Instance();
    audio->PlaySFX("siren");
    audio->PlayBgMusic("battleMusic3");
    // The request is still recorded with no clips loaded, so callers can be tested by what they
    // asked for.
    EXPECT_EQ(audio->CountSfx("siren"), 1);
    EXPECT_EQ(audio->musicStarted, std::vector<std::string>{"battleMusic3"});
    EXPECT_FALSE(log.Contains("no clip named")) << "a run without sound does not complain about each name";
}

}  // namespace
}  // namespace gb
