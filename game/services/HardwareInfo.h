// The hardware score: the device compared with a reference machine, for diagnostics
// (nothing in play depends on it). HardwareInfo scores the device when it starts and
// can show the figures in an overlay.
//
// The score, per the studio's rules:
//  a = 100 when the device types match; otherwise 100 x desktopWeight for a desktop,
//      100 for others, times consoleWeight for a console and handheldWeight for a
//      handheld.
//  Warnings: different graphics APIs; a reference shader level more than 5 above the
//      user's; the reference has multithreaded graphics, shadows or compute shaders and
//      the user not (the texts below, each on its own line).
//  g = memory ratio x shader ratio x texture ratio (user / reference); minus
//      g x gpuMultithreadPenalty when the reference has multithreaded graphics and the
//      user not; times user SLIScalar / reference SLIScalar. userGPUScore = 100 g.
//  p = 1 when the user has more processors than ignoreCoresAbove, else the count
//      ratio; times the frequency ratio. userCPUScore = 100 p.
//  s = (g + p + system memory ratio) / 3, times (1 - shadowPenalty) and
//      (1 - computePenalty) in the warning cases; userHardwareScore = a x s x
//      (1 - fpsPenalty).
//
// Decisions of ours, where the design leaves the choice:
//  - The reference machine is the desktop the game is tuned on, described in the terms
//    the platform can report (DefaultReference below). SDL tells no graphics memory,
//    shader level, processor frequency, compute or shadow support; a ratio whose two
//    sides are not both known (0 or less) counts as 1, so an unknown fact neither
//    rewards nor punishes a device.
//  - fpsPenalty is measured: the component times the real frames (unscaled frame
//    times) and, after kMeasureSeconds of them, stores 1 - fps / kTargetFps (clamped
//    to 0..1; a device that keeps 60 frames a second has none) under "fpsPenalty" and
//    scores again. A run starts from the penalty the last run measured. Frames longer
//    than kLongestFrame (a pause, a window dragged) are left out of the measure.
//  - useComplexHardwareData adds the platform's own words (renderer, platform) to the
//    listing in userHardware.
//  - The overlay is a label at the top left over every panel, shown only when
//    enableDebug is set (the play command's --hardware-overlay).
#pragma once

#include <functional>
#include <string>

#include "engine/core/DeviceHardware.h"
#include "engine/ui/UIElements.h"
#include "game/core/Singleton.h"
#include "game/services/DeviceInfo.h"

namespace gb {

using HardwareDescription = eng::DeviceHardware;

struct ComparisonWeights {
    float desktopWeight = 1;
    float consoleWeight = 1;
    float handheldWeight = 0.7f;
    int ignoreCoresAbove = 2;
    float gpuMultithreadPenalty = 0.5f;
    float computePenalty = 0.5f;
    float shadowPenalty = 0.9f;
};

struct HardwareScore {
    float userHardwareScore = 0;
    float userGPUScore = 0;
    float userCPUScore = 0;
    std::string compatibilityWarnings;
};

inline constexpr const char* kApiWarning =
    "WARNING: The reference configration and user configuration are using different graphics APIs. This may "
    "cause incompatibility or rendering issues.";
inline constexpr const char* kShaderWarning =
    "WARNING: The reference configuration and user configuration support different Shader Models. This may "
    "cause incompatibility or rendering issues.";
inline constexpr const char* kMultithreadWarning =
    "WARNING: The reference configuration supports GPU multithreading, but the user configuration does not!";
inline constexpr const char* kShadowWarning =
    "WARNING: The reference configuration supports shadows, but the user configuration does not!";
inline constexpr const char* kComputeWarning =
    "WARNING: The reference configuration supports Compute Shaders, but the user configuration does not!";

/// The score of `user` against `reference` (see the top of this file).
HardwareScore ScoreHardware(const HardwareDescription& reference, const HardwareDescription& user,
                            const ComparisonWeights& weights, float fpsPenalty);

/// One value per line: type, API, graphics memory, multithreading, shader level,
/// texture size, processors, frequency, compute, shadows, system memory, SLI; with
/// `extended`, the platform's own words last.
std::string ListHardware(const HardwareDescription& hardware, bool extended);

/// The reference machine (see the top of this file).
HardwareDescription DefaultReference();

/// The penalty of a device that keeps `fps` frames a second: 1 - fps / target, 0..1.
float FpsPenaltyFor(double fps, double targetFps);

class HardwareInfo : public SingletonMonoDontDestroy<HardwareInfo> {
public:
    static constexpr const char* kFpsPenaltyKey = "fpsPenalty";
    static constexpr double kTargetFps = 60;
    static constexpr double kMeasureSeconds = 10;
    static constexpr double kLongestFrame = 0.25;

    float fpsPenalty = 0;
    bool enableDebug = false;
    float userHardwareScore = 0, userGPUScore = 0, userCPUScore = 0;
    std::string compatibilityWarnings;
    ComparisonWeights comparisonWeights;
    HardwareDescription referenceConfiguration = DefaultReference();
    HardwareDescription userConfiguration;
    bool useComplexHardwareData = false;
    std::string userHardware;

    /// The device's description; unset: eng::ReadDeviceHardware.
    std::function<HardwareDescription()> DescribeDevice;

    /// Scores the user configuration again with the current penalty.
    void Score();
    /// Frames per second since the component started, by real time.
    double FramesPerSecond() const { return seconds > 0 ? static_cast<double>(frames) / seconds : 0; }
    /// The overlay's text.
    std::string OverlayText() const;
    /// Whether the penalty of this run has been measured and stored.
    bool Measured() const { return measured; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowOverlay();

    long long frames = 0;
    double seconds = 0;
    long long measuredFrames = 0;
    double measuredSeconds = 0;
    bool measured = false;
    eng::Ref<eng::Text> overlay;
};

}  // namespace gb
