// Frame time, time scale and the clocks that drive them.
#pragma once

#include <chrono>
#include <cstdint>

namespace eng {

/// Where real time comes from. Seconds since the clock's start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

/// Wall time for the windowed game.
class SteadyClock final : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

/// Time that moves only when told to: headless runs and tests are fast and exactly
/// reproducible. Code that measures "real time" inside a frame (budgets) sees it move
/// only when a test advances it.
class VirtualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

/// The frame loop's time between two frames: the clock's values and the phase of the
/// fixed steps. A recorded run restores it before its first frame, so its frames and
/// its fixed steps fall as they did when it was recorded mid-run.
struct FrameClock {
    double time = 0;
    double unscaledTime = 0;
    int64_t frameCount = 0;
    /// Scaled seconds not yet taken by a fixed step.
    double fixedAccumulator = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;

    friend bool operator==(const FrameClock&, const FrameClock&) = default;
};

/// The per-frame time values every component reads.
struct Time {
    /// Scaled seconds of the current frame (0 while paused, or with a time scale of 0).
    float deltaTime = 0;
    /// Seconds of the current frame without the time scale.
    float unscaledDeltaTime = 0;
    /// Scaled seconds since start, at the beginning of this frame.
    double time = 0;
    /// Unscaled seconds since start, at the beginning of this frame.
    double unscaledTime = 0;
    float timeScale = 1;
    /// The application is paused (it lost the focus): scaled time stands still
    /// whatever timeScale says, and timeScale itself is left alone, so a slow-motion
    /// ramp and a pause never overwrite each other.
    bool paused = false;
    /// Length of one physics step in scaled seconds ("Usually 0.02").
    float fixedDeltaTime = 0.02f;
    /// A frame longer than this is clamped, so a stall does not explode the simulation.
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
};

}  // namespace eng
