// What a finished screen must not show, read from the UI's draw list: a stand-in
// disc (a plain circle, no picture, larger than a badge) or a blank square (a plain
// square-ish shape larger than an icon that nothing is drawn over). Either means a
// place where a picture belongs shows a placeholder instead.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ui/UICanvas.h"

namespace gbtest {

/// Descriptions of the stand-ins in `commands` (empty: none). `unitsToPixels` is the
/// canvas's scale (pixels per reference unit); the thresholds are reference units.
inline std::vector<std::string> StandInsIn(std::span<const eng::UIDrawCommand> commands, float unitsToPixels,
                                           eng::Vec2 screen, float largestPlainDisc = 70,
                                           float largestPlainSquare = 100) {
    using Kind = eng::UIDrawCommand::Kind;
    std::vector<std::string> found;
    auto coveredLater = [&](size_t i) {
        const eng::Vec2 c = commands[i].rect.Center();
        for (size_t k = i + 1; k < commands.size(); ++k) {
            const eng::UIDrawCommand& o = commands[k];
            if (o.color.a <= 0.05f) continue;
            const bool content = (o.kind == Kind::Text && !o.text.empty()) || o.picture || o.kind == Kind::Paint;
            const eng::Rect& r = o.rect;
            if (content && c.x >= r.x && c.x <= r.x + r.w && c.y >= r.y && c.y <= r.y + r.h) return true;
        }
        return false;
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        const eng::UIDrawCommand& c = commands[i];
        if (c.kind != Kind::Shape || c.picture || c.color.a <= 0.05f || c.fillAmount < 0.999f) continue;
        const float w = c.rect.w / unitsToPixels, h = c.rect.h / unitsToPixels;
        if (c.rect.w >= screen.x * 0.9f && c.rect.h >= screen.y * 0.9f) continue;  // a backdrop
        const float aspect = h > 0 ? w / h : 0;
        const bool squarish = aspect > 0.75f && aspect < 1.34f;
        if (c.shape == eng::UIShape::Circle && std::min(w, h) > largestPlainDisc && !coveredLater(i))
            found.push_back(
                fmt::format("a plain disc of {:.0f}x{:.0f} units at ({:.0f}, {:.0f})", w, h, c.rect.x, c.rect.y));
        else if (c.shape != eng::UIShape::Circle && squarish && std::min(w, h) > largestPlainSquare && !coveredLater(i))
            found.push_back(
                fmt::format("a blank square of {:.0f}x{:.0f} units at ({:.0f}, {:.0f})", w, h, c.rect.x, c.rect.y));
    }
    return found;
}

}  // namespace gbtest
