// A Canvas2D that draws nothing and remembers every call as a shape: the headless
// backend. Tests assert on what a renderer asked for ("a red circle at (100, 50)"),
// and headless runs can render a frame without a window.
//
// Images: it holds their sizes, not their pixels, and records each image draw (the
// image, the screen positions and the image positions of its triangles). Its
// "rasteriser" reads no vector data: any text holding an <svg element comes out as
// an opaque white picture of the size asked for, so art-driven code runs headless;
// checking real SVG text needs the off-screen canvas.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Canvas2D.h"

namespace eng {

class RecordingCanvas2D final : public Canvas2D {
public:
    enum class Kind {
        Clear,
        Triangles,
        Rect,
        StrokeRect,
        RoundedRect,
        Ellipse,
        StrokeEllipse,
        Polygon,
        Line,
        Text,
        Clip,
        Image
    };

    /// One recorded call. Only the members that kind uses are set.
    struct Command {
        Kind kind = Kind::Clear;
        Color color;
        Rect rect;                 // Rect, StrokeRect, RoundedRect, Text (its box), Clip
        Vec2 center, radii;        // Ellipse, StrokeEllipse
        Vec2 a, b;                 // Line
        float radius = 0;          // RoundedRect
        float thickness = 0;       // strokes and lines
        float size = 0;            // Text: pixel height
        TextAlign align;           // Text
        bool clipOn = false;       // Clip: false when the clip was reset
        std::string text;          // Text
        std::vector<Vec2> points;  // Triangles, Polygon, Image (screen positions)
        ImageId image = 0;         // Image
        std::vector<Vec2> uvs;     // Image: image positions in pixels, one per point
    };

    /// `size`: the pretend target size in pixels.
    explicit RecordingCanvas2D(Vec2 size = {1280, 720}) : size_(size) {}

    const std::vector<Command>& Commands() const { return commands_; }
    /// The recorded calls of one kind, in order.
    std::vector<const Command*> OfKind(Kind kind) const;
    void Reset() { commands_.clear(); }
    void SetSize(Vec2 size) { size_ = size; }

    Vec2 Size() const override { return size_; }
    void Clear(Color c) override;
    void FillTriangles(std::span<const Vec2> vertices, Color c) override;
    void DrawText(std::string_view utf8, const Rect& box, float sizePx, Color c, TextAlign align) override;
    /// EstimateTextSize: headless layout needs a stable answer, not a real font's.
    Vec2 MeasureText(std::string_view utf8, float sizePx) override;
    void SetClipRect(std::optional<Rect> clip) override;

    void FillRect(const Rect& r, Color c) override;
    void StrokeRect(const Rect& r, float thickness, Color c) override;
    void FillRoundedRect(const Rect& r, float radius, Color c) override;
    void FillEllipse(Vec2 center, Vec2 radii, Color c) override;
    void StrokeEllipse(Vec2 center, Vec2 radii, float thickness, Color c) override;
    void FillPolygon(std::span<const Vec2> points, Color c) override;
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color c) override;

    bool RasteriseSvg(std::string_view svg, int maxW, int maxH, RgbaImage& out) override;
    ImageId CreateImage(const RgbaImage& image) override;
    void DestroyImage(ImageId image) override;
    /// Records Kind::Image with the first vertex's tint as its colour; an unknown
    /// image records nothing (as a backend would draw nothing).
    void DrawImageTriangles(ImageId image, std::span<const ImageVertex> vertices) override;
    /// Images currently held.
    size_t ImageCount() const { return images_.size(); }

private:
    Command& Add(Kind kind, Color c);
    Vec2 size_;
    std::vector<Command> commands_;
    std::vector<std::pair<ImageId, Vec2>> images_;
    ImageId nextImage_ = 1;
};

}  // namespace eng
