/*
 * Joins a fish to the decision loop. Each `Update` runs the base fish, then lets the brain think,
 * and passes on the command if the brain's hooks wrote one. Fish events such as hits, deaths and
 * point changes come in through the overrides, which relay them to the brain, the manager or the
 * match.
 */
#include "game/bots/BotController.h"

#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "game/bots/BotManager.h"
#include "game/fish/FishRenderer.h"
#include "game/boot/MatchConfig.h"
#include "game/boot/SharedPool.h"

namespace gb {

void BotController::InitBot(const BotLevelBase& botLevel, FishBase fishData, eng::Vec3 position,
                            const AIProfile& profile, MatchContext* match) {
    transform().SetPosition(position);
    debugLabelsShown = Tuning().IsDebug;
    BotLevel = botLevel;
    // Read this and the name before `Init`, which takes `fishData` by move and may leave it
    // emptied.
    const float powerStrikeCoolDown = fishData.FishData.PowerStrikeCoolDown;
    cachedName = fishData.Name;
    Init(std::move(fishData), position, match);
    ResetBrain(profile, position, powerStrikeCoolDown);
    profileText = profile.id;
    isVisible = true;
    RefreshEnergyLabel();
}

void BotController::SetHP(float current, float max) {
    Health = current;
    MaxHealth = max;
}

bool BotController::UpdateBotVisibility(const FishBehavior& player) {
    const bool shown = !BotBrain::IsHiddenInGrass(engine(), transform().Position(), player.transform().Position());
    // The renderer is touched only when the state flips, so calling this repeatedly costs no more
    // than the grass test.
    if (shown != isVisible) ApplyVisibility(shown);
    return shown;
}

void BotController::ApplyVisibility(bool shown) {
    isVisible = shown;
    if (!fishRenderer) return;
    fishRenderer->ShowBody(shown);
    fishRenderer->SetActiveUsername(shown);
}

// --- hooks --------------------------------------------------------------------------

bool BotController::CanCatchBoss() {
    // The base call is kept for its effects; its answer is dropped.
    FishBehavior::CanCatchBoss();
    return false;
}

bool BotController::TakeDamage(float damage, DamageSource dmgSource, FishBehavior* damageDealer) {
    // The reaction reads the health before the hit lands.
    ReactToHit(dmgSource, damageDealer);
    return FishBehavior::TakeDamage(damage, dmgSource, damageDealer);
}

void BotController::Killed(FishBehavior* killer, bool isPlayerKilled) {
    (void)isPlayerKilled;
    FishBehavior::Killed(killer, false);
    // The manager is held weakly and may be gone. A player's kill is reported before the death
    // itself; other deaths send only `BotDead`.
    if (BotManager* manager = Manager.get()) {
        if (killer && killer->isPlayer) manager->BotBeatenByPlayer(BotID);
        manager->BotDead(BotID);
    }
}

void BotController::UpdatePoint(int32_t point) {
    FishBehavior::UpdatePoint(point);
    // Reports the total held after the base call, not the `point` argument.
    if (MatchContext* m = Match()) m->NotifyPointChanged(Data.Id, Data.Point);
}

void BotController::UpdateEnergy(float value) {
    FishBehavior::UpdateEnergy(value);
    RefreshEnergyLabel();
}

void BotController::UpdateKill(FishBehavior& fishKilled) {
    FishBehavior::UpdateKill(fishKilled);
    RefreshEnergyLabel();
}

void BotController::RefreshEnergyLabel() {
    if (!debugLabelsShown) return;  // the label is hidden: no text to build every hit
    char buf[96];
    // `%g` drops trailing zeros: energy 12.5 of 100 with 3 kills reads "12.5/100 : 3".
    std::snprintf(buf, sizeof buf, "%g/%g : %d", CurEnergy, Data.FishData.MaxEnergy, CurKill);
    energyText = buf;
}

void BotController::ReturnToPool() {
    FishBehavior::ReturnToPool();
    auto* shared = SharedPool::Instance();
    // Without a shared pool, or one registered for bots, the object is only switched off, so it
    // still leaves play.
    if (shared && shared->HasPool(BotManager::kBotPool)) {
        shared->Return(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

void BotController::SteerBrainFish(eng::Vec2 direction) {
    Command.steer = direction;
    Command.steering = true;
    brainSpoke = true;
}

void BotController::StrikeBrainFish(StrikeType type) {
    (type == StrikeType::Power ? Command.powerStrike : Command.strike) = true;
    brainSpoke = true;
}

void BotController::Update() {
    FishBehavior::Update();
    // Bots think only while their match runs: not during the coaching, the revive
    // offer or the result (the clock's end pauses the match with the bots still
    // alive). A bot outside any match (a tool's or a test's world) thinks freely.
    const bool playing = !Match() || Match()->CurState() == GameState::Playing;
    if (isInited && !isDead && isAIProcessing && playing) ThinkFrame(engine().time().deltaTime);
    // Reads and clears the flag in one step, so a command is taken once. A frame that merely scans
    // leaves the flag down and the fish on its course.
    if (std::exchange(brainSpoke, false)) TakeCommand();
    // Built from `cachedName` each frame, not from the label itself, so the profile id isn't
    // appended again and again.
    if (BotManager* manager = Manager.get(); manager && manager->IsBotDebugOn() && fishRenderer)
        fishRenderer->UserName.NameText = cachedName + "_" + aiProfile.id;
}

}  // namespace gb
