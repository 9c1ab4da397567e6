// Every fish in a match, the player's and each bot's: identity, state, hit points,
// energy, speed and scale; movement through its physics body; pick-ups; strikes and
// hits; kills, points, level steps and glove upgrades; passive skills; death with its
// remains, revive and hero swap; return to the pool.
//
// The virtual operations are the hooks through which the player's controller and the
// bot controller add their reactions; each override calls the base first unless its
// own comment says otherwise. Every call of one of them below is a virtual call. The
// rules on the fish's figures (glove steps, clamps, level steps) are plain arithmetic
// in FishCore.h, and the heroes' passive skills a table of hooks in PassiveSkills.h.
//
// Time: the shield, expand, skill and chill timers run on scaled frame time (the
// world slow-down slows them); the strike cooldown, the floating-number pacing and the
// 0.1 s state delay of Init use real time (unscaled seconds since start).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Countdown.h"
#include "game/fish/Blade.h"
#include "game/fish/FishCommand.h"
#include "game/fish/FishTypes.h"
#include "game/fish/MatchContext.h"
#include "game/fish/PassiveSkills.h"

namespace eng {
class Rigidbody;
}

namespace gb {

class Collectable;
class FishDartForward;
class FishRenderer;

class FishBehavior : public eng::Copied<FishBehavior> {
public:
    // --- fields, in the order of the fish's record --------------------------------
    /// Editor: normal movement writes the physics body's velocity every frame.
    bool useVelocityMoving = true;
    FishBase Data;
    int32_t CurKill = 0;
    int32_t CurFishNeedForUpgrade = 0;
    int32_t CurBladeLevel = 0;
    int32_t CurLevel = 0;
    float CurSpeed = 0;
    float CurLevelUpSpeedMul = 0;
    float CurEnergy = 0;
    float MaxEnergy = 0;
    eng::Vec3 CurDirection{};
    float CurAngle = 0;
    float CurScale = 0;
    float AdditionalScaleFromHam = 0;
    float plusScale = 0;
    float plusSpeed = 0;
    float plusSpeedRush = 0;
    float negativeSpeed = 0;
    bool isMoving = false;
    bool isRushing = false;
    bool isDead = false;
    bool isTutorialBot = false;
    /// Where this fish's remains drift to when it dies; unset: a random spread around
    /// it. The coaching sets it on its strike target, so the food it teaches the
    /// newcomer to swim to lands in view, a short swim away, clear of the fish.
    std::optional<eng::Vec3> remainsDriftTo;
    bool isInited = false;
    FishRenderer* fishRenderer = nullptr;
    eng::Vec3 curPosition{};
    int32_t lastPointFishKilled = 0;
    float minScale = 1;
    Countdown importalTimeout;
    Countdown expandSizeTimeout;
    float rushIntervalSkill = 0;
    float rushSkillTime = 0;
    float percentEnegryComsume = 1;
    bool isFromDart = false;
    float plusEnegryPerSecond = 0;
    float Health = 0;
    float MaxHealth = 100;
    float BaseDamage = 35;
    float Damage = 0;
    float BasePowerStrikeDamage = 35;
    float PowerStrikeDamage = 0;
    std::function<void()> OnEndOfSkillDuration;
    Countdown SkillDuration;
    Countdown ChillyDebuffDuration;
    bool isPlayer = false;
    int32_t countReviveFromPassive = 0;
    float powerSpeed = 0;
    float knockBackSpeed = 0;
    eng::Vec3 knockBackDir{};
    eng::Rigidbody* body = nullptr;  ///< the physics body; taken at Init
    float healthRestoreCoolDown = 0;
    float healthRestoreInterval = 0.5f;
    bool isKnockBack = false;
    eng::tween::TweenId knockBackTween = 0;
    eng::tween::TweenId characterScaleSeq = 0;
    std::deque<PointFloat> pointFloatQueue;
    double pointFloatCheckInterval = 0;
    double lastStrikeTime = 0;
    std::vector<int32_t> hitHashes;
    // Counters of counting skills; never reset by Init.
    int32_t NumberKillToActiveSkill = 0;
    int32_t AlgaeToActiveSkill = 0;
    int32_t SushiToActiveSkill = 0;
    /// A death was turned into a pending revive by a skill.
    bool isActiveBlockDead = false;

    // --- the fish's command ------------------------------------------------------------
    /// What the fish is told to do this frame: its one input (FishCommand.h). A frame:
    ///  1. the fish's driver writes it before the fish takes it: for the player's fish
    ///     the HUD (a person's touch, mouse, keys, pad and joystick, in the HUD's Update,
    ///     earlier in the frame) or, in its place, the autopilot (in its own Update,
    ///     later in the frame, so what it writes is taken in the next frame); for a bot
    ///     its brain, as it thinks;
    ///  2. the fish takes it once, through its own rules (TakeCommand): the player's fish
    ///     at the end of its Update, after it has swum, so a steer moves it from its next
    ///     frame on (where the match always read the joystick); a bot right after its
    ///     brain spoke;
    ///  3. the presses (strike, powerStrike) are cleared as they are taken, so a press
    ///     counts once, taken or refused; steer, steering and channel are levels and hold
    ///     until the driver writes them again.
    /// The player's Command between steps 1 and 2 is the seam between input and play:
    /// what a recording keeps, and what a replay writes in the HUD's place (see
    /// PlayerController).
    FishCommand Command;

    FishBehavior() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::make_tuple(&FishBehavior::useVelocityMoving); }

    // --- the hooks the controllers override -----------------------------------------
    /// Makes the fish live at `position` (world) in `match` (null: outside a match,
    /// see MatchContext.h). Leaves isInited true and the renderer built.
    virtual void Init(FishBase data, eng::Vec3 position, MatchContext* match);
    /// Swaps the hero in place (trial offer); hit points, damage and energy
    /// capacity stay those of the hero the fish was created with.
    virtual void Continue(FishData fishData);
    /// Back to life with full health and energy and a shield of `timeImportal` s.
    /// A remains routine still running from the death is stopped, so it cannot hide
    /// the revived fish afterwards.
    virtual void Revive(float timeImportal);
    // The per-frame update: Update() below.
    /// The body's own contacts; nothing in the base.
    virtual void OnBodyCollide(eng::Collider& collider);
    /// Hit resolution of a glove, slash or dart contact made by this fish; the
    /// damage is HitDamage of the contact.
    virtual void OnSwordCollide(const Blade::StrikeData& bladeStrikeData);
    /// Steers along `direction` (2D, y-up; any non-zero length).
    virtual void Move(eng::Vec2 direction);
    /// Aims without moving and without the guards of Move.
    virtual void SetAngle(eng::Vec2 direction);
    /// Stops steering; the last direction is kept for a dash.
    virtual void Stop();
    /// Strikes; the caller checks IsAbleToStrike first.
    virtual void Strike(StrikeData strikeData);
    // OnStrike: protected, below.
    /// Nothing in the base.
    virtual void Channeling(bool enable);
    /// Energy = value clamped to [0, MaxEnergy].
    virtual void UpdateEnergy(float value);
    virtual void AddEnergy(float value);
    /// A sushi was eaten: grows by ScalePerSushi.
    virtual void CollectShushi();
    virtual void CollectAlgae();
    /// Called on the attacker after a kill.
    virtual void UpdateKill(FishBehavior& fishKilled);
    /// Whether this fish's hits can damage a boss.
    virtual bool CanCatchBoss();
    /// Death. `killer` is null for a death by the play zone. Leaves isDead true
    /// and the remains routine started.
    virtual void Killed(FishBehavior* killer, bool isPlayerKilled);
    /// Called after a glove upgrade; nothing in the base.
    virtual void UpgradeFishSword();
    /// Adds to the score (Data.Point) and remembers the amount.
    virtual void UpdatePoint(int32_t point);
    /// Growth, clamped to [1, MaxScale] (MaxScaleBoss for a boss).
    virtual void AddScale(float scale);
    /// Applies the level step reached with `kill` kills.
    virtual void UpdatePropertiesByKill(int32_t kill);
    /// Passive skills (PassiveSkills.h): each walk runs, for the hero's skills in list
    /// order, the matching hook of `passiveSkills`. RunPassiveSkill runs one skill's
    /// start (isActive) or end, whether the hero has it or not: the shield's running
    /// out ends Immortal10s.
    void CheckPassiveSkill();
    void RunPassiveSkill(SkillEnum skill, bool isActive);
    void CheckPassiveSkillPerAlgae();
    void CheckPassiveSkillPerSushi();
    void CheckPassiveSkillPerKill(FishBehavior& fishKilled);
    /// The death walk: the first skill that turns the death into a pending revive
    /// ends it (isActiveBlockDead). Only ReviveOncePerGame does, once per match and
    /// only for the player's fish: its revive brings back the player, so a bot that
    /// carried the skill simply dies.
    bool CheckPassiveSkillWhenDie();
    /// The table the walks read: every fish's, unless its controller hands it one of
    /// its own (the player's adds a log line). Null reads every fish's.
    const PassiveSkillTable* passiveSkills = &FishPassiveSkills();
    /// Projectiles (FishProjectiles.h): taken from their pools ("dartFloating",
    /// "dartForward", "inkFloating", "chillyWaveFloating"), placed at the fish under
    /// the match's spawn parent and started. Without the pool nothing is spawned.
    /// The forward dart flies along the fish's movement direction.
    virtual void SpawnDartFloating(bool isFromPlayer);
    virtual void SpawnDartForward();
    virtual void SpawnInkFloating();
    virtual void SpawnChillyWaveFloating(bool isFromPlayer);
    /// Nothing in the base.
    virtual void OnFishGotInk();
    /// The chill debuff: negativeSpeed (a part of MoveSpeed) for
    /// ChillyWaveDebuffDuration seconds; the fish swims that much slower meanwhile.
    virtual void OnFishGotChillyWave();
    /// The revive skill's revive: the match revives the player, then the glove
    /// progress is emptied (the level stays) and the glove rebuilt. A match that has
    /// left Playing meanwhile (its clock ran out) is not brought back.
    virtual void ReviveAndResetCurrentBladeProgress();
    /// The renderer's parts go back to their pools and the scale resets.
    virtual void ReturnToPool();
    /// Applies a hit; true exactly when Health <= 0 afterwards.
    virtual bool TakeDamage(float damage, DamageSource dmgSource, FishBehavior* damageDealer);

    // --- taking the command ----------------------------------------------------------
    /// Takes Command (see there): the steering when TakesSteering allows it (Move along
    /// `steer` while `steering` is set, else Stop), then the presses (TakePresses), then
    /// `channel` to Channeling.
    void TakeCommand();
    /// Takes only the presses of Command, at once: a normal strike, then a power strike,
    /// each struck when TakesPress allows it and dropped otherwise (a refused press is not
    /// kept for later, as a button pressed too early); both are cleared. For a driver
    /// whose presses must land the moment it makes them, after the fish took its frame's
    /// command: the autopilot thinks after the player's fish has swum and its strikes
    /// always landed as it pressed; its steering waits for the fish's next frame, as a
    /// thumb on the joystick did.
    void TakePresses();

    // --- other operations -----------------------------------------------------------
    /// No shield.
    bool CanCatch() const { return !(importalTimeout > 0); }
    bool IsOnLowHP() const { return Health / MaxHealth < 0.4f; }
    void SetFishState(FishState state);
    void PowerUp(bool enable);
    void PlayBurningEffect(bool enable);
    void TriggerBreakShield();
    /// The effect of the glove this fish wears (GloveShapes.h); None without one.
    GloveEffect WornGloveEffect() const;
    /// Shield for `seconds` (replaces what is left of a running one).
    void GiveShield(float seconds);
    float DefaultNormalSpeed() const { return Data.FishData.MoveSpeed; }
    float DefaultRushSpeed() const;
    void ResetScale();
    eng::Transform* GetFishBody() const;
    /// The glove's list of collected head ids.
    std::vector<std::string> listFishHead() const;
    void TeleportFishToPos(eng::Vec3 point);
    void RestoreHealth(float amount);
    void CollectHealthBottle(const Collectable& bottle);
    void DropCollectable(TypeCollect collectType, float hpRestore, float maxHealthAdded, float energy,
                         eng::Vec3 pointToDrift);
    eng::Routine ShowFishRemain(bool isPlayerKilled);
    void AddFishHeadByGenerate(int numberOfHead);
    void UpdateScale();
    /// A forward dart of this fish touched `collider`: resolved as a hit of source
    /// Unknow carrying 50 with a new strike hash; isFromDart is true meanwhile, so a
    /// kill made this way fires no further dart. A kill ends the dart at its next
    /// frame (its currentTime goes 1000 s on).
    void TriggerCheckKillFromDart(eng::Collider& collider, FishDartForward& dart);
    /// The damage a contact deals: the attacker's stats for a glove, power strike or
    /// slash; the figure the contact carries for a dart (source Unknow, see
    /// FishProjectiles.h); nothing for the play zone.
    float HitDamage(const Blade::StrikeData& contact) const;
    /// The rush-time walk: each hero skill's rush hook for a frame of `deltaTime` s.
    /// Nothing in a match calls it yet (no rush state is ever entered), so the rush
    /// skills (RushSpawnDart, RushSpawnInk, RushSpawnChillyWave, RushSpawnClone,
    /// GainSpeedRushWhenFullEnergy) stay quiet in play; it is here, tested, for the
    /// day rushing gets a driver.
    void CheckPassiveSkillWhenRush(float deltaTime);
    /// A small clone of this fish joins the field when it is a boss (the match's bots
    /// decide; see MatchContext::CreateCloneBoss).
    void SpawnClone();
    bool IsStrikeCooledDown() const;
    bool IsAbleToStrike(StrikeType strikeType) const;
    void KnockBack(FishBehavior& damageDealer);
    float GetDamageDealFromSource(DamageSource source) const;
    static bool IsDamageSourceFromHero(DamageSource source);
    /// Shows the next queued number (isEnd: the first damage number, then empties).
    void SpawnPointFloat(bool isEnd);
    /// Takes the pick-ups within 2 units.
    void CheckCollectable();

    /// The visual scale the running animation heads for.
    float TargetVisualScale() const;

    /// The match this fish was last initialised in; null outside a match or once the
    /// match has gone.
    MatchContext* Match() const { return link.match.get(); }
    /// What the fish reads of its match: the tuning, the remote values and the run's
    /// pools; outside a match the records' defaults and no pools.
    const GamePlayConfig& Tuning() const { return link.Tuning(); }
    const RemoteConfigData& Remote() const { return link.Remote(); }
    SharedPool* Pools() const { return link.Pools(); }
    /// Where the fish's draws come from: its match's source; outside a match a source
    /// of the fish's own.
    eng::Random& Random() {
        MatchContext* m = Match();
        return m ? m->Random() : ownRandom;
    }

protected:
    /// Per-frame update (runs only while initialised and alive).
    void Update() override;
    /// Called at the end of Strike; nothing in the base.
    virtual void OnStrike(StrikeData strikeData);
    /// The rules a command is taken by. Steering: while the fish is initialised. A
    /// press: when IsAbleToStrike allows it (the strike cooldown, energy for a power
    /// strike).
    virtual bool TakesSteering() const { return isInited; }
    virtual bool TakesPress(StrikeType type) const { return IsAbleToStrike(type); }

    /// One step of the glove-upgrade rule judged at glove level `level`: at 1 a
    /// counter of 4 or more resets and gives 2, at 2 a counter of 6 or more resets and
    /// gives 3, 3 is final; any other level logs "Unexpect curBlade: <level>". Returns
    /// the level the glove should have.
    int UpgradeStep(int level);
    void RebuildBlade();
    /// A pooled object placed at the fish under the match controller's object.
    eng::GameObject* SpawnFromPool(const char* poolName);
    eng::tween::TweenManager& Tweens() const;

private:
    FishLink link;  // the match of the last Init and its pools
    eng::Random ownRandom;
    void ApplyMotion();
    /// Units per second along CurDirection: speed and bonuses less a chill, times the
    /// level's multiplier; never below 0.
    float SwimSpeed() const;
    void TickTimers(float dt);
    eng::tween::TweenId powerTween = 0;
    eng::RoutineHandle remainsRoutine = 0;  // the running remains routine, 0: none
    eng::tween::TweenId deathMoveTween = 0;
};

}  // namespace gb
