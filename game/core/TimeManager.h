// World slow-down: the world slows sharply when the player's fish dies and ramps back
// over real time.
#pragma once

#include "game/core/Singleton.h"

namespace gb {

class TimeManager : public SingletonMono<TimeManager> {
public:
    float SlowdownFactor = 0.05f;
    float SlowdownDuration = 2;

    /// Drops the time scale to `factor` and ramps it back to the scale in force before
    /// the first of overlapping slow-downs, at 1/duration per real second.
    void StartSlowdownWorld(float duration, float factor);
    /// Nearly freezes the world, saving the scale to come back to.
    void StopTime();
    /// Ramps back from the near-freeze over half a second of real time.
    void ResumeTime();

    bool IsSlowdown() const { return isSlowdown; }
    float LastTimeScale() const { return lastTimeScale; }

protected:
    void Update() override;

private:
    bool isSlowdown = false;
    float lastFixedDeltaTime = 0.02f;
    float lastTimeScale = 1;
};

}  // namespace gb
