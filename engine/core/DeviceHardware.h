// The device's hardware, as the platform reports it: what a diagnostic score compares
// against a reference machine. The backend fills it once its window and renderer
// exist (engine/sdl: processor count, system memory, the renderer's name and largest
// texture); before that, and headless, only what the standard library knows (the
// processor count). A fact the platform does not report stays at its "unknown" value
// (0, -1 or false, as noted).
#pragma once

#include <string>

namespace eng {

enum class DeviceType : int { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

struct DeviceHardware {
    DeviceType deviceType = DeviceType::Unknown;
    std::string graphicsApi;      ///< the renderer's name ("opengl", "software"); empty: unknown
    int graphicsMemorySize = -1;  ///< MB; -1 unknown
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 0;  ///< 0: none or unknown
    int maxTextureSize = 0;       ///< pixels; 0 unknown
    int processorCount = 0;       ///< 0 unknown
    int processorFrequency = 0;   ///< MHz; 0 unknown
    bool supportsComputeShaders = false;
    bool supportsShadows = false;
    int systemMemorySize = 0;  ///< MB; 0 unknown
    float SLIScalar = 1;       ///< linked graphics cards' factor; 1 for one card
    std::string details;       ///< the platform's own words (renderer, driver), for a listing
};

/// What the platform reported, or the standard library's processor count before that.
DeviceHardware ReadDeviceHardware();

/// Called by the backend when it has looked at the device.
void SetDeviceHardware(DeviceHardware hardware);

}  // namespace eng
