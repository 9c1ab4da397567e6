/*
 * Turns a fish's current figures into the next ones; nothing is stored here, so the caller keeps
 * what each function returns.
 */
#include "game/fish/FishCore.h"

#include <algorithm>
#include <cmath>

namespace gb::fishcore {

// One call climbs at most one level and drops surplus heads: level 1 with a counter of 5 gives
// level 2 with 0, not 1.
GloveStep UpgradeStep(int level, int32_t counter) {
    switch (level) {
        case 1: return counter >= 4 ? GloveStep{2, 0} : GloveStep{1, counter};
        case 2: return counter >= 6 ? GloveStep{3, 0} : GloveStep{2, counter};
        case 3: return {3, counter};
        default: return {level, counter, false};
    }
}

float ClampEnergy(float value, float maxEnergy) { return std::clamp(value, 0.0f, std::max(0.0f, maxEnergy)); }
float ClampHealth(float value, float maxHealth) { return std::clamp(value, 0.0f, std::max(0.0f, maxHealth)); }

float MaxHealthAfterBottle(float maxHealth, float added, float cap) {
    const float raised = std::max(0.0f, maxHealth + added);
    return cap > 0 ? std::min(raised, cap) : raised;
}

float GrownScale(float scale, float by, float maxScale) {
    return std::clamp(scale + by, 1.0f, std::max(1.0f, maxScale));
}

LevelStats StatsAtStep(const LevelStats& current, const LevelUpData& step, float baseDamage,
                       float basePowerStrikeDamage, bool& levelledUp) {
    LevelStats next = current;
    levelledUp = step.levelID != current.level;
    // Energy is added onto the current maximum while damage is rebuilt from the base, so only
    // energy needs the level check: repeating a step would otherwise add its energy again.
    if (levelledUp) next.maxEnergy += step.additional_energy;
    next.scale = step.scale;
    next.level = step.levelID;
    next.damage = baseDamage + static_cast<float>(step.additional_damage);
    next.powerStrikeDamage = basePowerStrikeDamage + static_cast<float>(step.additional_damage);
    next.speedMul = step.speed;
    return next;
}

float SwimSpeed(float speed, float plusSpeed, float powerSpeed, float negativeSpeed, float levelMul) {
    return std::max(0.0f, speed + plusSpeed + powerSpeed - negativeSpeed) * levelMul;
}

int32_t HitPoints(float damage, int hitPercent) {
    // Written as a negated comparison so that a NaN damage also scores 0. For 50 damage at 25
    // percent, 12.5 is rounded down to 12.
    if (!(damage > 0) || hitPercent <= 0) return 0;
    const double points = std::floor(static_cast<double>(damage) * hitPercent / 100.0);
    return points >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(points);
}

int32_t KillPoints(int32_t tablePoints, int32_t victimPoints, bool victimIsBoss, int bountyPercent, int bossPoints) {
    // The product is taken in 64 bits, since two int32 factors can overflow 32. Division drops the
    // fraction: 15 points at 10 percent add 1.
    const int64_t bounty = int64_t{std::max(0, victimPoints)} * std::max(0, bountyPercent) / 100;
    const int64_t boss = victimIsBoss ? std::max(0, bossPoints) : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{tablePoints} + bounty + boss, INT32_MIN, INT32_MAX));
}

}  // namespace gb::fishcore
