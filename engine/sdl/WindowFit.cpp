/*
 * Derives one scale from the tighter axis, then clamps each axis separately.
 */
#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

WindowExtent FitWindowToDisplay(WindowExtent wanted, WindowExtent usable) {
    if (usable.width <= 0 || usable.height <= 0) return {std::max(wanted.width, 1), std::max(wanted.height, 1)};
    if (wanted.width <= 0 || wanted.height <= 0) wanted = {16 * 1024, 9 * 1024};  // shrunk below to fit
    // Capped at 1, so nothing is enlarged: 2560×1440 on a usable 1280×700 scales by 0.486 to
    // 1244×700.
    const double scale = std::min(
        {1.0, static_cast<double>(usable.width) / wanted.width, static_cast<double>(usable.height) / wanted.height});
    WindowExtent fitted{static_cast<int>(std::lround(wanted.width * scale)),
                        static_cast<int>(std::lround(wanted.height * scale))};
    // Lowering the minimum to the usable size keeps std::clamp's bounds in order on tiny displays.
    fitted.width = std::clamp(fitted.width, std::min(kMinWindowWidth, usable.width), usable.width);
    fitted.height = std::clamp(fitted.height, std::min(kMinWindowHeight, usable.height), usable.height);
    return fitted;
}

}  // namespace eng
