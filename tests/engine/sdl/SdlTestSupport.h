// Shared helpers of the SDL backend's tests.
#pragma once

#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/Math.h"

namespace sdltest {

/// Window-less drivers for these tests, whatever the environment says. ctest asks
/// for "offscreen", which works here, but its windows go through EGL: the GL surface
/// keeps its first size when the window is resized, and the GL stack leaks at exit
/// under the sanitizers. The "dummy" driver with SDL's software renderer draws the
/// same pixels exactly, follows resizes and is clean.
inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// A decoded PNG (RGBA), empty when the file is not a readable PNG.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;

    static Picture Load(const std::string& path) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &channels, 4);
        if (!data) return {};
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4);
        stbi_image_free(data);
        return p;
    }
    eng::Color At(int x, int y) const {
        const unsigned char* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    }
};

/// Colours match within 0.02 per channel (rounding of 8-bit pixels); alpha ignored.
inline bool Near(eng::Color a, eng::Color b, float tol = 0.02f) {
    auto close = [&](float x, float y) { return x - y <= tol && y - x <= tol; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

/// A path under the build's test output; its folder is made (a screenshot's folder
/// must exist).
inline std::string TempPath(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(GB_BINARY_DIR) / "test-output" / "sdl" / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

}  // namespace sdltest
