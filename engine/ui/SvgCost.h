// What an SVG document will cost the rasteriser, from a cheap scan of its text (no
// parsing): its bytes, its elements and its gradient stops. A rasteriser's time grows
// with all three (and with stops worse than linearly), so a caller that takes pictures
// from files checks them against its limits before handing the text over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct SvgCost {
    std::size_t bytes = 0;
    /// Start tags: every "<" followed by a letter. Comments and text that hold such a
    /// "<" are counted too, so the count errs on the high side, never the low.
    std::size_t elements = 0;
    /// "<stop" start tags (and any "<*:stop" of a prefixed namespace).
    std::size_t gradientStops = 0;
};

SvgCost MeasureSvg(std::string_view svg);

struct SvgLimits {
    std::size_t maxBytes = 0;
    std::size_t maxElements = 0;
    std::size_t maxGradientStops = 0;
};

/// Why a document of `cost` is over `limits` ("50000 gradient stops, more than 128");
/// empty when it is within them.
std::string SvgOverLimits(const SvgCost& cost, const SvgLimits& limits);

}  // namespace eng
