// Tweens: values animated over time, sequences of them, and delayed calls.
//
// The frame loop owns one TweenManager and calls Step(scaledDt, unscaledDt) once per
// frame, after the per-frame updates. Everything runs on the main thread.
//
// Values are reached through setters (and optional getters), never through stored
// references: a tween may outlive what it animates. Two guards keep that safe:
//  - `target`: any address that names what a tween animates (an object, a component),
//    so KillTarget can stop every tween of it at once. It is never dereferenced.
//  - `alive`: an optional liveness token. Give the tween a weak_ptr to something that
//    dies with the target; once it has expired the tween ends quietly at its next
//    step (or at the next value it would set): no setter, getter or callback runs,
//    not even onComplete, and Kill(id, true) does nothing more than remove it.
//
// Time: a tween is a timeline of steps (one step for a plain tween). Its playhead
// advances by each frame's dt (scaled, or unscaled for realTime), and a step that ends
// part-way through a frame hands the rest of that frame to the steps after it, so
// sequences and loops never drift against the clock. Ends closer than 10 µs count as
// reached, so float sums of durations (0.3 + 0.3 + 0.4) don't leave a sliver frame.
//
// Order: tweens step in the order they were started; within a sequence, steps that
// a frame reaches run in timeline order (backwards on a yoyo's return pass).
//
// Re-entrancy: callbacks and setters may start, kill and complete tweens, including
// the one that is running. A tween started during Step begins stepping at the next
// Step; a tween killed during Step is not stepped again. Step itself must not be
// called from a callback (it logs an error and returns).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace eng::tween {

/// Handle of a running tween, sequence or delayed call. 0 is "none"; ids are never
/// reused within one manager, so a stale handle is harmless (Kill returns false).
using TweenId = uint64_t;

template <typename T>
using Getter = std::function<T()>;
template <typename T>
using Setter = std::function<void(T)>;

namespace detail {
class Track;  // the type-erased value a step animates
}

/// One animated value, ready to be played alone or placed in a Sequence.
///
/// The setter receives the eased value on every step and exactly `to` when the step
/// ends (exactly `from` when a yoyo pass returns to the start). A negative or NaN
/// duration is logged and taken as 0 (the step jumps to its end value at once).
class Tweener {
public:
    /// From `from` to `to` over `duration` seconds.
    static Tweener FromTo(float from, float to, float duration, Setter<float> setter, Ease ease = Ease::OutQuad);
    static Tweener FromTo(Vec2 from, Vec2 to, float duration, Setter<Vec2> setter, Ease ease = Ease::OutQuad);
    static Tweener FromTo(Vec3 from, Vec3 to, float duration, Setter<Vec3> setter, Ease ease = Ease::OutQuad);
    /// Colours ease every channel, alpha included.
    static Tweener FromTo(Color from, Color to, float duration, Setter<Color> setter, Ease ease = Ease::OutQuad);

    /// From the getter's value to `to`. The start is read once, when the step first
    /// runs (after any delay and the steps before it), and kept for later loops.
    static Tweener To(Getter<float> getter, Setter<float> setter, float to, float duration, Ease ease = Ease::OutQuad);
    static Tweener To(Getter<Vec2> getter, Setter<Vec2> setter, Vec2 to, float duration, Ease ease = Ease::OutQuad);
    static Tweener To(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 to, float duration, Ease ease = Ease::OutQuad);
    static Tweener To(Getter<Color> getter, Setter<Color> setter, Color to, float duration, Ease ease = Ease::OutQuad);

    Tweener(Tweener&&) noexcept;
    Tweener& operator=(Tweener&&) noexcept;
    ~Tweener();

    /// Seconds; 0 for a tweener whose setter was empty (it animates nothing).
    float Duration() const { return duration_; }

private:
    friend class TweenManager;
    friend class Sequence;
    Tweener(std::unique_ptr<detail::Track> track, float duration, Ease ease);
    template <typename T>
    static Tweener Make(Getter<T> getter, Setter<T> setter, T from, T to, float duration, Ease ease);

    std::unique_ptr<detail::Track> track_;
    float duration_ = 0;
    Ease ease_ = Ease::OutQuad;
};

/// Builder of a timeline of tweens, pauses and calls, played by TweenManager::Play.
///
/// Append places a tween after everything so far; Join starts it together with the
/// previous Append or Join (or at the start of an empty sequence); AppendInterval
/// waits; AppendCallback calls `fn` when the playhead reaches the current end. Steps
/// that start at the same time run in the order they were added.
class Sequence {
public:
    Sequence();
    Sequence(Sequence&&) noexcept;
    Sequence& operator=(Sequence&&) noexcept;
    ~Sequence();

    Sequence& Append(Tweener tween);
    Sequence& Join(Tweener tween);
    /// A negative or NaN length is logged and taken as 0.
    Sequence& AppendInterval(float seconds);
    /// An empty function is logged and skipped.
    Sequence& AppendCallback(std::function<void()> fn);

    /// Seconds of one pass over the whole timeline.
    double Duration() const { return end_; }

private:
    friend class TweenManager;
    struct Step {
        double start = 0;
        double duration = 0;
        std::unique_ptr<detail::Track> track;  // null for a callback
        Ease ease = Ease::Linear;
        std::function<void()> callback;
    };
    void Add(Tweener tween, double start);

    std::vector<Step> steps_;
    double end_ = 0;
    double lastStart_ = 0;  // where the last Append or Join began, for Join
};

struct TweenOptions {
    /// Ease of a tween started by FromTo / To; unused by Play (each step has its own).
    Ease ease = Ease::OutQuad;
    /// Seconds before the first pass starts (not repeated by loops). Nothing is set
    /// during the delay. Negative or NaN: logged, 0.
    float delay = 0;
    /// Run on unscaled (real) time instead of the scaled game time.
    bool realTime = false;
    /// Address for KillTarget; never dereferenced.
    const void* target = nullptr;
    /// Liveness token (see the top of this file). Empty: the tween is not guarded.
    std::weak_ptr<void> alive;
    /// Called once after the last pass ends (or by Kill(id, true)). The tween is no
    /// longer active when it runs.
    std::function<void()> onComplete;
    /// Number of passes; -1 repeats forever. 0 or below -1: logged, 1. An endless
    /// tween of zero length is logged and plays once.
    int loops = 1;
    /// With loops, every second pass plays the timeline backwards (values run from
    /// `to` back to `from`, callbacks fire as the playhead passes them).
    bool yoyo = false;
};

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    /// Destroying the manager drops every tween without calling anything. It must not
    /// be destroyed from one of its own callbacks.
    ~TweenManager();

    /// Advances every tween: scaled ones by `scaledDt`, realTime ones by `unscaledDt`
    /// (seconds). A negative or NaN dt is logged and taken as 0.
    void Step(float scaledDt, float unscaledDt);

    /// Starts one tween (see Tweener::FromTo / To). Returns 0 and logs when the setter
    /// (or getter) is empty.
    TweenId FromTo(float from, float to, float duration, Setter<float> setter, TweenOptions opts = {});
    TweenId FromTo(Vec2 from, Vec2 to, float duration, Setter<Vec2> setter, TweenOptions opts = {});
    TweenId FromTo(Vec3 from, Vec3 to, float duration, Setter<Vec3> setter, TweenOptions opts = {});
    TweenId FromTo(Color from, Color to, float duration, Setter<Color> setter, TweenOptions opts = {});
    TweenId To(Getter<float> getter, Setter<float> setter, float to, float duration, TweenOptions opts = {});
    TweenId To(Getter<Vec2> getter, Setter<Vec2> setter, Vec2 to, float duration, TweenOptions opts = {});
    TweenId To(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 to, float duration, TweenOptions opts = {});
    TweenId To(Getter<Color> getter, Setter<Color> setter, Color to, float duration, TweenOptions opts = {});

    /// Calls `fn` once `seconds` have passed (scaled time unless realTime). Kill(id, true)
    /// calls it at once. Returns 0 and logs when `fn` is empty.
    TweenId DelayedCall(float seconds, std::function<void()> fn, bool realTime = false, const void* target = nullptr,
                        std::weak_ptr<void> alive = {});

    /// Plays a sequence with the options' delay, time base, target, token, loops, yoyo
    /// and onComplete. An empty sequence completes at its first step.
    TweenId Play(Sequence&& sequence, TweenOptions opts = {});

    /// Stops a tween. complete = true first jumps it to its end: the rest of the pass in
    /// progress runs at once (values and the callbacks not yet reached), every value
    /// is set to where the last pass would leave it (an endless tween: where this pass
    /// ends), then onComplete runs. Returns false for an unknown or ended id.
    bool Kill(TweenId id, bool complete = false);
    /// Kill for every tween started with this target. Returns how many were stopped.
    /// A null target matches nothing.
    int KillTarget(const void* target, bool complete = false);

    /// True from the start call until the tween ends or is killed (delays included).
    bool IsActive(TweenId id) const;
    size_t ActiveCount() const { return byId_.size(); }
    /// Drops every tween without calling anything.
    void Clear();

private:
    struct Running;

    TweenId Start(Tweener tween, TweenOptions opts);
    bool Advance(Running& t, double dt);
    bool RunPass(Running& t, double time, bool forward, bool callbacks);
    void Complete(Running& t);
    void Finish(Running& t);
    void Drop(Running& t);
    bool Expired(Running& t);
    void Compact();

    std::vector<std::unique_ptr<Running>> running_;
    std::vector<std::unique_ptr<Running>> started_;  // started since the last Step
    std::unordered_map<TweenId, Running*> byId_;     // active ones only
    TweenId nextId_ = 1;
    int dispatchDepth_ = 0;  // > 0 while user code runs: no list may shrink then
    bool stepping_ = false;
};

}  // namespace eng::tween
