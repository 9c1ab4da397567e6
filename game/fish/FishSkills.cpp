// The passive skills of a fish (FishBehavior's hooks 25-34): what each hero skill does
// when the fish starts, eats, kills or dies. Kept apart from the fish's life so a new
// skill is one case here.
#include <algorithm>

#include "engine/tween/TweenSystem.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishRenderer.h"
#include "game/fish/MatchConfig.h"

namespace gb {

namespace {

bool HasSkill(const FishData& hero, SkillEnum skill) {
    return std::find(hero.Skills.begin(), hero.Skills.end(), skill) != hero.Skills.end();
}

}  // namespace

void FishBehavior::GiveShield(float seconds) {
    importalTimeout = seconds;
    if (fishRenderer) fishRenderer->SetShield(true);
}

void FishBehavior::CheckPassiveSkill() {
    const auto skills = Data.FishData.Skills;  // a skill may change the list's owner
    for (SkillEnum s : skills) RunPassiveSkill(s, true);
}

void FishBehavior::RunPassiveSkill(SkillEnum skill, bool isActive) {
    const auto& cfg = Tuning();
    if (!isActive) {
        if ((skill == SkillEnum::FirstPlayImmortal5s || skill == SkillEnum::Immortal10s) && fishRenderer)
            fishRenderer->SetShield(false);
        return;
    }
    switch (skill) {
        case SkillEnum::Immortal10s: GiveShield(6); break;
        case SkillEnum::FirstPlayImmortal5s:
            if (!HasSkill(Data.FishData, SkillEnum::Immortal10s)) GiveShield(5);
            break;
        case SkillEnum::StartWith3Horn: CurFishNeedForUpgrade += 3; break;
        case SkillEnum::NoStaminaComsume: percentEnegryComsume = 0; break;
        case SkillEnum::ExpandAtBegin:
            CurScale += cfg.PreExpandSkill;
            UpdateScale();
            break;
        case SkillEnum::FishClonePassive:
            minScale = CurScale = cfg.CloneRushSpawnScale;
            UpdateScale();
            break;
        default: break;
    }
}

void FishBehavior::CheckPassiveSkillPerAlgae() {
    const auto skills = Data.FishData.Skills;
    for (SkillEnum s : skills) RunPassiveSkillPerAlgae(s);
}

void FishBehavior::CheckPassiveSkillPerSushi() {
    const auto skills = Data.FishData.Skills;
    for (SkillEnum s : skills) RunPassiveSkillPerSushi(s);
}

void FishBehavior::RunPassiveSkillPerSushi(SkillEnum skill) {
    if (skill != SkillEnum::GainSpeedAfterEatSushi) return;
    const auto& cfg = Tuning();
    SushiToActiveSkill += 1;
    if (SushiToActiveSkill > cfg.NumberSushiToActiveGainSpeed) {
        SushiToActiveSkill = 0;
        plusSpeed += Data.FishData.MoveSpeed * cfg.SpeedPercentGainAfterEatSushi;
    }
}

void FishBehavior::RunPassiveSkillPerAlgae(SkillEnum skill) {
    const auto& cfg = Tuning();
    if (skill == SkillEnum::GainSpeedAfterEatAlgaes) {
        if (++AlgaeToActiveSkill >= cfg.NumberAlgaesToGainSpeed) {
            AlgaeToActiveSkill = 0;
            plusSpeed += cfg.SpeedGainAfterEatAlgaes;
        }
    } else if (skill == SkillEnum::GainSizeAfterEatAlgaes) {
        if (++AlgaeToActiveSkill >= cfg.NumberAlgaesToGainSize) {
            AlgaeToActiveSkill = 0;
            CurScale += cfg.SizeGainAfterEatAlgaes;
            UpdateScale();
        }
    }
}

void FishBehavior::CheckPassiveSkillPerKill(FishBehavior& fishKilled) {
    const auto skills = Data.FishData.Skills;
    for (SkillEnum s : skills) RunPassiveSkillPerKill(s, fishKilled);
}

void FishBehavior::RunPassiveSkillPerKill(SkillEnum skill, FishBehavior& fishKilled) {
    const auto& cfg = Tuning();
    auto counted = [this](int threshold) {
        if (++NumberKillToActiveSkill < threshold) return false;
        NumberKillToActiveSkill = 0;
        return true;
    };
    switch (skill) {
        case SkillEnum::Gain4sShieldPerKill: GiveShield(2); break;
        case SkillEnum::FireDartPerKill:
            if (!isFromDart) SpawnDartForward();
            break;
        case SkillEnum::ExpandPerKill:
            expandSizeTimeout = cfg.ExpandPerKillTimeout;
            plusScale = cfg.ExpandPerKillSize;
            UpdateScale();
            break;
        case SkillEnum::GainSizeAfterKillEnemies:
            if (counted(cfg.NumberKillToGainSize)) {
                CurScale += cfg.SizePercentGainAfterKillEnemies;
                UpdateScale();
            }
            break;
        case SkillEnum::ResetSizeAfterKillEnemies:
            if (counted(cfg.NumberKillToResetSize)) {
                CurScale = 1;
                UpdateScale();
            }
            break;
        case SkillEnum::GainShieldAfterKillEnemies:
            if (counted(cfg.NumberKillToGainShield)) GiveShield(cfg.TimeoutShieldFromKillEnemies);
            break;
        case SkillEnum::GainShieldAfterKillEnemies_2:
            if (counted(cfg.NumberKillToGainShield_2)) GiveShield(cfg.TimeoutShieldFromKillEnemies_2);
            break;
        case SkillEnum::GainShieldAfterKillBoss:
            if (fishKilled.Data.IsBoss) GiveShield(cfg.TimeoutShieldFromKillBoss);
            break;
        default: break;
    }
}

bool FishBehavior::CheckPassiveSkillWhenDie() {
    const auto skills = Data.FishData.Skills;
    if (skills.empty()) return false;
    isActiveBlockDead = false;
    for (SkillEnum s : skills) {
        isActiveBlockDead = RunPassiveSkillWhenDie(s);
        if (isActiveBlockDead) break;
    }
    return isActiveBlockDead;
}

bool FishBehavior::RunPassiveSkillWhenDie(SkillEnum skill) {
    if (skill != SkillEnum::ReviveOncePerGame) return false;
    if (countReviveFromPassive != 0) {
        ++countReviveFromPassive;
        return false;
    }
    Tweens().DelayedCall(3.0f, [this] { ReviveAndResetCurrentBladeProgress(); }, false, this, gameObject()->Weak());
    ++countReviveFromPassive;
    return true;
}

}  // namespace gb
