/*
 * Checks the sound synthesiser in two stages: ParseNotes turns pattern text into notes timed in
 * beats, and RenderEffect and RenderSong turn voices and notes into samples. The parsing tests
 * compare notes and error tokens exactly, while the rendering tests measure loudness over
 * stretches of the clip, mostly at 8000 samples a second so that times convert easily. A refused
 * or abandoned render shows as a clip without samples. The stop request lives outside the render
 * calls, so the test that raises it must also clear it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/StopRequest.h"

using namespace eng::synth;

namespace {
// Takes the loudest absolute sample, so a negative swing counts as much as a positive one. An
// empty clip gives 0, and a NaN sample is passed over because comparing with it is false.
float Peak(const eng::AudioClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::abs(s));
    return p;
}
}  // namespace

TEST(SynthNotesTest, PatternsParseToNotesAndPositions) {
    struct Case {
        const char* text;
        std::vector<Note> notes;
        double length;
    };
    // A rest only moves the position: A4 for 2 beats and a rest of 1 put Bb3 at beat 3, and its
    // half beat makes the length 3.5. Notes joined by + share one start, and a bar line takes no
    // time. In the nested case one pass lasts 1 + 2 * 0.5 = 2 beats, so its repeat starts at beat
    // 2. C-1 and G9 are the ends of the pitch range, 0 and 127.
    const Case cases[] = {
        {"C4:1", {{0, 1, 60, 1}}, 1},
        {"A4:2 r:1 Bb3:0.5", {{0, 2, 69, 1}, {3, 0.5, 58, 1}}, 3.5},
        {"C#4+E4:2@0.5", {{0, 2, 61, 0.5f}, {0, 2, 64, 0.5f}}, 2},
        {"x:0.5 | x:0.5", {{0, 0.5, 60, 1}, {0.5, 0.5, 60, 1}}, 1},
        {"(C4:1 (D4:0.5)*2)*2",
         {{0, 1, 60, 1}, {1, 0.5, 62, 1}, {1.5, 0.5, 62, 1}, {2, 1, 60, 1}, {3, 0.5, 62, 1}, {3.5, 0.5, 62, 1}},
         4},
        {"C-1:1 G9:1", {{0, 1, 0, 1}, {1, 1, 127, 1}}, 2},
    };
    for (const Case& c : cases) {
        double length = 0;
        std::string error;
        // The legato of 1.0 leaves each gate as long as its step, so the beats in the table are
        // the written ones.
        auto notes = ParseNotes(c.text, 1.0, &length, &error);
        ASSERT_TRUE(notes) << c.text << " failed at " << error;
        EXPECT_DOUBLE_EQ(length, c.length) << c.text;
        ASSERT_EQ(notes->size(), c.notes.size()) << c.text;
        for (size_t i = 0; i < notes->size(); ++i) {
            EXPECT_DOUBLE_EQ((*notes)[i].beat, c.notes[i].beat) << c.text << " #" << i;
            EXPECT_DOUBLE_EQ((*notes)[i].beats, c.notes[i].beats) << c.text << " #" << i;
            EXPECT_EQ((*notes)[i].pitch, c.notes[i].pitch) << c.text << " #" << i;
            EXPECT_FLOAT_EQ((*notes)[i].velocity, c.notes[i].velocity) << c.text << " #" << i;
        }
    }
}

// Legato 0.5 halves how long C4 sounds, from 1 beat to 0.5, yet D4 still starts at beat 1.
TEST(SynthNotesTest, LegatoShortensGatesButNotSteps) {
    double length = 0;
    auto notes = ParseNotes("C4:1 D4:1", 0.5, &length, nullptr);
    ASSERT_TRUE(notes);
    EXPECT_DOUBLE_EQ((*notes)[0].beats, 0.5);
    EXPECT_DOUBLE_EQ((*notes)[1].beat, 1.0);
}

TEST(SynthNotesTest, BadPatternsNameTheirFirstBadToken) {
    struct Case {
        const char* text;
        const char* bad;
    };
    // The error is the offending token as written. A group that is left open, lacks its repeat
    // count or repeats 0 times is reported from its opening bracket, a stray closing bracket by
    // itself.
    const Case cases[] = {
        {"C4:1 H4:1", "H4:1"},    {"C4", "C4"},         {"C4:0", "C4:0"},      {"C4:1@2", "C4:1@2"},
        {"C4:x", "C4:x"},         {"C:1", "C:1"},       {"(C4:1", "(C4:1"},    {"C4:1)", ")"},
        {"(C4:1)*0", "(C4:1)*0"}, {"(C4:1)", "(C4:1)"}, {"C4:1 r:-1", "r:-1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseNotes(c.text, 1.0, nullptr, &error)) << c.text;
        EXPECT_EQ(error, c.bad) << c.text;
    }
    std::string error;
    // Four nested repeats of 256 ask for 256^4, over four billion notes, from a few characters, so
    // the parser has to give up instead of expanding them.
    EXPECT_FALSE(ParseNotes("((((C4:1)*256)*256)*256)*256", 1.0, nullptr, &error)) << "expansion is bounded";
}

TEST(SynthRenderTest, EffectLastsItsLongestLayerAndPeaksWhereAsked) {
    Effect fx;
    fx.name = "blip";
    fx.peak = 0.4f;
    Voice a;
    a.wave = Wave::Square;
    a.duration = 0.1f;
    a.envelope.release = 0.05f;
    Voice b;
    b.wave = Wave::Noise;
    b.startHz = 8000;
    b.delay = 0.2f;
    b.duration = 0.1f;
    b.envelope.release = 0.1f;
    b.lowpassStartHz = 3000;
    fx.layers = {a, b};
    // Layer a ends at 0.1 + 0.05 = 0.15 s and layer b at 0.2 + 0.1 + 0.1 = 0.4 s, so b sets the
    // length.
    const eng::AudioClip clip = RenderEffect(fx, 8000);
    EXPECT_EQ(clip.name, "blip");
    EXPECT_NEAR(clip.Length(), 0.4, 1.0 / 8000);
    EXPECT_NEAR(Peak(clip), 0.4f, 1e-5);
    // The gap between the two layers is silent; both layers sound.
    auto rms = [&](double from, double to) {
        // Averages over the half-open range from..to in seconds, which must hold at least one
        // sample or the division is 0/0.
        double sum = 0;
        size_t n = 0;
        for (size_t i = static_cast<size_t>(from * 8000); i < static_cast<size_t>(to * 8000); ++i, ++n)
            sum += clip.samples[i] * clip.samples[i];
        return std::sqrt(sum / static_cast<double>(n));
    };
    EXPECT_GT(rms(0.0, 0.1), 0.05);
    EXPECT_LT(rms(0.16, 0.2), 1e-6);
    EXPECT_GT(rms(0.2, 0.3), 0.01);
    // One layer is noise, so its random values have to repeat from one render to the next.
    EXPECT_EQ(RenderEffect(fx, 8000).samples, clip.samples) << "rendering is deterministic";
}

TEST(SynthRenderTest, SongIsExactlyItsBeatsLongAndLoopsWithoutASeam) {
    Song song;
    song.name = "loop";
    song.bpm = 120;
    song.beats = 4;
    song.peak = 0.3f;
    Track t;
    t.instrument.wave = Wave::Sine;
    t.instrument.envelope = {0.001f, 0.01f, 1.0f, 0.5f};
    // The last note rings past the end; its release must come in at the start.
    t.notes = {{3, 1, 69, 1}};
    song.tracks = {t};
    const eng::AudioClip clip = RenderSong(song, 8000);
    // 4 beats at 120 bpm are 2 s. The note sounds from 1.5 s to the end, and its release is folded
    // onto the first half second, leaving the stretch from 1 s to 1.25 s checked below silent.
    EXPECT_EQ(clip.samples.size(), 2u * 8000u) << "4 beats at 120 bpm";
    EXPECT_NEAR(Peak(clip), 0.3f, 1e-5);
    float startLevel = 0;
    for (size_t i = 0; i < 400; ++i) startLevel = std::max(startLevel, std::abs(clip.samples[i]));
    EXPECT_GT(startLevel, 0.1f) << "the tail is folded onto the start";
    float middle = 0;
    for (size_t i = 8000; i < 10000; ++i) middle = std::max(middle, std::abs(clip.samples[i]));
    EXPECT_EQ(middle, 0.0f);
}

TEST(SynthRenderTest, PitchFollowsTheMidiScale) {
    // Pitch 69 is 440 Hz and 12 steps double it, so 60, nine steps lower, is 440 * 2^(-9/12) =
    // 261.63 Hz.
    EXPECT_DOUBLE_EQ(PitchToHz(69), 440.0);
    EXPECT_NEAR(PitchToHz(60), 261.6256, 1e-3);
    EXPECT_NEAR(PitchToHz(81), 880.0, 1e-9);
}

TEST(SynthRenderTest, ARequestBeyondTheCapsIsRefusedNotAllocated) {
    Voice far;
    far.delay = 1e9f;  // the clip would be a billion seconds long
    Voice endless;
    endless.duration = std::nanf("");
    Song crawl;  // 32 beats at 0.01 bpm: 53 hours
    crawl.name = "crawl";
    crawl.bpm = 0.01;
    Song busy;  // a minute long, but a thousand notes held for all of it: 60,000 voice-seconds
    busy.name = "busy";
    busy.bpm = 32;
    Track held;
    for (int i = 0; i < 1000; ++i) held.notes.push_back({0, 32, 60, 1});
    busy.tracks = {held};
    Effect fine{"fine", {Voice{}}, 0.5f};
    struct Case {
        const char* what;
        std::function<eng::AudioClip()> render;
    };
    const Case cases[] = {
        {"an effect's delay of 1e9 s",
         [&] {
             return RenderEffect({"far", {far}, 0.5f}, 44100);
         }},
        {"a song at 0.01 bpm", [&] { return RenderSong(crawl, 44100); }},
        {"a song of too much work", [&] { return RenderSong(busy, 44100); }},
        {"a sample rate of 0", [&] { return RenderEffect(fine, 0); }},
        {"a sample rate of a million", [&] { return RenderEffect(fine, 1000000); }},
    };
    // The busy song is only a minute long, so it is its total of voice-seconds that gets it
    // refused, not its length.
    for (const Case& c : cases) EXPECT_TRUE(c.render().samples.empty()) << c.what;
    const auto silent = RenderEffect({"endless", {endless}, 0.5f}, 8000).samples;
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }))
        << "a NaN gate sounds nothing";
    EXPECT_FALSE(RenderEffect(fine, 44100).samples.empty());
    EXPECT_NE(RenderRefusal(CostOf(busy), 44100).find("voice-seconds"), std::string::npos);
}

TEST(SynthRenderTest, AStopRequestGivesUpARenderBetweenItsVoices) {
    Song song;
    song.name = "long";
    Track t;
    t.notes = {{0, 1, 60, 1}, {1, 1, 62, 1}};
    song.tracks = {t};
    eng::RequestStop();
    // The results are kept and the request cleared before anything is checked; the last render
    // then shows that nothing of the request lingers.
    const bool songGivenUp = RenderSong(song, 8000).samples.empty();
    const bool effectGivenUp = RenderEffect({"blip", {Voice{}}, 0.5f}, 8000).samples.empty();
    eng::ClearStopRequest();
    EXPECT_TRUE(songGivenUp);
    EXPECT_TRUE(effectGivenUp);
    EXPECT_FALSE(RenderSong(song, 8000).samples.empty());
}
