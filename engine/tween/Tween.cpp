#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace eng::tween {

namespace detail {

/// What a step animates. Begin runs once, right before the first Apply; Apply gets
/// the linear progress 0..1 of the step (0 and 1 meaning exactly the ends).
class Track {
public:
    virtual ~Track() = default;
    virtual void Begin() = 0;
    virtual void Apply(float progress, Ease ease) = 0;
};

}  // namespace detail

namespace {

// Ends closer than this count as reached (see the header: float sums of durations).
constexpr double kEps = 1e-5;

float Mix(float a, float b, float t) { return Lerp(a, b, t); }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

template <typename T>
class ValueTrack final : public detail::Track {
public:
    ValueTrack(Getter<T> getter, Setter<T> setter, T from, T to)
        : getter_(std::move(getter)), setter_(std::move(setter)), from_(from), to_(to) {}

    void Begin() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float progress, Ease ease) override {
        // The ends are set verbatim: a lerp at 1 may miss `to` by a rounding step.
        if (progress >= 1) setter_(to_);
        else if (progress <= 0) setter_(from_);
        else setter_(Mix(from_, to_, Evaluate(ease, progress)));
    }

private:
    Getter<T> getter_;  // empty for FromTo: `from_` is fixed
    Setter<T> setter_;
    T from_;
    T to_;
};

/// Time values from callers: anything negative, NaN or infinite becomes 0.
double CheckedTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    log::Warn("Tween: invalid {} {}, using 0", what, seconds);
    return 0;
}

bool HasToken(const std::weak_ptr<void>& token) {
    // An empty weak_ptr shares no owner with anything; one made from a shared_ptr
    // (even one that has died since) does. Only the latter guards a tween.
    std::weak_ptr<void> empty;
    return token.owner_before(empty) || empty.owner_before(token);
}

}  // namespace

// ---- Tweener --------------------------------------------------------------------

Tweener::Tweener(std::unique_ptr<detail::Track> track, float duration, Ease ease)
    : track_(std::move(track)), duration_(duration), ease_(ease) {}
Tweener::Tweener(Tweener&&) noexcept = default;
Tweener& Tweener::operator=(Tweener&&) noexcept = default;
Tweener::~Tweener() = default;

template <typename T>
Tweener Tweener::Make(Getter<T> getter, Setter<T> setter, T from, T to, float duration, Ease ease) {
    if (!setter) {
        log::Warn("Tween: empty setter, nothing to animate");
        return Tweener(nullptr, 0, ease);
    }
    float checked = static_cast<float>(CheckedTime(duration, "duration"));
    return Tweener(std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), from, to), checked, ease);
}

// The getter form needs a getter; an empty one would silently fix the start at T{}.
#define GB_TWEENER_FACTORIES(T)                                                                \
    Tweener Tweener::FromTo(T from, T to, float duration, Setter<T> setter, Ease ease) {       \
        return Make<T>(nullptr, std::move(setter), from, to, duration, ease);                  \
    }                                                                                          \
    Tweener Tweener::To(Getter<T> getter, Setter<T> setter, T to, float duration, Ease ease) { \
        if (!getter) {                                                                         \
            log::Warn("Tween: empty getter, nothing to animate");                              \
            return Tweener(nullptr, 0, ease);                                                  \
        }                                                                                      \
        return Make<T>(std::move(getter), std::move(setter), to, to, duration, ease);          \
    }
GB_TWEENER_FACTORIES(float)
GB_TWEENER_FACTORIES(Vec2)
GB_TWEENER_FACTORIES(Vec3)
GB_TWEENER_FACTORIES(Color)
#undef GB_TWEENER_FACTORIES

// ---- Sequence -------------------------------------------------------------------

Sequence::Sequence() = default;
Sequence::Sequence(Sequence&&) noexcept = default;
Sequence& Sequence::operator=(Sequence&&) noexcept = default;
Sequence::~Sequence() = default;

void Sequence::Add(Tweener tween, double start) {
    lastStart_ = start;
    if (!tween.track_) return;  // its factory has logged why
    double duration = tween.duration_;
    steps_.push_back(Step{start, duration, std::move(tween.track_), tween.ease_, {}});
    end_ = std::max(end_, start + duration);
}

Sequence& Sequence::Append(Tweener tween) {
    Add(std::move(tween), end_);
    return *this;
}

Sequence& Sequence::Join(Tweener tween) {
    Add(std::move(tween), lastStart_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    lastStart_ = end_;
    end_ += CheckedTime(seconds, "interval");
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    lastStart_ = end_;
    if (!fn) {
        log::Warn("Tween: empty sequence callback skipped");
        return *this;
    }
    steps_.push_back(Step{end_, 0, nullptr, Ease::Linear, std::move(fn)});
    return *this;
}

// ---- TweenManager ---------------------------------------------------------------

struct TweenManager::Running {
    TweenId id = 0;
    const void* target = nullptr;
    std::weak_ptr<void> alive;
    bool guarded = false;
    std::vector<Sequence::Step> steps;
    // Per pass: which steps have reached the end the playhead travels to.
    std::vector<char> done;
    // Per lifetime: which steps have read their start value.
    std::vector<char> begun;
    double length = 0;     // seconds of one pass
    double delayLeft = 0;  // before the first pass
    bool realTime = false;
    int loops = 1;
    bool yoyo = false;
    std::function<void()> onComplete;

    int passes = 0;  // passes finished
    double pos = 0;  // playhead within the current pass, 0..length
    bool dead = false;
    bool completing = false;  // inside Complete: a nested Kill(id, true) adds nothing

    bool Forward() const { return !(yoyo && passes % 2 == 1); }
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenId TweenManager::Start(Tweener tween, TweenOptions opts) {
    if (!tween.track_) return 0;  // its factory has logged why
    Sequence sequence;
    sequence.Append(std::move(tween));
    return Play(std::move(sequence), std::move(opts));
}

#define GB_MANAGER_FACTORIES(T)                                                                                    \
    TweenId TweenManager::FromTo(T from, T to, float duration, Setter<T> setter, TweenOptions opts) {              \
        return Start(Tweener::FromTo(from, to, duration, std::move(setter), opts.ease), std::move(opts));          \
    }                                                                                                              \
    TweenId TweenManager::To(Getter<T> getter, Setter<T> setter, T to, float duration, TweenOptions opts) {        \
        return Start(Tweener::To(std::move(getter), std::move(setter), to, duration, opts.ease), std::move(opts)); \
    }
GB_MANAGER_FACTORIES(float)
GB_MANAGER_FACTORIES(Vec2)
GB_MANAGER_FACTORIES(Vec3)
GB_MANAGER_FACTORIES(Color)
#undef GB_MANAGER_FACTORIES

TweenId TweenManager::DelayedCall(float seconds, std::function<void()> fn, bool realTime, const void* target,
                                  std::weak_ptr<void> alive) {
    if (!fn) {
        log::Warn("Tween: empty delayed call ignored");
        return 0;
    }
    Sequence sequence;
    sequence.AppendInterval(seconds).AppendCallback(std::move(fn));
    TweenOptions opts;
    opts.realTime = realTime;
    opts.target = target;
    opts.alive = std::move(alive);
    return Play(std::move(sequence), std::move(opts));
}

TweenId TweenManager::Play(Sequence&& sequence, TweenOptions opts) {
    auto t = std::make_unique<Running>();
    t->id = nextId_++;
    t->target = opts.target;
    t->guarded = HasToken(opts.alive);
    t->alive = std::move(opts.alive);
    t->length = sequence.end_;
    t->steps = std::move(sequence.steps_);
    t->done.assign(t->steps.size(), 0);
    t->begun.assign(t->steps.size(), 0);
    t->delayLeft = CheckedTime(opts.delay, "delay");
    t->realTime = opts.realTime;
    t->loops = opts.loops;
    if (t->loops == 0 || t->loops < -1) {
        log::Warn("Tween: invalid loop count {}, playing once", t->loops);
        t->loops = 1;
    }
    if (t->loops == -1 && t->length < kEps) {
        // It would loop forever within one Step.
        log::Warn("Tween: endless loop of a zero-length tween, playing once");
        t->loops = 1;
    }
    t->yoyo = opts.yoyo;
    t->onComplete = std::move(opts.onComplete);
    sequence = Sequence{};

    TweenId id = t->id;
    byId_[id] = t.get();
    started_.push_back(std::move(t));
    return id;
}

void TweenManager::Step(float scaledDt, float unscaledDt) {
    if (stepping_) {
        log::Error("Tween: Step called from a tween callback, ignored");
        return;
    }
    double scaled = CheckedTime(scaledDt, "scaled dt");
    double unscaled = CheckedTime(unscaledDt, "unscaled dt");
    Compact();  // tweens started since the last Step run from this one

    stepping_ = true;
    ++dispatchDepth_;
    // running_ neither grows (new tweens wait in started_) nor shrinks (no Compact
    // while dispatching) during this loop, so indices and references stay valid.
    for (size_t i = 0; i < running_.size(); ++i) {
        Running& t = *running_[i];
        if (t.dead || Expired(t)) continue;
        Advance(t, t.realTime ? unscaled : scaled);
    }
    --dispatchDepth_;
    stepping_ = false;
    Compact();
}

bool TweenManager::Advance(Running& t, double dt) {
    if (t.delayLeft > 0) {
        if (dt < t.delayLeft - kEps) {
            t.delayLeft -= dt;
            return true;
        }
        dt = std::max(0.0, dt - t.delayLeft);
        t.delayLeft = 0;
    }
    for (;;) {
        bool forward = t.Forward();
        t.pos += dt;
        double over = 0;
        if (t.pos >= t.length - kEps) {
            over = std::max(0.0, t.pos - t.length);
            t.pos = t.length;
        }
        if (!RunPass(t, forward ? t.pos : t.length - t.pos, forward, true)) return false;
        if (t.pos < t.length) return true;

        ++t.passes;
        if (t.loops != -1 && t.passes >= t.loops) {
            Finish(t);
            return false;
        }
        std::fill(t.done.begin(), t.done.end(), 0);
        t.pos = 0;
        dt = over;
        // Nothing left of this frame: the next pass starts at the next Step. (Passes
        // of zero length take no time, so they all run now.)
        if (over <= 0 && t.length > 0) return true;
    }
}

bool TweenManager::RunPass(Running& t, double time, bool forward, bool callbacks) {
    const size_t n = t.steps.size();
    for (size_t k = 0; k < n; ++k) {
        size_t i = forward ? k : n - 1 - k;
        if (t.done[i]) continue;
        const Sequence::Step& s = t.steps[i];
        const double end = s.start + s.duration;
        bool reached = forward ? time + kEps >= s.start : time - kEps <= end;
        if (!reached) continue;
        if (Expired(t)) return false;

        if (!s.track) {
            t.done[i] = 1;  // before the call: a re-entrant Kill(id, true) must skip it
            if (callbacks) {
                s.callback();
                if (t.dead) return false;
            }
            continue;
        }
        float progress;
        if (forward ? time >= end - kEps : time <= s.start + kEps) {
            progress = forward ? 1.0f : 0.0f;
            t.done[i] = 1;
        } else {
            progress = static_cast<float>((time - s.start) / s.duration);
        }
        if (!t.begun[i]) {
            t.begun[i] = 1;
            s.track->Begin();
            if (t.dead) return false;
        }
        s.track->Apply(progress, s.ease);
        if (t.dead) return false;
    }
    return true;
}

void TweenManager::Complete(Running& t) {
    if (t.completing) return;
    t.completing = true;
    ++dispatchDepth_;
    auto run = [&] {
        t.delayLeft = 0;
        bool forward = t.Forward();
        t.pos = t.length;
        if (!RunPass(t, forward ? t.length : 0, forward, true)) return;
        if (t.loops != -1) {
            bool lastForward = !(t.yoyo && (t.loops - 1) % 2 == 1);
            if (lastForward != forward) {
                std::fill(t.done.begin(), t.done.end(), 0);
                if (!RunPass(t, lastForward ? t.length : 0, lastForward, false)) return;
            }
        }
        Finish(t);
    };
    run();
    --dispatchDepth_;
    Compact();
}

void TweenManager::Finish(Running& t) {
    Drop(t);
    if (t.onComplete) {
        auto fn = std::move(t.onComplete);
        ++dispatchDepth_;
        fn();
        --dispatchDepth_;
    }
}

void TweenManager::Drop(Running& t) {
    if (t.dead) return;
    t.dead = true;
    byId_.erase(t.id);
}

bool TweenManager::Expired(Running& t) {
    if (t.dead) return true;
    if (!t.guarded || !t.alive.expired()) return false;
    Drop(t);
    return true;
}

void TweenManager::Compact() {
    if (dispatchDepth_ > 0) return;
    std::erase_if(running_, [](const auto& t) { return t->dead; });
    for (auto& t : started_)
        if (!t->dead) running_.push_back(std::move(t));
    started_.clear();
}

bool TweenManager::Kill(TweenId id, bool complete) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return false;
    Running& t = *it->second;
    if (complete && !Expired(t)) Complete(t);
    else Drop(t);
    return true;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    // Ids first: completing one may start or kill others and touch both lists.
    std::vector<TweenId> ids;
    for (const auto* list : {&running_, &started_})
        for (const auto& t : *list)
            if (!t->dead && t->target == target) ids.push_back(t->id);
    int killed = 0;
    for (TweenId id : ids)
        if (Kill(id, complete)) ++killed;
    return killed;
}

bool TweenManager::IsActive(TweenId id) const { return byId_.contains(id); }

void TweenManager::Clear() {
    for (const auto* list : {&running_, &started_})
        for (const auto& t : *list) t->dead = true;
    byId_.clear();
    Compact();
}

}  // namespace eng::tween
