// A count-down that the bot AI resets and polls.
#pragma once

namespace gb {

class CooldownTimer {
public:
    float cooldown = 0;             // the reset value, seconds
    float currentCoolDownTime = 0;  // seconds left

    void Init(float time) {
        cooldown = time;
        currentCoolDownTime = time;
    }
    void Update(float dt) { currentCoolDownTime -= dt; }
    bool IsCooledDown() const { return currentCoolDownTime <= 0; }
    void ResetCoolDown() { currentCoolDownTime = cooldown; }
};

}  // namespace gb
