/*
 * Turns a device description into scores, warnings and a printable listing, and keeps them current
 * while the game runs. The free functions work on their arguments alone; the component holds their
 * results in its public fields, which the overlay text reads. Start therefore restores the stored
 * penalty, describes the device and scores it before it builds the overlay. Update counts frames
 * and, once enough measured time has gathered, replaces the penalty, stores it and scores again.
 */
#include "game/services/HardwareInfo.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "game/core/Store.h"

namespace gb {
namespace {

/// user / reference when both are known (above 0), else 1.
float Ratio(float user, float reference) { return user > 0 && reference > 0 ? user / reference : 1; }

const char* TypeName(eng::DeviceType t) {
    switch (t) {
        case eng::DeviceType::Handheld: return "Handheld";
        case eng::DeviceType::Console: return "Console";
        case eng::DeviceType::Desktop: return "Desktop";
        default: return "Unknown";
    }
}

const char* RangeName(ProfileRange r) {
    switch (r) {
        case ProfileRange::Unidentified: return "Unidentified";
        case ProfileRange::VeryLow: return "VeryLow";
        case ProfileRange::Low: return "Low";
        case ProfileRange::Mid: return "Mid";
        case ProfileRange::High: return "High";
        case ProfileRange::VeryHigh: return "VeryHigh";
        default: return "Unknow";
    }
}

}  // namespace

HardwareScore ScoreHardware(const HardwareDescription& ref, const HardwareDescription& user, const ComparisonWeights& w,
                            float fpsPenalty) {
    HardwareScore out;
    // The user's type picks the weight, and only on a mismatch: with the default weights a
    // handheld against a desktop reference starts from 70, while two handhelds keep 100.
    float a = 100;
    if (user.deviceType != ref.deviceType) {
        if (user.deviceType == eng::DeviceType::Desktop) a *= w.desktopWeight;
        if (user.deviceType == eng::DeviceType::Console) a *= w.consoleWeight;
        if (user.deviceType == eng::DeviceType::Handheld) a *= w.handheldWeight;
    }
    // Each flag needs the reference to have the feature, so a reference without it costs the user
    // nothing. The flags drive both the warnings and the penalties below.
    const bool lacksMultithread = ref.graphicsMultiThreaded && !user.graphicsMultiThreaded;
    const bool lacksShadows = ref.supportsShadows && !user.supportsShadows;
    const bool lacksCompute = ref.supportsComputeShaders && !user.supportsComputeShaders;
    auto warn = [&](const char* text) { out.compatibilityWarnings += std::string(text) + "\n"; };
    if (user.graphicsApi != ref.graphicsApi) warn(kApiWarning);
    // The gap must exceed 5: reference 50 against user 45 gives no warning, 44 does.
    if (ref.graphicsShaderLevel - user.graphicsShaderLevel > 5) warn(kShaderWarning);
    if (lacksMultithread) warn(kMultithreadWarning);
    if (lacksShadows) warn(kShadowWarning);
    if (lacksCompute) warn(kComputeWarning);

    // The factors multiply and have no upper limit, so a strong one can make up for a weak one. A
    // texture size of 8192 against 16384, with the other ratios at 1, gives 0.5 and a GPU score of
    // 50.
    float g = Ratio(static_cast<float>(user.graphicsMemorySize), static_cast<float>(ref.graphicsMemorySize)) *
              Ratio(static_cast<float>(user.graphicsShaderLevel), static_cast<float>(ref.graphicsShaderLevel)) *
              Ratio(static_cast<float>(user.maxTextureSize), static_cast<float>(ref.maxTextureSize));
    if (lacksMultithread) g -= g * w.gpuMultithreadPenalty;
    g *= Ratio(user.SLIScalar, ref.SLIScalar);
    out.userGPUScore = 100 * g;

    // The comparison is strict: with the default limit of 2 and a reference of 4 processors, 2
    // processors give 0.5 but 3 already give 1.
    float p = user.processorCount > w.ignoreCoresAbove
                  ? 1
                  : Ratio(static_cast<float>(user.processorCount), static_cast<float>(ref.processorCount));
    p *= Ratio(static_cast<float>(user.processorFrequency), static_cast<float>(ref.processorFrequency));
    out.userCPUScore = 100 * p;

    // Averages the plain fractions, not the scores times 100: g 0.5, p 1 and memory 4096 of 8192
    // give about 0.67.
    float s = (g + p + Ratio(static_cast<float>(user.systemMemorySize), static_cast<float>(ref.systemMemorySize))) / 3;
    // The two penalties compound: with the default weights, lacking both features leaves 0.1 x 0.5
    // = 0.05 of the average.
    if (lacksShadows) s *= 1 - w.shadowPenalty;
    if (lacksCompute) s *= 1 - w.computePenalty;
    // The factor of 100 is already in `a`, so `s` must stay a fraction here.
    out.userHardwareScore = a * s * (1 - fpsPenalty);
    return out;
}

std::string ListHardware(const HardwareDescription& h, bool extended) {
    std::string out = fmt::format(
        "Device type: {}\nGraphics API: {}\nGraphics memory: {} MB\nGraphics multithreaded: {}\nShader level: {}\n"
        "Max texture size: {}\nProcessors: {}\nProcessor frequency: {} MHz\nCompute shaders: {}\nShadows: {}\n"
        "System memory: {} MB\nSLI scalar: {}",
        TypeName(h.deviceType), h.graphicsApi.empty() ? "unknown" : h.graphicsApi, h.graphicsMemorySize,
        h.graphicsMultiThreaded, h.graphicsShaderLevel, h.maxTextureSize, h.processorCount, h.processorFrequency,
        h.supportsComputeShaders, h.supportsShadows, h.systemMemorySize, h.SLIScalar);
    if (extended && !h.details.empty()) out += "\nPlatform: " + h.details;
    return out;
}

HardwareDescription DefaultReference() {
    HardwareDescription r;
    r.deviceType = eng::DeviceType::Desktop;
    r.graphicsApi = "opengl";
    r.maxTextureSize = 16384;
    r.processorCount = 4;
    r.systemMemorySize = 8192;
    return r;
}

// Keeping 45 of 60 frames gives 0.25; 90 of 60 gives -0.5, which the clamp raises to 0. A target
// of 0 or less returns early, before the division.
float FpsPenaltyFor(double fps, double targetFps) {
    if (targetFps <= 0) return 0;
    return static_cast<float>(std::clamp(1 - fps / targetFps, 0.0, 1.0));
}

void HardwareInfo::Start() {
    const float stored = GameStore().GetFloat(kFpsPenaltyKey, 0);
    // NaN passes through std::clamp unchanged and would spread into the score, hence the finite
    // check first.
    fpsPenalty = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 0.0f;
    userConfiguration = DescribeDevice ? DescribeDevice() : eng::ReadDeviceHardware();
    userHardware = ListHardware(userConfiguration, useComplexHardwareData);
    Score();
    if (enableDebug) ShowOverlay();
}

// Reads the public fields as they stand, so a changed weight, configuration or penalty has no
// effect on the results until this runs again.
void HardwareInfo::Score() {
    const HardwareScore s = ScoreHardware(referenceConfiguration, userConfiguration, comparisonWeights, fpsPenalty);
    userHardwareScore = s.userHardwareScore;
    userGPUScore = s.userGPUScore;
    userCPUScore = s.userCPUScore;
    compatibilityWarnings = s.compatibilityWarnings;
}

void HardwareInfo::Update() {
    const double dt = engine().time().unscaledDeltaTime;
    // These totals feed FramesPerSecond and include long frames: one of 0.4 seconds lowers the
    // displayed rate but stays out of the measurement below.
    if (dt > 0) {
        ++frames;
        seconds += dt;
    }
    if (!measured && dt > 0 && dt <= kLongestFrame) {
        ++measuredFrames;
        measuredSeconds += dt;
        // Counts accepted frame time, not elapsed time, so long frames postpone the result.
        // `measured` then closes the branch, and the penalty is stored at most once per run.
        if (measuredSeconds >= kMeasureSeconds) {
            measured = true;
            fpsPenalty = FpsPenaltyFor(static_cast<double>(measuredFrames) / measuredSeconds, kTargetFps);
            GameStore().SetFloat(kFpsPenaltyKey, fpsPenalty);
            Score();
            eng::log::Info("HardwareInfo: {:.1f} frames a second, fpsPenalty {:.2f}, score {:.0f}",
                           static_cast<double>(measuredFrames) / measuredSeconds, fpsPenalty, userHardwareScore);
        }
    }
    // The reference is empty unless ShowOverlay ran, so without the overlay no text is built.
    if (eng::Text* t = overlay.get()) t->text = OverlayText();
}

std::string HardwareInfo::OverlayText() const {
    return fmt::format("\n\nFPS: {0}\n\nHSCORE: {1} - {2} \n\n {3} \n\n {4}", fmt::format("{:.1f}", FramesPerSecond()),
                       static_cast<long long>(std::lround(userHardwareScore)),
                       RangeName(DeviceProfile::GetDeviceProfile()), compatibilityWarnings, userHardware);
}

void HardwareInfo::ShowOverlay() {
    // An overlay that still exists is kept, so a repeated call adds no second one.
    if (overlay.get()) return;
    eng::GameObject* root = engine().CreateObject("HardwareOverlay", gameObject());
    auto* canvas = root->AddComponent<eng::UICanvas>();
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = 30000;  // over every panel
    eng::GameObject* labelGo = engine().CreateObject("Label", root);
    auto* rect = labelGo->AddComponent<eng::RectTransform>();
    // Both anchors and the pivot share the top left corner, so the size is fixed and the position
    // is an offset from that corner: 24 right, 8 down.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->pivot = {0, 1};
    rect->sizeDelta = {1100, 1000};
    rect->SetAnchoredPosition({24, -8});
    auto* text = labelGo->AddComponent<eng::Text>();
    text->fontSize = 24;
    text->color = {1, 1, 0.6f, 1};
    text->alignment = {eng::HAlign::Left, eng::VAlign::Top};
    overlay = text;
    text->text = OverlayText();
}

}  // namespace gb
