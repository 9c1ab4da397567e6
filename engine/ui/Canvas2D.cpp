/*
 * Turns rectangles, ellipses, polygons, lines and sprites into triangle lists, so a backend need
 * only supply the triangle primitives. Shapes build an outline with the geom helpers and end in
 * FillTriangles; sprites become ImageVertex lists that end in DrawImageTriangles. SpriteBatch
 * gathers the same sprite vertices across calls and holds them until the image changes or Flush is
 * called. Nothing draws a batch when it is destroyed, so its user must call Flush after the last
 * sprite, and before other drawing that should cover it.
 */
#include "engine/ui/Canvas2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The width comes from the longest line, the height from the line count. "ab\ncde" at 20 px has a
// longest line of 3 and 2 lines, giving 33 by 48. Empty text gives 0 by 0, while a trailing
// newline still adds a line.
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
    // Capped at half of each side so opposite bars never overlap. A 10 by 4 rectangle with
    // thickness 3 gets t = 2; the side bars then have height 0 and FillRect skips them.
    float t = std::min({thickness, r.w * 0.5f, r.h * 0.5f});
    FillRect({r.x, r.y, r.w, t}, c);
    FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    // The side bars fit between the top and bottom bars, so a translucent colour is not blended
    // twice at the corners.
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
    // A thickness beyond a radius shrinks that inner radius to 0 instead of turning it negative.
    Vec2 inner{std::max(radii.x - thickness, 0.0f), std::max(radii.y - thickness, 0.0f)};
    auto outer = geom::EllipseOutline(center, radii, n);
    auto in = geom::EllipseOutline(center, inner, n);
    FillTriangles(geom::BandTriangles(outer, in), c);
}

void Canvas2D::FillPolygon(std::span<const Vec2> points, Color c) { FillTriangles(geom::FanTriangles(points), c); }

void Canvas2D::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    FillTriangles(geom::LineTriangles(a, b, thickness), c);
}

void Canvas2D::StrokePolygon(std::span<const Vec2> points, float thickness, Color c, bool closed) {
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) DrawLine(points[i], points[i + 1], thickness, c);
    // With two points the closing line would repeat the only segment, and a translucent colour
    // would show darker.
    if (closed && points.size() > 2) DrawLine(points.back(), points.front(), thickness, c);
}

bool Canvas2D::RasteriseSvg(std::string_view, int, int, RgbaImage&) { return false; }
ImageId Canvas2D::CreateImage(const RgbaImage&) { return 0; }
void Canvas2D::DestroyImage(ImageId) {}
void Canvas2D::DrawImageTriangles(ImageId, std::span<const ImageVertex>) {}

void AppendSpriteQuad(std::vector<ImageVertex>& out, const Sprite& sprite, Vec2 center, Vec2 size, float angleRad,
                      Color tint) {
    if (!sprite || size.x == 0 || size.y == 0 || tint.a <= 0) return;
    // Half-extent vectors along the sprite's turned x and y axes. For size 20 by 10 at a quarter
    // turn, ax is about (0, 10) and ay (-5, 0), so the top-left corner lands at (5, -10) from the
    // centre: clockwise with y down. A negative size mirrors the sprite.
    const Vec2 ax{std::cos(angleRad) * size.x * 0.5f, std::sin(angleRad) * size.x * 0.5f};
    const Vec2 ay{-std::sin(angleRad) * size.y * 0.5f, std::cos(angleRad) * size.y * 0.5f};
    const Rect& s = sprite.src;
    // The quarter-side limit keeps the sampled range from collapsing on tiny sources: a 1 pixel
    // wide source samples from 0.25 to 0.75, a 32 pixel one from 0.5 to 31.5.
    const float ix = std::min(0.5f, s.w * 0.25f), iy = std::min(0.5f, s.h * 0.25f);
    const float u0 = s.x + ix, u1 = s.x + s.w - ix, v0 = s.y + iy, v1 = s.y + s.h - iy;
    const ImageVertex tl{center - ax - ay, {u0, v0}, tint}, tr{center + ax - ay, {u1, v0}, tint},
        br{center + ax + ay, {u1, v1}, tint}, bl{center - ax + ay, {u0, v1}, tint};
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

void AppendSpriteStrip(std::vector<ImageVertex>& out, const Sprite& sprite, std::span<const Vec2> top,
                       std::span<const Vec2> bottom, Color tint) {
    const size_t n = std::min(top.size(), bottom.size());
    if (!sprite || n < 2 || tint.a <= 0) return;
    const Rect& s = sprite.src;
    const float ix = std::min(0.5f, s.w * 0.25f), iy = std::min(0.5f, s.h * 0.25f);
    const float left = s.x + ix, width = s.w - 2 * ix, v0 = s.y + iy, v1 = s.y + s.h - iy;
    out.reserve(out.size() + (n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The inset width is shared evenly among n - 1 segments. With a 32 pixel source at x 0 and
        // n = 3, the cuts sample at 0.5, 16 and 31.5.
        const float u0 = left + width * static_cast<float>(i) / static_cast<float>(n - 1);
        const float u1 = left + width * static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const ImageVertex a{top[i], {u0, v0}, tint}, b{top[i + 1], {u1, v0}, tint}, c{bottom[i + 1], {u1, v1}, tint},
            d{bottom[i], {u0, v1}, tint};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

void Canvas2D::DrawSprite(const Sprite& sprite, Vec2 center, Vec2 size, float angleRad, Color tint) {
    std::vector<ImageVertex> v;
    AppendSpriteQuad(v, sprite, center, size, angleRad, tint);
    if (!v.empty()) DrawImageTriangles(sprite.image, v);
}

void Canvas2D::DrawSpriteStrip(const Sprite& sprite, std::span<const Vec2> top, std::span<const Vec2> bottom,
                               Color tint) {
    std::vector<ImageVertex> v;
    AppendSpriteStrip(v, sprite, top, bottom, tint);
    if (!v.empty()) DrawImageTriangles(sprite.image, v);
}

void SpriteBatch::Use(Canvas2D& canvas, ImageId image) {
    // Must come before image_ changes, because Flush draws the collected vertices with the current
    // image_. Only images are compared, so flush before moving to another canvas.
    if (image != image_) Flush(canvas);
    image_ = image;
}

void SpriteBatch::Add(Canvas2D& canvas, const Sprite& sprite, Vec2 center, Vec2 size, float angleRad, Color tint) {
    // Checked before Use, since an empty sprite would otherwise flush the batch and switch it to
    // image 0.
    if (!sprite) return;
    Use(canvas, sprite.image);
    AppendSpriteQuad(vertices_, sprite, center, size, angleRad, tint);
}

void SpriteBatch::AddStrip(Canvas2D& canvas, const Sprite& sprite, std::span<const Vec2> top,
                           std::span<const Vec2> bottom, Color tint) {
    if (!sprite) return;
    Use(canvas, sprite.image);
    AppendSpriteStrip(vertices_, sprite, top, bottom, tint);
}

void SpriteBatch::Flush(Canvas2D& canvas) {
    if (!vertices_.empty()) canvas.DrawImageTriangles(image_, vertices_);
    // image_ stays set, so more sprites of the same image can follow.
    vertices_.clear();
}

}  // namespace eng
