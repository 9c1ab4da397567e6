// The passive skills of a fish (FishBehavior's hooks 25-41 and the rush-time handler):
// what each hero skill does when the fish starts, eats, kills, rushes or dies, and the
// projectiles the skills spawn. Kept apart from the fish's life so a new skill is one
// case here.
//
// Shields: every skill that gives one sets the shield's time (GiveShield), so a new
// shield replaces what was left of the running one, longer or shorter.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"
#include "game/boot/SharedPool.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishProjectiles.h"
#include "game/fish/FishRenderer.h"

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
    MatchContext* m = Match();
    if (!m || m->PlayerFish() != this) return false;  // its revive is the player's
    if (countReviveFromPassive != 0) {
        ++countReviveFromPassive;
        return false;
    }
    Tweens().DelayedCall(3.0f, [this] { ReviveAndResetCurrentBladeProgress(); }, false, this, gameObject()->Weak());
    ++countReviveFromPassive;
    return true;
}

void FishBehavior::CheckPassiveSkillWhenRush(float deltaTime) {
    const auto skills = Data.FishData.Skills;
    for (SkillEnum s : skills) RunPassiveSkillWhenRush(s, deltaTime);
}

void FishBehavior::RunPassiveSkillWhenRush(SkillEnum skill, float deltaTime) {
    const auto& cfg = Tuning();
    float interval = 0;
    switch (skill) {
        case SkillEnum::RushSpawnDart: interval = cfg.IntervalDartFloating; break;
        case SkillEnum::RushSpawnInk: interval = cfg.IntervalInkFloating; break;
        case SkillEnum::RushSpawnChillyWave: interval = cfg.IntervalChillyWaveFloating; break;
        case SkillEnum::RushSpawnClone: interval = cfg.IntervalRushSpawnClone; break;
        case SkillEnum::GainSpeedRushWhenFullEnergy: {
            const bool full = MaxEnergy > 0 && CurEnergy / MaxEnergy >= cfg.PercentFullManaToActiveSkill;
            percentEnegryComsume = full ? cfg.PercentEnergyCost : 1;
            plusSpeedRush = full ? cfg.SpeedGainWhenFullEnergy : 0;
            CurSpeed = DefaultRushSpeed() + plusSpeedRush;
            return;
        }
        default: return;
    }
    if (rushIntervalSkill == 0) rushIntervalSkill = interval;
    rushSkillTime += deltaTime;
    if (rushSkillTime < rushIntervalSkill) return;
    rushSkillTime -= rushIntervalSkill;
    switch (skill) {
        case SkillEnum::RushSpawnDart: SpawnDartFloating(false); break;
        case SkillEnum::RushSpawnInk: SpawnInkFloating(); break;
        case SkillEnum::RushSpawnChillyWave: SpawnChillyWaveFloating(false); break;
        case SkillEnum::RushSpawnClone: SpawnClone(); break;
        default: break;
    }
}

void FishBehavior::SpawnClone() {
    if (MatchContext* m = Match()) m->CreateCloneBoss(*this);
}

// --- projectiles ------------------------------------------------------------------------

eng::GameObject* FishBehavior::SpawnFromPool(const char* poolName) {
    SharedPool* pools = Pools();
    if (!pools || !pools->HasPool(poolName)) return nullptr;
    eng::GameObject* go = pools->Get(poolName);
    if (!go) return nullptr;
    if (MatchContext* m = Match()) go->SetParent(m->SpawnParent(), true);
    go->transform().SetPosition(transform().Position());
    return go;
}

namespace {

/// The projectile component of a pooled object; a pool whose objects lack it is
/// broken content: logged, and the object goes back.
template <typename P>
P* ProjectileOf(SharedPool* pools, eng::GameObject* go, const char* poolName) {
    if (!go) return nullptr;
    if (auto* p = go->GetComponent<P>()) return p;
    eng::log::Error("Pool {} holds an object without its projectile", poolName);
    if (pools) pools->Return(go);
    return nullptr;
}

}  // namespace

void FishBehavior::SpawnDartFloating(bool isFromPlayer) {
    if (auto* dart = ProjectileOf<FishDartFloating>(Pools(), SpawnFromPool(ProjectilePool::DartFloating),
                                                     ProjectilePool::DartFloating))
        dart->Init(*this, isFromPlayer);
}

void FishBehavior::SpawnDartForward() {
    if (auto* dart = ProjectileOf<FishDartForward>(Pools(), SpawnFromPool(ProjectilePool::DartForward),
                                                    ProjectilePool::DartForward))
        dart->Init(*this, CurDirection.XZ());
}

void FishBehavior::SpawnInkFloating() {
    if (auto* ink = ProjectileOf<FishInkFloating>(Pools(), SpawnFromPool(ProjectilePool::InkFloating),
                                                   ProjectilePool::InkFloating))
        ink->Init(*this);
}

void FishBehavior::SpawnChillyWaveFloating(bool isFromPlayer) {
    if (auto* wave = ProjectileOf<FishChillyWaveFloating>(Pools(), SpawnFromPool(ProjectilePool::ChillyWaveFloating),
                                                           ProjectilePool::ChillyWaveFloating))
        wave->Init(*this, isFromPlayer);
}

void FishBehavior::TriggerCheckKillFromDart(eng::Collider& collider, FishDartForward& dart) {
    const int32_t kills = CurKill;
    isFromDart = true;
    OnSwordCollide(Blade::StrikeData{&collider, DartDamage::Forward, DamageSource::Unknow, Random().Range(0, 2147483647)});
    if (CurKill != kills) dart.currentTime += 1000;
    isFromDart = false;
}

void FishBehavior::OnFishGotInk() {}

void FishBehavior::OnFishGotChillyWave() {
    ChillyDebuffDuration = Tuning().ChillyWaveDebuffDuration;
    negativeSpeed = Data.FishData.MoveSpeed * Tuning().ChillyWaveReduceSpeedPercent;
}

}  // namespace gb
