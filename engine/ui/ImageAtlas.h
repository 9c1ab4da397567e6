// Vector art turned into a few big images: each named SVG document is rasterised by
// the canvas at the pixel size asked for, and the pictures are packed side by side
// into atlas pages, so a frame that draws hundreds of sprites samples only a page or
// two (few texture switches, few batches).
//
// Rebuild the atlas whenever the pixel sizes change (a window resize, another
// display's DPI): the art is rasterised for the real pixels, never scaled up from a
// small bitmap.
//
// A source whose text is missing, that the rasteriser cannot read, or that comes out
// entirely transparent is left out with a warning naming it; Find then answers
// nothing for that name and the caller draws its plain-shape fallback. Building never
// fails as a whole. A stop request (engine/core/StopRequest.h) ends the rasterising:
// the pictures not yet made are left out.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Canvas2D.h"

namespace eng {

/// Shelf packing of rectangles into square pages (the packing step of ImageAtlas, on
/// its own so it can be checked without pixels). Items are placed tallest first, left
/// to right along shelves; a page that is full opens the next one. `padding` pixels
/// are kept free around every item so linear filtering never bleeds a neighbour in.
class AtlasPacker {
public:
    struct Placement {
        int page = -1;  // -1: refused (empty, or larger than a page)
        int x = 0, y = 0;
    };
    /// Positions for items of the given sizes, in the order given. A page's used
    /// height is PageHeight(i) (pages are cut down to what they hold).
    std::vector<Placement> Pack(std::span<const Vec2> sizes, int pageSize, int padding);
    int PageCount() const { return static_cast<int>(pageHeights_.size()); }
    int PageHeight(int page) const { return pageHeights_[static_cast<size_t>(page)]; }

private:
    std::vector<int> pageHeights_;
};

/// One picture to make: its name, the SVG text (empty: the file was missing) and the
/// largest size in pixels it should fill (its aspect is kept inside that box).
struct VectorArtSource {
    std::string name;
    std::string svg;
    Vec2 sizePx;
};

class ImageAtlas {
public:
    struct Options {
        int pageSize = 2048;  // capped by the canvas's MaxImageSize
        int padding = 2;
    };
    struct Stats {
        int sprites = 0, failed = 0, pages = 0;
        double rasteriseMs = 0, packMs = 0;  // rasterising, then packing and uploading
    };

    ImageAtlas() = default;
    ~ImageAtlas();
    ImageAtlas(const ImageAtlas&) = delete;
    ImageAtlas& operator=(const ImageAtlas&) = delete;

    /// Rasterises and packs `sources` into images of `canvas`, replacing what this
    /// atlas held. Names should be unique; a later duplicate replaces an earlier one.
    Stats Build(Canvas2D& canvas, std::span<const VectorArtSource> sources, Options options);
    Stats Build(Canvas2D& canvas, std::span<const VectorArtSource> sources) {
        return Build(canvas, sources, Options{});
    }
    /// Gives the pages back to their canvas (when it is still alive) and forgets all.
    void Release();

    /// The sprite of a name, or nothing when it was not built (missing or broken art).
    const Sprite* Find(const std::string& name) const;
    size_t SpriteCount() const { return sprites_.size(); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// The canvas this atlas was last built on (the images belong to it).
    bool BuiltOn(const Canvas2D& canvas) const;

private:
    Canvas2D* canvas_ = nullptr;
    std::weak_ptr<const void> canvasLife_;
    std::vector<ImageId> pages_;
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace eng
