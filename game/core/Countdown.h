// Seconds left of something that ends by itself: a shield, a growth, a skill, a
// debuff. It reads and is assigned like the number of seconds it holds, so a record
// keeps its plain field names; Tick runs it down and says when it ran out, so the
// running-out happens in one place instead of in each timer's own if-chain.
#pragma once

namespace gb {

class Countdown {
public:
    Countdown() = default;
    explicit Countdown(float seconds) : left(seconds) {}
    Countdown& operator=(float seconds) {
        left = seconds;
        return *this;
    }
    operator float() const { return left; }  // NOLINT: reads as its seconds by design

    /// Runs `dt` seconds down. True exactly on the call that ends it; it then holds 0.
    /// One that is not running (0 or less) stays as it is.
    bool Tick(float dt) {
        if (left <= 0) return false;
        left -= dt;
        if (left > 0) return false;
        left = 0;
        return true;
    }

private:
    float left = 0;
};

}  // namespace gb
