// The 2D drawing interface game code draws through, whatever draws the pixels: the
// SDL window (engine/sdl), an off-screen surface, or the headless recorder
// (RecordingCanvas2D) that tests and headless runs use.
//
// Coordinates are screen pixels of the drawable area, origin top-left, y down.
// Colours are straight (not premultiplied) RGBA 0..1 and blend over what is there.
// Calls draw in order: a later call covers an earlier one.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Geometry.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// Where text sits inside its box.
struct TextAlign {
    HAlign h = HAlign::Center;
    VAlign v = VAlign::Middle;
    constexpr bool operator==(const TextAlign&) const = default;
};

/// A fixed-pitch estimate of the size of text (0.55 of the pixel height per code
/// point, 1.2 of it per line): what headless layout uses, and what a backend answers
/// when its font is missing, so sizes stay stable without a real font.
Vec2 EstimateTextSize(std::string_view utf8, float sizePx);

class Canvas2D {
public:
    virtual ~Canvas2D() = default;

    /// Size of the drawing target in pixels.
    virtual Vec2 Size() const = 0;
    /// Fills the whole target (ignores the clip rectangle), no blending.
    virtual void Clear(Color c) = 0;
    /// The one primitive every shape below comes down to by default: independent
    /// triangles, three vertices each (a trailing partial triangle is ignored).
    virtual void FillTriangles(std::span<const Vec2> vertices, Color c) = 0;

    /// Text in UTF-8, lines split at '\n' (no word wrapping), placed in `box` by
    /// `align`; it may overflow the box. `sizePx` is the font's pixel height.
    virtual void DrawText(std::string_view utf8, const Rect& box, float sizePx, Color c,
                          TextAlign align = {}) = 0;
    /// Width and height in pixels the text would take at that size.
    virtual Vec2 MeasureText(std::string_view utf8, float sizePx) = 0;
    /// Limits drawing to a rectangle until reset with nullopt.
    virtual void SetClipRect(std::optional<Rect> clip) = 0;

    // Shapes. Each has a tessellating default built on FillTriangles; a backend
    // overrides one when it can do better, the recorder overrides all to keep them
    // as shapes.
    virtual void FillRect(const Rect& r, Color c);
    /// A frame of `thickness` pixels inside the rectangle's edges.
    virtual void StrokeRect(const Rect& r, float thickness, Color c);
    /// Corner radius in pixels, clamped to half the shorter side.
    virtual void FillRoundedRect(const Rect& r, float radius, Color c);
    virtual void FillEllipse(Vec2 center, Vec2 radii, Color c);
    /// A ring of `thickness` pixels whose outer edge is the ellipse.
    virtual void StrokeEllipse(Vec2 center, Vec2 radii, float thickness, Color c);
    /// Convex polygons, or polygons star-shaped around their first point (drawn as
    /// a fan from it). Fewer than three points draw nothing.
    virtual void FillPolygon(std::span<const Vec2> points, Color c);
    /// A segment `thickness` pixels wide with square ends flush with a and b.
    virtual void DrawLine(Vec2 a, Vec2 b, float thickness, Color c);

    /// The outline of a polygon as lines of `thickness` pixels; `closed` joins the
    /// last point back to the first.
    void StrokePolygon(std::span<const Vec2> points, float thickness, Color c, bool closed = true);
    void FillCircle(Vec2 center, float radius, Color c) { FillEllipse(center, {radius, radius}, c); }
    void StrokeCircle(Vec2 center, float radius, float thickness, Color c) {
        StrokeEllipse(center, {radius, radius}, thickness, c);
    }
};

}  // namespace eng
