/*
 * Records canvas calls as a list of commands instead of drawing them. The drawing methods go
 * through Add, which appends a command with its kind and colour, and then fill in the fields that
 * kind uses. Images live in a separate list of ids and sizes, which CreateImage and DestroyImage
 * maintain and DrawImageTriangles checks before recording.
 */
#include "engine/ui/RecordingCanvas2D.h"

#include <algorithm>

namespace eng {

// The pointers refer into commands_, so another recorded call or a Reset can leave them dangling.
std::vector<const RecordingCanvas2D::Command*> RecordingCanvas2D::OfKind(Kind kind) const {
    std::vector<const Command*> out;
    for (const auto& c : commands_)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

// The reference holds until the next Add, which may reallocate the list; callers fill it in at
// once.
RecordingCanvas2D::Command& RecordingCanvas2D::Add(Kind kind, Color c) {
    Command& cmd = commands_.emplace_back();
    cmd.kind = kind;
    cmd.color = c;
    return cmd;
}

void RecordingCanvas2D::Clear(Color c) { Add(Kind::Clear, c); }

void RecordingCanvas2D::FillTriangles(std::span<const Vec2> vertices, Color c) {
    // The points are copied, since a span does not keep the caller's data alive.
    Add(Kind::Triangles, c).points.assign(vertices.begin(), vertices.end());
}

void RecordingCanvas2D::DrawText(std::string_view utf8, const Rect& box, float sizePx, Color c, TextAlign align) {
    Command& cmd = Add(Kind::Text, c);
    cmd.text = std::string(utf8);
    cmd.rect = box;
    cmd.size = sizePx;
    cmd.align = align;
}

Vec2 RecordingCanvas2D::MeasureText(std::string_view utf8, float sizePx) { return EstimateTextSize(utf8, sizePx); }

void RecordingCanvas2D::SetClipRect(std::optional<Rect> clip) {
    Command& cmd = Add(Kind::Clip, {});
    cmd.clipOn = clip.has_value();
    // When the clip is reset, rect keeps its default and clipOn tells the two cases apart.
    if (clip) cmd.rect = *clip;
}

void RecordingCanvas2D::FillRect(const Rect& r, Color c) { Add(Kind::Rect, c).rect = r; }

void RecordingCanvas2D::StrokeRect(const Rect& r, float thickness, Color c) {
    Command& cmd = Add(Kind::StrokeRect, c);
    cmd.rect = r;
    cmd.thickness = thickness;
}

void RecordingCanvas2D::FillRoundedRect(const Rect& r, float radius, Color c) {
    Command& cmd = Add(Kind::RoundedRect, c);
    cmd.rect = r;
    cmd.radius = radius;
}

void RecordingCanvas2D::FillEllipse(Vec2 center, Vec2 radii, Color c) {
    Command& cmd = Add(Kind::Ellipse, c);
    cmd.center = center;
    cmd.radii = radii;
}

void RecordingCanvas2D::StrokeEllipse(Vec2 center, Vec2 radii, float thickness, Color c) {
    Command& cmd = Add(Kind::StrokeEllipse, c);
    cmd.center = center;
    cmd.radii = radii;
    cmd.thickness = thickness;
}

void RecordingCanvas2D::FillPolygon(std::span<const Vec2> points, Color c) {
    // Keeps the outline as given, not split into triangles, so its points can be compared
    // directly.
    Add(Kind::Polygon, c).points.assign(points.begin(), points.end());
}

void RecordingCanvas2D::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    Command& cmd = Add(Kind::Line, c);
    cmd.a = a;
    cmd.b = b;
    cmd.thickness = thickness;
}

bool RecordingCanvas2D::RasteriseSvg(std::string_view svg, int maxW, int maxH, RgbaImage& out) {
    // On failure `out` is left untouched.
    if (maxW <= 0 || maxH <= 0 || svg.find("<svg") == std::string_view::npos) return false;
    out.w = maxW;
    out.h = maxH;
    // Every byte is 255, alpha included, so the picture passes ImageAtlas's check for visible
    // pixels. It fills the whole box whatever the SVG's aspect.
    out.pixels.assign(static_cast<size_t>(maxW) * static_cast<size_t>(maxH) * 4, 255);
    return true;
}

ImageId RecordingCanvas2D::CreateImage(const RgbaImage& image) {
    // 0 means no image; real ids start at 1.
    if (image.w <= 0 || image.h <= 0) return 0;
    images_.emplace_back(nextImage_, Vec2{static_cast<float>(image.w), static_cast<float>(image.h)});
    // Ids count up and are not reused after DestroyImage, so an old id cannot come to mean a newer
    // image.
    return nextImage_++;
}

void RecordingCanvas2D::DestroyImage(ImageId image) {
    std::erase_if(images_, [&](const auto& held) { return held.first == image; });
}

void RecordingCanvas2D::DrawImageTriangles(ImageId image, std::span<const ImageVertex> vertices) {
    const bool known = std::any_of(images_.begin(), images_.end(),
                                   [&](const auto& held) { return held.first == image; });
    // Must precede the read of vertices[0], which would be out of range for an empty span.
    if (!known || vertices.size() < 3) return;
    Command& cmd = Add(Kind::Image, vertices[0].tint);
    cmd.image = image;
    for (const ImageVertex& v : vertices) {
        // Both lists grow together, so points[i] and uvs[i] belong to the same vertex.
        cmd.points.push_back(v.pos);
        cmd.uvs.push_back(v.uv);
    }
}

}  // namespace eng
