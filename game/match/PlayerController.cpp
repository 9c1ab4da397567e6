/*
 * Routes what happens to the human's fish to the outside: gameplay overrides such as UpdateKill
 * and Killed let FishBehavior settle the rules, then report to the match controller, sound,
 * rumble, analytics and the ink screen. Per frame, Update runs the base swim, lets the command
 * seam see or rewrite Command, then takes it. isStopAll gates that path: StopAll, which a death
 * calls, sets it, and Init or Revive clears it. The collaborators are handed in and tested before
 * use, so an unset one drops its effect.
 */
#include "game/match/PlayerController.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishRenderer.h"
#include "game/boot/MatchConfig.h"
#include "game/match/GamePlayManager.h"
#include "game/services/AnalyticService.h"

namespace gb {

namespace {
const char* SkillName(SkillEnum s) {
    // Indexed by the enum's value, 0 to 23, so the entries must stay in the order of SkillEnum's
    // values or the log names the wrong skill.
    static constexpr const char* names[] = {"EncreaseDoubleEnergyGetShushi",
                                            "Immortal10s",
                                            "StartWith3Horn",
                                            "Energy9PointsAddittional",
                                            "Gain4sShieldPerKill",
                                            "RushSpawnDart",
                                            "FireDartPerKill",
                                            "ExpandPerKill",
                                            "RushSpawnInk",
                                            "NoStaminaComsume",
                                            "ExpandAtBegin",
                                            "GainSizeAfterEatAlgaes",
                                            "GainSpeedAfterEatAlgaes",
                                            "GainSizeAfterKillEnemies",
                                            "ResetSizeAfterKillEnemies",
                                            "GainShieldAfterKillEnemies",
                                            "GainShieldAfterKillBoss",
                                            "GainSpeedRushWhenFullEnergy",
                                            "GainShieldAfterKillEnemies_2",
                                            "ReviveOncePerGame",
                                            "GainSpeedAfterEatSushi",
                                            "RushSpawnChillyWave",
                                            "RushSpawnClone",
                                            "FishClonePassive"};
    const int i = static_cast<int>(s);
    // Answered ahead of the table lookup because this skill has no entry in names.
    if (s == SkillEnum::FirstPlayImmortal5s) return "FirstPlayImmortal5s";
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "Unknown";
}
void Event(const char* what) { GameAnalytics::Log(GameAnalytics::Battle(MatchStartedCount(), what)); }

/// The player's passive skills: every fish's, with a log line after each start and end.
const PassiveSkillTable& PlayerPassiveSkills() {
    // Built once, on the first call. The wrapping is done on t, so the table behind
    // FishPassiveSkills keeps its hooks without log lines.
    static const PassiveSkillTable table = [] {
        PassiveSkillTable t = FishPassiveSkills();
        for (auto& [skill, hooks] : t) {
            // Wraps one hook. base may be empty, in which case the wrapper only logs, so after the
            // loop a skill without a start or end action still leaves its trace. The skill is
            // copied into s because a C++17 lambda cannot capture a structured binding.
            auto logged = [s = skill](std::function<void(FishBehavior&)> base, bool isActive) {
                return [s, base = std::move(base), isActive](FishBehavior& fish) {
                    if (base) base(fish);
                    eng::log::Info("RunPassiveSkill:: skill: {} :::isActive: {}", SkillName(s),
                                   isActive ? "True" : "False");
                };
            };
            hooks.atStart = logged(std::move(hooks.atStart), true);
            hooks.atEnd = logged(std::move(hooks.atEnd), false);
        }
        return t;
    }();
    return table;
}
}  // namespace

void PlayerController::Sfx(const char* name) {
    if (PlayerFeedback* f = Feedback.get()) f->PlaySound(name);
}

void PlayerController::Rumble(PlayerFeedback::Rumble rumble) {
    if (PlayerFeedback* f = Feedback.get()) f->PlayRumble(rumble);
}

// Without a match, being initialised is enough to steer; with one, steering counts only while the
// match is in Playing.
bool PlayerController::TakesSteering() const {
    MatchContext* m = Match();
    return isInited && (!m || m->CurState() == GameState::Playing);
}

// A missing match counts as Playing. While Playing the press must pass IsAbleToStrike; in Ready it
// is accepted without that test, and in other states it is refused.
bool PlayerController::TakesPress(StrikeType type) const {
    const GameState s = Match() ? Match()->CurState() : GameState::Playing;
    if (s == GameState::Playing) return IsAbleToStrike(type);
    return s == GameState::Ready;
}

void PlayerController::SetActive(bool active) {
    if (fishRenderer) fishRenderer->SetActiveUsername(active);
    gameObject()->SetActive(active);
}

void PlayerController::StopAll() {
    // The velocity is cleared here because a frozen fish no longer runs the base Update, so
    // nothing in its own frame would slow it down.
    if (body) body->SetVelocity({});
    isStopAll = true;
    // A dead fish keeps the state it has; Idle is only for one frozen alive.
    if (!isDead && fishRenderer) fishRenderer->SetFishState(FishState::Idle, false);
    if (fishRenderer) fishRenderer->StopAll();
}

void PlayerController::CloneFish() {
    if (!fishRenderer) return;
    // At most one copy exists: a second death or win replaces the earlier one instead of leaving
    // it in the scene.
    if (CloneFishBeforeKilled) engine().Destroy(CloneFishBeforeKilled);
    eng::GameObject* copy = engine().Instantiate(*fishRenderer->gameObject(), nullptr);
    copy->name = "CloneFishBeforeKilled";
    copy->transform().SetLocalPosition({5000, 2000, 0});
    // Speed 0 holds the copy in one pose, so it stays a still picture.
    if (auto* copyBody = copy->GetComponentInChildren<FishBody>(true); copyBody && copyBody->animator)
        copyBody->animator->speed = 0;
    CloneFishBeforeKilled = copy;
}

void PlayerController::ReturnToPool2() {
    eng::log::Info("----> ReturnToPool2");
    if (fishRenderer) fishRenderer->ReturnToPool();
    ResetScale();
}

void PlayerController::UpdateRanking(int rank) {
    if (fishRenderer) fishRenderer->UpdateRank(rank);
}

void PlayerController::Init(FishBase data, eng::Vec3 position, MatchContext* match) {
    passiveSkills = &PlayerPassiveSkills();  // before the base starts the hero's skills
    FishBehavior::Init(std::move(data), position, match);
    isPlayer = true;
    listFishHeadCollected.clear();
    listHeadInOrder.clear();
    isStopAll = false;
    killedBy = KilledBy::Nobody;
}

void PlayerController::Continue(FishData fishData) {
    eng::log::Debug("destroy clone fish");
    if (CloneFishBeforeKilled) {
        engine().Destroy(CloneFishBeforeKilled);
        // The pointer is cleared so that the next CloneFish does not destroy the same object
        // twice.
        CloneFishBeforeKilled = nullptr;
    }
    FishBehavior::Continue(std::move(fishData));
}

void PlayerController::Revive(float timeImportal) {
    FishBehavior::Revive(timeImportal);
    // Undoes what death and hiding left behind: StopAll's freeze, the isPlayer flag that
    // ReturnToPool clears, and the hidden object and name tag.
    isStopAll = false;
    isPlayer = true;
    gameObject()->SetActive(true);
    if (fishRenderer) {
        // A revive time of 0 brings the fish back with no shield shown.
        fishRenderer->SetShield(timeImportal > 0);
        fishRenderer->SetActiveUsername(true);
        fishRenderer->SetFishState(FishState::Idle, false);
    }
    Event("revive_RW");
}

void PlayerController::Update() {
    if (isStopAll) {
        // Frozen: no swim and no command taken; a press made as it froze is dropped
        // rather than kept for a revive.
        Command.strike = Command.powerStrike = false;
        return;
    }
    FishBehavior::Update();
    // After the swim: what the fish is told now moves it from its next frame on.
    if (CommandSeam* seam = Seam.get()) seam->AtSeam(Command);
    // Has to follow the seam: a replay overwrites Command there, and its values are the ones that
    // must be taken.
    TakeCommand();
}

void PlayerController::OnStrike(StrikeData strikeData) {
    if (strikeData.strikeType == StrikeType::Power) {
        Sfx(SoundName::PowerStrike);
        Event("dash");
    } else {
        Sfx(SoundName::Strike);
        Event("strike");
    }
}

void PlayerController::UpdateEnergy(float value) {
    FishBehavior::UpdateEnergy(value);
    // The base has already settled CurEnergy, so the controller and the bar both receive the new
    // amount.
    if (auto* gm = Manager.get()) gm->UpdatePlayerEnergy(CurEnergy, MaxEnergy);
    EnergyBar.UpdateEnergyBar(CurEnergy, MaxEnergy, engine().time().time);
    eng::log::Debug("CurEnergy {} {}", value, CurEnergy);
    // The test is on this call's argument, not on the resulting CurEnergy: a value of 1 passes
    // false, 2 passes true.
    PowerUp(value > 1);
}

void PlayerController::CollectShushi() {
    FishBehavior::CollectShushi();
    Sfx(SoundName::EatSushi);
}

void PlayerController::UpdateKill(FishBehavior& victim) {
    FishBehavior::UpdateKill(victim);
    // An id not seen before starts at 0 in the map, so its first head counts as 1.
    if (!victim.Data.IsBoss) ++listFishHeadCollected[victim.Data.FishData.Id];
    // A boss is a trophy worth several heads on the track: fighting one is a choice
    // that pays, not a tax (GamePlayConfig.BossKillHeads, at least the one of any kill).
    const int heads = victim.Data.IsBoss ? std::max(1, Tuning().BossKillHeads) : 1;
    // With BossKillHeads at 3 a boss appends its glove id three times; at 0 or below it still
    // appends one.
    for (int i = 0; i < heads; ++i) listHeadInOrder.push_back(victim.Data.BladeData.Id);
    const double now = engine().RealtimeSinceStartup();
    // The interval is measured from the previous kill, not from the start of the streak, and must
    // be strictly shorter than killStreakInterval. With 5 s, kills at 10, 14 and 19 s give 1, 2
    // and 1 again, as the last gap is exactly 5. Real time keeps the slowed world from stretching
    // the window, and the far-past initial lastKillTime makes the first kill a 1.
    currentKillStreak = now - lastKillTime < killStreakInterval ? currentKillStreak + 1 : 1;
    lastKillTime = now;
    if (auto* gm = Manager.get()) {
        gm->PlayMultiKillEffect(currentKillStreak);
        gm->UpdatePlayerKill(CurKill);
        gm->ShowFloatingText(PointType::Score, "+" + std::to_string(lastPointFishKilled),
                             victim.transform().LocalPosition(), nullptr);
    }
    Rumble(PlayerFeedback::Rumble::Kill);
    Sfx(SoundName::FishHit);
    auto& store = GameStore();
    // The stored flag outlives the match, so this block runs once per store. It looks at
    // isFirstDie while Killed looks at isFirstKill, so only whichever came first, kill or death,
    // sends its "before" event.
    if (store.GetInt("isFirstKill", 0) == 0) {
        GameAnalytics::Log("d0_first_kill");
        store.SetInt("isFirstKill", 1);
        store.Flush();
        if (store.GetInt("isFirstDie", 0) == 0) GameAnalytics::Log("d0_first_kill_before_first_die");
    }
    Event("kill");
}

void PlayerController::Killed(FishBehavior* killer, bool isPlayerKilled) {
    (void)isPlayerKilled;
    killedBy = !killer ? KilledBy::Zone : killer->Data.IsBoss ? KilledBy::Boss : KilledBy::Bot;
    // Taken before the base handles the death, so the copy shows the fish as it was while still in
    // play.
    CloneFish();
    // The base is told that the player died whatever the argument says.
    FishBehavior::Killed(killer, true);
    StopAll();
    if (killer) {
        if (PlayerFeedback* f = Feedback.get()) {
            // Sounds are stopped before the death sounds start; the other way round they would be
            // cut off at once.
            f->StopSounds();
            f->PlayRumble(PlayerFeedback::Rumble::Dead);
        }
        Sfx(SoundName::FishDie);
        Sfx(SoundName::FishHit);
        // Sent for a boss as well as for a bot; killedBy is what tells the two apart.
        Event("killed_byBOT");
    } else {
        Event("killed_byArea");
    }
    auto& store = GameStore();
    if (store.GetInt("isFirstDie", 0) == 0) {
        store.SetInt("isFirstDie", 1);
        if (store.GetInt("isFirstKill", 0) == 0) GameAnalytics::Log("d0_first_die_before_first_kill");
    }
    if (WorldSlowdown* w = Slowdown.get()) w->SlowDownWorld(Tuning().TimeDeadAnim, 0.5f);
    if (auto* gm = Manager.get()) gm->OnPlayerKilled(killer);
    // A skill is going to bring the fish back, so the match is not lost yet. The controller has
    // already heard of the death through OnPlayerKilled; only Lose is held back.
    if (isActiveBlockDead) {
        eng::log::Info("wait for revive from skill");
        return;
    }
    if (auto* gm = Manager.get()) gm->Lose(true);
}

void PlayerController::UpgradeFishSword() {
    FishBehavior::UpgradeFishSword();
    Sfx(SoundName::BaldeUpgrade);
}

void PlayerController::UpdatePoint(int32_t point) {
    FishBehavior::UpdatePoint(point);
    // Sends the total after the base has applied the change, not the point argument.
    if (MatchContext* m = Match()) m->NotifyPointChanged(Data.Id, Data.Point);
}

void PlayerController::AddScale(float scale) { FishBehavior::AddScale(scale); }

void PlayerController::SpawnDartFloating(bool isFromPlayer) {
    (void)isFromPlayer;
    // The player's own darts are marked as such whatever the caller passed.
    FishBehavior::SpawnDartFloating(true);
}

void PlayerController::SpawnChillyWaveFloating(bool isFromPlayer) {
    (void)isFromPlayer;
    FishBehavior::SpawnChillyWaveFloating(true);
}

void PlayerController::OnFishGotInk() {
    FishBehavior::OnFishGotInk();
    if (InkScreen* screen = Hud.get()) screen->ShowInk();
}

void PlayerController::ReturnToPool() {
    isPlayer = false;
    gameObject()->SetActive(false);
    if (fishRenderer) {
        fishRenderer->SetActiveUsername(false);
        fishRenderer->SetShield(false);
        fishRenderer->StopAll();
    }
}

bool PlayerController::TakeDamage(float damage, DamageSource dmgSource, FishBehavior* damageDealer) {
    // Depends only on the source of the hit, so the pad shakes even when the immortal switch takes
    // the damage away.
    if (IsDamageSourceFromHero(dmgSource)) Rumble(PlayerFeedback::Rumble::Hit);
    const bool immortal = DevSwitch("GameConfig_EnablePlayerImmortal");
    // An immortal player still goes through the base with 0 damage, so the hit is processed like
    // any other except for its cost.
    return FishBehavior::TakeDamage(immortal ? 0 : damage, dmgSource, damageDealer);
}

}  // namespace gb
