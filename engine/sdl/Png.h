// PNG files of RGBA pixels (screenshots).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

/// Writes `w`×`h` RGBA pixels (rows top first, 4 bytes a pixel) as a PNG. The file
/// appears whole or not at all: it is written beside the target and renamed over it.
/// Missing parent folders are created. Returns false with an error log on failure.
bool WritePngRgba(const std::string& path, int w, int h, std::span<const uint8_t> rgba);

}  // namespace eng
