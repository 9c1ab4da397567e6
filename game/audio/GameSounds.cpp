#include "game/audio/GameSounds.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "game/config/Assets.h"

namespace gb {

eng::synth::Voice ToVoice(const SoundVoice& v) {
    using eng::synth::Wave;
    eng::synth::Voice out;
    if (v.wave == "sine") out.wave = Wave::Sine;
    else if (v.wave == "triangle") out.wave = Wave::Triangle;
    else if (v.wave == "square") out.wave = Wave::Square;
    else if (v.wave == "saw") out.wave = Wave::Saw;
    else if (v.wave == "noise") out.wave = Wave::Noise;
    else eng::log::Warn("Sound content: unknown wave \"{}\", a sine plays instead", v.wave);
    out.startHz = v.startHz;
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
    out.lowpassEndHz = v.lowpassEndHz > 0 ? v.lowpassEndHz : out.lowpassStartHz;
    out.highpassHz = std::max(0.0f, v.highpassHz);
    out.seed = static_cast<uint32_t>(v.seed);
    return out;
}

std::optional<eng::synth::Song> ToSong(const SongRecord& record, const std::vector<InstrumentRecord>& instruments) {
    eng::synth::Song song;
    song.name = record.name;
    song.bpm = record.bpm;
    song.beats = record.beats;
    song.peak = record.peak;
    if (!(record.bpm > 0 && record.bpm < 400 && record.beats > 0 && record.beats <= 1024)) {
        eng::log::Error("Song \"{}\": tempo or length out of range", record.name);
        return std::nullopt;
    }
    for (const SongTrackRecord& t : record.tracks) {
        const InstrumentRecord* inst = nullptr;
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
    GameClips out;
    for (const SoundEffectRecord& e : effects.effects) {
        eng::synth::Effect fx;
        fx.name = e.name;
        fx.peak = e.peak;
        for (const SoundVoice& v : e.layers) fx.layers.push_back(ToVoice(v));
        auto clip = std::make_shared<eng::AudioClip>(eng::synth::RenderEffect(fx, kGameSampleRate));
        if (clip->samples.empty()) {
            eng::log::Error("Sound effect \"{}\" is empty and left out", e.name);
            continue;
        }
        out.library.Add(std::move(clip));
        out.effectLimits.emplace_back(e.name, e.maxSeconds);
    }
    for (const SongRecord& s : music.songs) {
        auto song = ToSong(s, music.instruments);
        if (!song) continue;
        out.library.Add(std::make_shared<eng::AudioClip>(eng::synth::RenderSong(*song, kGameSampleRate)));
    }
    out.renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

const GameClips& SharedGameClips() {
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
