// The world's time scale, composed from the sources that slow or stop it, each owning
// its own factor:
//  - the death slow-down: drops to a factor and ramps back to 1 over real time;
//  - the pause: 0 while the match is frozen behind the pause panel, else 1.
// The engine's scale is their product, written only here. So a pause during a death
// slow-down freezes the world and holds the ramp where it stands (nothing moves on
// under the panel), and after the resume the ramp finishes and the world runs at 1.
#pragma once

#include "game/core/Singleton.h"

namespace gb {

class TimeManager : public SingletonMono<TimeManager> {
public:
    float SlowdownFactor = 0.05f;
    float SlowdownDuration = 2;

    /// Drops the slow-down's factor to `factor` and ramps it back to 1 at 1/duration
    /// per real second. A call during a slow-down restarts the ramp from `factor`.
    void StartSlowdownWorld(float duration, float factor);
    /// Nearly freezes the world (a slow-down factor of 0.01 that does not ramp).
    void StopTime();
    /// Ramps back from the near-freeze over half a second of real time.
    void ResumeTime();
    /// The pause's factor: 0 while `paused`, else 1.
    void SetPaused(bool paused);

    bool IsSlowdown() const { return isSlowdown; }
    bool IsPaused() const { return paused; }
    /// The slow-down's own factor (1 when none runs).
    float SlowdownScale() const { return slowScale; }

protected:
    void Update() override;
    /// A world left while slowed or paused gets its normal pace back.
    void OnDestroy() override;

private:
    /// Writes the product of the factors to the engine.
    void Apply();
    bool isSlowdown = false;
    bool paused = false;
    float slowScale = 1;
    float lastFixedDeltaTime = 0.02f;
};

}  // namespace gb
