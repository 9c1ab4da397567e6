// The fish's rules as plain arithmetic: what a glove upgrade, a level step, a pick-up
// and growth do to the fish's figures. No engine, pool, sound or scene is involved, so
// the rules are tested on their own (tests/game/play/FishCoreTest.cpp); FishBehavior
// owns the figures and applies these rules to them, then shows the result (effects,
// tweens, floating numbers).
#pragma once

#include <cstdint>

#include "game/config/RemoteConfigData.h"

namespace gb::fishcore {

/// Heads a kill adds to the glove's upgrade counter: a boss counts three.
inline int32_t HeadsOfKill(bool killedBoss) { return killedBoss ? 3 : 1; }

/// What a kill scores beyond nothing, so that the board is a race and not a count of
/// survivors: the kill-count table's points (`tablePoints`), plus `bountyPercent` of
/// the victim's own points (a fish that fed and fought is worth more dead than a fresh
/// one, whoever brings it down), plus `bossPoints` when the victim is a boss. Negative
/// shares and bonuses count as 0; the sum saturates at the int32 range.
/// What a landed strike scores its striker: `hitPercent` of the damage dealt, rounded
/// down (0 for a negative share or damage, saturating at the int32 range).
int32_t HitPoints(float damage, int hitPercent);

int32_t KillPoints(int32_t tablePoints, int32_t victimPoints, bool victimIsBoss, int bountyPercent, int bossPoints);

/// One step of the glove-upgrade rule judged at glove level `level` with `counter`
/// heads collected: at 1 a counter of 4 or more resets and gives 2, at 2 a counter of
/// 6 or more resets and gives 3, 3 is final. Any other level is not a glove level:
/// `known` is false and level and counter stay.
struct GloveStep {
    int level = 0;
    int32_t counter = 0;
    bool known = true;
};
GloveStep UpgradeStep(int level, int32_t counter);

/// Energy and health are kept within [0, their maximum] (a negative maximum counts 0).
float ClampEnergy(float value, float maxEnergy);
float ClampHealth(float value, float maxHealth);

/// The maximum health after a bottle that adds `added`: never below 0, and at most
/// `cap` when the record sets one (a cap of 0 sets none).
float MaxHealthAfterBottle(float maxHealth, float added, float cap);

/// Growth by `by`, kept within [1, maxScale] (a maximum below 1 counts 1).
float GrownScale(float scale, float by, float maxScale);

/// The figures a level step sets.
struct LevelStats {
    int level = 0;
    float maxEnergy = 0;
    float damage = 0;
    float powerStrikeDamage = 0;
    float scale = 1;
    float speedMul = 1;
};
/// `current` after reaching `step`: a new level adds its energy to the maximum
/// (`levelledUp` true; the fish then fills its energy); every step sets the scale, the
/// speed multiplier and both damages (the base ones plus the step's extra).
LevelStats StatsAtStep(const LevelStats& current, const LevelUpData& step, float baseDamage,
                       float basePowerStrikeDamage, bool& levelledUp);

/// Units per second of swimming: the bonuses less a chill, never below 0, times the
/// level's multiplier (a chill takes its part off before the multiplier).
float SwimSpeed(float speed, float plusSpeed, float powerSpeed, float negativeSpeed, float levelMul);

}  // namespace gb::fishcore
