/*
 * Encodes pixels into a ".part" file next to the target and renames it only once the encoder has
 * succeeded, removing it when either step fails.
 */
#include "engine/sdl/Png.h"

#include <stb_image_write.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

bool WritePngRgba(const std::string& path, int w, int h, std::span<const uint8_t> rgba) {
    namespace fs = std::filesystem;
    // The size is computed in size_t because w * h * 4 could overflow an int; a longer buffer
    // passes and its tail is ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        log::Error("Screenshot not written to {}: no pixels", path);
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += ".part";
    if (!stbi_write_png(temp.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
        log::Error("Screenshot not written to {}: cannot write the file", path);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        log::Error("Screenshot not written to {}: {}", path, ec.message());
        fs::remove(temp, ec);
        return false;
    }
    log::Info("Screenshot saved: {} ({}x{})", path, w, h);
    return true;
}

}  // namespace eng
