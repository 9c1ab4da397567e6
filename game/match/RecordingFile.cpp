/*
 * Converts a MatchRecording to a compressed file image and back, and keeps a folder of such files.
 * Encoding writes the fields in a fixed order into a body, deflates it and puts the magic, version
 * and uncompressed size in front. Decoding checks that header, inflates within the stated size,
 * then reads the same fields in the same order through a Reader that remembers its first problem.
 * A field added or moved must change on both sides, with a version test on the reading side.
 * SaveRecording encodes, writes under a free name, then prunes the folder.
 */
#include "game/match/RecordingFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Compat.h"
#include "engine/core/Compression.h"
#include "engine/core/RegularFile.h"
#include "engine/kv/AtomicFile.h"

namespace gb {

namespace {

// The text limits are enforced when reading; the Writer stores what it is given.
constexpr std::size_t kIdBytes = 64;
constexpr std::size_t kCountryBytes = 8;
constexpr std::size_t kResultBytes = 1024;
constexpr double kMaxFrameSeconds = 1;
// Also serves to turn away infinities and NaN, which fail the comparison in DecodeFrames.
constexpr float kMaxSteer = 1e6f;
// The magic, then the two-byte version and the four-byte body size; must match what
// EncodeRecording puts before the compressed data.
constexpr std::size_t kHeaderBytes = kRecordingMagic.size() + 2 + 4;

// One byte per frame. The low four bits are the command's switches, the high four say which values
// the frame has in the other columns. The bits are part of the file format, so renumbering them
// would misread existing recordings.
enum FrameFlag : uint8_t {
    kSteering = 1 << 0,
    kStrike = 1 << 1,
    kPowerStrike = 1 << 2,
    kChannel = 1 << 3,
    kNanosFollow = 1 << 4,    ///< the frame length as a change of whole nanoseconds
    kSecondsFollow = 1 << 5,  ///< the frame length as its eight bytes
    kSteerFollows = 1 << 6,
    kFloatFollows = 1 << 7,  ///< the frame length as a float's four bytes (version 2 on)
};
// At most one of these may be set in a frame; none means the length equals the previous frame's.
constexpr uint8_t kLengthFlags = kNanosFollow | kSecondsFollow | kFloatFollows;

/// The frame length as whole nanoseconds, when it is one exactly (what the window's
/// steady clock gives once turned into seconds).
std::optional<int64_t> WholeNanos(double dt) {
    // Written as a negated range so that NaN is refused too.
    if (!(dt >= 0 && dt <= kMaxFrameSeconds)) return std::nullopt;
    const auto n = static_cast<int64_t>(std::llround(dt * 1e9));
    // The decoder makes this same division, so equality here proves the length comes back exactly.
    // 0.016666667 s passes as 16666667; the float nearest 1/60, about 0.0166666675 s, rounds to
    // 16666668 and does not.
    if (static_cast<double>(n) / 1e9 != dt) return std::nullopt;
    return n;
}

class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void U64(uint64_t v) { Le(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(eng::BitCast<uint32_t>(v)); }
    void F64(double v) { U64(eng::BitCast<uint64_t>(v)); }
    // Seven bits per byte, lowest first, with the top bit set on all but the last byte. 300
    // becomes 0xAC 0x02; values below 128 take one byte.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // The length goes in front as two bytes, so s must be at most 65535 bytes long.
    void Str(const std::string& s) {
        U16(static_cast<uint16_t>(s.size()));
        out_ += s;
    }
    std::string& bytes() { return out_; }

private:
    // Writes the lowest byte first by shifting, so the file does not depend on the machine's byte
    // order.
    void Le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::string out_;
};

/// Reads the body; the first problem sticks and every later read gives zeros.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // Keeps the first problem, since later ones tend to be consequences of it.
    void Fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
    }
    bool AtEnd() const { return pos_ == in_.size(); }
    std::size_t Position() const { return pos_; }

    uint64_t Le(int n, const std::string& what) {
        if (!ok()) return 0;
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ plus a large
        // length could.
        if (in_.size() - pos_ < static_cast<std::size_t>(n)) {
            Fail("truncated: the data ends inside " + what);
            return 0;
        }
        uint64_t v = 0;
        // Through uint8_t first: a plain char may be signed, and a byte such as 0xFF would then
        // spread ones over the higher bytes.
        for (int i = 0; i < n; ++i) v |= uint64_t(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
        pos_ += static_cast<std::size_t>(n);
        return v;
    }
    uint8_t U8(const std::string& what) { return static_cast<uint8_t>(Le(1, what)); }
    uint64_t U64(const std::string& what) { return Le(8, what); }
    double F64(const std::string& what) { return eng::BitCast<double>(Le(8, what)); }
    float F32(const std::string& what) { return eng::BitCast<float>(static_cast<uint32_t>(Le(4, what))); }

    // Undoes I32, so 0xFFFFFFFF reads as -1. An out-of-range value is still returned; callers go
    // by ok() and not by the value.
    int Int(const std::string& what, int low, int high) {
        const auto v = static_cast<int32_t>(static_cast<uint32_t>(Le(4, what)));
        if (ok() && (v < low || v > high))
            Fail(what + " " + std::to_string(v) + " is outside " + std::to_string(low) + "-" + std::to_string(high));
        return v;
    }
    uint64_t Varint(const std::string& what) {
        uint64_t v = 0;
        for (int shift = 0; ok(); shift += 7) {
            // Ten bytes reach shift 63 and cover 64 bits. An eleventh would shift by 70, which is
            // undefined, so the number is refused before that.
            if (shift > 63) {
                Fail(what + " is not a number (too many bytes)");
                return 0;
            }
            const uint8_t b = U8(what);
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return 0;
    }
    /// A name: `low` to `high` bytes of letters, digits, '_', '-' and '.'.
    std::string Id(const std::string& what, std::size_t low, std::size_t high) {
        std::string s = Text(what, high);
        if (!ok()) return {};
        if (s.size() < low) Fail(what + " is empty");
        // The cast is needed because isalnum is undefined for negative values, which a char above
        // 0x7F can be.
        for (char c : s)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) {
                Fail(what + " holds a character other than letters, digits, '_', '-' and '.'");
                break;
            }
        return s;
    }
    /// A text of at most `high` bytes without control characters.
    std::string Line(const std::string& what, std::size_t high) {
        std::string s = Text(what, high);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted, while tabs and line breaks are not.
        if (ok() && std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            Fail(what + " holds a control character");
        return s;
    }

private:
    std::string Text(const std::string& what, std::size_t high) {
        const auto n = static_cast<std::size_t>(Le(2, what + "'s length"));
        if (!ok()) return {};
        // The limit and then the remaining bytes are tested before anything is copied, so a false
        // length costs no memory.
        if (n > high) {
            Fail(what + " is " + std::to_string(n) + " bytes, more than " + std::to_string(high));
            return {};
        }
        if (in_.size() - pos_ < n) {
            Fail("truncated: the data ends inside " + what);
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::string problem_;
};

std::string Seconds(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Frames are stored as three columns (the flags of every frame, then the frame lengths
// that changed, then the steers that changed), each prefixed by nothing but what the
// flags imply, except the lengths' column, whose size comes first: like values sit
// together, which the compression packs far better than frames one after another.
void EncodeFrames(Writer& w, const std::vector<RecordedFrame>& frames) {
    Writer lengths, steers;
    // The comparison starts from zero, and DecodeFrames starts from the same zeros. A first frame
    // with length 0 and no steer therefore stores only its flags byte.
    double lastDt = 0;
    int64_t lastNanos = 0;
    eng::Vec2 lastSteer{};
    for (const RecordedFrame& f : frames) {
        const FishCommand& c = f.command;
        uint8_t flags = (c.steering ? kSteering : 0) | (c.strike ? kStrike : 0) | (c.powerStrike ? kPowerStrike : 0) |
                        (c.channel ? kChannel : 0);
        // Bits are compared rather than values, so a change from 0.0 to -0.0 is recorded and a
        // repeated value of any kind is recognised as a repeat.
        const bool newDt = eng::BitCast<uint64_t>(f.dt) != eng::BitCast<uint64_t>(lastDt);
        const std::optional<int64_t> nanos = newDt ? WholeNanos(f.dt) : std::nullopt;
        // The window's engine measures its frames as floats: four bytes say them exactly.
        const bool asFloat = newDt && !nanos && static_cast<double>(static_cast<float>(f.dt)) == f.dt;
        // The order of preference is nanoseconds, then float, then the full double; each choice
        // restores the length exactly.
        if (newDt) flags |= nanos ? kNanosFollow : asFloat ? kFloatFollows : kSecondsFollow;
        const bool newSteer = eng::BitCast<uint32_t>(c.steer.x) != eng::BitCast<uint32_t>(lastSteer.x) ||
                              eng::BitCast<uint32_t>(c.steer.y) != eng::BitCast<uint32_t>(lastSteer.y);
        if (newSteer) flags |= kSteerFollows;
        w.U8(flags);
        if (nanos) {
            const int64_t change = *nanos - lastNanos;  // zig-zag: small either way
            // Maps small changes of either sign to small numbers: 3 becomes 6 and -3 becomes 5.
            // After a frame of 16666667 ns, one of 16666700 ns is a change of 33, stored as 66 in
            // a single byte.
            lengths.Varint((static_cast<uint64_t>(change) << 1) ^ static_cast<uint64_t>(change >> 63));
            // Moves only when a length is stored as nanoseconds. A float or double in between
            // leaves it alone, and the decoder's nanos must behave the same or later changes would
            // add to the wrong base.
            lastNanos = *nanos;
        } else if (asFloat) {
            lengths.F32(static_cast<float>(f.dt));
        } else if (newDt) {
            lengths.F64(f.dt);
        }
        if (newSteer) {
            steers.F32(c.steer.x);
            steers.F32(c.steer.y);
        }
        lastDt = f.dt;
        lastSteer = c.steer;
    }
    // The flags are already in w, so the other two columns follow here. Only the lengths need a
    // size, because it tells the decoder where the steers begin.
    w.U32(static_cast<uint32_t>(lengths.bytes().size()));
    w.bytes() += lengths.bytes();
    w.bytes() += steers.bytes();
}

/// Reads `count` frames: `r` is at the flags column (see EncodeFrames).
void DecodeFrames(Reader& r, std::string_view body, std::size_t& columnsEnd, std::vector<RecordedFrame>& frames,
                  std::size_t count, uint16_t version) {
    // Version 1 had no float lengths, so bit 0x80 is unknown there.
    const uint8_t known = version >= 2 ? 0xff : 0x7f;
    std::vector<uint8_t> flags(count);
    for (std::size_t i = 0; i < count && r.ok(); ++i) {
        flags[i] = r.U8("frame " + std::to_string(i) + "'s flags");
        if (r.ok() && (flags[i] & ~known))
            r.Fail("frame " + std::to_string(i) + ": unknown flags " + std::to_string(flags[i]));
        const uint8_t length = flags[i] & kLengthFlags;
        // Clearing the lowest set bit leaves something only when two or more are set: 16 gives 0,
        // but 48 gives 32.
        if (r.ok() && length & (length - 1)) r.Fail("frame " + std::to_string(i) + ": two frame lengths");
    }
    const auto lengthBytes = static_cast<std::size_t>(r.Le(4, "the frame lengths' size"));
    if (!r.ok()) return;
    const std::size_t lengthsAt = r.Position();
    if (body.size() - lengthsAt < lengthBytes) {
        r.Fail("truncated: the data ends inside the frame lengths");
        return;
    }
    // Two readers walk their columns side by side, since frame i needs its values from both. Each
    // keeps its own problem, which is passed to r after the loop.
    Reader lengths(body.substr(lengthsAt, lengthBytes));
    // Runs to the end of the body because the steers' size is not stored. What follows them, the
    // answers from version 2 on, is found through columnsEnd.
    Reader steers(body.substr(lengthsAt + lengthBytes));
    double dt = 0;
    int64_t nanos = 0;
    eng::Vec2 steer{};
    frames.reserve(count);
    for (std::size_t i = 0; i < count && lengths.ok() && steers.ok(); ++i) {
        const std::string at = "frame " + std::to_string(i);
        if (flags[i] & kNanosFollow) {
            const uint64_t z = lengths.Varint(at + "'s length");
            // Reverses the zig-zag: 5 halves to 2, and its low bit turns into a mask of all ones,
            // giving -3.
            const auto change = static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
            // Earlier lengths were checked to lie within 0-1 s, so no valid change can exceed one
            // second either way.
            if (change < -1'000'000'000 || change > 1'000'000'000) lengths.Fail(at + ": a frame length beyond 1 s");
            nanos += change;
            dt = static_cast<double>(nanos) / 1e9;
        } else if (flags[i] & kSecondsFollow) {
            dt = lengths.F64(at + "'s length");
        } else if (flags[i] & kFloatFollows) {
            dt = lengths.F32(at + "'s length");
        }
        // Tested in negated form so that NaN, possible in the float and double forms, fails as
        // well.
        if (lengths.ok() && !(dt >= 0 && dt <= kMaxFrameSeconds))
            lengths.Fail(at + ": a frame length of " + Seconds(dt) + " s, outside 0-1 s");
        if (flags[i] & kSteerFollows) {
            steer.x = steers.F32(at + "'s steer");
            steer.y = steers.F32(at + "'s steer");
            if (steers.ok() && !(std::abs(steer.x) <= kMaxSteer && std::abs(steer.y) <= kMaxSteer))
                steers.Fail(at + ": a steer of (" + Seconds(steer.x) + ", " + Seconds(steer.y) +
                            "), not a finite direction");
        }
        RecordedFrame f;
        // dt and steer live outside the loop, so a frame without their flags repeats the values
        // before it.
        f.dt = dt;
        f.command.steer = steer;
        f.command.steering = flags[i] & kSteering;
        f.command.strike = flags[i] & kStrike;
        f.command.powerStrike = flags[i] & kPowerStrike;
        f.command.channel = flags[i] & kChannel;
        frames.push_back(f);
    }
    // A failure in either column ends the loop early. The leftover test comes last, because unread
    // length bytes mean something only when both columns were read to the end.
    if (!lengths.ok()) r.Fail(lengths.problem());
    else if (!steers.ok()) r.Fail(steers.problem());
    else if (!lengths.AtEnd()) r.Fail("bytes follow the last frame length");
    // Meaningful only while r is ok, which the caller checks before using it.
    columnsEnd = lengthsAt + lengthBytes + steers.Position();
}

// Bits of the run options byte. kHasMatchTime and kHasMaxBot announce that a value follows; the
// others are the setting itself.
constexpr uint8_t kTimed = 1, kImmortal = 2, kHasMatchTime = 4, kHasMaxBot = 8, kOnline = 16;
constexpr std::size_t kMaxAnswers = 4096;

/// The answers (version 2 on): their count, then per answer the change of its frame
/// from the one before and its kind.
void EncodeAnswers(Writer& w, const std::vector<RecordedAnswer>& answers) {
    w.Varint(answers.size());
    uint32_t last = 0;
    for (const RecordedAnswer& a : answers) {
        // Answers must be in frame order: frames 120, 120 and 300 are stored as 120, 0 and 180,
        // and a step backwards would wrap round as an unsigned difference.
        w.Varint(a.frame - last);
        w.U8(static_cast<uint8_t>(a.kind));
        last = a.frame;
    }
}

std::vector<RecordedAnswer> DecodeAnswers(Reader& r, std::size_t frames) {
    std::vector<RecordedAnswer> answers;
    const uint64_t count = r.Varint("the answer count");
    // Checked before the loop, so a false count cannot make it long.
    if (r.ok() && count > kMaxAnswers)
        r.Fail("the answer count " + std::to_string(count) + " is more than " + std::to_string(kMaxAnswers));
    uint64_t frame = 0;
    for (uint64_t i = 0; i < count && r.ok(); ++i) {
        const std::string at = "answer " + std::to_string(i);
        frame += r.Varint(at + "'s frame");
        const uint8_t kind = r.U8(at + "'s kind");
        if (!r.ok()) break;
        // An answer must fall on a recorded frame. That also makes the cast to 32 bits below
        // lossless, as the frame count itself came from four bytes. Kinds start at 1, so a zero
        // byte is refused.
        if (frame >= frames) r.Fail(at + ": frame " + std::to_string(frame) + " is past the last frame");
        else if (kind < 1 || kind > RecordedAnswer::kLastKind) r.Fail(at + ": unknown kind " + std::to_string(kind));
        else answers.push_back({static_cast<uint32_t>(frame), static_cast<RecordedAnswer::Kind>(kind)});
    }
    return answers;
}

/// The frame loop's time at the match's start: a run of at most a year, a time scale
/// and fixed step of the engine's own ranges.
eng::FrameClock ReadClock(Reader& r) {
    eng::FrameClock c;
    // Hands the value back even when it is out of range; the failure lies in r. The negated
    // comparison refuses NaN.
    auto within = [&r](double v, double low, double high, const char* what) {
        if (r.ok() && !(v >= low && v <= high))
            r.Fail(std::string(what) + " " + Seconds(v) + " is outside " + Seconds(low) + "-" + Seconds(high));
        return v;
    };
    constexpr double kYear = 366.0 * 24 * 3600;
    c.time = within(r.F64("the clock's time"), 0, kYear, "the clock's time");
    c.unscaledTime = within(r.F64("the clock's real time"), 0, kYear, "the clock's real time");
    c.frameCount = static_cast<int64_t>(r.U64("the clock's frame count"));
    // The count is stored unsigned, so a set top bit shows up here as a negative number.
    if (r.ok() && (c.frameCount < 0 || c.frameCount > int64_t{1} << 40))
        r.Fail("the clock's frame count is out of range");
    c.fixedAccumulator = within(r.F64("the fixed steps' phase"), 0, 10, "the fixed steps' phase");
    c.timeScale = static_cast<float>(within(r.F32("the time scale"), 0, 100, "the time scale"));
    // The lower bound is above zero, so a clock whose fixed step is 0 is refused.
    c.fixedDeltaTime = static_cast<float>(within(r.F32("the fixed step"), 9e-5, 1, "the fixed step"));
    return c;
}

}  // namespace

std::string EncodeRecording(const MatchRecording& rec) {
    Writer body;
    body.U64(rec.rulesFingerprint);
    body.U64(rec.contentFingerprint);
    body.U64(rec.seed);
    body.Str(rec.mapId);
    body.Str(rec.heroId);
    body.Str(rec.gloveId);
    body.I32(rec.gloveLevel);
    body.I32(rec.wins);
    body.I32(rec.played);
    body.I32(rec.level);
    body.I32(rec.tutorialStep);
    body.Str(rec.countryCode);
    // An absent match time or bot count is marked only by its missing bit and takes no bytes, so
    // the decoder must see this byte before those fields.
    body.U8(static_cast<uint8_t>((rec.timed ? kTimed : 0) | (rec.immortal ? kImmortal : 0) |
                                 (rec.matchTime ? kHasMatchTime : 0) | (rec.maxBot ? kHasMaxBot : 0) |
                                 (rec.online ? kOnline : 0)));
    if (rec.matchTime) body.I32(*rec.matchTime);
    if (rec.maxBot) body.I32(*rec.maxBot);
    body.Str(rec.pilotSkill);
    body.Str(rec.pilotProfile);
    body.Str(rec.result);
    body.U64(rec.finalStateHash);
    body.Str(rec.unreplayable);
    body.Str(rec.trialHero);
    body.I32(rec.trialDraw);
    // A full byte of 0 or 1; when it is 0 the six clock fields are left out.
    body.U8(rec.clock ? 1 : 0);
    if (rec.clock) {
        body.F64(rec.clock->time);
        body.F64(rec.clock->unscaledTime);
        body.U64(static_cast<uint64_t>(rec.clock->frameCount));
        body.F64(rec.clock->fixedAccumulator);
        body.F32(rec.clock->timeScale);
        body.F32(rec.clock->fixedDeltaTime);
    }
    // New in version 3. Placed after the clock and before the frame count, where DecodeRecording
    // looks for them.
    body.I32(rec.lossStreak);
    body.I32(rec.winStreak);
    body.U32(static_cast<uint32_t>(rec.frames.size()));
    EncodeFrames(body, rec.frames);
    EncodeAnswers(body, rec.answers);

    Writer file;
    file.bytes() += kRecordingMagic;
    // Writing uses the current version whatever the recording came from, so the fields later
    // versions added are written without a test.
    file.U16(kRecordingVersion);
    // The size before compression: the decoder uses it to bound the inflating and to notice a
    // cut-off file.
    file.U32(static_cast<uint32_t>(body.bytes().size()));
    file.bytes() += eng::Deflate(body.bytes());
    // bytes() returns a reference, so without the move the whole file would be copied.
    return std::move(file.bytes());
}

RecordingRead DecodeRecording(std::string_view bytes) {
    RecordingRead out;
    if (bytes.size() > kMaxRecordingFileBytes) {
        out.problem = "the file is " + std::to_string(bytes.size()) + " bytes, more than the " +
                      std::to_string(kMaxRecordingFileBytes) + " a recording may hold";
        return out;
    }
    if (bytes.size() < kRecordingMagic.size() || bytes.substr(0, kRecordingMagic.size()) != kRecordingMagic) {
        out.problem = "not a recording (it does not start with " + std::string(kRecordingMagic) + ")";
        return out;
    }
    // substr stops at the end of the data, so a file cut inside its header gives a short view and
    // the Reader reports it as truncated.
    Reader header(bytes.substr(kRecordingMagic.size(), kHeaderBytes - kRecordingMagic.size()));
    const auto version = static_cast<uint16_t>(header.Le(2, "the header"));
    const auto bodyBytes = static_cast<std::size_t>(header.Le(4, "the header"));
    if (!header.ok()) {
        out.problem = header.problem();
        return out;
    }
    if (version < 1 || version > kRecordingVersion) {
        out.problem = "version " + std::to_string(version) + " is not one this game reads (it reads versions 1-" +
                      std::to_string(kRecordingVersion) + ")";
        return out;
    }
    // The claimed size is judged before it is used as the bound for inflating.
    if (bodyBytes > kMaxRecordingBodyBytes) {
        out.problem = "the recording claims " + std::to_string(bodyBytes) + " bytes, more than the " +
                      std::to_string(kMaxRecordingBodyBytes) + " a recording may hold";
        return out;
    }
    // The header read succeeded, so at least kHeaderBytes are present and substr cannot throw.
    eng::Inflated body = eng::InflateBounded(bytes.substr(kHeaderBytes), bodyBytes);
    if (!body.problem.empty()) {
        out.problem = body.problem;
        return out;
    }
    if (body.bytes.size() != bodyBytes) {
        out.problem = "truncated: the recording holds " + std::to_string(body.bytes.size()) + " of its " +
                      std::to_string(bodyBytes) + " bytes";
        return out;
    }

    // The reads below are not checked one by one: after a failure the rest yield zeros or empty
    // texts and the first problem stands. ok() is tested where a value would steer further work,
    // and once more before the result is handed out.
    Reader r(body.bytes);
    MatchRecording rec;
    rec.rulesFingerprint = r.U64("the rules fingerprint");
    rec.contentFingerprint = r.U64("the content fingerprint");
    rec.seed = r.U64("the seed");
    rec.mapId = r.Id("the map id", 1, kIdBytes);
    rec.heroId = r.Id("the hero id", 1, kIdBytes);
    rec.gloveId = r.Id("the glove id", 1, kIdBytes);
    rec.gloveLevel = r.Int("the glove level", 0, 16);
    rec.wins = r.Int("the won matches", 0, 1'000'000);
    rec.played = r.Int("the played matches", 0, 1'000'000);
    rec.level = r.Int("the skill level", -1'000'000, 1'000'000);
    rec.tutorialStep = r.Int("the coaching step", 0, 100);
    rec.countryCode = r.Id("the country code", 0, kCountryBytes);
    const uint8_t run = r.U8("the run options");
    // kOnline came with version 2, so in a version 1 file that bit counts as unknown.
    const uint8_t knownRun = kTimed | kImmortal | kHasMatchTime | kHasMaxBot | (version >= 2 ? kOnline : 0);
    if (r.ok() && (run & ~knownRun)) r.Fail("the run options hold unknown flags " + std::to_string(run));
    rec.timed = run & kTimed;
    rec.immortal = run & kImmortal;
    rec.online = run & kOnline;
    if (run & kHasMatchTime) rec.matchTime = r.Int("the match time", 1, 3600);
    if (run & kHasMaxBot) rec.maxBot = r.Int("the bot count", -1, 1000);
    rec.pilotSkill = r.Id("the pilot skill", 0, kIdBytes);
    rec.pilotProfile = r.Id("the pilot profile", 0, kIdBytes);
    rec.result = r.Line("the result", kResultBytes);
    rec.finalStateHash = r.U64("the final state hash");
    // For a version 1 file these fields keep the defaults of MatchRecording.
    if (version >= 2) {
        rec.unreplayable = r.Line("the reason it cannot be replayed", kResultBytes);
        rec.trialHero = r.Id("the trial's hero", 0, kIdBytes);
        rec.trialDraw = r.Int("the trial's draw", 0, 1000);
        const uint8_t hasClock = r.U8("the clock's flag");
        if (r.ok() && hasClock > 1) r.Fail("the clock's flag is " + std::to_string(hasClock) + ", not 0 or 1");
        if (r.ok() && hasClock) rec.clock = ReadClock(r);
    }
    if (version >= 3) {  // older recordings were made before the run moved the line-up
        rec.lossStreak = r.Int("the run of losses", 0, 1'000'000);
        rec.winStreak = r.Int("the run of wins", 0, 1'000'000);
    }
    const auto count = static_cast<std::size_t>(r.Le(4, "the frame count"));
    // This limit and the one against the body's size both come before DecodeFrames, which
    // allocates for count frames at once.
    if (r.ok() && count > kMaxRecordedFrames)
        r.Fail("the frame count " + std::to_string(count) + " is more than " + std::to_string(kMaxRecordedFrames));
    // Each frame takes at least its flags byte: a count the body cannot hold is a lie.
    if (r.ok() && count > body.bytes.size()) r.Fail("truncated: " + std::to_string(count) + " frames claimed");
    std::size_t end = 0;
    if (r.ok()) DecodeFrames(r, body.bytes, end, rec.frames, count, version);
    if (r.ok() && version >= 2) {
        // A fresh reader is needed: DecodeFrames read the columns with readers of its own, so r
        // still stands just after the lengths' size.
        Reader rest(std::string_view(body.bytes).substr(end));
        rec.answers = DecodeAnswers(rest, rec.frames.size());
        if (!rest.ok()) r.Fail(rest.problem());
        end += rest.Position();
    }
    // end is now past the last thing this version defines, so all of the body must be used up.
    if (r.ok() && end != body.bytes.size())
        r.Fail("bytes follow the last " + std::string(version >= 2 ? "answer" : "frame"));
    if (!r.ok()) {
        out.problem = r.problem();
        return out;
    }
    // The recording is set only on complete success; a partly read one is never returned.
    out.recording = std::move(rec);
    return out;
}

RecordingRead ReadRecordingFile(const std::string& path) {
    eng::FileText file = eng::ReadRegularFile(path, kMaxRecordingFileBytes);
    RecordingRead out;
    if (file.missing) out.problem = "no such file";
    else if (!file.problem.empty()) out.problem = file.problem;
    else out = DecodeRecording(file.bytes);
    return out;
}

std::optional<std::string> WriteRecordingFile(const std::string& path, const MatchRecording& recording) {
    return eng::WriteFileAtomically(path, EncodeRecording(recording), 0644);
}

SavedRecording SaveRecording(const std::string& folder, const std::string& stamp, const MatchRecording& recording) {
    namespace fs = std::filesystem;
    SavedRecording out;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        out.problem = "cannot make the folder: " + ec.message();
        return out;
    }
    // The stamp leads the name so that files sort by it. The pruning below relies on that, so
    // stamps must sort in the order of time.
    const std::string name = stamp + "-" + recording.mapId + "-" + std::to_string(recording.seed);
    std::string path = (fs::path(folder) / (name + std::string(kRecordingSuffix))).string();
    // When the plain name is taken, "-2" is tried next, then "-3", and so on up to "-999".
    for (int n = 2; fs::exists(path, ec) && n < 1000; ++n)  // two saves in one second
        path = (fs::path(folder) / (name + "-" + std::to_string(n) + std::string(kRecordingSuffix))).string();
    if (auto problem = WriteRecordingFile(path, recording)) {
        out.problem = *problem;
        return out;
    }
    // Set before the pruning, whose errors are ignored: a recording that was written counts as
    // saved even if an old one cannot be removed.
    out.path = path;

    std::vector<fs::path> kept;
    // extension() gives the part from the last dot, so kRecordingSuffix must be a single extension
    // for files to match. Other files in the folder are left alone.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == kRecordingSuffix) kept.push_back(it->path());
    std::sort(kept.begin(), kept.end());
    // Removes from the front, the lowest names. The sum on the left avoids subtracting from an
    // unsigned size, which would wrap when there are few files. If 50 are kept and there are 52,
    // the indexes 0 and 1 go.
    for (std::size_t i = 0; i + kKeptRecordings < kept.size(); ++i) fs::remove(kept[i], ec);
    return out;
}

}  // namespace gb
