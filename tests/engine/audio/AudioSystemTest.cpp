/*
 * Runs the audio system against a headless backend whose time moves only when a test calls Step,
 * so fades, clip ends and one-shots can be checked at exact moments. Each test builds its own Rig,
 * asks the system for a source by name, acts on it and steps the system. It then reads the result
 * from the source and, by the source's id, from the backend.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"

using eng::AudioClip;
using eng::AudioClipPtr;
using eng::AudioSource;
using eng::AudioSystem;
using eng::HeadlessAudioBackend;

namespace {

// At 1000 samples a second the length is easy to follow: 0.5 s gives 500 samples. The level is a
// constant, since these tests look at timing and not at sound.
AudioClipPtr MakeClip(const std::string& name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0.25f);
    return c;
}

// The system takes over the backend, so the rig keeps a plain pointer for looking inside. The
// pointer must be read before the move, which holds because backend is declared before system and
// members are initialised in that order.
struct Rig {
    HeadlessAudioBackend* backend;
    AudioSystem system;
    Rig() : Rig(std::make_unique<HeadlessAudioBackend>()) {}
    explicit Rig(std::unique_ptr<HeadlessAudioBackend> b) : backend(b.get()), system(std::move(b)) {}
};

}  // namespace

TEST(AudioSystemTest, SourcesAreFoundAgainByName) {
    Rig r;
    AudioSource& a = r.system.Source("music");
    AudioSource& b = r.system.Source("effects");
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&r.system.Source("music"), &a);
}

TEST(AudioSystemTest, FadesMoveLinearlyOnRealTimeAndCompleteOnce) {
    Rig r;
    AudioSource& s = r.system.Source("s");
    s.SetVolume(0);
    int done = 0;
    s.FadeTo(1, 1.0, [&] { ++done; });
    r.system.Step(0.5);
    EXPECT_NEAR(s.volume(), 0.5f, 1e-6);
    EXPECT_NEAR(r.backend->Volume(s.id()), 0.5f, 1e-6) << "the backend hears every step";
    EXPECT_EQ(done, 0);
    // 0.5 + 0.6 s overshoots the 1 s fade; the volume must stop at its target and not run on to
    // 1.1.
    r.system.Step(0.6);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    EXPECT_EQ(done, 1);
    r.system.Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsFading());
}

// The source starts at full volume, so a quarter of a one-second fade to 0 leaves 0.75.
TEST(AudioSystemTest, ACancelledOrReplacedFadeNeverCompletes) {
    Rig r;
    AudioSource& s = r.system.Source("s");
    int first = 0, second = 0;
    s.FadeTo(0, 1.0, [&] { ++first; });
    r.system.Step(0.25);
    s.CancelFades();
    r.system.Step(2);
    EXPECT_EQ(first, 0);
    EXPECT_NEAR(s.volume(), 0.75f, 1e-6) << "a cancelled fade stays where it was";

    s.FadeTo(0, 1.0, [&] { ++first; });
    s.FadeTo(1, 0, [&] { ++second; });
    r.system.Step(0.01);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "a zero-length fade completes at the next step";
}

// The callback adds a fade to the source whose fade is just ending, so the new one must survive
// the clean-up of the old one and wait for the next step.
TEST(AudioSystemTest, ACompletionMayStartTheNextFade) {
    Rig r;
    AudioSource& s = r.system.Source("s");
    bool second = false;
    s.FadeTo(0, 0.1, [&] { s.FadeTo(1, 0.1, [&] { second = true; }); });
    r.system.Step(0.1);
    EXPECT_TRUE(s.IsFading());
    r.system.Step(0.1);
    EXPECT_TRUE(second);
}

TEST(AudioSystemTest, VolumesAreClampedAndNanIsSilence) {
    Rig r;
    AudioSource& s = r.system.Source("s");
    s.SetVolume(3);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.SetVolume(-1);
    EXPECT_FLOAT_EQ(s.volume(), 0);
    // Comparisons with NaN are false, so an ordinary clamp could let it through; it has to be
    // caught on its own.
    s.SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s.volume(), 0);
}

TEST(HeadlessAudioTest, ClipsEndOnVirtualTimeUnlessTheyLoop) {
    Rig r;
    AudioSource& once = r.system.Source("once");
    AudioSource& loop = r.system.Source("loop");
    once.Play(MakeClip("a", 0.5));
    loop.Play(MakeClip("b", 0.5), true);
    r.system.Step(0.4);
    EXPECT_TRUE(once.IsPlaying());
    r.system.Step(0.2);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    // 0.6 s into a 0.5 s loop is 0.1 s into its second round.
    EXPECT_NEAR(r.backend->Position(loop.id()), 0.1, 1e-9);
}

TEST(HeadlessAudioTest, PauseHoldsResumeGoesOnAndAStoppedSourceStartsAgain) {
    Rig r;
    AudioSource& s = r.system.Source("s");
    s.Play(MakeClip("a", 1.0), true);
    r.system.Step(0.3);
    s.Pause();
    EXPECT_TRUE(s.IsPaused());
    EXPECT_FALSE(s.IsPlaying());
    r.system.Step(0.5);
    // The 0.5 s stepped while paused must not count, so the position is still 0.3.
    s.Resume();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(r.backend->Position(s.id()), 0.3, 1e-9);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    // After Stop there is no position to go back to, so Resume plays the clip from 0 and the
    // backend logs a new Play.
    s.Resume();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(r.backend->Position(s.id()), 0.0, 1e-9);
    EXPECT_EQ(r.backend->events().back().op, HeadlessAudioBackend::Op::Play);
}

TEST(HeadlessAudioTest, OneShotsOverlapAndEndByThemselves) {
    Rig r;
    AudioSource& s = r.system.Source("fx");
    s.PlayOneShot(MakeClip("a", 0.2));
    r.system.Step(0.1);
    s.PlayOneShot(MakeClip("b", 0.2));
    EXPECT_EQ(r.backend->ActiveOneShots(s.id()), 2);
    // The first shot ends at 0.2 s and the second at 0.3 s; the clock reads 0.25 s here and 0.35 s
    // after the next step.
    r.system.Step(0.15);
    EXPECT_EQ(r.backend->ActiveOneShots(s.id()), 1);
    r.system.Step(0.1);
    EXPECT_EQ(r.backend->ActiveOneShots(s.id()), 0);
    s.PlayOneShot(nullptr);
    EXPECT_EQ(r.backend->ActiveOneShots(s.id()), 0) << "no clip, nothing plays";
}

TEST(HeadlessAudioTest, RumbleReachesOnlyAConnectedPad) {
    Rig r;
    EXPECT_FALSE(r.system.Rumble(0.5f, 0.5f, 0.1));
    EXPECT_TRUE(r.backend->rumbles().empty());
    r.backend->SetGamepadConnected(true);
    // The strength of 2.0 is out of range and reaches the pad as 1.0.
    EXPECT_TRUE(r.system.Rumble(2.0f, 0.5f, 0.1));
    ASSERT_EQ(r.backend->rumbles().size(), 1u);
    EXPECT_FLOAT_EQ(r.backend->rumbles()[0].low, 1.0f);
}

TEST(HeadlessAudioTest, OfInstallsOneHeadlessSystemPerEngine) {
    eng::Engine engine;
    AudioSystem& a = AudioSystem::Of(engine);
    EXPECT_EQ(&AudioSystem::Of(engine), &a);
    EXPECT_EQ(a.backend().Name(), "headless");
}
