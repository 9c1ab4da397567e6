/*
 * Rasterises named SVG texts, packs the pictures into page-sized images on a canvas and keeps a
 * lookup from name to sprite. Build runs these steps in order: release the old pages, rasterise,
 * let AtlasPacker choose positions, copy pixels, upload, then register the sprites. Pictures,
 * sizes and placements share the index of the source list, so one that fails keeps its slot and is
 * skipped later. The canvas owns the images, and its life token tells whether they can still be
 * given back.
 */
#include "engine/ui/ImageAtlas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"

namespace eng {

namespace {

using WallClock = std::chrono::steady_clock;
double MsSince(WallClock::time_point t) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - t).count();
}

// Looks at the alpha byte of each RGBA pixel; an empty image gives false.
bool AnyOpaque(const RgbaImage& img) {
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] != 0) return true;
    return false;
}

}  // namespace

std::vector<AtlasPacker::Placement> AtlasPacker::Pack(std::span<const Vec2> sizes, int pageSize, int padding) {
    pageHeights_.clear();
    // Entries start with page -1, so a refused item needs no further marking.
    std::vector<Placement> out(sizes.size());
    padding = std::max(0, padding);
    // Padding counts on both sides: a width of 30.2 with padding 2 takes 31 + 4 = 35 pixels.
    auto w = [&](size_t i) { return static_cast<int>(std::ceil(sizes[i].x)) + 2 * padding; };
    auto h = [&](size_t i) { return static_cast<int>(std::ceil(sizes[i].y)) + 2 * padding; };
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first means the first item on a shelf sets its height. The stable sort keeps equal
    // heights in input order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return h(a) > h(b); });

    int page = -1, shelfY = 0, shelfH = 0, cursorX = 0;
    auto openPage = [&] {
        ++page;
        pageHeights_.push_back(0);
        shelfY = shelfH = cursorX = 0;
    };
    for (size_t i : order) {
        // Refusing before a page is opened means a list with nothing to place yields no pages.
        if (sizes[i].x <= 0 || sizes[i].y <= 0 || w(i) > pageSize || h(i) > pageSize) continue;  // refused
        if (page < 0) openPage();
        if (cursorX + w(i) > pageSize) {  // next shelf
            shelfY += shelfH;
            shelfH = cursorX = 0;
        }
        // Checked after the shelf change, which may have moved shelfY down. An item that passed
        // the size test above fits on a fresh page. Earlier pages are not revisited.
        if (shelfY + h(i) > pageSize) openPage();
        // The position is that of the picture itself, past its padding.
        out[i] = {page, cursorX + padding, shelfY + padding};
        cursorX += w(i);
        shelfH = std::max(shelfH, h(i));
        pageHeights_[static_cast<size_t>(page)] = std::max(pageHeights_[static_cast<size_t>(page)], shelfY + shelfH);
    }
    return out;
}

ImageAtlas::~ImageAtlas() { Release(); }

void ImageAtlas::Release() {
    // Once the token has expired the canvas pointer dangles and must not be used. Clearing the
    // members below makes a repeated call, such as the destructor's, do nothing.
    if (canvas_ && !canvasLife_.expired())
        for (ImageId id : pages_) canvas_->DestroyImage(id);
    pages_.clear();
    sprites_.clear();
    canvas_ = nullptr;
    canvasLife_.reset();
}

// The address alone is not enough, because a new canvas could occupy the place of a destroyed one.
bool ImageAtlas::BuiltOn(const Canvas2D& canvas) const { return canvas_ == &canvas && !canvasLife_.expired(); }

const Sprite* ImageAtlas::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    // The pointer is into the map and holds until the next Build or Release.
    return it == sprites_.end() ? nullptr : &it->second;
}

ImageAtlas::Stats ImageAtlas::Build(Canvas2D& canvas, std::span<const VectorArtSource> sources, Options options) {
    // Must come before canvas_ changes, or the old page ids would be destroyed on the new canvas.
    Release();
    canvas_ = &canvas;
    canvasLife_ = canvas.LifeToken();
    Stats stats;
    const int pageSize = std::max(16, std::min(options.pageSize, canvas.MaxImageSize()));

    auto start = WallClock::now();
    // An entry left empty, also by a stop request, is passed over when packing and counted as
    // failed at the end.
    std::vector<RgbaImage> pictures(sources.size());
    std::vector<Vec2> sizes(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        // A quit asked for while the art is made: the rest is left out (nothing is drawn
        // any more), so closing the game never waits for the whole set.
        if (StopRequested()) break;
        const VectorArtSource& src = sources[i];
        const int w = static_cast<int>(std::lround(src.sizePx.x)), h = static_cast<int>(std::lround(src.sizePx.y));
        if (src.svg.empty()) {
            log::Warn("Art '{}' is missing; drawn as a plain shape", src.name);
        } else if (w <= 0 || h <= 0) {
            log::Warn("Art '{}' asked for at {}x{} pixels; drawn as a plain shape", src.name, w, h);
        } else if (!canvas.RasteriseSvg(src.svg, w, h, pictures[i]) || !AnyOpaque(pictures[i])) {
            log::Warn("Art '{}' is not a readable SVG picture; drawn as a plain shape", src.name);
            // A fully transparent picture still has a size, so it is emptied to keep it from
            // taking up page space.
            pictures[i] = {};
        }
        // Uses the size the rasteriser produced, which can be smaller than the box asked for.
        sizes[i] = {static_cast<float>(pictures[i].w), static_cast<float>(pictures[i].h)};
    }
    stats.rasteriseMs = MsSince(start);

    start = WallClock::now();
    AtlasPacker packer;
    const auto placed = packer.Pack(sizes, pageSize, options.padding);
    std::vector<RgbaImage> pages(static_cast<size_t>(packer.PageCount()));
    for (size_t p = 0; p < pages.size(); ++p) {
        pages[p].w = pageSize;
        pages[p].h = std::max(1, packer.PageHeight(static_cast<int>(p)));
        // Zero bytes are transparent, so the padding around pictures stays transparent.
        pages[p].pixels.assign(static_cast<size_t>(pages[p].w) * static_cast<size_t>(pages[p].h) * 4, 0);
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        const RgbaImage& pic = pictures[i];
        if (pic.w <= 0) continue;
        if (placed[i].page < 0) {
            log::Warn("Art '{}' of {}x{} pixels does not fit an atlas page of {}; drawn as a plain shape",
                      sources[i].name, pic.w, pic.h, pageSize);
            continue;
        }
        RgbaImage& page = pages[static_cast<size_t>(placed[i].page)];
        // Copied row by row because the page is usually wider than the picture. At x 2, y 2 on a
        // 2048 page, row 0 starts at byte (2 * 2048 + 2) * 4 = 16392.
        for (int row = 0; row < pic.h; ++row)
            std::memcpy(&page.pixels[(static_cast<size_t>(placed[i].y + row) * static_cast<size_t>(page.w) +
                                      static_cast<size_t>(placed[i].x)) *
                                     4],
                        &pic.pixels[static_cast<size_t>(row) * static_cast<size_t>(pic.w) * 4],
                        static_cast<size_t>(pic.w) * 4);
    }
    // Indexed by the packer's page number, with 0 for an upload that failed. pages_ leaves such
    // pages out, so its indices can shift and must not be used with placements.
    std::vector<ImageId> ids(pages.size(), 0);
    for (size_t p = 0; p < pages.size(); ++p) {
        ids[p] = canvas.CreateImage(pages[p]);
        if (ids[p] != 0) pages_.push_back(ids[p]);
        else
            log::Warn("Atlas page {} ({}x{}) could not be made; its art is drawn as plain shapes", p, pages[p].w,
                      pages[p].h);
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        if (pictures[i].w <= 0 || placed[i].page < 0) {
            ++stats.failed;
            continue;
        }
        const ImageId id = ids[static_cast<size_t>(placed[i].page)];
        if (id == 0) {
            ++stats.failed;
            continue;
        }
        sprites_[sources[i].name] = {id,
                                     {static_cast<float>(placed[i].x), static_cast<float>(placed[i].y),
                                      static_cast<float>(pictures[i].w), static_cast<float>(pictures[i].h)}};
    }
    // Counts distinct names, so with duplicates sprites plus failed is less than the number of
    // sources.
    stats.sprites = static_cast<int>(sprites_.size());
    stats.pages = static_cast<int>(pages_.size());
    stats.packMs = MsSince(start);
    return stats;
}

}  // namespace eng
