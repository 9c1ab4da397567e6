/*
 * Estimates the cost of an SVG text in one pass over its "<" characters, then reports the first
 * count that exceeds the caller's limits.
 */
#include "engine/ui/SvgCost.h"

#include <cctype>

#include <spdlog/fmt/fmt.h>

namespace eng {
namespace {

bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == ':';
}

}  // namespace

SvgCost MeasureSvg(std::string_view svg) {
    SvgCost cost;
    cost.bytes = svg.size();
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        // Only a letter after "<" opens an element, so "</g>", "<!--" and "<?xml" are passed over,
        // as is a "<" that ends the text.
        if (at + 1 >= svg.size() || !std::isalpha(static_cast<unsigned char>(svg[at + 1]))) continue;
        ++cost.elements;
        std::size_t end = at + 1;
        while (end < svg.size() && IsNameChar(svg[end])) ++end;
        std::string_view name = svg.substr(at + 1, end - at - 1);
        // Drops a namespace prefix, so "svg:stop" is compared as "stop".
        if (const auto colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == "stop") ++cost.gradientStops;
    }
    return cost;
}

// Bytes are checked first, then elements, then stops; a count equal to its limit passes.
std::string SvgOverLimits(const SvgCost& cost, const SvgLimits& limits) {
    if (cost.bytes > limits.maxBytes) return fmt::format("{} bytes, more than {}", cost.bytes, limits.maxBytes);
    if (cost.elements > limits.maxElements)
        return fmt::format("{} elements, more than {}", cost.elements, limits.maxElements);
    if (cost.gradientStops > limits.maxGradientStops)
        return fmt::format("{} gradient stops, more than {}", cost.gradientStops, limits.maxGradientStops);
    return {};
}

}  // namespace eng
