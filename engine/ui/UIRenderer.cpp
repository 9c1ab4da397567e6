/*
 * Turns UI draw commands into Canvas2D calls, in list order. Each command takes one route:
 * picture, custom painting, text or shape. Whole unturned shapes use the canvas's direct fills,
 * while the rest are built as polygons by FilledShapeOutline. Pictures go through UIPictureCache,
 * which rasterises each name and size once and reuses it. Its entries age only through EndFrame,
 * so that has to be called once per frame for unused ones to be dropped.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::vector<Vec2> ShapeOutline(const UIDrawCommand& cmd) {
    const Rect& r = cmd.rect;
    switch (cmd.shape) {
        case UIShape::RoundedRect: return geom::RoundedRectOutline(r, cmd.cornerRadius);
        case UIShape::Circle: {
            Vec2 radii{r.w * 0.5f, r.h * 0.5f};
            // The larger radius sets the segment count, so a long thin ellipse is divided finely
            // enough for its long axis.
            return geom::EllipseOutline(r.Center(), radii, geom::SegmentsFor(std::max(radii.x, radii.y)));
        }
        case UIShape::Rect: break;
    }
    return geom::RoundedRectOutline(r, 0);
}

// Screen angle (0 = right, clockwise positive, as y points down) a radial fill
// starts from.
float RadialStart(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Bottom: return 90;
        case FillOrigin::Left: return 180;
        case FillOrigin::Top: break;
    }
    return 270;
}

}  // namespace

// Builds the full outline, cuts it to the fill, then turns it. The cut must come before the turn
// because its boundaries are expressed in the unturned rectangle.
std::vector<Vec2> FilledShapeOutline(const UIDrawCommand& cmd) {
    const Rect& r = cmd.rect;
    float f = Clamp01(cmd.fillAmount);
    if (f <= 0 || r.w <= 0 || r.h <= 0) return {};
    std::vector<Vec2> outline = ShapeOutline(cmd);
    if (f < 1) {
        switch (cmd.fillMethod) {
            case FillMethod::Horizontal:
                // Filling from the right negates both normal and distance to keep the other side.
                // For x 100, width 200 and fill 0.25, the cut is at 250 instead of 150. An origin
                // other than Right is treated as Left.
                outline = cmd.fillOrigin == FillOrigin::Right
                              ? geom::ClipConvex(outline, {-1, 0}, -(r.x + r.w * (1 - f)))
                              : geom::ClipConvex(outline, {1, 0}, r.x + r.w * f);
                break;
            case FillMethod::Vertical:
                // Bottom is the larger y on screen.
                outline = cmd.fillOrigin == FillOrigin::Top
                              ? geom::ClipConvex(outline, {0, 1}, r.y + r.h * f)
                              : geom::ClipConvex(outline, {0, -1}, -(r.y + r.h * (1 - f)));
                break;
            case FillMethod::Radial360: {
                float sweep = 360.0f * f;
                float start = RadialStart(cmd.fillOrigin);
                // The wedge is always given a positive sweep, so a counter-clockwise fill starts
                // earlier instead. A quarter from the top covers 270 to 360 clockwise, or 180 to
                // 270 counter-clockwise.
                if (!cmd.fillClockwise) start -= sweep;
                outline = geom::RadialWedge(outline, r.Center(), start, sweep);
                break;
            }
        }
    }
    if (cmd.rotationDeg != 0) {
        // Counter-clockwise on screen: y points down, so the sine flips.
        float a = cmd.rotationDeg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
        for (Vec2& p : outline) {
            Vec2 d = p - cmd.pivot;
            // A 90 degree turn takes the offset (10, 0) to (0, -10), which is up on screen.
            p = cmd.pivot + Vec2{d.x * c + d.y * s, -d.x * s + d.y * c};
        }
    }
    return outline;
}

const Sprite* UIPictureCache::Get(Canvas2D& canvas, const VectorPicture& picture, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    std::string key = picture.name;
    // The separator keeps the name apart from the size. The SVG text is not part of the key, so
    // pictures sharing a name and size share one entry.
    key += '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
    Entry& e = entries_[key];
    e.lastUsed = frame_;
    // Rebuilds when the entry is new or its atlas was built on another canvas. A failed build
    // still leaves an atlas in the entry, so it is not attempted again each frame.
    if (!e.atlas || !e.atlas->BuiltOn(canvas)) {
        e.atlas = std::make_unique<ImageAtlas>();
        const VectorArtSource src[] = {{picture.name, picture.svg, {static_cast<float>(w), static_cast<float>(h)}}};
        e.atlas->Build(canvas, src, {std::max(w, h) + 4, 1});
    }
    // The entry owns the atlas, and a rebuild or eviction destroys it, so callers should fetch the
    // sprite again each frame rather than keep the pointer.
    return e.atlas->Find(picture.name);
}

void UIPictureCache::EndFrame() {
    ++frame_;
    // An entry last used in frame 0 survives until frame_ reaches 121, after 120 full frames
    // without use.
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kEvictAfterFrames; });
}

void DrawUIList(Canvas2D& canvas, std::span<const UIDrawCommand> commands, UIPictureCache* pictures) {
    for (const UIDrawCommand& cmd : commands) {
        if (cmd.kind == UIDrawCommand::Kind::Shape && cmd.picture) {
            // A detail outside 0..1, or exactly 0, falls back to full resolution, which also keeps
            // the 1 / detail below finite. At 0.5 a 200 by 100 box is rasterised within 100 by 50
            // and drawn at twice that size.
            const float detail = cmd.pictureDetail > 0 && cmd.pictureDetail < 1 ? cmd.pictureDetail : 1.0f;
            const int w = std::max(1, static_cast<int>(std::lround(cmd.rect.w * detail)));
            const int h = std::max(1, static_cast<int>(std::lround(cmd.rect.h * detail)));
            const Sprite* s = pictures ? pictures->Get(canvas, *cmd.picture, w, h) : nullptr;
            if (s) {
                // Centred in its box at the size it was rasterised (its aspect kept),
                // stretched back by its detail.
                Vec2 centre = cmd.rect.Center();
                const float turn = -cmd.rotationDeg * kDeg2Rad;  // counter-clockwise on screen
                if (cmd.rotationDeg != 0) {
                    // The box may turn about a pivot other than its centre, so the centre is moved
                    // around the pivot as well as the sprite being turned.
                    const Vec2 d = centre - cmd.pivot;
                    centre = cmd.pivot + Vec2{d.x * std::cos(turn) - d.y * std::sin(turn),
                                              d.x * std::sin(turn) + d.y * std::cos(turn)};
                }
                canvas.DrawSprite(*s, centre, s->src.Size() * (1 / detail), turn, cmd.color);
            }
            // Skips the shape code even when no sprite was found, so a picture that fails never
            // shows up as a filled rectangle.
            continue;
        }
        if (cmd.kind == UIDrawCommand::Kind::Paint) {
            cmd.paint(canvas, cmd.rect, cmd.color.a);
            continue;
        }
        if (cmd.kind == UIDrawCommand::Kind::Text) {
            if (!cmd.text.empty()) canvas.DrawText(cmd.text, cmd.rect, cmd.fontSize, cmd.color, cmd.align);
            continue;
        }
        if (cmd.fillAmount <= 0) continue;
        if (cmd.fillAmount >= 1 && cmd.rotationDeg == 0) {
            switch (cmd.shape) {
                case UIShape::Rect: canvas.FillRect(cmd.rect, cmd.color); break;
                case UIShape::RoundedRect: canvas.FillRoundedRect(cmd.rect, cmd.cornerRadius, cmd.color); break;
                case UIShape::Circle: canvas.FillEllipse(cmd.rect.Center(), cmd.rect.Size() * 0.5f, cmd.color); break;
            }
            continue;
        }
        auto outline = FilledShapeOutline(cmd);
        canvas.FillPolygon(outline, cmd.color);
    }
}

}  // namespace eng
