/*
 * Evaluates keyed curves by binary search over keys_, which AddKey keeps sorted and free of NaN so
 * the search stays valid.
 */
#include "engine/tween/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng::tween {

Curve Curve::Eased(float from, float to, float duration, Ease ease) {
    Curve c;
    c.AddKey(0, from, ease);
    // A negative duration becomes 0, which puts both keys at time 0: the curve gives `from` up to
    // 0 and `to` after it.
    c.AddKey(std::max(duration, 0.0f), to);
    return c;
}

Curve& Curve::AddKey(float time, float value, Ease ease) {
    if (std::isnan(time) || std::isnan(value)) {
        log::Warn("Curve: key with NaN time or value left out");
        return *this;
    }
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    keys_.insert(at, CurveKey{time, value, ease});
    return *this;
}

float Curve::Duration() const { return keys_.size() < 2 ? 0.0f : keys_.back().time - keys_.front().time; }

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    if (time >= keys_.back().time) return keys_.back().value;
    // The time lies strictly between the first and last key here, so `next` has a key before it
    // and is not end(). Among keys sharing a time the last one starts the segment, which makes the
    // value jump there.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float f = tween::Evaluate(a.ease, (time - a.time) / span);
    return a.value + (b.value - a.value) * f;
}

}  // namespace eng::tween
