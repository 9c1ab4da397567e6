// Draws a UI draw list through any Canvas2D, so every backend shows the UI alike.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/ui/Canvas2D.h"
#include "engine/ui/ImageAtlas.h"
#include "engine/ui/UICanvas.h"

namespace eng {

/// The UI's pictures rasterised at the pixel sizes they are shown at, one small atlas
/// each, kept while drawn and given back after kEvictAfterFrames frames unused. A
/// picture that fails is remembered (and logged once by its atlas), not retried every
/// frame. Belongs to one canvas: the backend that owns the canvas keeps it.
class UIPictureCache {
public:
    static constexpr int kEvictAfterFrames = 120;
    /// The sprite of `picture` at w×h pixels, or nothing when it cannot be drawn.
    const Sprite* Get(Canvas2D& canvas, const VectorPicture& picture, int w, int h);
    /// Ages the entries; call once per presented frame.
    void EndFrame();
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<ImageAtlas> atlas;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> entries_;  // key: name + size
    int64_t frame_ = 0;
};

/// Draws the commands in order. A whole shape goes out as its own Canvas2D call
/// (FillRect, FillRoundedRect, FillEllipse); a partly filled or turned one as a
/// polygon. A fill of 0 draws nothing. Pictures are drawn from `pictures` (without
/// one they show nothing).
void DrawUIList(Canvas2D& canvas, std::span<const UIDrawCommand> commands, UIPictureCache* pictures = nullptr);

/// The outline of a command's shape with its fill applied and its turn, in screen
/// pixels, ready for Canvas2D::FillPolygon (empty when nothing shows).
std::vector<Vec2> FilledShapeOutline(const UIDrawCommand& cmd);

}  // namespace eng
