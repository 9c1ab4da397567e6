/*
 * Computes clips sample by sample from effects and songs, and reads note patterns from text. Both
 * renderers estimate the work with CostOf and have it judged before they allocate the buffer; then
 * AddVoice mixes each layer or note into it and Normalise sets the final level. A refused or
 * stopped render still returns a named clip, but without samples. ParseNotes is the separate text
 * side: it unrolls repeated groups first, then turns tokens into notes a track can hold. Noise is
 * seeded per voice, so equal input renders equally.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"

namespace eng::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// Band-limits the step of a square or saw wave (PolyBLEP): without it the high notes
/// buzz with aliasing.
double PolyBlep(double t, double dt) {
    // `t` is the phase in 0..1 and `dt` the phase step per sample. Just after the wrap the
    // correction climbs from -1 to 0, so a square's first sample, 1 at phase 0, becomes 0, halfway
    // up its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The sample before the wrap gets the mirrored half, from 0 at 1 - dt up to 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Noise {
    uint32_t state;
    // Xorshift never leaves state 0, so a zero seed is swapped for a fixed non-zero one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // xorshift32, -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// `held` is the level of a note that is never let go. The release fades from whatever level the
// gate reached, so a short note does not jump: with attack 0.1, gate 0.05 and release 0.2 the
// level is 0.5 at the gate and 0.25 a tenth of a second later.
float EnvelopeAt(const Envelope& e, double t, double gate) {
    auto held = [&](double u) -> double {
        if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
        u -= e.attack;
        if (u < e.decay) return 1.0 - (1.0 - e.sustain) * (e.decay > 0 ? u / e.decay : 1.0);
        return e.sustain;
    };
    if (t < gate) return static_cast<float>(held(t));
    const double released = t - gate;
    if (e.release <= 0 || released >= e.release) return 0.0f;
    return static_cast<float>(held(gate) * (1.0 - released / e.release));
}

/// Adds one voice, `gate` seconds long at `startHz`..`endHz`, into `out` from sample
/// `offset`. With `wrap`, samples past the end land at the start (song loops).
void AddVoice(const Voice& v, double gate, double startHz, double endHz, float gain, std::vector<float>& out,
              size_t offset, int sampleRate, bool wrap) {
    // Written as a negation so that a NaN gate is refused too.
    if (out.empty() || !(gate > 0)) return;
    const double rate = sampleRate;
    const double total = gate + std::max(0.0f, v.envelope.release);
    // Converting an infinite length to a sample count would be undefined.
    if (!std::isfinite(total)) return;
    const auto count = static_cast<size_t>(total * rate);
    Noise noise(v.seed);
    double phase = 0;
    float held = 0;  // sample-and-hold noise value
    double lowpass = 0, hpIn = 0, hpOut = 0;
    const double ratio = startHz > 0 ? endHz / startHz : 1.0;
    const double lpRatio = v.lowpassStartHz > 0 && v.lowpassEndHz > 0 ? v.lowpassEndHz / v.lowpassStartHz : 1.0;
    const double hpCoef = v.highpassHz > 0 ? 1.0 / (1.0 + kTwoPi * v.highpassHz / rate) : 0.0;
    // Every voice goes through a DC blocker (a 20 Hz high-pass): a square wave off
    // half duty, noise held at a slow rate or a pitch sweep leave an offset that would
    // eat headroom and click where clips start and stop.
    const double dcCoef = 1.0 / (1.0 + kTwoPi * 20.0 / rate);
    double dcIn = 0, dcOut = 0;
    // Pitch, vibrato and the filter's cutoff move slowly: they are worked out once per
    // block of samples (the control rate), not per sample.
    constexpr size_t kControlBlock = 16;
    double hz = startHz, lpCoef = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (i % kControlBlock == 0) {
            // The sweep is even in pitch, not in Hz: 400 to 100 Hz passes 200 halfway through the
            // gate. After the gate the end pitch is held while the release fades.
            hz = ratio == 1.0 ? startHz : startHz * std::pow(ratio, std::min(1.0, t / gate));
            if (v.vibratoCents != 0 && v.vibratoHz > 0)
                hz *= std::pow(2.0, v.vibratoCents / 1200.0 * std::sin(kTwoPi * v.vibratoHz * t));
            if (v.lowpassStartHz > 0) {
                // The cutoff sweeps over gate plus release, so unlike the pitch it keeps moving
                // during the fade.
                const double cutoff = v.lowpassStartHz *
                                      (lpRatio == 1.0 ? 1.0 : std::pow(lpRatio, std::min(1.0, t / total)));
                lpCoef = 1.0 - std::exp(-kTwoPi * cutoff / rate);
            }
        }
        // A step is at most half a cycle, the highest frequency the sample rate can carry.
        const double dt = std::min(0.5, hz / rate);
        double s = 0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: s = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Square: {
                const double duty = std::clamp(static_cast<double>(v.duty), 0.05, 0.95);
                s = phase < duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                // The falling edge sits at phase `duty`; the shift moves it to 0, where PolyBlep
                // expects a step. With duty 0.25, phase 0.25 maps to 0. It is subtracted because
                // this edge goes down.
                s -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                break;
            }
            case Wave::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Wave::Noise: s = held; break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // For noise the frequency is the rate of fresh values: at 1000 Hz and 44100 samples
            // per second each is held for about 44 samples.
            if (v.wave == Wave::Noise) held = noise.Next();
        }
        // A crossfade, so 0.25 keeps three quarters of the tone. This noise is drawn anew per
        // sample, whatever the pitch.
        if (v.wave != Wave::Noise && v.noiseMix > 0) s = s * (1.0 - v.noiseMix) + noise.Next() * v.noiseMix;
        if (v.lowpassStartHz > 0) {
            lowpass += lpCoef * (s - lowpass);
            s = lowpass;
        }
        if (hpCoef > 0) {
            hpOut = hpCoef * (hpOut + s - hpIn);
            hpIn = s;
            s = hpOut;
        }
        dcOut = dcCoef * (dcOut + s - dcIn);
        dcIn = s;
        s = dcOut;
        // The envelope comes after the filters, so their memory cannot sound on once it has
        // reached 0.
        const double sample = s * EnvelopeAt(v.envelope, t, gate) * gain;
        size_t at = offset + i;
        if (at >= out.size()) {
            // Later samples lie even further out, so a clip without wrap can stop here. With wrap,
            // position 1150 in a buffer of 1000 lands on 150.
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += static_cast<float>(sample);
    }
}

// Raises quiet mixes as well as lowering loud ones: loudest 0.5 and peak 0.8 scale by 1.6. Voice
// gains therefore set the balance within a clip, not its final loudness. A silent buffer is left
// as it is, since there is nothing to divide by.
void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
    for (float& s : samples) s *= scale;
}

}  // namespace

// Pitch 69 is 440 Hz and 12 steps double it, so 81 gives 880 and 57 gives 220.
double PitchToHz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }

namespace {

double Release(const Voice& v) { return std::max(0.0f, v.envelope.release); }

/// False (and a warning) when the render is refused; the clip then stays empty.
bool TakesOn(const std::string& name, const RenderCost& cost, int sampleRate) {
    const std::string why = RenderRefusal(cost, sampleRate);
    if (why.empty()) return true;
    log::Warn("Synth: \"{}\" is not rendered: {}", name, why);
    return false;
}

/// A render given up on a stop request: nothing of it is kept.
AudioClip Abandoned(AudioClip clip) {
    clip.samples.clear();
    // clear() alone keeps the capacity, which for a long song is a large block.
    clip.samples.shrink_to_fit();
    return clip;
}

}  // namespace

// `seconds` is where the last layer ends and sizes the buffer; `voiceSeconds` adds up what must be
// computed. Without releases, 0.5 s at once and 0.3 s after a 0.4 s delay give 0.7 and 0.8.
RenderCost CostOf(const Effect& effect) {
    RenderCost cost;
    for (const Voice& v : effect.layers) {
        const double sounding = std::max(0.0f, v.duration) + Release(v);
        cost.seconds = std::max(cost.seconds, std::max(0.0f, v.delay) + sounding);
        cost.voiceSeconds += sounding;
    }
    return cost;
}

RenderCost CostOf(const Song& song) {
    RenderCost cost;
    if (!(song.bpm > 0) || !(song.beats > 0)) return cost;
    const double secondsPerBeat = 60.0 / song.bpm;
    // Release tails do not lengthen a song, because they wrap round to its start.
    cost.seconds = song.beats * secondsPerBeat;
    // The conditions match what RenderSong really plays. At 120 bpm a 2-beat note with a 0.25 s
    // release costs 1.25 voice-seconds.
    for (const Track& track : song.tracks)
        for (const Note& n : track.notes)
            if (n.beat >= 0 && n.beat < song.beats && n.beats > 0)
                cost.voiceSeconds += n.beats * secondsPerBeat + Release(track.instrument);
    return cost;
}

std::string RenderRefusal(const RenderCost& cost, int sampleRate) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return "sample rate " + std::to_string(sampleRate) + " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
               std::to_string(kMaxSampleRate);
    // Written so that a NaN fails as well.
    if (!(cost.seconds >= 0 && cost.seconds * sampleRate <= kMaxClipSamples))
        return fmt::format("{:g} s of audio, more than the {:.0f} samples a clip may hold", cost.seconds,
                           kMaxClipSamples);
    // A limit of its own, since a short clip can still stack a huge number of overlapping notes.
    if (!(cost.voiceSeconds >= 0 && cost.voiceSeconds * sampleRate <= kMaxVoiceSamples))
        return fmt::format("{:g} voice-seconds of work, more than the {:.0f} samples a render may compute",
                           cost.voiceSeconds, kMaxVoiceSamples);
    return {};
}

AudioClip RenderEffect(const Effect& effect, int sampleRate) {
    AudioClip clip;
    clip.name = effect.name;
    clip.sampleRate = sampleRate;
    const RenderCost cost = CostOf(effect);
    if (!TakesOn(effect.name, cost, sampleRate)) return clip;
    // Rounded up to keep the last part-sample, and zeroed because AddVoice adds to what is there.
    clip.samples.assign(static_cast<size_t>(std::ceil(cost.seconds * sampleRate)), 0.0f);
    for (const Voice& v : effect.layers) {
        // Asked between layers, so a layer already begun is finished first.
        if (StopRequested()) return Abandoned(std::move(clip));
        AddVoice(v, v.duration, v.startHz, v.endHz, v.gain, clip.samples,
                 static_cast<size_t>(std::max(0.0f, v.delay) * sampleRate), sampleRate, false);
    }
    Normalise(clip.samples, effect.peak);
    return clip;
}

AudioClip RenderSong(const Song& song, int sampleRate) {
    AudioClip clip;
    clip.name = song.name;
    clip.sampleRate = sampleRate;
    if (!(song.bpm > 0) || !(song.beats > 0)) return clip;
    if (!TakesOn(song.name, CostOf(song), sampleRate)) return clip;
    const double secondsPerBeat = 60.0 / song.bpm;
    // Rounded to the nearest sample so the loop stays in time: 8 beats at 120 bpm and 44100 Hz are
    // 176400 samples.
    clip.samples.assign(static_cast<size_t>(std::llround(song.beats * secondsPerBeat * sampleRate)), 0.0f);
    for (const Track& track : song.tracks) {
        const Voice& v = track.instrument;
        // The instrument's sweep is carried over as a ratio: 200 to 100 Hz is 0.5, so a 440 Hz
        // note falls to 220.
        const double bend = v.startHz > 0 ? v.endHz / v.startHz : 1.0;
        for (const Note& n : track.notes) {
            if (StopRequested()) return Abandoned(std::move(clip));
            // A negative beat has no place in the buffer, and a late one would wrap onto the wrong
            // beat.
            if (n.beat < 0 || n.beat >= song.beats) continue;
            const double hz = track.pitched ? PitchToHz(n.pitch) : v.startHz;
            AddVoice(v, n.beats * secondsPerBeat, hz, hz * bend, v.gain * track.gain * n.velocity, clip.samples,
                     static_cast<size_t>(n.beat * secondsPerBeat * sampleRate), sampleRate, true);
        }
    }
    Normalise(clip.samples, song.peak);
    return clip;
}

namespace {

// Semitones count from C, hence A is 9. C4 is 0 + 5 * 12 = 60, A4 is 69, Bb3 is 58 and C-1 is 0.
// The octave is one digit with an optional minus, so C10 is refused.
std::optional<int> ParsePitch(std::string_view s) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty()) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    // X stands alone without an octave; its 60 has no effect on a track that is not pitched.
    if (letter == 'X') return s.size() == 1 ? std::optional<int>(60) : std::nullopt;
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int pitch = kSemitone[letter - 'A'];
    size_t i = 1;
    if (i < s.size() && (s[i] == '#' || s[i] == 'b')) pitch += s[i++] == '#' ? 1 : -1;
    if (i >= s.size()) return std::nullopt;
    bool negative = s[i] == '-';
    if (negative) ++i;
    if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    const int octave = (s[i] - '0') * (negative ? -1 : 1);
    return pitch + (octave + 1) * 12;
}

std::optional<double> ParseNumber(std::string_view s) {
    // strtod needs a terminated string, which a view does not promise, so the text must fit the
    // buffer with its end mark.
    if (s.empty() || s.size() > 31) return std::nullopt;
    char buf[32];
    s.copy(buf, s.size());
    buf[s.size()] = '\0';
    char* end = nullptr;
    const double v = std::strtod(buf, &end);
    // Refuses trailing characters such as "1x", and the "inf" and "nan" that strtod accepts.
    if (end != buf + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

/// Writes `text` out with every "( ... )*N" group repeated N times (groups nest).
/// False on an unbalanced bracket, a bad count, or text that would grow past a bound
/// that no real pattern comes near (so a typo cannot eat the memory).
bool ExpandGroups(std::string_view text, std::string& out, std::string* error) {
    constexpr size_t kMaxExpanded = 1 << 20;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Groups are skipped whole below, so a closing bracket met here has no opening one.
        if (c == ')') {
            if (error) *error = ")";
            return false;
        }
        if (c != '(') {
            out += c;
            ++i;
            continue;
        }
        int depth = 1;
        size_t close = i + 1;
        // Ends one past the matching bracket: for "(ab)*2" `close` is 4, the star, and the inner
        // text is the 2 characters from 1.
        for (; close < text.size() && depth > 0; ++close) {
            if (text[close] == '(') ++depth;
            if (text[close] == ')') --depth;
        }
        if (depth != 0 || close >= text.size() || text[close] != '*') {
            if (error) *error = std::string(text.substr(i, std::min<size_t>(16, text.size() - i)));
            return false;
        }
        size_t digits = close + 1;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
        // A star with no digits gives an empty number and fails here as well.
        auto count = ParseNumber(text.substr(close + 1, digits - close - 1));
        if (!count || *count < 1 || *count > 256) {
            if (error) *error = std::string(text.substr(i, digits - i));
            return false;
        }
        std::string inner;
        if (!ExpandGroups(text.substr(i + 1, close - i - 2), inner, error)) return false;
        for (int r = 0; r < static_cast<int>(*count); ++r) {
            // The spaces keep copies apart; "(C4:1)*2" would otherwise run together into one
            // token.
            out += ' ';
            out += inner;
            out += ' ';
            // Checked after each copy, because nested counts multiply.
            if (out.size() > kMaxExpanded) {
                if (error) *error = "pattern too long";
                return false;
            }
        }
        i = digits;
    }
    return true;
}

}  // namespace

std::optional<std::vector<Note>> ParseNotes(std::string_view textIn, double legato, double* lengthBeats,
                                            std::string* error) {
    std::vector<Note> notes;
    double beat = 0;
    legato = std::clamp(legato, 0.05, 1.0);
    auto fail = [&](std::string_view token) -> std::optional<std::vector<Note>> {
        if (error) *error = std::string(token);
        return std::nullopt;
    };
    std::string expanded;
    if (!ExpandGroups(textIn, expanded, error)) return std::nullopt;
    const std::string_view text = expanded;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == pos) break;
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        // A bar mark takes no time, but must stand apart: "C4:1|" fails as a bad number.
        if (token == "|") continue;
        std::string_view body = token;
        float velocity = 1;
        if (auto at = body.find('@'); at != std::string_view::npos) {
            auto vel = ParseNumber(body.substr(at + 1));
            if (!vel || *vel < 0 || *vel > 1) return fail(token);
            velocity = static_cast<float>(*vel);
            body = body.substr(0, at);
        }
        const auto colon = body.find(':');
        if (colon == std::string_view::npos) return fail(token);
        auto beats = ParseNumber(body.substr(colon + 1));
        if (!beats || *beats <= 0 || *beats > 64) return fail(token);
        std::string_view pitches = body.substr(0, colon);
        if (pitches != "r") {
            while (true) {
                // Without a plus the rest is the last pitch; "C4+" leaves an empty one, which
                // fails.
                const auto plus = pitches.find('+');
                auto pitch = ParsePitch(pitches.substr(0, plus));
                if (!pitch) return fail(token);
                notes.push_back({beat, *beats * legato, *pitch, velocity});
                if (plus == std::string_view::npos) break;
                pitches = pitches.substr(plus + 1);
            }
        }
        // Advances once per chord or rest and by the written beats, so legato shortens the sound
        // without moving the next note.
        beat += *beats;
    }
    if (lengthBeats) *lengthBeats = beat;
    return notes;
}

}  // namespace eng::synth
