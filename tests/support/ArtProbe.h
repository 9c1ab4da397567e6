// What a pixel probe expects where the view draws a picture of our art: the colour at
// the middle of the picture, rasterised the way the game does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/ui/Canvas2D.h"
#include "game/config/Assets.h"

namespace gbtest {

/// The colour at the centre of content/art/<name>.svg (opaque), or black when the file
/// is missing or does not rasterise.
inline eng::Color ArtCentre(eng::Canvas2D& canvas, const std::string& name) {
    const std::string svg = gb::LoadContentFile("art/" + name + ".svg").value_or("");
    eng::RgbaImage img;
    if (!canvas.RasteriseSvg(svg, 240, 240, img)) return {0, 0, 0, 1};
    const uint8_t* px =
        &img.pixels[(static_cast<size_t>(img.h / 2) * static_cast<size_t>(img.w) + static_cast<size_t>(img.w / 2)) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
}

}  // namespace gbtest

namespace gbtest {

/// The colour of `svg` rasterised at w×h (as the UI's picture cache does for a box of
/// that many pixels) at the fraction (fx, fy) of the raster; black when it does not
/// rasterise. Alpha is the picture's own there.
inline eng::Color ArtAt(eng::Canvas2D& canvas, const std::string& svg, int w, int h, float fx, float fy) {
    eng::RgbaImage img;
    if (!canvas.RasteriseSvg(svg, w, h, img) || img.w <= 0 || img.h <= 0) return {0, 0, 0, 1};
    const int x = std::clamp(static_cast<int>(static_cast<float>(img.w) * fx), 0, img.w - 1);
    const int y = std::clamp(static_cast<int>(static_cast<float>(img.h) * fy), 0, img.h - 1);
    const uint8_t* px = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

}  // namespace gbtest
