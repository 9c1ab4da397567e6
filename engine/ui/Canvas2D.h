// The 2D drawing interface game code draws through, whatever draws the pixels: the
// SDL window (engine/sdl), an off-screen surface, or the headless recorder
// (RecordingCanvas2D) that tests and headless runs use.
//
// Coordinates are screen pixels of the drawable area, origin top-left, y down.
// Colours are straight (not premultiplied) RGBA 0..1 and blend over what is there.
// Calls draw in order: a later call covers an earlier one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

/// An image a canvas holds for drawing from (an atlas page); 0 is none.
using ImageId = uint32_t;

/// A part of an image: the image and the rectangle of it in the image's pixels.
struct Sprite {
    ImageId image = 0;
    Rect src;
    explicit operator bool() const { return image != 0; }
};

/// A corner of a textured triangle: where it lands on screen, where it samples the
/// image (in the image's pixels) and the tint multiplied into the image's colour.
struct ImageVertex {
    Vec2 pos;
    Vec2 uv;
    Color tint{1, 1, 1, 1};
};

/// Straight RGBA pixels, rows top first, 4 bytes a pixel.
struct RgbaImage {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
};

/// The six vertices (two triangles) of a sprite centred on `center`, `size` pixels,
/// turned by `angleRad` clockwise on screen, appended to `out`. The sprite's source is
/// sampled half a pixel inside its edges, so neighbours in an atlas never bleed in.
void AppendSpriteQuad(std::vector<ImageVertex>& out, const Sprite& sprite, Vec2 center, Vec2 size, float angleRad,
                      Color tint);
/// The triangles of a sprite laid along a bent strip (see Canvas2D::DrawSpriteStrip).
void AppendSpriteStrip(std::vector<ImageVertex>& out, const Sprite& sprite, std::span<const Vec2> top,
                       std::span<const Vec2> bottom, Color tint);

class Canvas2D;

/// Collects sprites of one image and draws them in one call: for many small pictures
/// of one atlas page (particles, flames, tiles). Adding a sprite of another image
/// draws what was collected first, so the order on screen is kept.
class SpriteBatch {
public:
    void Add(Canvas2D& canvas, const Sprite& sprite, Vec2 center, Vec2 size, float angleRad = 0,
             Color tint = {1, 1, 1, 1});
    void AddStrip(Canvas2D& canvas, const Sprite& sprite, std::span<const Vec2> top, std::span<const Vec2> bottom,
                  Color tint = {1, 1, 1, 1});
    /// Draws what was collected (nothing when empty).
    void Flush(Canvas2D& canvas);

private:
    void Use(Canvas2D& canvas, ImageId image);
    ImageId image_ = 0;
    std::vector<ImageVertex> vertices_;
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
    virtual void DrawText(std::string_view utf8, const Rect& box, float sizePx, Color c, TextAlign align = {}) = 0;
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

    // Images. A backend that cannot hold images keeps the defaults: no rasteriser, no
    // images (CreateImage answers 0) and image draws that draw nothing, so callers
    // fall back to shapes.

    /// Rasterises an SVG document to fit inside maxW×maxH pixels, keeping its aspect
    /// (so one side may come out shorter). false, with `out` untouched, when there is
    /// no rasteriser or the text is not an SVG picture it can read.
    virtual bool RasteriseSvg(std::string_view svg, int maxW, int maxH, RgbaImage& out);
    /// Takes a picture to draw from; 0 when images are not supported or the upload
    /// failed. The image lives until DestroyImage or the canvas goes.
    virtual ImageId CreateImage(const RgbaImage& image);
    virtual void DestroyImage(ImageId image);
    /// The largest side an image may have (a GPU's texture limit).
    virtual int MaxImageSize() const { return 4096; }
    /// Independent textured triangles, three vertices each, sampling `image`
    /// (linear filtering, blended like the shapes). An unknown image draws nothing.
    virtual void DrawImageTriangles(ImageId image, std::span<const ImageVertex> vertices);

    /// A sprite centred on `center`, `size` pixels large, turned by `angleRad`
    /// (clockwise on screen, 0 keeps the sprite's x axis pointing right), tinted.
    void DrawSprite(const Sprite& sprite, Vec2 center, Vec2 size, float angleRad = 0, Color tint = {1, 1, 1, 1});
    /// A sprite laid along a bent strip: `top[i]` and `bottom[i]` are the two edges
    /// at the i-th of n evenly spaced cuts from the sprite's left edge to its right
    /// edge (n >= 2, both spans the same length); one draw for the whole strip.
    void DrawSpriteStrip(const Sprite& sprite, std::span<const Vec2> top, std::span<const Vec2> bottom,
                         Color tint = {1, 1, 1, 1});

    /// Alive exactly as long as this canvas: holders of its images check it before
    /// giving them back, so a canvas that went first is never called.
    std::weak_ptr<const void> LifeToken() const { return life_; }

    /// The outline of a polygon as lines of `thickness` pixels; `closed` joins the
    /// last point back to the first.
    void StrokePolygon(std::span<const Vec2> points, float thickness, Color c, bool closed = true);
    void FillCircle(Vec2 center, float radius, Color c) { FillEllipse(center, {radius, radius}, c); }
    void StrokeCircle(Vec2 center, float radius, float thickness, Color c) {
        StrokeEllipse(center, {radius, radius}, thickness, c);
    }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace eng
