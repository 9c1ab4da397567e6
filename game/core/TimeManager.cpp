#include "game/core/TimeManager.h"

#include "engine/core/Log.h"

namespace gb {

namespace {
constexpr float kFixedStep = 0.02f;  ///< the physics step at normal pace
}

void TimeManager::Apply() { engine().SetTimeScale(paused ? 0.0f : slowScale); }

void TimeManager::StartSlowdownWorld(float duration, float factor) {
    SlowdownFactor = factor;
    SlowdownDuration = duration;
    auto& e = engine();
    if (isSlowdown) eng::log::Error("Is on Slowdown");
    else lastFixedDeltaTime = e.time().fixedDeltaTime;
    isSlowdown = true;
    slowScale = SlowdownFactor;
    Apply();
    e.SetFixedDeltaTime(slowScale * kFixedStep);
}

void TimeManager::StopTime() {
    if (!isSlowdown) lastFixedDeltaTime = engine().time().fixedDeltaTime;
    isSlowdown = false;
    slowScale = 0.01f;
    Apply();
}

void TimeManager::ResumeTime() {
    slowScale = 0.01f;
    SlowdownDuration = 0.5f;
    isSlowdown = true;
    Apply();
}

void TimeManager::SetPaused(bool on) {
    paused = on;
    Apply();
}

void TimeManager::Update() {
    if (!isSlowdown) return;
    auto& e = engine();
    // While the application or the match is paused the world stands still, and so
    // does its slow-down: the ramp resumes with the world and still ends at 1.
    if (e.time().paused || paused) return;
    slowScale += (1.0f / SlowdownDuration) * e.time().unscaledDeltaTime;
    if (slowScale >= 1) {
        slowScale = 1;
        e.SetFixedDeltaTime(lastFixedDeltaTime);
        isSlowdown = false;
    }
    Apply();
}

void TimeManager::OnDestroy() {
    if (paused || slowScale != 1) {
        engine().SetTimeScale(1);
        if (isSlowdown) engine().SetFixedDeltaTime(lastFixedDeltaTime);
    }
}

}  // namespace gb
