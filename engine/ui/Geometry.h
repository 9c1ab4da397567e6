// Screen rectangles and the tessellation every 2D backend shares.
//
// Screen space: pixels, origin at the top-left of the drawable area, y down. Every
// shape here comes out as an outline (a point list) or as independent triangles, so
// a backend only has to fill triangles.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// An axis-aligned rectangle: (x, y) is its top-left corner in screen space.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    Vec2 Size() const { return {w, h}; }
    /// Half-open: the left and top edges belong to the rectangle, the right and
    /// bottom ones do not, so two touching rectangles never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace geom {

/// Segments used for a curve of this radius in pixels: about one every 4 px of arc,
/// never fewer than 12 nor more than 128.
int SegmentsFor(float radiusPx);

/// Outline of an ellipse, counter-clockwise on screen, `segments` points.
std::vector<Vec2> EllipseOutline(Vec2 center, Vec2 radii, int segments);

/// Outline of a rectangle with rounded corners; the radius is clamped to half the
/// shorter side (0 gives the four corners).
std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius);

/// A triangle fan from outline[0]: right for every polygon that is convex, or
/// star-shaped around its first point. Fewer than 3 points give nothing.
std::vector<Vec2> FanTriangles(std::span<const Vec2> outline);

/// The band between two closed outlines of the same point count (a ring or frame).
std::vector<Vec2> BandTriangles(std::span<const Vec2> outer, std::span<const Vec2> inner);

/// A segment widened to `thickness` pixels (two triangles; nothing for a zero-length
/// segment or a non-positive thickness).
std::vector<Vec2> LineTriangles(Vec2 a, Vec2 b, float thickness);

/// The part of a convex polygon on the side of the line where
/// Dot(p, normal) <= offset (one Sutherland–Hodgman pass; convex stays convex).
std::vector<Vec2> ClipConvex(std::span<const Vec2> polygon, Vec2 normal, float offset);

/// A radial wedge of a convex outline, seen from `center`: the points of the outline
/// between angle `startDeg` and `startDeg + sweepDeg` (screen degrees, 0 = right,
/// positive = clockwise on screen), with `center` first, ready for FanTriangles.
/// A sweep of 360 or more gives the whole shape; 0 or less gives nothing.
std::vector<Vec2> RadialWedge(std::span<const Vec2> convexOutline, Vec2 center, float startDeg, float sweepDeg);

}  // namespace geom
}  // namespace eng
