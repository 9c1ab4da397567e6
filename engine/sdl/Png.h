// PNG files of RGBA pixels (screenshots).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

/// Writes `w`×`h` RGBA pixels (rows top first, 4 bytes a pixel) as a PNG. The file
/// appears whole or not at all (eng::WriteFileAtomically, readable by everyone the
/// umask lets read it). Its folder must exist, and only a regular file is ever replaced:
/// a device, named pipe or folder at the path is left alone. Returns false with an
/// error log on failure.
bool WritePngRgba(const std::string& path, int w, int h, std::span<const uint8_t> rgba);

}  // namespace eng
