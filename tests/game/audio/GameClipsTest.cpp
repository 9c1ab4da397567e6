// The shipped sound: one clip per effect name and every music track, audible, short
// where they must be, with headroom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/audio/GameSounds.h"
#include "game/core/Constants.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

// Checks the rendered clips directly as sample data, without opening an audio device. Measure
// reduces a clip to its peak and RMS, and the first two tests hold these and the clip length
// against limits for effects and for music. The other two feed in faulty content and check both
// what is still produced and what is logged.
struct Level {
    float peak = 0;
    double rms = 0;
};
Level Measure(const eng::AudioClip& c) {
    Level l;
    double sum = 0;
    for (float s : c.samples) {
        l.peak = std::max(l.peak, std::abs(s));
        sum += static_cast<double>(s) * s;
    }
    // An empty clip gets 0, so it fails the audibility checks instead of dividing by zero.
    l.rms = c.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(c.samples.size()));
    return l;
}

TEST(GameClipsTest, EveryEffectNameHasAnAudibleClipShorterThanItsLimit) {
    const GameClips& clips = SharedGameClips();
    // Listed by hand: a new effect name is only covered once it is added here.
    const char* names[] = {SoundName::BgStartGame,  SoundName::BaldeUpgrade, SoundName::FishDie,
                           SoundName::FishHit,      SoundName::FishRush,     SoundName::FishSlash,
                           SoundName::EatSushi,     SoundName::Siren,        SoundName::Win,
                           SoundName::KillStreak,   SoundName::Strike,       SoundName::PowerStrike,
                           SoundName::CharacterHit, SoundName::Channeling,   SoundName::TakeCoinSFX};
    for (const char* name : names) {
        eng::AudioClipPtr clip = clips.library.Find(name);
        ASSERT_TRUE(clip) << name;
        auto limit = std::find_if(clips.effectLimits.begin(), clips.effectLimits.end(),
                                  [&](const auto& l) { return l.first == name; });
        // Stops the test before limit is dereferenced below.
        ASSERT_NE(limit, clips.effectLimits.end()) << name;
        EXPECT_LT(clip->Length(), limit->second) << name;
        const Level l = Measure(*clip);
        EXPECT_GT(l.rms, 0.02) << name << " is all but silent";
        // The small margin absorbs float rounding. With music peaking at 0.4 at most, one effect
        // at 0.5 adds up to 0.9, still below full scale.
        EXPECT_LE(l.peak, 0.5f + 1e-6f) << name << " leaves no headroom for the music under it";
    }
}

TEST(GameClipsTest, EveryTrackLoopsAtMusicLevelAndTheBattleTracksDiffer) {
    const GameClips& clips = SharedGameClips();
    std::vector<std::string> tracks = {SoundName::BgMusic};
    // Track numbers start at 1 and include the count, so a count of 3 asks for 1, 2 and 3.
    for (int i = 1; i <= SoundName::HomeMusicCount; ++i)
        tracks.push_back(SoundName::HomeMusicPrefix + std::to_string(i));
    for (int i = 1; i <= SoundName::BattleMusicCount; ++i)
        tracks.push_back(SoundName::BattleMusicPrefix + std::to_string(i));
    std::vector<eng::AudioClipPtr> battle;
    for (const std::string& name : tracks) {
        eng::AudioClipPtr clip = clips.library.Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 10.0) << name;
        EXPECT_LT(clip->Length(), 30.0) << name;
        const Level l = Measure(*clip);
        EXPECT_GT(l.rms, 0.03) << name;
        EXPECT_LE(l.peak, 0.4f) << name << " sits under the effects";
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        if (name.rfind(SoundName::BattleMusicPrefix, 0) == 0) battle.push_back(clip);
    }
    // Compares each pair once, sample by sample, so two names with the same rendered music fail.
    for (size_t a = 0; a < battle.size(); ++a)
        for (size_t b = a + 1; b < battle.size(); ++b)
            EXPECT_NE(battle[a]->samples, battle[b]->samples) << battle[a]->name << " vs " << battle[b]->name;
}

TEST(GameClipsTest, BrokenEntriesAreLeftOutAndTheRestStillRenders) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    MusicContent music;
    music.instruments = {{"beep", true, {}}};
    SongRecord good{"good", 120, 4, 0.3f, {{"beep", "C4:1 E4:1 G4:2", 1, 0, 1, 0.9f}}};
    SongRecord noInstrument{"lost", 120, 4, 0.3f, {{"kazoo", "C4:4", 1, 0, 1, 0.9f}}};
    SongRecord badNote{"typo", 120, 4, 0.3f, {{"beep", "C4:1 Q4:1", 1, 0, 1, 0.9f}}};
    SongRecord badTempo{"still", 0, 4, 0.3f, {}};
    // A broken song stands first and others follow the good one, so giving up at the first error
    // would lose "good" and the later messages.
    music.songs = {noInstrument, good, badNote, badTempo};
    SoundEffectsContent effects;
    effects.effects = {{"empty", 1, 0.5f, {}}};
    const GameClips clips = RenderGameClips(effects, music);
    // Must hold before the element access below. The count also shows that neither the broken
    // songs nor the effect without layers left a clip behind.
    ASSERT_EQ(clips.library.size(), 1u);
    EXPECT_EQ(clips.library.clips()[0]->name, "good");
    // Each message has to name the offending entry or value, so that a content author can find it.
    EXPECT_TRUE(log.Contains("no instrument \"kazoo\""));
    EXPECT_TRUE(log.Contains("bad note \"Q4:1\""));
    EXPECT_TRUE(log.Contains("songs[still].bpm: 0 is outside"));
    EXPECT_TRUE(log.Contains("effects[empty].layers: no layers"));
}

TEST(GameClipsTest, AnUnknownWaveIsLoggedAndPlaysAsASine) {
    gbtest::LogCapture log;
    SoundVoice v;
    v.wave = "kazoo";
    // The call comes before the log check because the conversion itself writes the message.
    EXPECT_EQ(ToVoice(v).wave, eng::synth::Wave::Sine);
    EXPECT_TRUE(log.Contains("unknown wave \"kazoo\""));
}

}  // namespace
}  // namespace gb
