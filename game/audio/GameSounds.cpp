/*
 * Turns the content's effect and song records into audio clips held in memory. RenderGameClips
 * first converts the records to the synthesiser's form on the calling thread, then renders them in
 * parallel, and last gathers the clips into a library, effects before songs. ToVoice serves both
 * effect layers and song instruments, while ToSong finds the instruments, parses the note patterns
 * and lays out their repeats. SharedGameClips feeds the two content assets through this path and
 * keeps the one result for the whole process.
 */
#include "game/audio/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "game/config/Assets.h"

namespace gb {

namespace {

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
    // An end of zero or less means no sweep: startHz 440 with endHz 0 stays at 440 throughout.
    out.endHz = v.endHz > 0 ? v.endHz : v.startHz;
    out.duty = v.duty;
    out.vibratoHz = v.vibratoHz;
    out.vibratoCents = v.vibratoCents;
    out.noiseMix = std::clamp(v.noise, 0.0f, 1.0f);
    out.gain = v.gain;
    out.delay = std::max(0.0f, v.delay);
    // Out-of-range content is clamped, not rejected: a duration of 300 becomes 30, and -1 becomes
    // 0.
    out.duration = std::clamp(v.duration, 0.0f, 30.0f);
    out.envelope = {std::max(0.0f, v.attack), std::max(0.0f, v.decay), std::clamp(v.sustain, 0.0f, 1.0f),
                    std::clamp(v.release, 0.0f, 10.0f)};
    out.lowpassStartHz = std::max(0.0f, v.lowpassStartHz);
    out.lowpassEndHz = v.lowpassEndHz > 0 ? v.lowpassEndHz : out.lowpassStartHz;
    out.highpassHz = std::max(0.0f, v.highpassHz);
    out.seed = static_cast<uint32_t>(v.seed);
    return out;
}

}  // namespace

eng::synth::Voice ToVoice(const SoundVoice& v) {
    if (!WaveNamed(v.wave)) eng::log::Warn("Sound content: unknown wave \"{}\", a sine plays instead", v.wave);
    return ToVoiceQuiet(v);
}

std::optional<eng::synth::Song> ToSong(const SongRecord& record, const std::vector<InstrumentRecord>& instruments) {
    eng::synth::Song song;
    song.name = record.name;
    song.bpm = record.bpm;
    song.beats = record.beats;
    song.peak = record.peak;
    // Written as a negated condition so that a NaN tempo or length, which fails every comparison,
    // is refused too. A tempo of 400 is out, a length of 1024 beats still in.
    if (!(record.bpm > 0 && record.bpm < 400 && record.beats > 0 && record.beats <= 1024)) {
        eng::log::Error("Song \"{}\": tempo or length out of range", record.name);
        return std::nullopt;
    }
    for (const SongTrackRecord& t : record.tracks) {
        const InstrumentRecord* inst = nullptr;
        // The search runs to the end, so of two instruments with one name the last listed is used.
        for (const auto& i : instruments)
            if (i.name == t.instrument) inst = &i;
        if (!inst) {
            eng::log::Error("Song \"{}\": no instrument \"{}\"", record.name, t.instrument);
            return std::nullopt;
        }
        double length = 0;
        std::string bad;
        auto pattern = eng::synth::ParseNotes(t.notes, t.legato, &length, &bad);
        if (!pattern) {
            eng::log::Error("Song \"{}\": track of \"{}\" has a bad note \"{}\"", record.name, t.instrument, bad);
            return std::nullopt;
        }
        eng::synth::Track track;
        track.instrument = ToVoice(inst->voice);
        track.pitched = inst->pitched;
        track.gain = t.gain;
        const int repeat = std::clamp(t.repeat, 1, 256);
        for (int r = 0; r < repeat; ++r)
            for (eng::synth::Note n : *pattern) {
                // Each pass moves by whole pattern lengths: with length 4 and repeat 3, a note at
                // beat 1 lands on 1, 5 and 9. The note is a copy, so the shifts do not add up
                // between passes.
                n.beat += r * length;
                n.pitch += t.transpose;
                track.notes.push_back(n);
            }
        song.tracks.push_back(std::move(track));
    }
    return song;
}

GameClips RenderGameClips(const SoundEffectsContent& effects, const MusicContent& music) {
    const auto start = std::chrono::steady_clock::now();
    // Every clip is its own job; the jobs are shared out to a few threads (a song takes
    // tens of milliseconds, and start-up waits for the slowest). Each job writes only
    // its own slot, and the library is filled in content order afterwards, so the
    // result does not depend on the threads.
    struct Job {
        const SoundEffectRecord* record = nullptr;  // an effect, or a song when null
        eng::synth::Effect effect;
        std::optional<eng::synth::Song> song;
        eng::AudioClipPtr clip;
    };
    std::vector<Job> jobs;
    for (const SoundEffectRecord& e : effects.effects) {
        Job job{&e, {e.name, {}, e.peak}, std::nullopt, nullptr};
        for (const SoundVoice& v : e.layers) job.effect.layers.push_back(ToVoice(v));
        jobs.push_back(std::move(job));
    }
    for (const SongRecord& s : music.songs)
        if (auto song = ToSong(s, music.instruments)) jobs.push_back({nullptr, {}, std::move(song), nullptr});
    auto render = [](Job& job) {
        if (job.record) {
            job.clip = std::make_shared<eng::AudioClip>(eng::synth::RenderEffect(job.effect, kGameSampleRate));
        } else {
            job.clip = std::make_shared<eng::AudioClip>(eng::synth::RenderSong(*job.song, kGameSampleRate));
        }
    };
    // From here until the joins, jobs must not grow: the workers hold references into it, and a
    // reallocation would leave them dangling.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) render(jobs[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1. The calling
    // thread works too, so 8 means seven extra threads and 1 means none.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    GameClips out;
    for (Job& job : jobs) {
        if (job.record) {
            if (job.clip->samples.empty()) {
                eng::log::Error("Sound effect \"{}\" is empty and left out", job.record->name);
                continue;
            }
            // Recorded after the empty check, so the limits list just the effects that reach the
            // library. The limit itself takes no part in rendering.
            out.effectLimits.emplace_back(job.record->name, job.record->maxSeconds);
        }
        out.library.Add(std::move(job.clip));
    }
    out.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

const GameClips& SharedGameClips() {
    // A local static is initialised once even when several threads make the first call; the others
    // wait for it. An asset that fails to load counts as empty content, so the other one still
    // yields its clips.
    static const GameClips clips = [] {
        SoundEffectsContent effects = LoadRecordAsset<SoundEffectsContent>("audio/effects").value_or(SoundEffectsContent{});
        MusicContent music = LoadRecordAsset<MusicContent>("audio/music").value_or(MusicContent{});
        GameClips c = RenderGameClips(effects, music);
        eng::log::Info("Sound: {} clips made in {:.0f} ms", c.library.size(), c.renderSeconds * 1000.0);
        return c;
    }();
    return clips;
}

}  // namespace gb
