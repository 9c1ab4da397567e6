// A Canvas2D that draws into memory with SDL's software renderer: no window, no GPU.
// For pixel tests, thumbnails and headless pictures of a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas2D.h"

namespace eng {

/// The UI and game text font (package fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class OffscreenCanvas {
public:
    /// An RGBA target of w×h pixels, cleared to transparent black. nullptr with an
    /// error log when SDL cannot make it or the size is not positive.
    static std::unique_ptr<OffscreenCanvas> Create(int w, int h, const std::string& fontPath = kDefaultFontPath);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    /// Draw here; valid as long as this object.
    Canvas2D& canvas();
    int width() const;
    int height() const;
    /// The colour at a pixel of what was drawn so far (transparent black outside).
    Color ReadPixel(int x, int y);
    /// Every pixel as RGBA rows, top first.
    std::vector<uint8_t> ReadRgba();
    /// See WritePngRgba; missing folders of `path` are made first (this surface draws
    /// the galleries of tests and tools, never a path a player typed).
    bool SavePng(const std::string& path);
    /// Ages the text cache as a window's frame would.
    void EndFrame();

private:
    struct Impl;
    explicit OffscreenCanvas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
