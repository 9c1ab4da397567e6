// A value over time drawn as keys joined by eased segments: the progress curves of
// scripted animations (a panel sliding in, a badge popping).
//
//   auto slideIn = Curve::Eased(1, 0, 0.35f, Ease::OutCubic);   // 1 → 0 in 0.35 s
//   float v = slideIn.Evaluate(t);
//
// Keys are kept sorted by time (AddKey inserts in place). The segment from key i to
// key i+1 runs key i's ease. Before the first key the curve holds the first value,
// after the last key the last value; an empty curve is 0 everywhere.
#pragma once

#include <vector>

#include "engine/tween/Ease.h"

namespace eng::tween {

struct CurveKey {
    float time = 0;
    float value = 0;
    /// Ease of the segment that starts at this key (unused on the last key).
    Ease ease = Ease::Linear;
};

class Curve {
public:
    Curve() = default;
    /// From `from` to `to` over `duration` seconds with one ease.
    static Curve Eased(float from, float to, float duration, Ease ease);

    /// Inserts a key after any key at the same time. A NaN time or value is logged
    /// and the key is left out.
    Curve& AddKey(float time, float value, Ease ease = Ease::Linear);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys_; }
    /// The last key's time minus the first key's (0 with fewer than two keys).
    float Duration() const;
    /// The first key's time (0 for an empty curve).
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace eng::tween
