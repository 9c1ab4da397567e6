/*
 * Encodes RGBA pixels to a PNG in memory first and hands the finished bytes to the atomic writer,
 * so a failed encoding leaves the path untouched.
 */
#include "engine/sdl/Png.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/kv/AtomicFile.h"

namespace eng {

bool WritePngRgba(const std::string& path, int w, int h, std::span<const uint8_t> rgba) {
    // Widened to size_t before multiplying, so a big picture does not overflow int; a buffer
    // longer than needed passes.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        log::Error("Screenshot not written to {}: no pixels", path);
        return false;
    }
    std::string png;
    // The encoder may deliver its output in pieces, hence append.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) {
        log::Error("Screenshot not written to {}: the image could not be encoded", path);
        return false;
    }
    if (auto problem = WriteFileAtomically(path, png, 0666)) {
        log::Error("Screenshot not written to {}: {}", path, *problem);
        return false;
    }
    log::Info("Screenshot saved: {} ({}x{})", path, w, h);
    return true;
}

}  // namespace eng
