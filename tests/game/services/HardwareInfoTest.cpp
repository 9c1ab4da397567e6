// The hardware score: weights by device type, the warnings, the GPU, CPU and overall
// scores, and the frame-rate penalty measured from the frames the game really ran.
#include "game/services/HardwareInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/core/Store.h"

namespace {

using eng::DeviceType;
using gb::HardwareDescription;

// Expected scores in these tests are ratios to these numbers, so changing one here moves results
// elsewhere. With 2048 of graphics memory, for example, a user value of 1024 counts as 0.5.
HardwareDescription Reference() {
    HardwareDescription r;
    r.deviceType = DeviceType::Desktop;
    r.graphicsApi = "opengl";
    r.graphicsMemorySize = 2048;
    r.graphicsShaderLevel = 50;
    r.maxTextureSize = 8192;
    r.processorCount = 4;
    r.processorFrequency = 3000;
    r.systemMemorySize = 8192;
    return r;
}

TEST(HardwareScore, WeightsRatiosPenaltiesAndWarnings) {
    // Warnings end in a newline and are concatenated, and the test compares the whole string. A
    // case that expects two of them therefore fixes their order too, such as API before
    // multithreading.
    const std::string api = std::string(gb::kApiWarning) + "\n", shader = std::string(gb::kShaderWarning) + "\n",
                      mt = std::string(gb::kMultithreadWarning) + "\n", shadow = std::string(gb::kShadowWarning) + "\n",
                      compute = std::string(gb::kComputeWarning) + "\n";
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Both
        // descriptions are passed, since some rules depend on what the reference has and not on
        // the user's device.
        void (*edit)(HardwareDescription& ref, HardwareDescription& user, gb::ComparisonWeights& w);
        float fpsPenalty;
        float gpu, cpu, total;
        std::string warnings;
    } cases[] = {
        {"the reference itself", [](auto&, auto&, auto&) {}, 0, 100, 100, 100, ""},
        {"a handheld", [](auto&, auto& u, auto&) { u.deviceType = DeviceType::Handheld; }, 0, 100, 100, 70, ""},
        {"a desktop against a console reference",
         [](auto& r, auto&, auto& w) {
             // The user stays a desktop, so the weight 0.8 turns a total of 100 into 80. The GPU
             // and CPU scores are not touched by the device type.
             r.deviceType = DeviceType::Console;
             w.desktopWeight = 0.8f;
         },
         0, 100, 100, 80, ""},
        {"half the graphics memory and textures, shader 40 of 50",
         [](auto&, auto& u, auto&) {
             // The GPU ratios multiply: 1024/2048 * 4096/8192 * 40/50 = 0.5 * 0.5 * 0.8 = 0.2. The
             // total averages three shares, (0.2 + 1 + 1) / 3, or about 73.3.
             u.graphicsMemorySize = 1024;
             u.maxTextureSize = 4096;
             u.graphicsShaderLevel = 40;
         },
         0, 20, 100, 100 * (0.2f + 1 + 1) / 3, shader},
        {"another API, no multithreading where the reference has it",
         [](auto& r, auto& u, auto&) {
             r.graphicsMultiThreaded = true;
             u.graphicsApi = "software";
         },
         0, 50, 100, 100 * (0.5f + 1 + 1) / 3, api + mt},
        {"two slow cores count; eight do not",
         [](auto&, auto& u, auto&) {
             // Cores and frequency multiply: 2/4 * 1500/3000 = 0.25. The GPU keeps its full share,
             // so the total is 2.25 / 3, or 75.
             u.processorCount = 2;
             u.processorFrequency = 1500;
         },
         0, 100, 25, 100 * (1 + 0.25f + 1) / 3, ""},
        {"eight slow cores",
         [](auto&, auto& u, auto&) {
             // Having more cores than the reference earns nothing. If 8/4 counted as 2, it would
             // cancel the halved frequency and give 100 instead of 50.
             u.processorCount = 8;
             u.processorFrequency = 1500;
         },
         0, 100, 50, 100 * (1 + 0.5f + 1) / 3, ""},
        {"no shadows nor compute where the reference has both",
         [](auto& r, auto&, auto&) {
             // These two penalties hit the total and leave the GPU and CPU scores at 100: 100 *
             // 0.1 * 0.5 = 5.
             r.supportsShadows = true;
             r.supportsComputeShaders = true;
         },
         0, 100, 100, 100 * 0.1f * 0.5f, shadow + compute},
        {"a quarter lost to the frame rate", [](auto&, auto&, auto&) {}, 0.25f, 100, 100, 75, ""},
        {"facts the platform does not report change nothing",
         [](auto&, auto& u, auto&) {
             // Zero or negative means unknown here, so the ratio is left out instead of dragging
             // the score to 0. A shader level of 0 still brings the shader warning.
             u.graphicsMemorySize = -1;
             u.graphicsShaderLevel = 0;
             u.processorFrequency = 0;
             u.systemMemorySize = 0;
         },
         0, 100, 100, 100, shader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each case, because the edit changes them in place and would otherwise
        // leak into the next row.
        HardwareDescription ref = Reference(), user = Reference();
        gb::ComparisonWeights w;
        c.edit(ref, user, w);
        const gb::HardwareScore s = gb::ScoreHardware(ref, user, w, c.fpsPenalty);
        EXPECT_NEAR(s.userGPUScore, c.gpu, 1e-3);
        EXPECT_NEAR(s.userCPUScore, c.cpu, 1e-3);
        EXPECT_NEAR(s.userHardwareScore, c.total, 1e-3);
        EXPECT_EQ(s.compatibilityWarnings, c.warnings);
    }
}

TEST(HardwareScore, TheFrameRatePenaltyIsTheShareOfTheTargetMissed) {
    // The penalty is the missing part over the target, (60 - 45) / 60 = 0.25. Running faster than
    // the target gives 0 and not a negative penalty, which would raise the score.
    EXPECT_FLOAT_EQ(gb::FpsPenaltyFor(60, 60), 0);
    EXPECT_FLOAT_EQ(gb::FpsPenaltyFor(144, 60), 0);
    EXPECT_FLOAT_EQ(gb::FpsPenaltyFor(45, 60), 0.25f);
    EXPECT_FLOAT_EQ(gb::FpsPenaltyFor(0, 60), 1);
}

class HardwareInfoTest : public ::testing::Test {
protected:
    // A new in-memory store means that no penalty from an earlier test is found at the start.
    // Within one test it is shared by the engines created there, which is how a second run is
    // simulated.
    void SetUp() override { gb::SetGameStore(eng::MakeMemoryStore()); }
    void TearDown() override { gb::SetGameStore(nullptr); }
    // The device equals the reference, so the score is 100 before any penalty and a lower value
    // can come from the frame rate alone. Both fields are set before the first frame, when the
    // score is worked out.
    gb::HardwareInfo* Make() {
        auto* info = engine.CreateObject("HardwareInfo")->AddComponent<gb::HardwareInfo>();
        info->referenceConfiguration = Reference();
        info->DescribeDevice = [] { return Reference(); };
        return info;
    }
    eng::Engine engine;
};

// A device that runs at 30 frames a second loses half its score once ten seconds of
// frames are in; the penalty is kept for the next run, which starts from it. A long
// pause is not a slow frame.
TEST_F(HardwareInfoTest, ThePenaltyIsMeasuredFromTheFramesAndKeptForTheNextRun) {
    gb::HardwareInfo* info = Make();
    engine.StepFrame(1.0 / 30);
    EXPECT_FLOAT_EQ(info->userHardwareScore, 100);
    // Were this frame counted, the check below would already find more than 12 seconds measured.
    // Without it the total there is 291 frames of 1/30 s, or 9.7 s, just short of ten.
    engine.StepFrame(3.0);  // the window was dragged
    for (int i = 0; i < 290; ++i) engine.StepFrame(1.0 / 30);
    EXPECT_FALSE(info->Measured()) << "ten seconds of frames not yet in";
    // Stops at the frame that completes the measurement, so rounding in the summed frame times
    // does not matter. The bound of 20 frames adds up to 0.67 s, enough to pass ten seconds.
    for (int i = 0; i < 20 && !info->Measured(); ++i) engine.StepFrame(1.0 / 30);
    ASSERT_TRUE(info->Measured());
    EXPECT_NEAR(info->fpsPenalty, 0.5f, 1e-3);
    EXPECT_NEAR(info->userHardwareScore, 50, 0.05);
    EXPECT_NEAR(gb::GameStore().GetFloat(gb::HardwareInfo::kFpsPenaltyKey), 0.5f, 1e-3);
    EXPECT_NE(info->OverlayText().find("HSCORE: 50 - Unknow"), std::string::npos) << info->OverlayText();

    // A second engine on the same store plays the next start. One frame at full speed still gives
    // 50, so the score comes from the stored 0.5 and not from a new measurement.
    eng::Engine next;
    auto* again = next.CreateObject("HardwareInfo")->AddComponent<gb::HardwareInfo>();
    again->referenceConfiguration = Reference();
    again->DescribeDevice = [] { return Reference(); };
    next.StepFrame(1.0 / 60);
    EXPECT_NEAR(again->userHardwareScore, 50, 0.05);
}

TEST_F(HardwareInfoTest, AStoredPenaltyOutOfRangeIsClampedAndTheListingHasOneValuePerLine) {
    struct Case {
        // The penalty is held to 0..1: 7 becomes 1 and scores 0, -3 becomes 0 and scores 100. NaN
        // needs its own handling, because it fails every comparison and passes through an ordinary
        // clamp.
        float stored, score;
    } cases[] = {{0.2f, 80}, {7, 0}, {-3, 100}, {std::numeric_limits<float>::quiet_NaN(), 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gb::GameStore().SetFloat(gb::HardwareInfo::kFpsPenaltyKey, c.stored);
        eng::Engine e;
        auto* info = e.CreateObject("HardwareInfo")->AddComponent<gb::HardwareInfo>();
        info->referenceConfiguration = Reference();
        info->DescribeDevice = [] { return Reference(); };
        e.StepFrame(1.0 / 60);
        EXPECT_NEAR(info->userHardwareScore, c.score, 1e-3);
        EXPECT_EQ(std::count(info->userHardware.begin(), info->userHardware.end(), '\n'), 11);
        EXPECT_NE(info->userHardware.find("Graphics API: opengl"), std::string::npos);
    }
}

TEST_F(HardwareInfoTest, TheOverlayShowsOnlyWhenAskedFor) {
    gb::HardwareInfo* quiet = Make();
    engine.StepFrame(1.0 / 60);
    EXPECT_EQ(engine.FindObject("HardwareOverlay"), nullptr);
    engine.Destroy(quiet->gameObject());
    engine.StepFrame(1.0 / 60);

    gb::HardwareInfo* loud = Make();
    loud->enableDebug = true;
    engine.StepFrame(1.0 / 60);
    engine.StepFrame(1.0 / 60);
    eng::GameObject* overlay = engine.FindObject("HardwareOverlay");
    ASSERT_NE(overlay, nullptr);
    const auto* label = overlay->GetComponentInChildren<eng::Text>();
    ASSERT_NE(label, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The hardware listing after it is left open.
    EXPECT_EQ(label->text.rfind("\n\nFPS: 60.0\n\nHSCORE: 100 - Unknow \n\n ", 0), 0u) << label->text;
}

}  // namespace
