// Easing curves for tweens: the usual in / out / in-out families.
//
// Every curve maps progress 0..1 to an eased fraction with Evaluate(e, 0) == 0 and
// Evaluate(e, 1) == 1 exactly. The back curves overshoot (by the classic 1.70158
// factor): their values leave 0..1 in the middle, never at the ends.
#pragma once

namespace eng::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

/// The eased fraction for linear progress `t`. `t` is clamped to 0..1 (NaN counts as
/// 0). An ease value outside the enumeration logs a warning and runs linear.
float Evaluate(Ease ease, float t);

}  // namespace eng::tween
