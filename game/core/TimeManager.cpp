#include "game/core/TimeManager.h"

#include "engine/core/Log.h"

namespace gb {

void TimeManager::StartSlowdownWorld(float duration, float factor) {
    SlowdownFactor = factor;
    SlowdownDuration = duration;
    auto& e = engine();
    if (isSlowdown) {
        eng::log::Error("Is on Slowdown");
    } else {
        lastFixedDeltaTime = e.time().fixedDeltaTime;
        lastTimeScale = e.time().timeScale;
    }
    isSlowdown = true;
    e.SetTimeScale(SlowdownFactor);
    e.SetFixedDeltaTime(e.time().timeScale * 0.02f);
}

void TimeManager::StopTime() {
    isSlowdown = false;
    lastFixedDeltaTime = engine().time().fixedDeltaTime;
    lastTimeScale = engine().time().timeScale;
    engine().SetTimeScale(0.01f);
}

void TimeManager::ResumeTime() {
    engine().SetTimeScale(0.01f);
    SlowdownDuration = 0.5f;
    isSlowdown = true;
}

void TimeManager::Update() {
    if (!isSlowdown) return;
    auto& e = engine();
    // While the application is paused the world stands still, and so does its
    // slow-down: the ramp resumes with the focus and still ends at the saved scale.
    if (e.time().paused) return;
    float scale = e.time().timeScale + (1.0f / SlowdownDuration) * e.time().unscaledDeltaTime;
    if (scale > lastTimeScale) {
        e.SetTimeScale(lastTimeScale);
        e.SetFixedDeltaTime(lastFixedDeltaTime);
        isSlowdown = false;
    } else {
        e.SetTimeScale(scale);
    }
}

}  // namespace gb
