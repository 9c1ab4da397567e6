/*
 * Draws without a window, through SDL's software renderer into a surface in memory. Create builds
 * surface, renderer and canvas in that order, since each rests on the one before, and Impl takes
 * them down in reverse. Pixels are read back through the renderer, whether for one pixel, the
 * whole picture or a PNG.
 */
#include "engine/sdl/OffscreenCanvas.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/detail/SdlCanvas2D.h"

namespace eng {

struct OffscreenCanvas::Impl {
    // Declared first so that it is destroyed last, after the destructor body has released the SDL
    // objects.
    sdl::SdlRuntime runtime{false};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SdlCanvas2D> canvas;

    ~Impl() {
        canvas.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::Create(int w, int h, const std::string& fontPath) {
    if (w <= 0 || h <= 0) {
        log::Error("Off-screen canvas of {}x{} pixels refused", w, h);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null too, so the single check below covers both
    // failures, and Impl's destructor frees whatever was made.
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        log::Error("Off-screen canvas could not be made: {}", SDL_GetError());
        return nullptr;
    }
    impl->canvas = std::make_unique<sdl::SdlCanvas2D>(impl->renderer, fontPath);
    impl->canvas->Clear({0, 0, 0, 0});
    return std::unique_ptr<OffscreenCanvas>(new OffscreenCanvas(std::move(impl)));
}

OffscreenCanvas::OffscreenCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenCanvas::~OffscreenCanvas() = default;

Canvas2D& OffscreenCanvas::canvas() { return *impl_->canvas; }
int OffscreenCanvas::width() const { return impl_->surface->w; }
int OffscreenCanvas::height() const { return impl_->surface->h; }

std::vector<uint8_t> OffscreenCanvas::ReadRgba() {
    int w = 0, h = 0;
    return sdl::ReadRgba(impl_->renderer, w, h);
}

Color OffscreenCanvas::ReadPixel(int x, int y) {
    // Out of range gives the same transparent black as a failed read, so a caller can't tell
    // either from a truly transparent pixel.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    uint8_t px[4] = {0, 0, 0, 0};
    // RGBA32 means red, green, blue, alpha in byte order on any machine, so px[0] is red. The
    // pitch of 4 is one pixel's bytes.
    if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {0, 0, 0, 0};
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

bool OffscreenCanvas::SavePng(const std::string& path) {
    // Gallery pictures of tests and tools land in folders of their own making.
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
        // The error code keeps create_directories from throwing on a file system error; its value
        // is not examined, and the result returned is WritePngRgba's alone.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    int w = 0, h = 0;
    auto pixels = sdl::ReadRgba(impl_->renderer, w, h);
    return WritePngRgba(path, w, h, pixels);
}

void OffscreenCanvas::EndFrame() { impl_->canvas->EndFrame(); }

}  // namespace eng
