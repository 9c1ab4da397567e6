/*
 * Turns rectangles, ellipses, lines and convex polygons into point lists that a backend can fill.
 * The outline functions return closed loops whose last point joins the first without being
 * repeated, and FanTriangles and BandTriangles turn such loops into independent triangles.
 * ClipConvex and RadialWedge cut an existing convex outline down, the wedge by casting rays from
 * its centre. Results are returned as new vectors and no state is kept between calls, so the
 * functions can be chained in whatever order a shape needs.
 */
#include "engine/ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace eng::geom {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where the ray from `origin` along `dir` leaves the convex polygon around it.
std::optional<Vec2> RayExit(std::span<const Vec2> poly, Vec2 origin, Vec2 dir) {
    // Solves origin + dir * t = a + e * u for each edge with 2D cross products. The largest t
    // wins, which is the way out when the origin is inside. The result stays empty when no edge is
    // hit.
    std::optional<Vec2> best;
    float bestT = -1;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vec2 e = b - a;
        float denom = dir.x * e.y - dir.y * e.x;
        // An edge almost parallel to the ray would divide by nearly zero.
        if (std::fabs(denom) < 1e-9f) continue;
        Vec2 ao = a - origin;
        float t = (ao.x * e.y - ao.y * e.x) / denom;      // along the ray
        float u = (ao.x * dir.y - ao.y * dir.x) / denom;  // along the edge
        // The slack on u lets a ray through a corner still hit one of the two edges meeting there
        // when rounding puts it just past both ends.
        if (t >= 0 && u >= -1e-4f && u <= 1 + 1e-4f && t > bestT) {
            bestT = t;
            best = origin + dir * t;
        }
    }
    return best;
}

}  // namespace

int SegmentsFor(float radiusPx) {
    // A radius of 40 gives 62 segments, a radius of 5 gives 7 and is raised to 12. A negative
    // radius counts as 0.
    int n = static_cast<int>(2 * kPi * std::max(radiusPx, 0.0f) / 4.0f);
    return std::clamp(n, 12, 128);
}

std::vector<Vec2> EllipseOutline(Vec2 center, Vec2 radii, int segments) {
    std::vector<Vec2> out;
    segments = std::max(segments, 3);
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // The sine is subtracted because y grows downwards: with 4 segments the points run right,
        // top, left, bottom.
        out.push_back({center.x + std::cos(a) * radii.x, center.y - std::sin(a) * radii.y});
    }
    return out;
}

std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius) {
    // A 100 by 40 box asked for radius 30 gets 20, so opposite arcs meet without crossing.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0.0f) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // Quarter arcs around the four inner corner centres, clockwise on screen from
    // the top-left corner.
    int perCorner = std::max(2, SegmentsFor(radius) / 4);
    const std::pair<Vec2, float> corners[4] = {
        {{r.x + radius, r.y + radius}, 180.0f},
        {{r.x + r.w - radius, r.y + radius}, 270.0f},
        {{r.x + r.w - radius, r.y + r.h - radius}, 0.0f},
        {{r.x + radius, r.y + r.h - radius}, 90.0f},
    };
    std::vector<Vec2> out;
    // Both ends of an arc are emitted, hence the + 1: radius 20 gives 7 steps per corner and 32
    // points in all. The straight sides are simply the gaps between arcs.
    out.reserve(static_cast<size_t>(4 * (perCorner + 1)));
    for (const auto& [c, startDeg] : corners) {
        for (int i = 0; i <= perCorner; ++i) {
            float a = (startDeg + 90.0f * static_cast<float>(i) / static_cast<float>(perCorner)) * kDeg2Rad;
            out.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
        }
    }
    return out;
}

std::vector<Vec2> FanTriangles(std::span<const Vec2> outline) {
    std::vector<Vec2> out;
    if (outline.size() < 3) return out;
    // Must follow the size check, since the unsigned subtraction would wrap below 2 points. A quad
    // gives triangles 0, 1, 2 and 0, 2, 3.
    out.reserve((outline.size() - 2) * 3);
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        out.push_back(outline[0]);
        out.push_back(outline[i]);
        out.push_back(outline[i + 1]);
    }
    return out;
}

std::vector<Vec2> BandTriangles(std::span<const Vec2> outer, std::span<const Vec2> inner) {
    std::vector<Vec2> out;
    size_t n = std::min(outer.size(), inner.size());
    if (n < 2) return out;
    out.reserve(n * 6);
    for (size_t i = 0; i < n; ++i) {
        // Wrapping to 0 closes the ring. Points are paired by index, so both outlines must start
        // at the same place and run the same way.
        size_t j = (i + 1) % n;
        out.insert(out.end(), {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]});
    }
    return out;
}

std::vector<Vec2> LineTriangles(Vec2 a, Vec2 b, float thickness) {
    Vec2 d = (b - a).Normalized();
    if (thickness <= 0 || d == Vec2{}) return {};
    // Half the thickness goes to either side: from (0, 0) to (10, 0) with thickness 4, the quad
    // covers y from -2 to 2.
    Vec2 n = Vec2{-d.y, d.x} * (thickness * 0.5f);
    return {a + n, b + n, b - n, a + n, b - n, a - n};
}

std::vector<Vec2> ClipConvex(std::span<const Vec2> polygon, Vec2 normal, float offset) {
    std::vector<Vec2> out;
    if (polygon.empty()) return out;
    // Signed distance scaled by the normal's length. The normal need not be a unit vector, but
    // offset must be in the same scale.
    auto dist = [&](Vec2 p) { return Vec2::Dot(p, normal) - offset; };
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vec2 cur = polygon[i], next = polygon[(i + 1) % polygon.size()];
        float dc = dist(cur), dn = dist(next);
        if (dc <= 0) out.push_back(cur);
        // The signs differ here, so the divisor cannot be zero: distances -2 and 6 put the
        // crossing a quarter of the way along. A point exactly on the line counts as inside.
        if ((dc <= 0) != (dn <= 0)) out.push_back(cur + (next - cur) * (dc / (dc - dn)));
    }
    return out.size() >= 3 ? out : std::vector<Vec2>{};
}

std::vector<Vec2> RadialWedge(std::span<const Vec2> convexOutline, Vec2 center, float startDeg, float sweepDeg) {
    if (sweepDeg <= 0 || convexOutline.size() < 3) return {};
    if (sweepDeg >= 360) {
        // The whole shape, still as a fan around the centre.
        std::vector<Vec2> whole{center};
        whole.insert(whole.end(), convexOutline.begin(), convexOutline.end());
        // FanTriangles does not wrap round, so the first outline point is repeated to close the
        // last slice.
        whole.push_back(convexOutline.front());
        return whole;
    }
    auto rel = [&](Vec2 p) {
        float deg = std::atan2(p.y - center.y, p.x - center.x) * kRad2Deg;
        // Angle clockwise from startDeg, in 0 to 360. Adding 720 keeps the fmod argument from
        // going negative for a startDeg up to 540: a point at -45 seen from start 270 gives 45.
        return std::fmod(deg - startDeg + 720.0f, 360.0f);
    };
    auto rayPoint = [&](float deg) {
        Vec2 dir{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
        return RayExit(convexOutline, center, dir).value_or(center);
    };
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 p : convexOutline) {
        float r = rel(p);
        // Points exactly on either limit are left out because rayPoint supplies them.
        if (r > 0 && r < sweepDeg) inside.emplace_back(r, p);
    }
    // The outline may begin at any angle and run either way, while the fan needs its points in
    // sweep order. For a square from (0, 0) to (10, 10), start 270 and sweep 90 give the centre,
    // (5, 0), (10, 0) and (10, 5).
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> out{center, rayPoint(startDeg)};
    for (const auto& [r, p] : inside) out.push_back(p);
    out.push_back(rayPoint(startDeg + sweepDeg));
    return out;
}

}  // namespace eng::geom
