#include "engine/ui/Canvas2D.h"

#include <algorithm>

namespace eng {

Vec2 EstimateTextSize(std::string_view utf8, float sizePx) {
    size_t longest = 0, current = 0, lines = utf8.empty() ? 0 : 1;
    for (unsigned char ch : utf8) {
        if (ch == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((ch & 0xC0) != 0x80) {  // count code points, not bytes
            ++current;
        }
    }
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * sizePx * 0.55f, static_cast<float>(lines) * sizePx * 1.2f};
}

void Canvas2D::FillRect(const Rect& r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    const Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    auto tris = geom::FanTriangles(q);
    FillTriangles(tris, c);
}

void Canvas2D::StrokeRect(const Rect& r, float thickness, Color c) {
    if (r.w <= 0 || r.h <= 0 || thickness <= 0) return;
    float t = std::min({thickness, r.w * 0.5f, r.h * 0.5f});
    FillRect({r.x, r.y, r.w, t}, c);
    FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void Canvas2D::FillRoundedRect(const Rect& r, float radius, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    auto outline = geom::RoundedRectOutline(r, radius);
    FillTriangles(geom::FanTriangles(outline), c);
}

void Canvas2D::FillEllipse(Vec2 center, Vec2 radii, Color c) {
    if (radii.x <= 0 || radii.y <= 0) return;
    auto outline = geom::EllipseOutline(center, radii, geom::SegmentsFor(std::max(radii.x, radii.y)));
    FillTriangles(geom::FanTriangles(outline), c);
}

void Canvas2D::StrokeEllipse(Vec2 center, Vec2 radii, float thickness, Color c) {
    if (radii.x <= 0 || radii.y <= 0 || thickness <= 0) return;
    int n = geom::SegmentsFor(std::max(radii.x, radii.y));
    Vec2 inner{std::max(radii.x - thickness, 0.0f), std::max(radii.y - thickness, 0.0f)};
    auto outer = geom::EllipseOutline(center, radii, n);
    auto in = geom::EllipseOutline(center, inner, n);
    FillTriangles(geom::BandTriangles(outer, in), c);
}

void Canvas2D::FillPolygon(std::span<const Vec2> points, Color c) {
    FillTriangles(geom::FanTriangles(points), c);
}

void Canvas2D::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    FillTriangles(geom::LineTriangles(a, b, thickness), c);
}

void Canvas2D::StrokePolygon(std::span<const Vec2> points, float thickness, Color c, bool closed) {
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) DrawLine(points[i], points[i + 1], thickness, c);
    if (closed && points.size() > 2) DrawLine(points.back(), points.front(), thickness, c);
}

}  // namespace eng
