// The audio files' ranges and caps: an entry outside them is refused, named by file
// and entry, and the other clips are still made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/StopRequest.h"
#include "game/audio/GameSounds.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

// Builds a small set of effects, instruments and songs, pushes one value or one size to a limit or
// just past it, and checks what the planner keeps and what it reports. The table tests start from
// a fresh fixture for each value, change the entry under test, call PlanSounds, then look for the
// clip by name and for the problem by file and entry. A second entry named steady goes through the
// same plan to show that a refusal stays local. Two further tests go on to RenderGameClips, to
// check the library after refusals and after a stop request.
SongRecord ShortSong(const std::string& name, const std::string& instrument) {
    return {name, 300, 4, 0.3f, {{instrument, "C4:1", 1, 0, 1, 0.9f}}};
}

/// Two of everything: a probe the case changes, and a steady one that must survive.
struct Fixture {
    SoundEffectsContent effects;
    MusicContent music;
    Fixture() {
        // Short enough that the probe keeps within its maxSeconds at every edge.
        SoundVoice tiny;
        tiny.duration = 0.004f;
        tiny.release = 0.004f;
        // The probe lasts 0.004 + 0.004 = 0.008 s, which fits the smallest maxSeconds tried, 0.01,
        // and still ends by 5 s when its delay is 4.99.
        effects.effects = {{"probe", 5, 0.5f, {tiny}}, {"steady", 1, 0.5f, {SoundVoice{}}}};
        music.instruments = {{"probe", true, {}}, {"steady", true, {}}};
        music.songs = {ShortSong("probe", "probe"), ShortSong("steady", "steady")};
    }
    // Returns a reference into the vector, so fetch it again after anything that resizes or
    // replaces the list.
    SoundEffectRecord& Effect() { return effects.effects[0]; }
    SongRecord& Song() { return music.songs[0]; }
};

bool HasEffect(const SoundPlan& p, const std::string& name) {
    return std::any_of(p.effects.begin(), p.effects.end(), [&](const auto& e) { return e.effect.name == name; });
}
bool HasSong(const SoundPlan& p, const std::string& name) {
    return std::any_of(p.songs.begin(), p.songs.end(), [&](const auto& s) { return s.name == name; });
}
// Both strings must match exactly, so a refusal reported against a different field or a parent
// entry does not count.
bool Names(const SoundPlan& p, std::string_view file, const std::string& entry) {
    return std::any_of(p.problems.begin(), p.problems.end(),
                       [&](const ContentProblem& q) { return q.File == file && q.Entry == entry; });
}

// Voice fields are set on the probe instrument and judged by the probe song: an instrument that is
// refused must take the song playing it out of the plan. The limits themselves are legal values.
TEST(SoundBoundsTest, EveryNumberIsHeldToItsRangeAtBothEdges) {
    using Set = std::function<void(Fixture&, double)>;
    struct Case {
        std::string entry;  // the entry named on refusal; its prefix says which file
        double lo, hi;
        double step;  // how far past an edge is outside
        Set set;
    };
    auto voice = [](auto member) -> Set {
        return [member](Fixture& f, double v) { f.music.instruments[0].voice.*member = static_cast<float>(v); };
    };
    // Track fields are of more than one type, so the target type is deduced from the member. The
    // reference has to be stripped because decltype of a member access through a pointer gives an
    // lvalue reference, which the double cannot be cast to.
    auto track = [](auto member) -> Set {
        return [member](Fixture& f, double v) {
            using T = std::remove_reference_t<decltype(f.Song().tracks[0].*member)>;
            f.Song().tracks[0].*member = static_cast<T>(v);
        };
    };
    const std::string inst = "instruments[probe].voice.", song = "songs[probe].", tr = "songs[probe].tracks[0].";
    // Steps for whole-number fields are 1, since a smaller one would be lost in the cast: 64.5
    // becomes 64 and looks legal. The other song values keep clear of the length cap, so the range
    // alone decides: 256 beats at 300 bpm last 51.2 s, under 60 s.
    const Case cases[] = {
        {inst + "startHz", 1, 24000, 0.5, voice(&SoundVoice::startHz)},
        {inst + "endHz", 0, 24000, 0.5, voice(&SoundVoice::endHz)},
        {inst + "duty", 0.05, 0.95, 0.01, voice(&SoundVoice::duty)},
        {inst + "vibratoHz", 0, 50, 0.1, voice(&SoundVoice::vibratoHz)},
        {inst + "vibratoCents", 0, 1200, 1, voice(&SoundVoice::vibratoCents)},
        {inst + "noise", 0, 1, 0.01, voice(&SoundVoice::noise)},
        {inst + "gain", 0, 4, 0.01, voice(&SoundVoice::gain)},
        {inst + "delay", 0, 5, 0.01, voice(&SoundVoice::delay)},
        {inst + "duration", 0, 5, 0.01, voice(&SoundVoice::duration)},
        {inst + "attack", 0, 5, 0.01, voice(&SoundVoice::attack)},
        {inst + "decay", 0, 5, 0.01, voice(&SoundVoice::decay)},
        {inst + "sustain", 0, 1, 0.01, voice(&SoundVoice::sustain)},
        {inst + "release", 0, 5, 0.01, voice(&SoundVoice::release)},
        {inst + "lowpassStartHz", 0, 24000, 0.5, voice(&SoundVoice::lowpassStartHz)},
        {inst + "lowpassEndHz", 0, 24000, 0.5, voice(&SoundVoice::lowpassEndHz)},
        {inst + "highpassHz", 0, 24000, 0.5, voice(&SoundVoice::highpassHz)},
        {inst + "seed", 0, 0, 1, [](Fixture& f, double v) { f.music.instruments[0].voice.seed = static_cast<int>(v); }},
        {"effects[probe].maxSeconds", 0.01, 5, 0.005,
         [](Fixture& f, double v) { f.Effect().maxSeconds = static_cast<float>(v); }},
        {"effects[probe].peak", 0, 1, 0.01, [](Fixture& f, double v) { f.Effect().peak = static_cast<float>(v); }},
        {"effects[probe].layers[0].delay", 0, 4.99, 0.02,
         [](Fixture& f, double v) { f.Effect().layers[0].delay = static_cast<float>(v); }},
        {song + "bpm", 40, 300, 0.5, [](Fixture& f, double v) { f.Song().bpm = static_cast<float>(v); }},
        {song + "beats", 1, 256, 0.5, [](Fixture& f, double v) { f.Song().beats = static_cast<float>(v); }},
        {song + "peak", 0, 1, 0.01, [](Fixture& f, double v) { f.Song().peak = static_cast<float>(v); }},
        {tr + "repeat", 1, 64, 1, track(&SongTrackRecord::repeat)},
        {tr + "transpose", -48, 48, 1, track(&SongTrackRecord::transpose)},
        {tr + "gain", 0, 4, 0.01, track(&SongTrackRecord::gain)},
        {tr + "legato", 0.05, 1, 0.01, track(&SongTrackRecord::legato)},
    };
    for (const Case& c : cases) {
        // A match at position 0 means the path starts with "effects"; instruments and songs both
        // belong to the music file.
        const bool isEffect = c.entry.rfind("effects", 0) == 0;
        const std::string_view file = isEffect ? kSoundEffectsFile : kMusicFile;
        struct Edge {
            double value;
            bool inside;
        };
        // seed's upper edge is the int's own; only its lower one can be crossed.
        const bool upperOpen = c.entry.ends_with("seed");
        // For duty this gives 0.05 kept, 0.04 refused, 0.95 kept and 0.96 refused; for seed just 0
        // kept and -1 refused.
        std::vector<Edge> edges = {{c.lo, true}, {c.lo - c.step, false}};
        if (!upperOpen) edges.insert(edges.end(), {{c.hi, true}, {c.hi + c.step, false}});
        for (const Edge& e : edges) {
            SCOPED_TRACE(c.entry + " = " + std::to_string(e.value));
            Fixture f;
            c.set(f, e.value);
            const SoundPlan plan = PlanSounds(f.effects, f.music);
            const bool kept = isEffect ? HasEffect(plan, "probe") : HasSong(plan, "probe");
            EXPECT_EQ(kept, e.inside);
            // Checked in both directions: a legal edge must not be reported under this entry, and
            // an illegal one must be.
            EXPECT_EQ(Names(plan, file, c.entry), !e.inside);
            EXPECT_TRUE(HasEffect(plan, "steady") && HasSong(plan, "steady")) << "the rest is still made";
        }
    }
}

TEST(SoundBoundsTest, TheTwoInputsThatOnceExhaustedTheMemoryAreRefusedAndTheRestIsMade) {
    const gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    Fixture f;
    // Both values ask for enormous clips: a delay of 1e9 s, and four beats at 0.01 bpm, which is
    // 24,000 s.
    f.Effect().layers[0].delay = 1e9f;
    f.Song().bpm = 0.01f;
    const GameClips clips = RenderGameClips(f.effects, f.music);
    EXPECT_FALSE(clips.library.Find("probe"));
    EXPECT_TRUE(clips.library.Find("steady"));
    // The steady effect and song share a name, so the lookup above cannot show that both were
    // made; the count can. A surviving probe would raise it to three.
    EXPECT_EQ(clips.library.size(), 2u) << "the steady effect and the steady song";
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "audio/effects.json: effects[probe].layers[0].delay: 1e+09"));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "audio/music.json: songs[probe].bpm: 0.01"));
}

TEST(SoundBoundsTest, HeavyContentIsRefusedPastEachCapAndTakenUpToIt) {
    struct Case {
        const char* what;
        std::function<void(Fixture&, bool over)> grow;
        std::string_view file;
        std::string entry;    // named when over
        const char* refused;  // the clip left out when over
    };
    auto notes = [](Fixture& f, bool over) {
        // 2,048 notes as chords of eight, repeated; one more in a second track.
        f.Song().beats = 256;
        // Eight notes times 128 times 2 repeats make 2,048, over 64 beats, so the track fits well
        // inside the song.
        f.Song().tracks[0] = {"probe", "(C4+D4+E4+F4+G4+A4+B4+C5:0.25)*128", 2, 0, 1, 0.5f};
        if (over) f.Song().tracks.push_back({"probe", "C4:0.25", 1, 0, 1, 0.5f});
    };
    const Case cases[] = {
        {"layers per effect",
         [](Fixture& f, bool over) { f.Effect().layers.resize(over ? 17 : 16, f.Effect().layers[0]); },
         kSoundEffectsFile, "effects[probe].layers", "probe"},
        {"notes per song", notes, kMusicFile, "songs[probe].tracks", "probe"},
        {"tracks per song", [](Fixture& f, bool over) { f.Song().tracks.resize(over ? 17 : 16, f.Song().tracks[0]); },
         kMusicFile, "songs[probe].tracks", "probe"},
        {"song length",
         [](Fixture& f, bool over) {
             // A beat lasts 1.5 s at 40 bpm, so 40.5 beats make 60.75 s. Both fields are within
             // their own ranges, which is why the song is named and not one field.
             f.Song().bpm = 40;
             f.Song().beats = over ? 40.5f : 40;  // 60 s at the cap
         },
         kMusicFile, "songs[probe]", "probe"},
        {"voice-seconds per song",
         [](Fixture& f, bool over) {
             // Held chords over a 60 s loop: ten notes of 60 s are 600 voice-seconds
             // with no release; one more is over.
             f.music.instruments[0].voice.release = 0;
             f.Song().bpm = 40;
             f.Song().beats = 40;
             // The eleventh note brings the total to 660 voice-seconds. The release was set to
             // zero because any tail would push ten full-length notes past 600.
             f.Song().tracks[0] = {
                 "probe", over ? "C3+D3+E3+F3+G3+A3+B3+C4+D4+E4+F4:40" : "C3+D3+E3+F3+G3+A3+B3+C4+D4+E4:40", 1, 0, 1,
                 1};
         },
         kMusicFile, "songs[probe]", "probe"},
        {"effects per file",
         [](Fixture& f, bool over) {
             // Copied out before the resize, so the fill value does not live in the vector being
             // grown.
             const SoundEffectRecord extra = f.effects.effects[1];
             f.effects.effects.resize(over ? 65 : 64, extra);
             f.effects.effects.back().name = "last";
         },
         kSoundEffectsFile, "effects[last]", "last"},
        {"songs per file",
         [](Fixture& f, bool over) {
             // Entries past the cap are refused from the end of the list, so only the last one is
             // renamed. Even 33 songs of 0.8 s come to 26.4 s, so the count is what trips, not the
             // total length.
             f.music.songs.resize(over ? 33 : 32, f.music.songs[1]);
             f.music.songs.back().name = "last";
         },
         kMusicFile, "songs[last]", "last"},
        {"instruments per file",
         [](Fixture& f, bool over) {
             f.music.instruments.resize(over ? 33 : 32, f.music.instruments[1]);
             f.music.instruments.back().name = "last";
             // An instrument is not a clip, so its refusal is observed through a song that plays
             // it.
             f.music.songs.push_back(ShortSong("last", "last"));
         },
         kMusicFile, "instruments[last]", "last"},
        {"seconds of effects per file",
         [](Fixture& f, bool over) {
             // Twelve effects of 4.98 s keep within the file's 60 s; the thirteenth is over.
             SoundVoice v;
             v.duration = 4.9f;  // 4.98 s with the release
             SoundEffectRecord five{"five", 5, 0.5f, {v}};
             // The steady effect goes first, so it is planned before the file's seconds run out.
             f.effects.effects = {f.effects.effects[1]};
             f.effects.effects[0].layers[0].duration = 0;  // the steady one takes no time
             f.effects.effects[0].layers[0].release = 0.001f;
             // One slot is the steady effect, leaving twelve or thirteen long ones: 12 × 4.98 is
             // 59.76 s, 13 × 4.98 is 64.74 s.
             f.effects.effects.resize(over ? 14 : 13, five);
             f.effects.effects.back().name = "last";
         },
         kSoundEffectsFile, "effects[last]", "last"},
        {"seconds of songs per file",
         [](Fixture& f, bool over) {
             // Four songs of 60 s and the two short ones are under the 300 s; a fifth is over.
             SongRecord minute = ShortSong("minute", "steady");
             minute.bpm = 40;
             minute.beats = 40;
             // The two short songs last 0.8 s each, giving 241.6 s with four long ones and 301.6 s
             // with five. Five alone would be exactly 300 s, so the short ones matter here.
             f.music.songs.resize(2 + (over ? 5 : 4), minute);
             f.music.songs.back().name = "last";
         },
         kMusicFile, "songs[last]", "last"},
    };
    for (const Case& c : cases) {
        for (bool over : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (over ? ", over" : ", at the cap"));
            Fixture f;
            c.grow(f, over);
            const SoundPlan plan = PlanSounds(f.effects, f.music);
            const bool kept = c.file == kSoundEffectsFile ? HasEffect(plan, c.refused) : HasSong(plan, c.refused);
            EXPECT_EQ(kept, !over);
            EXPECT_EQ(Names(plan, c.file, c.entry), over);
            EXPECT_TRUE(HasEffect(plan, "steady") && HasSong(plan, "steady"));
            // At the cap no problem of any kind is accepted, which also exposes a case that
            // accidentally runs into a different limit.
            if (!over) {
                for (const auto& p : plan.problems) ADD_FAILURE() << FormatProblem(p);
            }
        }
    }
}

TEST(SoundBoundsTest, AnEffectLongerThanItsMaxSecondsIsRefused) {
    Fixture f;
    // Each field is legal by itself, but delay, duration and release add up to 0.45 + 0.1 + 0.004
    // = 0.554 s against a limit of 0.5 s, so the effect as a whole is named.
    f.Effect().maxSeconds = 0.5f;
    f.Effect().layers[0].delay = 0.45f;
    f.Effect().layers[0].duration = 0.1f;
    const SoundPlan plan = PlanSounds(f.effects, f.music);
    EXPECT_FALSE(HasEffect(plan, "probe"));
    ASSERT_TRUE(Names(plan, kSoundEffectsFile, "effects[probe]"));
}

TEST(SoundBoundsTest, AStopRequestEndsTheRenderingEarly) {
    Fixture f;
    eng::RequestStop();
    const GameClips clips = RenderGameClips(f.effects, f.music);
    // The request is not tied to the fixture, so it is withdrawn here to keep it from reaching
    // tests that run later in the same process.
    eng::ClearStopRequest();
    EXPECT_TRUE(clips.library.empty());
}

}  // namespace
}  // namespace gb
