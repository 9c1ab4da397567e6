// Stepwise routines: C++20 coroutines that wait for frames, time or conditions.
//
//   eng::Routine Blink(Light* l) {
//       for (;;) { l->Toggle(); co_await eng::WaitSeconds(0.5f); }
//   }
//   component->StartRoutine(Blink(light));
//
// A routine runs synchronously up to its first co_await when started. It is resumed
// by the engine's scheduler at fixed points of the frame (see Engine.h): next-frame,
// scaled-seconds, real-seconds and polled-condition waits after the per-frame
// updates, end-of-frame waits after the late updates. A routine started by a
// component ends when that component's object is deactivated or destroyed, when it
// is stopped by handle, or when the component stops all of its routines. Ending a
// routine destroys its coroutine frame, running the destructors of its locals.
//
// `co_await OtherRoutine()` runs the inner routine as a child and resumes the outer
// one after the child has finished.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Compat.h"

namespace eng {

class RoutineScheduler;
struct Time;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, Child, Completion };
    Kind kind = Kind::None;
    double seconds = 0;   // the duration asked for; converted to a deadline on suspend
    double deadline = 0;  // scaled or unscaled time at which the wait ends
    std::function<bool()> predicate;
    uint64_t child = 0;                     // id of the routine being awaited
    std::shared_ptr<const bool> completed;  // the Completion waited for
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        bool finished = false;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives the coroutine frame away (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from inside another routine runs it as a child.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes after the per-frame updates of the next frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame}}; }
/// Resumes at the end of the current frame, after the late updates.
inline detail::WaitAwaiter EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame}}; }
/// Resumes once `seconds` of scaled time have passed (stretches under slow motion).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {{RoutineWait::Kind::ScaledSeconds, seconds}}; }
/// Resumes once `seconds` of unscaled time have passed (ignores the time scale).
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {{RoutineWait::Kind::RealSeconds, seconds}}; }
/// Polls `condition` once per frame after the updates; resumes when it is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w{RoutineWait::Kind::Until};
    w.predicate = std::move(condition);
    return {std::move(w)};
}

/// Identifies a running routine; 0 means none.
using RoutineHandle = uint64_t;

/// A one-shot event a routine can wait for: an answer that comes later from a callback
/// (a dialog closing, a download finishing). Copies share one state; whoever holds one
/// calls Complete(). `co_await completion` goes on at once when it is already
/// complete, and otherwise resumes with the routines of the frame's update phase
/// (step 6 of the frame, see Engine.h) once it is, like the other waits: a routine
/// never runs inside the callback that completes it.
class Completion {
public:
    Completion() = default;
    void Complete() const { *done_ = true; }
    bool IsComplete() const { return *done_; }

    bool await_ready() const noexcept { return *done_; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

/// Runs the routines of one engine: started by components (Component::StartRoutine),
/// resumed at the two points of the frame the file comment names.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine to its first wait. `owner` groups routines for StopOwner.
    RoutineHandle Start(Routine routine, const void* owner);
    bool Stop(RoutineHandle handle);
    void StopOwner(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void ResumeUpdatePhase();
    void ResumeEndOfFramePhase();

    // Used by the awaiters of Routine.h.
    void Suspend(Routine::Handle h, RoutineWait wait);
    RoutineHandle StartChild(Routine::Handle parent, Routine child);

private:
    struct Entry;
    void ResumeEntry(Entry& e);
    void Compact();
    void Finish(Entry& e);
    Entry* Find(RoutineHandle id) const;
    Entry* FindByHandle(Routine::Handle h) const;

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<RoutineHandle, Entry*> byId_;
    RoutineHandle nextId_ = 0;
    bool inEndPhase_ = false;
};

}  // namespace eng
