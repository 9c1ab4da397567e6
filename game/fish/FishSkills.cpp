// The fish's side of its passive skills: the walks over the hero's skills that run the
// table's hooks (PassiveSkills.h), the shield, the revive, and the projectiles the
// skills spawn.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"
#include "game/boot/SharedPool.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishProjectiles.h"
#include "game/fish/FishRenderer.h"
#include "game/fish/PassiveSkills.h"

namespace gb {

namespace {

// A fish's own table replaces the shared one outright; the two are not merged. A skill missing
// from the fish's own table therefore does nothing, even if FishPassiveSkills() has an entry for
// it.
const PassiveSkillTable& TableOf(const FishBehavior& fish) {
    return fish.passiveSkills ? *fish.passiveSkills : FishPassiveSkills();
}

/// Runs, for each of the hero's skills in list order, the hook `pick` chooses.
template <typename Pick, typename... Args>
void WalkPassiveSkills(FishBehavior& fish, Pick pick, Args&... args) {
    // The table is held by reference for the whole walk, so a hook must not destroy the table its
    // fish is using.
    const PassiveSkillTable& table = TableOf(fish);
    const auto skills = fish.Data.FishData.Skills;  // a skill may change the list's owner
    for (SkillEnum s : skills) {
        const auto entry = table.find(s);
        if (entry == table.end()) continue;
        const auto& hook = pick(entry->second);
        // The arguments go on as lvalues and are not forwarded, because the same ones serve every
        // skill in the list. An empty hook is skipped first, since calling an empty std::function
        // throws.
        if (hook) hook(fish, args...);
    }
}

}  // namespace

// The time is assigned, not added: with 5 seconds left, GiveShield(2) leaves 2. The fish keeps the
// time itself and the renderer only shows the shield, so a fish without a renderer still gets the
// time.
void FishBehavior::GiveShield(float seconds) {
    importalTimeout = seconds;
    if (fishRenderer) fishRenderer->SetShield(true);
}

// Runs one skill's start or end hook. A skill without an entry or without that hook is passed over
// silently.
void FishBehavior::RunPassiveSkill(SkillEnum skill, bool isActive) {
    const PassiveSkillTable& table = TableOf(*this);
    const auto entry = table.find(skill);
    if (entry == table.end()) return;
    const auto& hook = isActive ? entry->second.atStart : entry->second.atEnd;
    if (hook) hook(*this);
}

// Runs start hooks only, in list order, so a later skill sees what the earlier ones have already
// changed on the fish.
void FishBehavior::CheckPassiveSkill() {
    const auto skills = Data.FishData.Skills;  // a skill may change the list's owner
    for (SkillEnum s : skills) RunPassiveSkill(s, true);
}

void FishBehavior::CheckPassiveSkillPerAlgae() {
    WalkPassiveSkills(
        *this, [](const PassiveSkillHooks& h) -> const auto& { return h.perAlgae; });
}

void FishBehavior::CheckPassiveSkillPerSushi() {
    WalkPassiveSkills(
        *this, [](const PassiveSkillHooks& h) -> const auto& { return h.perSushi; });
}

// The killed fish is passed by reference through the walk, so its data must still be intact while
// the hooks run.
void FishBehavior::CheckPassiveSkillPerKill(FishBehavior& fishKilled) {
    WalkPassiveSkills(
        *this, [](const PassiveSkillHooks& h) -> const auto& { return h.perKill; }, fishKilled);
}

// Asks the skills in list order whether one of them holds back the death. The answer is returned
// and also kept in isActiveBlockDead.
bool FishBehavior::CheckPassiveSkillWhenDie() {
    const auto skills = Data.FishData.Skills;
    if (skills.empty()) return false;
    const PassiveSkillTable& table = TableOf(*this);
    isActiveBlockDead = false;
    for (SkillEnum s : skills) {
        const auto entry = table.find(s);
        isActiveBlockDead = entry != table.end() && entry->second.whenDying && entry->second.whenDying(*this);
        // Each turn of the loop overwrites the flag, so the walk has to stop at the first true.
        // With the revive skill first and a shield skill second, going on would set the flag back
        // to false, because the shield skill has no whenDying hook.
        if (isActiveBlockDead) break;
    }
    return isActiveBlockDead;
}

// The hooks take deltaTime by value, so one skill cannot change the frame time the next one
// receives.
void FishBehavior::CheckPassiveSkillWhenRush(float deltaTime) {
    WalkPassiveSkills(
        *this, [](const PassiveSkillHooks& h) -> const auto& { return h.whenRushing; }, deltaTime);
}

void FishBehavior::SpawnClone() {
    if (MatchContext* m = Match()) m->CreateCloneBoss(*this);
}

// --- projectiles ------------------------------------------------------------------------

eng::GameObject* FishBehavior::SpawnFromPool(const char* poolName) {
    // Null covers three cases: no pools, no pool of that name, and a pool that hands out nothing.
    // ProjectileOf passes the null on, and the Spawn methods then do nothing.
    SharedPool* pools = Pools();
    if (!pools || !pools->HasPool(poolName)) return nullptr;
    eng::GameObject* go = pools->Get(poolName);
    if (!go) return nullptr;
    if (MatchContext* m = Match()) go->SetParent(m->SpawnParent(), true);
    // The position is set after the parent, so the projectile starts at the fish wherever the
    // parent stands.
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
    // The object has already been taken out of the pool and the caller gets only null, so it must
    // be returned here or nobody would return it.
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
    // The dart gets the fish's current direction reduced to its x and z parts, which leaves the
    // height out of its flight direction.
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
    // The kill count is noted before the strike, because comparing it afterwards is how this
    // method learns whether the dart killed.
    const int32_t kills = CurKill;
    // Raised for the length of the strike so that the FireDartPerKill hook can tell a dart's kill
    // from others. It has to be lowered again afterwards, or later kills would fire no dart
    // either.
    isFromDart = true;
    OnSwordCollide(
        Blade::StrikeData{&collider, DartDamage::Forward, DamageSource::Unknow, Random().Range(0, 2147483647)});
    if (CurKill != kills) dart.currentTime += 1000;
    isFromDart = false;
}

void FishBehavior::OnFishGotInk() {}

// Both values are assigned, so a second wave restarts the slowdown instead of deepening it. The
// loss is a share of the hero's base MoveSpeed: a speed of 10 with a factor of 0.3 gives 3,
// however often the fish is hit.
void FishBehavior::OnFishGotChillyWave() {
    ChillyDebuffDuration = Tuning().ChillyWaveDebuffDuration;
    negativeSpeed = Data.FishData.MoveSpeed * Tuning().ChillyWaveReduceSpeedPercent;
}

}  // namespace gb
