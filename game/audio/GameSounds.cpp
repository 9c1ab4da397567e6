/*
 * Turns the effect and music records of the content into audio clips, in two stages. Planning
 * checks every entry's numbers, counts and render cost against the caps, notes a problem for what
 * it refuses and converts the rest into synth effects and songs. Rendering then makes one clip per
 * planned entry, shared out over several threads. ValidateSoundFiles stops after planning and
 * returns the problems, RenderGameClips logs them and renders, and SharedGameClips does that once
 * and keeps the result. A refused entry is left out alone; the entries after it are still planned.
 */
#include "game/audio/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <initializer_list>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"
#include "game/config/Assets.h"

namespace gb {

namespace {

// The match is exact and case-sensitive. An empty result lets ToVoice warn about the name while
// ToVoiceQuiet falls back to a sine.
std::optional<eng::synth::Wave> WaveNamed(const std::string& name) {
    using eng::synth::Wave;
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

eng::synth::Voice ToVoiceQuiet(const SoundVoice& v) {
    eng::synth::Voice out;
    out.wave = WaveNamed(v.wave).value_or(eng::synth::Wave::Sine);
    out.startHz = v.startHz;
    // An endHz of 0 means no sweep: startHz 440 with endHz 0 gives an end of 440 as well.
    out.endHz = v.endHz > 0 ? v.endHz : v.startHz;
    out.duty = v.duty;
    out.vibratoHz = v.vibratoHz;
    out.vibratoCents = v.vibratoCents;
    out.noiseMix = std::clamp(v.noise, 0.0f, 1.0f);
    out.gain = v.gain;
    out.delay = std::max(0.0f, v.delay);
    out.duration = std::clamp(v.duration, 0.0f, 30.0f);
    out.envelope = {std::max(0.0f, v.attack), std::max(0.0f, v.decay), std::clamp(v.sustain, 0.0f, 1.0f),
                    std::clamp(v.release, 0.0f, 10.0f)};
    out.lowpassStartHz = std::max(0.0f, v.lowpassStartHz);
    // Falls back to the start cutoff after its clamp, so a record that gives only lowpassStartHz
    // keeps one cutoff from start to end.
    out.lowpassEndHz = v.lowpassEndHz > 0 ? v.lowpassEndHz : out.lowpassStartHz;
    out.highpassHz = std::max(0.0f, v.highpassHz);
    out.seed = static_cast<uint32_t>(v.seed);
    return out;
}

}  // namespace

// The range checks do not look at the wave name, so an unknown one costs a warning here and the
// entry is still planned.
eng::synth::Voice ToVoice(const SoundVoice& v) {
    if (!WaveNamed(v.wave)) eng::log::Warn("Sound content: unknown wave \"{}\", a sine plays instead", v.wave);
    return ToVoiceQuiet(v);
}

namespace {

constexpr double kMaxHz = 24000;
constexpr double kMaxVoiceTime = 5;  // seconds: delay, duration and the envelope's stages

/// One number of an entry and the range it must keep.
struct Field {
    const char* name;
    double value;
    double lo, hi;
};

/// "effects[fishHit]", or "effects[3]" for an entry without a name.
std::string EntryName(std::string_view list, std::size_t index, const std::string& name) {
    return std::string(list) + "[" + (name.empty() ? std::to_string(index) : name) + "]";
}

/// Collects the problems of one file, entry by entry.
class Problems {
public:
    // Appends to the caller's list and keeps the file name as a view, so both must outlive this
    // object.
    Problems(std::string_view file, std::vector<ContentProblem>& out) : file_(file), out_(out) {}

    void Add(std::string entry, std::string message) {
        out_.push_back({std::string(file_), std::move(entry), std::move(message)});
    }
    // Both edges are allowed. Each field out of range adds its own problem, so one pass reports
    // all the bad numbers of an entry.
    void Ranges(const std::string& entry, std::initializer_list<Field> fields) {
        for (const Field& f : fields) {
            // The members are floats: an edge is compared as the float it reads as
            // (0.01 in a file is 0.00999999977 in the record, and must pass).
            const double lo = static_cast<float>(f.lo), hi = static_cast<float>(f.hi);
            if (!(f.value >= lo && f.value <= hi))  // NaN fails too
                Add(entry + "." + f.name, fmt::format("{:g} is outside {:g}..{:g}", f.value, f.lo, f.hi));
        }
    }
    // startHz must be at least 1, but endHz and lowpassEndHz may be 0 because ToVoice reads 0
    // there as "same as the start".
    void Voice(const std::string& entry, const SoundVoice& v) {
        Ranges(entry, {{"startHz", v.startHz, 1, kMaxHz},
                       {"endHz", v.endHz, 0, kMaxHz},
                       {"duty", v.duty, 0.05, 0.95},
                       {"vibratoHz", v.vibratoHz, 0, 50},
                       {"vibratoCents", v.vibratoCents, 0, 1200},
                       {"noise", v.noise, 0, 1},
                       {"gain", v.gain, 0, 4},
                       {"delay", v.delay, 0, kMaxVoiceTime},
                       {"duration", v.duration, 0, kMaxVoiceTime},
                       {"attack", v.attack, 0, kMaxVoiceTime},
                       {"decay", v.decay, 0, kMaxVoiceTime},
                       {"sustain", v.sustain, 0, 1},
                       {"release", v.release, 0, kMaxVoiceTime},
                       {"lowpassStartHz", v.lowpassStartHz, 0, kMaxHz},
                       {"lowpassEndHz", v.lowpassEndHz, 0, kMaxHz},
                       {"highpassHz", v.highpassHz, 0, kMaxHz},
                       {"seed", static_cast<double>(v.seed), 0, 2147483647}});
    }
    /// Entries past `cap` in a list of `size`: one problem for all of them.
    void Overflow(std::string_view list, std::size_t size, std::size_t cap, const std::string& firstName) {
        // `cap` is also the index of the first entry left out, and firstName must be that entry's
        // name. With 70 entries and a cap of 64, the problem names entry 64 and counts 70 − 64 − 1
        // = 5 after it.
        if (size <= cap) return;
        Add(EntryName(list, cap, firstName),
            fmt::format("{} {} in the file, more than the {} it may hold: this one and the {} after it are left out",
                        size, list, cap, size - cap - 1));
    }
    // The size of the whole shared list, which may already hold problems of earlier entries or of
    // the other file. Callers therefore compare it before and after a check instead of testing it
    // for zero.
    std::size_t Count() const { return out_.size(); }

private:
    std::string_view file_;
    std::vector<ContentProblem>& out_;
};

/// `value` over `cap`, forgiving the rounding of float members (0.8 + 0.2 s is a
/// hair over 1 s as floats): a cap is met when within a millionth of it.
bool Over(double value, double cap) { return !(value <= cap * (1 + 1e-6)); }

/// A running total of a file's clips against its caps.
struct Budget {
    double seconds = 0, voiceSeconds = 0;
    double maxSeconds, maxVoiceSeconds;
    /// Why `cost` does not fit what is left; empty (and the cost taken) when it does.
    std::string Take(const eng::synth::RenderCost& cost, std::string_view what) {
        // Both caps are tested before either total changes, so a refused clip uses up nothing and
        // a shorter one later in the file may still fit.
        if (Over(seconds + cost.seconds, maxSeconds))
            return fmt::format("the file's {} would last {:g} s together, more than {:g}", what, seconds + cost.seconds,
                               maxSeconds);
        if (Over(voiceSeconds + cost.voiceSeconds, maxVoiceSeconds))
            return fmt::format("the file's {} would take {:g} voice-seconds together, more than {:g}", what,
                               voiceSeconds + cost.voiceSeconds, maxVoiceSeconds);
        seconds += cost.seconds;
        voiceSeconds += cost.voiceSeconds;
        return {};
    }
};

// Entries are taken in file order and each accepted one uses part of the budget, so when the total
// is too long it is the later entries that are refused.
void PlanEffects(const SoundEffectsContent& content, SoundPlan& plan) {
    Problems problems(kSoundEffectsFile, plan.problems);
    const auto& list = content.effects;
    const std::size_t count = std::min(list.size(), SoundCaps::kEffects);
    // The size is tested here as well as in Overflow because list[count] is read for the argument,
    // and that entry exists only when the list is longer than the cap.
    if (list.size() > count) problems.Overflow("effects", list.size(), count, list[count].name);
    Budget budget{0, 0, SoundCaps::kEffectsSeconds, SoundCaps::kEffectsVoiceSeconds};
    for (std::size_t i = 0; i < count; ++i) {
        const SoundEffectRecord& e = list[i];
        const std::string entry = EntryName("effects", i, e.name);
        const std::size_t before = problems.Count();
        problems.Ranges(entry, {{"maxSeconds", e.maxSeconds, 0.01, kMaxVoiceTime}, {"peak", e.peak, 0, 1}});
        if (e.layers.empty()) problems.Add(entry + ".layers", "no layers: there is nothing to play");
        // A list over the cap gets this one problem and its layers are not checked one by one, so
        // the report stays short however long the list is.
        if (e.layers.size() > SoundCaps::kLayers)
            problems.Add(entry + ".layers", fmt::format("{} layers, more than the {} an effect may have",
                                                        e.layers.size(), SoundCaps::kLayers));
        else
            for (std::size_t l = 0; l < e.layers.size(); ++l)
                problems.Voice(entry + ".layers[" + std::to_string(l) + "]", e.layers[l]);
        // The cost is worked out only from numbers that passed their ranges. Stopping here and not
        // at the first problem lets all the checks above report.
        if (problems.Count() != before) continue;
        SoundPlan::PlannedEffect planned{{e.name, {}, e.peak}, e.maxSeconds};
        for (const SoundVoice& v : e.layers) planned.effect.layers.push_back(ToVoice(v));
        const eng::synth::RenderCost cost = eng::synth::CostOf(planned.effect);
        // The effect's own limit comes before the shared budget, so an effect that breaks it takes
        // nothing from the others. Layers lasting 0.6 s under a maxSeconds of 0.5 are refused even
        // when the file has room.
        if (Over(cost.seconds, e.maxSeconds)) {
            problems.Add(entry, fmt::format("its layers last {:g} s, longer than its maxSeconds {:g}", cost.seconds,
                                            e.maxSeconds));
            continue;
        }
        if (std::string why = budget.Take(cost, "effects"); !why.empty()) {
            problems.Add(entry, std::move(why));
            continue;
        }
        plan.effects.push_back(std::move(planned));
    }
}

// Instruments are checked before the songs because tracks refer to them by name. A song is planned
// whole or not at all.
void PlanMusic(const MusicContent& content, SoundPlan& plan) {
    Problems problems(kMusicFile, plan.problems);
    const auto& instruments = content.instruments;
    const std::size_t instrumentCount = std::min(instruments.size(), SoundCaps::kInstruments);
    if (instruments.size() > instrumentCount)
        problems.Overflow("instruments", instruments.size(), instrumentCount, instruments[instrumentCount].name);
    // Remembers which instruments passed, so a track that names a refused one gets a different
    // message from a track that names one that does not exist.
    std::vector<bool> usable(instrumentCount, false);
    for (std::size_t i = 0; i < instrumentCount; ++i) {
        const std::size_t before = problems.Count();
        problems.Voice(EntryName("instruments", i, instruments[i].name) + ".voice", instruments[i].voice);
        usable[i] = problems.Count() == before;
    }

    const auto& songs = content.songs;
    const std::size_t songCount = std::min(songs.size(), SoundCaps::kSongs);
    if (songs.size() > songCount) problems.Overflow("songs", songs.size(), songCount, songs[songCount].name);
    Budget budget{0, 0, SoundCaps::kMusicSeconds, SoundCaps::kMusicVoiceSeconds};
    for (std::size_t s = 0; s < songCount; ++s) {
        const SongRecord& record = songs[s];
        const std::string entry = EntryName("songs", s, record.name);
        const std::size_t before = problems.Count();
        problems.Ranges(entry,
                        {{"bpm", record.bpm, 40, 300}, {"beats", record.beats, 1, 256}, {"peak", record.peak, 0, 1}});
        // The division waits until the ranges have passed, when bpm is at least 40. For example,
        // 128 beats at 120 bpm last 128 × 60 / 120 = 64 s.
        if (problems.Count() == before && Over(record.beats * 60.0 / record.bpm, SoundCaps::kSongSeconds))
            problems.Add(entry, fmt::format("{:g} beats at {:g} bpm last {:g} s, longer than the {:g} s a song may",
                                            record.beats, record.bpm, record.beats * 60.0 / record.bpm,
                                            SoundCaps::kSongSeconds));
        if (record.tracks.empty()) problems.Add(entry + ".tracks", "no tracks: there is nothing to play");
        if (record.tracks.size() > SoundCaps::kTracks) {
            problems.Add(entry + ".tracks", fmt::format("{} tracks, more than the {} a song may have",
                                                        record.tracks.size(), SoundCaps::kTracks));
            // Leaves the song before any track is parsed, so an oversized track list costs no
            // further work.
            continue;
        }
        eng::synth::Song song;
        song.name = record.name;
        song.bpm = record.bpm;
        song.beats = record.beats;
        song.peak = record.peak;
        std::size_t notes = 0;
        for (std::size_t t = 0; t < record.tracks.size(); ++t) {
            const SongTrackRecord& track = record.tracks[t];
            const std::string trackEntry = entry + ".tracks[" + std::to_string(t) + "]";
            const std::size_t trackBefore = problems.Count();
            problems.Ranges(trackEntry, {{"repeat", static_cast<double>(track.repeat), 1, 64},
                                         {"transpose", static_cast<double>(track.transpose), -48, 48},
                                         {"gain", track.gain, 0, 4},
                                         {"legato", track.legato, 0.05, 1}});
            const InstrumentRecord* inst = nullptr;
            bool instUsable = false;
            // Stops at the first instrument with the name. With duplicate names the earlier one
            // decides, even if it was refused and a later one passed. Instruments past the cap are
            // not searched.
            for (std::size_t i = 0; i < instrumentCount && !inst; ++i)
                if (instruments[i].name == track.instrument) {
                    inst = &instruments[i];
                    instUsable = usable[i];
                }
            if (!inst) problems.Add(trackEntry + ".instrument", "no instrument \"" + track.instrument + "\"");
            else if (!instUsable)
                problems.Add(trackEntry + ".instrument", "instrument \"" + track.instrument + "\" is refused");
            double length = 0;
            std::string bad;
            // Parsed even when the checks above have failed, so a bad note is reported together
            // with the track's other problems.
            auto pattern = eng::synth::ParseNotes(track.notes, track.legato, &length, &bad);
            if (!pattern) problems.Add(trackEntry + ".notes", "bad note \"" + bad + "\"");
            // `inst` and `pattern` are dereferenced below. A missing one has added a problem by
            // now, so passing this line means both are set and `repeat` is within 1..64.
            if (problems.Count() != trackBefore) continue;
            // Counted before the repeats are written out, so a long pattern repeated
            // many times is refused without being built.
            notes += pattern->size() * static_cast<std::size_t>(track.repeat);
            // A pattern of 12 notes repeated 8 times has just added 96. Once over the cap, later
            // tracks are still checked and counted but not built, so the problem below gives the
            // total of all tracks that passed their checks.
            if (notes > SoundCaps::kNotesPerSong) continue;
            eng::synth::Track out;
            out.instrument = ToVoice(inst->voice);
            out.pitched = inst->pitched;
            out.gain = track.gain;
            for (int r = 0; r < track.repeat; ++r)
                for (eng::synth::Note n : *pattern) {
                    // `n` is a copy, so the pattern stays as parsed for the next repeat. With a
                    // length of 4 beats, a note at beat 1 lands on beats 1, 5 and 9 over three
                    // repeats.
                    n.beat += r * length;
                    n.pitch += track.transpose;
                    out.notes.push_back(n);
                }
            song.tracks.push_back(std::move(out));
        }
        if (notes > SoundCaps::kNotesPerSong)
            problems.Add(entry + ".tracks", fmt::format("{} notes, more than the {} a song may have (every note of "
                                                        "a chord and of a repeat counts)",
                                                        notes, SoundCaps::kNotesPerSong));
        // Covers the problems of every track, so one refused track leaves out the whole song; it
        // is not rendered with a part missing.
        if (problems.Count() != before) continue;
        const eng::synth::RenderCost cost = eng::synth::CostOf(song);
        // As with effects, the song's own limit is tested first, so a song that breaks it takes
        // nothing from the file's budget.
        if (Over(cost.voiceSeconds, SoundCaps::kSongVoiceSeconds)) {
            problems.Add(entry, fmt::format("{:g} voice-seconds of notes, more than the {:g} a song may take",
                                            cost.voiceSeconds, SoundCaps::kSongVoiceSeconds));
            continue;
        }
        if (std::string why = budget.Take(cost, "songs"); !why.empty()) {
            problems.Add(entry, std::move(why));
            continue;
        }
        plan.songs.push_back(std::move(song));
    }
}

}  // namespace

// Each file has a budget of its own, so long music cannot push out effects. Effects go first,
// which puts their problems ahead of the music's in the plan.
SoundPlan PlanSounds(const SoundEffectsContent& effects, const MusicContent& music) {
    SoundPlan plan;
    PlanEffects(effects, plan);
    PlanMusic(music, plan);
    return plan;
}

std::vector<ContentProblem> ValidateSoundFiles(const std::string& contentDir) {
    std::vector<ContentProblem> problems;
    const auto effects = LoadContentRecord<SoundEffectsContent>(contentDir, kSoundEffectsFile, problems);
    const auto music = LoadContentRecord<MusicContent>(contentDir, kMusicFile, problems);
    // A file that gave no record is replaced by a default one, so the other file is still planned
    // and its problems are reported in the same run.
    SoundPlan plan = PlanSounds(effects.value_or(SoundEffectsContent{}), music.value_or(MusicContent{}));
    // Loading problems stay in front and planning problems follow. Nothing is rendered here.
    problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
    return problems;
}

GameClips RenderGameClips(const SoundEffectsContent& effects, const MusicContent& music) {
    const auto start = std::chrono::steady_clock::now();
    SoundPlan plan = PlanSounds(effects, music);
    // A refused entry is logged and rendering goes on with the rest, so bad content costs single
    // sounds and not the start-up.
    for (const ContentProblem& p : plan.problems) eng::log::Error("Sound content refused: {}", FormatProblem(p));
    // Every clip is its own job; the jobs are shared out to a few threads (a song takes
    // tens of milliseconds, and start-up waits for the slowest). Each job writes only
    // its own slot, and the library is filled in content order afterwards, so the
    // result does not depend on the threads.
    struct Job {
        const SoundPlan::PlannedEffect* effect = nullptr;  // an effect, or a song when null
        const eng::synth::Song* song = nullptr;
        eng::AudioClipPtr clip;
    };
    // The jobs point into `plan`, so its lists must not change until the threads are joined. The
    // job list is complete before the first thread starts, so no slot moves while it is being
    // written.
    std::vector<Job> jobs;
    for (const auto& e : plan.effects) jobs.push_back({&e, nullptr, nullptr});
    for (const auto& s : plan.songs) jobs.push_back({nullptr, &s, nullptr});
    auto render = [](Job& job) {
        job.clip = std::make_shared<eng::AudioClip>(job.effect
                                                        ? eng::synth::RenderEffect(job.effect->effect, kGameSampleRate)
                                                        : eng::synth::RenderSong(*job.song, kGameSampleRate));
    };
    // The atomic counter hands each index to exactly one worker. After a stop request a worker
    // finishes the clip it is on and takes no other, which leaves the remaining slots null.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size() && !eng::StopRequested(); i = next++) render(jobs[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp then gives 1, and
    // this thread does all the work.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread is a worker too: with 8 threads, 7 are started here
    // and the eighth is this one.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The workers use `next` and `jobs` by reference, so all of them must end before the clips are
    // read or this function returns.
    for (auto& t : pool) t.join();

    GameClips out;
    for (Job& job : jobs) {
        if (!job.clip || eng::StopRequested()) continue;  // not made, or given up: a stop was requested
        const std::string& name = job.clip->name;
        if (job.clip->samples.empty()) {
            eng::log::Error("Sound {} \"{}\" is empty and left out", job.effect ? "effect" : "song", name);
            continue;
        }
        // `name` refers into the clip, so the limit is recorded before the pointer is moved into
        // the library. Songs have no entry in effectLimits.
        if (job.effect) out.effectLimits.emplace_back(name, job.effect->maxSeconds);
        out.library.Add(std::move(job.clip));
    }
    // Measured from before planning, so checking and logging count as well as rendering.
    out.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

const GameClips& SharedGameClips() {
    // The first call does the work, and C++ makes threads that arrive meanwhile wait for it. Later
    // calls return the same clips, so content changed afterwards is not picked up.
    static const GameClips clips = [] {
        SoundEffectsContent effects =
            LoadRecordAsset<SoundEffectsContent>("audio/effects").value_or(SoundEffectsContent{});
        MusicContent music = LoadRecordAsset<MusicContent>("audio/music").value_or(MusicContent{});
        GameClips c = RenderGameClips(effects, music);
        eng::log::Info("Sound: {} clips made in {:.0f} ms", c.library.size(), c.renderSeconds * 1000.0);
        return c;
    }();
    return clips;
}

}  // namespace gb
