// The frame loop's time carried from one engine to another: a run picked up from a
// saved frame clock takes its fixed steps in the frames the original took them in,
// and reads the same clock values.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

namespace {

/// Counts the fixed steps of each frame.
class FixedSteps : public eng::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

/// The fixed steps of each of `frames` frames of 1/60 s, and the scaled time after them.
std::vector<int> StepsPerFrame(eng::Engine& engine, int frames, double& time) {
    auto* counter = engine.CreateObject("counter")->AddComponent<FixedSteps>();
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        counter->steps = 0;
        engine.StepFrame(1.0 / 60);
        out.push_back(counter->steps);
    }
    time = engine.time().time;
    return out;
}

TEST(FrameClockTest, AnEngineGivenASavedFrameClockRunsOnAsTheOriginalDid) {
    eng::Engine original;
    double unused = 0;
    StepsPerFrame(original, 7, unused);  // mid-phase: 7 frames of 1/60 s leave part of a 0.02 s step
    original.SetTimeScale(0.5f);
    const eng::FrameClock saved = original.SaveFrameClock();
    double originalTime = 0;
    const std::vector<int> originalSteps = StepsPerFrame(original, 30, originalTime);

    eng::Engine fresh;
    double freshTime = 0;
    EXPECT_NE(StepsPerFrame(fresh, 30, freshTime), originalSteps) << "a fresh engine's phase differs";

    eng::Engine resumed;
    resumed.RestoreFrameClock(saved);
    double resumedTime = 0;
    EXPECT_EQ(StepsPerFrame(resumed, 30, resumedTime), originalSteps);
    EXPECT_EQ(resumedTime, originalTime);
    EXPECT_EQ(resumed.time().frameCount, original.time().frameCount);
}

}  // namespace
