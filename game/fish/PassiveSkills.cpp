/*
 * Builds the table that ties each passive skill to the moments it acts in. Most hooks are small
 * lambdas, and helpers carry what several skills share: counting, growing, hiding the shield and
 * spawning at intervals during a rush. The table stores no state of a fish: counters, clocks and
 * scales live on the fish handed to the hook, which lets many fish use one table. Tuning values
 * are likewise read from that fish when a hook runs, not when the table is built, so they follow
 * the match the fish is in.
 */
#include "game/fish/PassiveSkills.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishRenderer.h"

namespace gb {

namespace {

bool HasSkill(const FishData& hero, SkillEnum skill) {
    return std::find(hero.Skills.begin(), hero.Skills.end(), skill) != hero.Skills.end();
}

/// Counts a kill towards a counting skill; true (and the count starts again) on the
/// `threshold`-th. The kill skills share one counter (NumberKillToActiveSkill).
bool CountedKill(FishBehavior& fish, int threshold) {
    // With a threshold of 3, two kills leave the counter at 1 and then 2 and return false; the
    // third returns true and sets it back to 0. A threshold of 1 or less fires on each call.
    if (++fish.NumberKillToActiveSkill < threshold) return false;
    fish.NumberKillToActiveSkill = 0;
    return true;
}

/// The algae skills share AlgaeToActiveSkill the same way.
bool CountedAlgae(FishBehavior& fish, int threshold) {
    if (++fish.AlgaeToActiveSkill < threshold) return false;
    fish.AlgaeToActiveSkill = 0;
    return true;
}

// Only hides the picture of the shield; the fish's shield time is not touched here.
void HideShield(FishBehavior& fish) {
    if (fish.fishRenderer) fish.fishRenderer->SetShield(false);
}

// Growth adds up: from a scale of 1, two calls with 0.2 give 1.4. UpdateScale has to follow, as it
// does wherever these hooks change a scale field.
void Grow(FishBehavior& fish, float by) {
    fish.CurScale += by;
    fish.UpdateScale();
}

/// The rush skills that spawn share one clock: the interval is taken once from the
/// first of them met (while rushIntervalSkill is 0) and each time rushSkillTime reaches
/// it, it is taken off and that skill fires.
std::function<void(FishBehavior&, float)> RushSpawn(float GamePlayConfig::*interval, void (*fire)(FishBehavior&)) {
    // The interval is captured as a pointer to a member, not as a number, so it can be looked up
    // in the tuning of whichever fish is rushing.
    return [interval, fire](FishBehavior& fish, float deltaTime) {
        if (fish.rushIntervalSkill == 0) fish.rushIntervalSkill = fish.Tuning().*interval;
        fish.rushSkillTime += deltaTime;
        if (fish.rushSkillTime < fish.rushIntervalSkill) return;
        // The interval is subtracted instead of zeroing the clock, so the overshoot counts towards
        // the next spawn. With an interval of 0.5 and frames of 0.2, the clock reaches 0.6 on the
        // third frame, the skill fires and 0.1 remains. A call fires at most once, however long
        // the frame.
        fish.rushSkillTime -= fish.rushIntervalSkill;
        fire(fish);
    };
}

/// The revive skill: once per match, and only for the player's fish (its revive is the
/// player's, so a bot that carries it simply dies). Later deaths only count.
bool ReviveOnce(FishBehavior& fish) {
    MatchContext* m = fish.Match();
    if (!m || m->PlayerFish() != &fish) return false;
    if (fish.countReviveFromPassive != 0) {
        ++fish.countReviveFromPassive;
        return false;
    }
    // The delayed call runs after this function has returned, so it captures a pointer to the fish
    // and no local reference.
    FishBehavior* self = &fish;
    eng::TweenSystem::Of(fish.engine())
        .DelayedCall(
            3.0f, [self] { self->ReviveAndResetCurrentBladeProgress(); }, false, &fish, fish.gameObject()->Weak());
    // The first death takes the count from 0 to 1, which closes the skill for later deaths. True
    // is returned at once, while the revive itself comes 3 seconds later.
    ++fish.countReviveFromPassive;
    return true;
}

PassiveSkillTable MakeFishPassiveSkills() {
    using S = SkillEnum;
    // Indexing a std::map creates a missing entry with all its hooks empty, so each line below
    // sets only the moments its skill acts in.
    PassiveSkillTable t;
    // The energy skills act in the energy rules, not here; they keep an empty entry.
    t[S::EncreaseDoubleEnergyGetShushi] = {};
    t[S::Energy9PointsAddittional] = {};

    t[S::Immortal10s].atStart = [](FishBehavior& f) { f.GiveShield(6); };
    t[S::Immortal10s].atEnd = HideShield;
    t[S::FirstPlayImmortal5s].atStart = [](FishBehavior& f) {
        // GiveShield overwrites the running time, so on a hero with both skills this one stands
        // back. Without the test, a list with Immortal10s first would end with 5 seconds instead
        // of 6.
        if (!HasSkill(f.Data.FishData, S::Immortal10s)) f.GiveShield(5);
    };
    t[S::FirstPlayImmortal5s].atEnd = HideShield;
    t[S::StartWith3Horn].atStart = [](FishBehavior& f) { f.CurFishNeedForUpgrade += 3; };
    t[S::NoStaminaComsume].atStart = [](FishBehavior& f) { f.percentEnegryComsume = 0; };
    t[S::ExpandAtBegin].atStart = [](FishBehavior& f) { Grow(f, f.Tuning().PreExpandSkill); };
    t[S::FishClonePassive].atStart = [](FishBehavior& f) {
        f.minScale = f.CurScale = f.Tuning().CloneRushSpawnScale;
        f.UpdateScale();
    };

    t[S::GainSpeedAfterEatSushi].perSushi = [](FishBehavior& f) {
        const auto& cfg = f.Tuning();
        f.SushiToActiveSkill += 1;
        if (f.SushiToActiveSkill > cfg.NumberSushiToActiveGainSpeed) {
            f.SushiToActiveSkill = 0;
            // The gain is a share of the hero's base MoveSpeed, not of the speed already gained,
            // so it grows evenly: a speed of 10 with a factor of 0.1 adds 1 each time.
            f.plusSpeed += f.Data.FishData.MoveSpeed * cfg.SpeedPercentGainAfterEatSushi;
        }
    };
    t[S::GainSpeedAfterEatAlgaes].perAlgae = [](FishBehavior& f) {
        // Unlike the sushi gain, this is a fixed amount that does not depend on the hero's
        // MoveSpeed.
        if (CountedAlgae(f, f.Tuning().NumberAlgaesToGainSpeed)) f.plusSpeed += f.Tuning().SpeedGainAfterEatAlgaes;
    };
    t[S::GainSizeAfterEatAlgaes].perAlgae = [](FishBehavior& f) {
        if (CountedAlgae(f, f.Tuning().NumberAlgaesToGainSize)) Grow(f, f.Tuning().SizeGainAfterEatAlgaes);
    };

    t[S::Gain4sShieldPerKill].perKill = [](FishBehavior& f, FishBehavior&) { f.GiveShield(2); };
    t[S::FireDartPerKill].perKill = [](FishBehavior& f, FishBehavior&) {
        if (!f.isFromDart) f.SpawnDartForward();  // a dart's own kill fires no further dart
    };
    // The time and the extra size are assigned, so another kill restarts the time and does not
    // stack the size. The extra size sits in plusScale, apart from the CurScale that Grow raises.
    t[S::ExpandPerKill].perKill = [](FishBehavior& f, FishBehavior&) {
        f.expandSizeTimeout = f.Tuning().ExpandPerKillTimeout;
        f.plusScale = f.Tuning().ExpandPerKillSize;
        f.UpdateScale();
    };
    t[S::GainSizeAfterKillEnemies].perKill = [](FishBehavior& f, FishBehavior&) {
        if (CountedKill(f, f.Tuning().NumberKillToGainSize)) Grow(f, f.Tuning().SizePercentGainAfterKillEnemies);
    };
    t[S::ResetSizeAfterKillEnemies].perKill = [](FishBehavior& f, FishBehavior&) {
        if (CountedKill(f, f.Tuning().NumberKillToResetSize)) {
            // Drops what was gained through CurScale; an extra size held in plusScale stays.
            f.CurScale = 1;
            f.UpdateScale();
        }
    };
    t[S::GainShieldAfterKillEnemies].perKill = [](FishBehavior& f, FishBehavior&) {
        if (CountedKill(f, f.Tuning().NumberKillToGainShield)) f.GiveShield(f.Tuning().TimeoutShieldFromKillEnemies);
    };
    t[S::GainShieldAfterKillEnemies_2].perKill = [](FishBehavior& f, FishBehavior&) {
        if (CountedKill(f, f.Tuning().NumberKillToGainShield_2))
            f.GiveShield(f.Tuning().TimeoutShieldFromKillEnemies_2);
    };
    t[S::GainShieldAfterKillBoss].perKill = [](FishBehavior& f, FishBehavior& killed) {
        if (killed.Data.IsBoss) f.GiveShield(f.Tuning().TimeoutShieldFromKillBoss);
    };

    t[S::ReviveOncePerGame].whenDying = ReviveOnce;

    // The second argument is a plain function pointer, so the lambda must capture nothing; all it
    // needs comes from the fish.
    t[S::RushSpawnDart].whenRushing = RushSpawn(&GamePlayConfig::IntervalDartFloating,
                                                [](FishBehavior& f) { f.SpawnDartFloating(false); });
    t[S::RushSpawnInk].whenRushing = RushSpawn(&GamePlayConfig::IntervalInkFloating,
                                               [](FishBehavior& f) { f.SpawnInkFloating(); });
    t[S::RushSpawnChillyWave].whenRushing = RushSpawn(&GamePlayConfig::IntervalChillyWaveFloating,
                                                      [](FishBehavior& f) { f.SpawnChillyWaveFloating(false); });
    t[S::RushSpawnClone].whenRushing = RushSpawn(&GamePlayConfig::IntervalRushSpawnClone,
                                                 [](FishBehavior& f) { f.SpawnClone(); });
    t[S::GainSpeedRushWhenFullEnergy].whenRushing = [](FishBehavior& f, float) {
        const auto& cfg = f.Tuning();
        // The test on MaxEnergy comes first so that a fish with no energy capacity counts as not
        // full and the division by zero is never reached.
        const bool full = f.MaxEnergy > 0 && f.CurEnergy / f.MaxEnergy >= cfg.PercentFullManaToActiveSkill;
        // Both cases are written on each rushing frame, so once the energy falls below the mark
        // the cost factor returns to 1 and the extra speed to 0.
        f.percentEnegryComsume = full ? cfg.PercentEnergyCost : 1;
        f.plusSpeedRush = full ? cfg.SpeedGainWhenFullEnergy : 0;
        // The speed is rebuilt from DefaultRushSpeed each frame; adding to CurSpeed instead would
        // pile the bonus up frame by frame.
        f.CurSpeed = f.DefaultRushSpeed() + f.plusSpeedRush;
    };
    return t;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers such as
// TableOf may keep the reference.
const PassiveSkillTable& FishPassiveSkills() {
    static const PassiveSkillTable table = MakeFishPassiveSkills();
    return table;
}

}  // namespace gb
