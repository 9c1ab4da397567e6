/*
 * Runs one fish of a match, from its placing to its death, and holds the numbers its fights are
 * worked out from: health, energy, kills, points, scale and glove level. TakeCommand turns
 * steering and presses into Move, Stop and Strike; Update then sets the body's speed, counts
 * timers down and catches pick-ups. A glove contact comes back through the renderer into
 * OnSwordCollide, where the attacker damages the victim and, on a death, calls Killed on it and
 * UpdateKill on itself. Init must come first, since isInited and isDead gate movement, strikes and
 * contacts.
 */
#include "game/fish/FishBehavior.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/Constants.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishCore.h"
#include "game/fish/FishRenderer.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/services/AnalyticService.h"
#include "game/boot/SharedPool.h"
#include "game/profile/DevSwitches.h"

namespace gb {

namespace {

// The strike cooldown and the spacing of floating numbers are measured with this clock, while the
// timers in TickTimers run on the engine's deltaTime.
double RealNow(const eng::Component& c) { return c.engine().RealtimeSinceStartup(); }

void PlaySfx(MatchContext* match, const char* name, float volume = 1) {
    if (match) match->PlaySFX(name, volume);
}

}  // namespace

eng::tween::TweenManager& FishBehavior::Tweens() const { return eng::TweenSystem::Of(engine()); }

// --- life -------------------------------------------------------------------------

void FishBehavior::Init(FishBase data, eng::Vec3 position, MatchContext* match_) {
    // Without a match the link carries no pools either, so the code that uses them has to check
    // for null.
    link = FishLink{match_, match_ ? match_->Pools() : nullptr};
    importalTimeout = 0;
    isRushing = false;
    isDead = false;
    pointFloatQueue.clear();
    Data = std::move(data);
    // The score starts at zero even when the data handed in still carries points.
    Data.Point = 0;

    CurKill = 0;
    CurScale = 1;
    CurBladeLevel = 1;
    CurLevel = 1;
    minScale = 1;
    CurSpeed = DefaultNormalSpeed();
    CurLevelUpSpeedMul = 1;
    CurEnergy = MaxEnergy = Data.FishData.MaxEnergy;

    AdditionalScaleFromHam = plusScale = plusSpeed = plusSpeedRush = 0;
    CurDirection = {};
    curPosition = position;
    rushIntervalSkill = 0;
    percentEnegryComsume = 1;
    SkillDuration = 0;
    countReviveFromPassive = 0;
    negativeSpeed = 0;

    Health = MaxHealth = Data.FishData.HP;
    BaseDamage = Damage = Data.FishData.StrikeDamage;
    BasePowerStrikeDamage = PowerStrikeDamage = Data.FishData.PowerStrikeDamage;
    lastStrikeTime = 0;
    isTutorialBot = false;
    remainsDriftTo.reset();
    hitHashes.clear();

    transform().SetPosition(curPosition);

    fishRenderer = gameObject()->GetComponentInChildren<FishRenderer>(true);
    if (!fishRenderer) {
        eng::log::Error("Can't found fishRenderer");
    } else {
        fishRenderer->OnBladeCollide = [this](const Blade::StrikeData& d) { OnSwordCollide(d); };
        fishRenderer->OnFishBodyCollide = [this](eng::Collider& c) { OnBodyCollide(c); };
        fishRenderer->link = link;
        fishRenderer->Init(Data.Name, Data.FishData.Id, Data.BladeData.Id, CurBladeLevel, Data.IsBoss,
                           Data.CountryCode);
        fishRenderer->UpdateHealthBar(1);
    }
    // A fish cleared from the field before this fires (the match left at once) has
    // no body any more: nothing to set.
    Tweens().DelayedCall(
        0.1f,
        [this] {
            if (fishRenderer && fishRenderer->GetFishBody()) SetFishState(FishState::Idle);
        },
        true, this, gameObject()->Weak());
    CheckPassiveSkill();
    isInited = true;
    body = gameObject()->GetComponent<eng::Rigidbody>();
    // A fish put back while it swam (the field cleared at a match's end) comes out of
    // the pool with that speed still on its body: it starts at rest, as a new object
    // does, so no match plays differently for what the one before it left there. Its
    // body also moves to where it is placed at once: a bot handed out again would
    // otherwise stand at the spot it died for the rest of its spawn frame, where the
    // other bots' scans find it (usually beside the fish that killed it).
    if (body) {
        body->SetVelocity({});
        body->Teleport(curPosition.XZ());
    }
    if (fishRenderer) fishRenderer->StopAll();
}

// Puts a new fish record and body on a running fish. Kills, points, glove level, health and the
// grown MaxEnergy stay as they were; speed comes from the new record and energy is filled to the
// old maximum.
void FishBehavior::Continue(FishData fishData) {
    importalTimeout = 0;
    isRushing = false;
    Data.FishData = std::move(fishData);
    CurSpeed = Data.FishData.MoveSpeed;
    CurEnergy = MaxEnergy;
    if (fishRenderer) {
        fishRenderer->ChangeBody(Data.FishData.Id);
        fishRenderer->SetFishState(FishState::Idle, false);
    }
    CheckPassiveSkill();
    isDead = false;
    isInited = true;
}

void FishBehavior::Revive(float timeImportal) {
    // Killed started a routine that ends in ReturnToPool. It has to be stopped here, or the
    // revived fish would be taken off the field in the middle of its new life.
    if (remainsRoutine) StopRoutine(remainsRoutine);
    remainsRoutine = 0;
    CurSpeed = DefaultNormalSpeed();
    Health = MaxHealth;
    if (fishRenderer) fishRenderer->UpdateHealthBar(1);
    CurEnergy = MaxEnergy;
    UpdateEnergy(MaxEnergy);
    importalTimeout = timeImportal;
    isRushing = false;
    isDead = false;
    // Killed cleared this flag, and Update, Move and Strike do nothing until it is set again.
    // Growth, kills and points are left as they were at death.
    isInited = true;
}

void FishBehavior::ReturnToPool() {
    isPlayer = false;
    if (fishRenderer) fishRenderer->ReturnToPool();
    ResetScale();
}

// --- per frame --------------------------------------------------------------------

void FishBehavior::Update() {
    if (!isInited || isDead) return;
    const GameState s = Match() ? Match()->CurState() : GameState::Ready;
    // In the tutorial the fish only swims: timers, floating numbers and pick-ups stand still, and
    // a knock-back or the end of a dash does not change the course set here.
    if (s == GameState::Tututorial) {
        if (useVelocityMoving && body) body->SetVelocity(CurDirection.XZ() * SwimSpeed());
        return;
    }
    if (s != GameState::Playing && s != GameState::End) return;
    ApplyMotion();
    TickTimers(engine().time().deltaTime);
    const double now = RealNow(*this);
    // Despite its name, pointFloatCheckInterval holds the time the last number was shown. Queued
    // numbers come out one at a time, at least half a second apart, so they do not cover one
    // another.
    if (now - pointFloatCheckInterval >= 0.5 && !pointFloatQueue.empty()) {
        SpawnPointFloat(false);
        pointFloatCheckInterval = now;
    }
    CheckCollectable();
}

// Chooses one source of speed per frame. Steering or a dash counts only when no knock-back runs, a
// knock-back with speed left pushes along its own direction, and otherwise the body is brought to
// rest. The knock-back is applied even when useVelocityMoving is off.
void FishBehavior::ApplyMotion() {
    if (!body) return;
    if ((isMoving || powerSpeed > 0) && !isKnockBack) {
        if (useVelocityMoving) body->SetVelocity(CurDirection.XZ() * SwimSpeed());
    } else if (isKnockBack && knockBackSpeed > 0) {
        body->SetVelocity(knockBackDir.XZ() * knockBackSpeed);
    } else if (useVelocityMoving) {
        body->SetVelocity({});
    }
}

float FishBehavior::SwimSpeed() const {
    // A chill takes its part off before the level's multiplier, like the other bonuses.
    return fishcore::SwimSpeed(CurSpeed, plusSpeed, powerSpeed, negativeSpeed, CurLevelUpSpeedMul);
}

void FishBehavior::TickTimers(float dt) {
    if (importalTimeout.Tick(dt)) RunPassiveSkill(SkillEnum::Immortal10s, false);
    // Only the timed bonus goes; growth from sushi and kills is kept in CurScale, so the fish
    // shrinks back to its earned size.
    if (expandSizeTimeout.Tick(dt)) {
        plusScale = 0;
        UpdateScale();
    }
    if (SkillDuration.Tick(dt) && OnEndOfSkillDuration) OnEndOfSkillDuration();
    if (ChillyDebuffDuration.Tick(dt)) negativeSpeed = 0;
}

// --- contacts ---------------------------------------------------------------------

void FishBehavior::OnBodyCollide(eng::Collider& collider) { (void)collider; }

void FishBehavior::OnSwordCollide(const Blade::StrikeData& rec) {
    if (!isInited || isDead || !rec.collider) return;
    eng::GameObject* hit = rec.collider->gameObject();
    if (!hit || hit->tag != TagName::FishBody) return;
    // A glove can touch the body it hangs on, and that contact must not count.
    if (fishRenderer && fishRenderer->fishBody && hit == fishRenderer->fishBody->gameObject()) return;
    FishBehavior* victim = nullptr;
    // The collider sits on the body object, so the search climbs the parents until it meets the
    // one that carries the fish.
    for (eng::GameObject* o = hit; o && !victim; o = o->parent()) victim = o->GetComponent<FishBehavior>();
    if (!victim || victim == this || victim->isDead) return;

    // The glove's effect rides on the glove's own hits (strike, power strike, slash), not a dart's.
    const GloveEffect effect = IsDamageSourceFromHero(rec.dmgSource) ? WornGloveEffect() : GloveEffect::None;
    // Read before the shield is broken, because TriggerBreakShield sets the timeout to zero and
    // the test below would then let this same hit through.
    const bool shielded = victim->importalTimeout > 0;
    if (shielded) victim->TriggerBreakShield();
    if ((!shielded || effect == GloveEffect::Pierce) && (!victim->Data.IsBoss || CanCatchBoss())) {
        // Blade filters repeated colliders, this list filters repeated strikes: once a strike's
        // hash has dealt damage, a further contact with the same hash deals none, even on another
        // fish. The hash is not recorded when a shield takes the hit.
        if (std::find(hitHashes.begin(), hitHashes.end(), rec.hash) != hitHashes.end()) return;
        hitHashes.push_back(rec.hash);
        float damage = HitDamage(rec);
        // Raised before the damage is used, so the energy drained and the points for the hit grow
        // with it.
        if (isPlayer && DevSwitchOn("GameConfig_EnableOneHitKill")) damage *= 10;
        const float energy = Remote().energy_data.value_or(EnergyData{}).energy_added_on_attack;
        AddEnergy(effect == GloveEffect::Charge ? 2 * energy : energy);
        const bool killed = victim->TakeDamage(damage, rec.dmgSource, this);
        // The share is taken from the damage dealt, not from the health the victim had left: a hit
        // of 50 on a fish with 10 left still heals kDrainShare of 50.
        if (effect == GloveEffect::Drain && damage > 0) RestoreHealth(damage * kDrainShare);
        // Every landed strike scores, so a fish that fights the field climbs the board
        // even when another takes the kill.
        if (const int32_t points = fishcore::HitPoints(damage, Tuning().HitPointsPercent); points > 0)
            UpdatePoint(points);
        // TakeDamage only reports that health ran out; dying is started here. The chill is for
        // survivors, since a dead fish has no speed to slow.
        if (killed) {
            victim->Killed(this, false);
            UpdateKill(*victim);
        } else if (effect == GloveEffect::Chill) {
            victim->OnFishGotChillyWave();
        }
    }
    // Reached also when a shield took the hit, so the player hears and feels that the glove
    // connected. A dart gives neither.
    if (isPlayer && IsDamageSourceFromHero(rec.dmgSource)) {
        PlaySfx(Match(), SoundName::CharacterHit);
        if (MatchContext* m = Match()) m->HapticHit();
    }
}

// --- movement ---------------------------------------------------------------------

void FishBehavior::Move(eng::Vec2 direction) {
    if (!isInited || isDead || isKnockBack) return;
    // The renderer can hold steering back for a while; the direction and the isMoving flag then
    // stay as they were.
    if (fishRenderer && fishRenderer->IsMovementInputLocked()) return;
    isMoving = true;
    if (fishRenderer) fishRenderer->SetFishState(FishState::Move, false);
    SetAngle(direction);
}

void FishBehavior::SetAngle(eng::Vec2 direction) {
    // Only the direction is kept, as a unit vector, so a half-pushed stick swims as fast as a
    // fully pushed one.
    const eng::Vec2 d = (direction * 1000000.0f).Normalized();
    CurDirection = eng::Vec3::FromXZ(d);
    CurAngle = eng::Atan2(direction.x, direction.y) * eng::kRad2Deg;
    if (fishRenderer) fishRenderer->currentAngles = CurAngle;
}

void FishBehavior::Stop() {
    // Speed is not touched here. ApplyMotion brings the body to rest on a later frame, unless a
    // dash is still running, which carries on without steering.
    isMoving = false;
    if (fishRenderer) fishRenderer->SetFishState(FishState::Idle, false);
}

void FishBehavior::TeleportFishToPos(eng::Vec3 point) {
    curPosition = point;
    transform().SetPosition(point);
    // The physics body is moved along with the transform, so the two do not stand in different
    // places.
    if (body) body->Teleport(point.XZ());
}

// --- strikes ----------------------------------------------------------------------

bool FishBehavior::IsStrikeCooledDown() const { return RealNow(*this) - lastStrikeTime >= Remote().strike_cooldown; }

bool FishBehavior::IsAbleToStrike(StrikeType strikeType) const {
    if (!IsStrikeCooledDown()) return false;
    // A power strike needs more than half a unit of energy, although Strike takes a whole one.
    return strikeType == StrikeType::Normal || CurEnergy > 0.5f;
}

void FishBehavior::Strike(StrikeData strikeData) {
    if (!isInited || isDead) return;
    // Neither cooldown nor energy is checked in this method; a caller that cares about them has to
    // ask first, as TakePresses does through TakesPress.
    lastStrikeTime = RealNow(*this);
    if (fishRenderer && fishRenderer->fishBody) fishRenderer->fishBody->Strike(strikeData.strikeType, Random());
    // Less than one unit of energy gives a weaker dash: 0.6 reaches 60 % of the dash speed over
    // 0.3 s, while 1 or more gives full speed over 0.5 s. It is read before the energy is paid.
    const float e = std::clamp(CurEnergy, 0.0f, 1.0f);
    if (strikeData.strikeType == StrikeType::Power) {
        auto& tw = Tweens();
        tw.Kill(powerTween);
        eng::tween::TweenOptions o;
        o.ease = eng::tween::Ease::OutQuint;
        o.target = this;
        o.alive = gameObject()->Weak();
        // The tween runs powerSpeed towards the dash speed and leaves it there, so the dash ends
        // only because this sets it back to zero.
        o.onComplete = [this] { powerSpeed = 0; };
        powerTween = tw.To([this] { return powerSpeed; }, [this](float v) { powerSpeed = v; },
                           e * static_cast<float>(Remote().character_dash_speed), e * 0.5f, o);
        UpdateEnergy(CurEnergy - 1);
    }
    OnStrike(strikeData);
}

void FishBehavior::OnStrike(StrikeData strikeData) { (void)strikeData; }

// --- the command --------------------------------------------------------------------

void FishBehavior::TakeCommand() {
    // When steering is not taken, the fish is neither moved nor stopped, so what it was doing goes
    // on.
    if (TakesSteering()) {
        if (Command.steering) Move(Command.steer);
        else Stop();
    }
    TakePresses();
    Channeling(Command.channel);
}

void FishBehavior::TakePresses() {
    // Cleared before striking: a strike may end the match, and whatever runs then must
    // not find the press still pending.
    const bool strike = std::exchange(Command.strike, false);
    const bool power = std::exchange(Command.powerStrike, false);
    // The press is already used up by now: one that TakesPress refuses is lost and does not fire
    // later when the cooldown ends.
    if (strike && TakesPress(StrikeType::Normal)) Strike(StrikeData{StrikeType::Normal});
    if (power && TakesPress(StrikeType::Power)) Strike(StrikeData{StrikeType::Power});
}
void FishBehavior::Channeling(bool enable) { (void)enable; }

float FishBehavior::GetDamageDealFromSource(DamageSource source) const {
    switch (source) {
        case DamageSource::Strike: return Damage;
        case DamageSource::PowerStrike: return PowerStrikeDamage;
        case DamageSource::Slash:
            // The slash is a percentage of the current power strike: 80 % of 50 deals 40. Without
            // slash data the defaults of SlashData apply.
            return PowerStrikeDamage * Remote().slash_data.value_or(SlashData{}).damagePercentage / 100.0f;
        default: return 0;
    }
}

GloveEffect FishBehavior::WornGloveEffect() const {
    return fishRenderer && fishRenderer->blade ? fishRenderer->blade->effect : GloveEffect::None;
}

float FishBehavior::HitDamage(const Blade::StrikeData& contact) const {
    // A dart brings its own figure. For the other sources the attacker's present damage is used,
    // so a level gained between the strike and its contact already counts.
    if (contact.dmgSource == DamageSource::Unknow) return static_cast<float>(contact.damage);
    return GetDamageDealFromSource(contact.dmgSource);
}

bool FishBehavior::IsDamageSourceFromHero(DamageSource source) {
    return source == DamageSource::Strike || source == DamageSource::PowerStrike || source == DamageSource::Slash;
}

// Takes the damage off and answers whether health has run out; the caller must then call Killed,
// as nothing here does. A hit from a hero's glove also brings the flinch, the knock-back, the
// floating number and energy for the victim.
bool FishBehavior::TakeDamage(float damage, DamageSource dmgSource, FishBehavior* damageDealer) {
    Health -= damage;
    if (fishRenderer) fishRenderer->UpdateHealthBar(Health / MaxHealth);
    if (IsDamageSourceFromHero(dmgSource)) {
        if (fishRenderer) fishRenderer->SetFishState(FishState::Hitted, false);
        // A slash does not push, and a deadly hit leaves the movement to the slide that Killed
        // starts.
        if (dmgSource != DamageSource::Slash && damageDealer && Health > 0) KnockBack(*damageDealer);
        // Damage goes to the front and healing to the back, so the newest damage is the next
        // number shown, and SpawnPointFloat finds it first at death.
        pointFloatQueue.push_front({PointType::Dame, static_cast<int32_t>(damage)});
        ++hitsTaken;
        lastHitByPlayer = damageDealer && damageDealer->isPlayer;
        AddEnergy(Remote().energy_data.value_or(EnergyData{}).energy_added_when_being_hit);
    }
    if (dmgSource == DamageSource::Boundary) return Health <= 0;
    if (fishRenderer) fishRenderer->PlayTakeHitEffect();
    return Health <= 0;
}

void FishBehavior::KnockBack(FishBehavior& damageDealer) {
    const KnockBackData kb = Remote().knock_back_data.value_or(KnockBackData{});
    isKnockBack = true;
    eng::Vec3 d = transform().Position() - damageDealer.transform().Position();
    // The push stays in the plane of the water, whatever the heights of the two fish.
    d.y = 0;
    knockBackDir = d.Normalized();
    auto& tw = Tweens();
    // The earlier slide is ended first; its completion would otherwise clear isKnockBack while the
    // new one is still running.
    tw.Kill(knockBackTween);
    // This also keeps the division by the duration below from dividing by zero.
    if (kb.duration <= 0) {  // no tuning: no slide
        knockBackSpeed = 0;
        isKnockBack = false;
        return;
    }
    const float shove = damageDealer.WornGloveEffect() == GloveEffect::Shove ? kShoveDistanceScale : 1.0f;
    // A distance of 2 over 0.5 s without the shove effect starts at 2 * 1.5 / 0.5 = 6 units per
    // second. The tween then eases that speed down to zero, and Move refuses steering until it has
    // finished.
    knockBackSpeed = kb.distance * shove * 1.5f / kb.duration;
    eng::tween::TweenOptions o;
    o.ease = eng::tween::Ease::InCirc;
    o.target = this;
    o.alive = gameObject()->Weak();
    o.onComplete = [this] { isKnockBack = false; };
    knockBackTween = tw.To([this] { return knockBackSpeed; }, [this](float v) { knockBackSpeed = v; }, 0.0f,
                           kb.duration, o);
}

// --- energy, food, health ---------------------------------------------------------

void FishBehavior::UpdateEnergy(float value) { CurEnergy = fishcore::ClampEnergy(value, MaxEnergy); }
void FishBehavior::AddEnergy(float value) { UpdateEnergy(CurEnergy + value); }

void FishBehavior::CollectShushi() {
    AddScale(Tuning().ScalePerSushi);
    CheckPassiveSkillPerSushi();
}

void FishBehavior::CollectAlgae() { CheckPassiveSkillPerAlgae(); }

void FishBehavior::CheckCollectable() {
    const eng::Vec3 pos = transform().Position();
    for (Collectable* c : FindCatchable(engine(), pos, kCatchRadius)) {
        if (!c->CanCatch()) continue;
        if (isPlayer) PlaySfx(Match(), SoundName::TakeCoinSFX);
        UpdateEnergy(CurEnergy + c->EnergyValue);
        RestoreHealth(c->HealthValue);
        UpdatePoint(c->PointValue);
        switch (c->CollectType) {
            case TypeCollect::HealthBottle:
            case TypeCollect::BigHealthBottle: CollectHealthBottle(*c); break;
            case TypeCollect::Sushi: CollectShushi(); break;
            default: break;
        }
        // Caught last, after its values have been read.
        c->Catch(pos);
    }
}

void FishBehavior::RestoreHealth(float amount) {
    // The number shown is the amount offered, not the part that fits under the maximum. At full
    // health nothing is queued.
    if (Health < MaxHealth) pointFloatQueue.push_back({PointType::Heal, static_cast<int32_t>(amount)});
    Health = fishcore::ClampHealth(Health + amount, MaxHealth);
    if (fishRenderer) fishRenderer->UpdateHealthBar(Health / MaxHealth);
}

void FishBehavior::CollectHealthBottle(const Collectable& bottle) {
    // A cap of 0 means the record does not set one: bottles then raise the maximum
    // freely instead of wiping it out.
    MaxHealth = fishcore::MaxHealthAfterBottle(MaxHealth, bottle.MaxHealthValue, Remote().character_hp_cap);
    // The maximum is raised first, so the healing can fill the room just gained.
    RestoreHealth(bottle.HealthValue);
    if (isPlayer) GameAnalytics::LogBattleCollectHealth(Match() ? Match()->MatchStartedCount() : 0);
}

// --- points and floating numbers ----------------------------------------------------

void FishBehavior::UpdatePoint(int32_t point) {
    // Holds the latest points from any source, hits and pick-ups included, not only from kills.
    lastPointFishKilled = point;
    Data.AddPoint(point);
}

void FishBehavior::SpawnPointFloat(bool isEnd) {
    if (pointFloatQueue.empty()) return;
    PointFloat p;
    if (!isEnd) {
        p = pointFloatQueue.front();
        pointFloatQueue.pop_front();
    } else {
        // At death only the newest damage number is still shown; the rest is thrown away, so that
        // no number is left over for the fish's next life.
        auto it = std::find_if(pointFloatQueue.begin(), pointFloatQueue.end(),
                               [](const PointFloat& f) { return f.Type == PointType::Dame; });
        const bool found = it != pointFloatQueue.end();
        if (found) p = *it;
        pointFloatQueue.clear();
        if (!found) return;
    }
    MatchContext* m = Match();
    if (!m || p.Type == PointType::Score) return;
    const char* prefix = p.Type == PointType::Heal ? "+" : "-";
    m->ShowFloatingText(p.Type, prefix + std::to_string(p.Point), transform().Position() + eng::Vec3{0, 3, 0},
                        &transform());
}

// --- kills and growth ---------------------------------------------------------------

int FishBehavior::UpgradeStep(int level) {
    const fishcore::GloveStep step = fishcore::UpgradeStep(level, CurFishNeedForUpgrade);
    if (!step.known) eng::log::Error("Unexpect curBlade: {}", level);
    // The counter is kept as the step returns it, so progress towards the next glove carries over
    // to the next kill.
    CurFishNeedForUpgrade = step.counter;
    return step.level;
}

void FishBehavior::RebuildBlade() {
    if (fishRenderer) fishRenderer->CreateBlade(Data.BladeData.Id, CurBladeLevel, true);
}

void FishBehavior::UpdateKill(FishBehavior& fishKilled) {
    // Counted before anything else, because the points and the level record below are looked up
    // with the new number of kills. A boss is one kill here, while its worth towards the next
    // glove comes from HeadsOfKill.
    CurKill += 1;
    CurFishNeedForUpgrade += fishcore::HeadsOfKill(fishKilled.Data.IsBoss);
    const auto& cfg = Tuning();
    // Only bots take a bounty: the player already leads the kills, and a share of its
    // victims would only widen the gap. A bot that wins its duels becomes the rival on
    // the board, and bringing it down takes its points off the board.
    UpdatePoint(fishcore::KillPoints(cfg.GetFishPoint(CurKill), fishKilled.Data.Point, fishKilled.Data.IsBoss,
                                     isPlayer ? 0 : cfg.BotKillBountyPercent, cfg.BossKillPoints));
    UpdatePropertiesByKill(CurKill);
    CheckPassiveSkillPerKill(fishKilled);
    const int level = UpgradeStep(CurBladeLevel);
    // The glove is made anew only when its level changed.
    if (level != CurBladeLevel) {
        CurBladeLevel = level;
        RebuildBlade();
        UpgradeFishSword();
    }
}

bool FishBehavior::CanCatchBoss() { return true; }
void FishBehavior::UpgradeFishSword() {}

void FishBehavior::UpdatePropertiesByKill(int32_t kill) {
    const LevelUpData* found = Remote().GetLevelUpDataByKill(kill);
    // A kill count with no record of its own changes nothing.
    if (!found) return;
    bool levelledUp = false;
    const fishcore::LevelStats next = fishcore::StatsAtStep({CurLevel, MaxEnergy, Damage, PowerStrikeDamage, CurScale,
                                                             CurLevelUpSpeedMul},
                                                            *found, BaseDamage, BasePowerStrikeDamage, levelledUp);
    if (levelledUp) {
        if (fishRenderer) fishRenderer->PlayLevelUpEffect();
        if (isPlayer) GameAnalytics::LogBattleLevelUp(Match() ? Match()->MatchStartedCount() : 0);
        MaxEnergy = next.maxEnergy;
        // A level gained refills the energy to its new maximum. Damage, scale and speed below are
        // taken over even when the level stayed the same.
        UpdateEnergy(MaxEnergy);
    }
    CurScale = next.scale;
    CurLevel = next.level;
    Damage = next.damage;
    PowerStrikeDamage = next.powerStrikeDamage;
    UpdateScale();
    CurLevelUpSpeedMul = next.speedMul;
}

void FishBehavior::AddScale(float scale) {
    CurScale = fishcore::GrownScale(CurScale, scale, Data.IsBoss ? Tuning().MaxScaleBoss : Tuning().MaxScale);
    UpdateScale();
}

float FishBehavior::TargetVisualScale() const {
    // std::clamp needs its low bound not to be above its high one. If the configured maximum were
    // 0.8 with a minScale of 1, the upper bound becomes 1.
    const float hi = std::max(minScale, Remote().character_max_scale);
    return std::clamp(CurScale + plusScale + AdditionalScaleFromHam, minScale, hi);
}

void FishBehavior::UpdateScale() {
    const float target = TargetVisualScale();
    auto& tw = Tweens();
    // Two sequences would both write the scale, so the running one is stopped and the new one
    // starts from the size the fish has now.
    tw.Kill(characterScaleSeq);
    eng::Transform* t = &transform();
    auto get = [t] { return t->LocalScale().x; };
    auto set = [t](float s) { t->SetLocalScale({s, s, s}); };
    eng::tween::Sequence seq;
    // The fish overshoots and settles: for a target of 1.5 it swells to 1.8 in 0.5 s and comes
    // back to 1.5 in 0.3 s.
    seq.Append(eng::tween::Tweener::To(get, set, 1.2f * target, 0.5f));
    seq.Append(eng::tween::Tweener::To(get, set, target, 0.3f));
    eng::tween::TweenOptions o;
    o.target = this;
    o.alive = gameObject()->Weak();
    characterScaleSeq = tw.Play(std::move(seq), o);
}

void FishBehavior::ResetScale() {
    CurScale = 1;
    // Stopped before the scale is set, or the sequence would go on resizing a fish that is already
    // back in the pool.
    Tweens().Kill(characterScaleSeq);
    characterScaleSeq = 0;
    transform().SetLocalScale({1, 1, 1});
}

void FishBehavior::AddFishHeadByGenerate(int numberOfHead) {
    const int start = CurBladeLevel;
    int level = start;
    for (int i = 0; i < numberOfHead; ++i) {
        CurKill += 1;
        CurFishNeedForUpgrade += 1;
        const int next = UpgradeStep(start);  // judged against the level held at the call
        if (next != start) level = next;
    }
    // Points are given once, for the final count: three heads on a fish with no kills add
    // GetFishPoint(3), not the sum for 1, 2 and 3. The glove is likewise rebuilt once at most.
    UpdatePoint(Tuning().GetFishPoint(CurKill));
    if (level != start) {
        CurBladeLevel = level;
        RebuildBlade();
    }
}

// --- death, revive ------------------------------------------------------------------

void FishBehavior::Killed(FishBehavior* killer, bool isPlayerKilled) {
    // A death without a killer has neither the slide nor the sound.
    if (killer) {
        eng::Vec3 away = transform().Position() - killer->transform().Position();
        away.y = 0;
        // The slide goes 10 units straight away from the killer. It moves the transform itself, as
        // Update no longer drives a dead fish.
        const eng::Vec3 to = transform().Position() + away.Normalized() * 10.0f;
        eng::Transform* t = &transform();
        eng::tween::TweenOptions o;
        o.ease = eng::tween::Ease::OutCubic;
        o.target = this;
        o.alive = gameObject()->Weak();
        Tweens().Kill(deathMoveTween);
        deathMoveTween = Tweens().To([t] { return t->Position(); }, [t](eng::Vec3 p) { t->SetPosition(p); }, to, 0.5f,
                                     o);
        float volume = 1;
        if (FishBehavior* player = Match() ? Match()->PlayerFish() : nullptr) {
            const float dist = eng::Vec3::Distance(transform().Position(), player->transform().Position());
            // Full volume within 5 units of the player's fish, then falling with distance: 0.25 at
            // 20 units. A distance of zero is kept out of the division.
            volume = dist > 0 ? eng::Clamp01(5.0f / dist) : 1.0f;
        }
        PlaySfx(Match(), SoundName::FishSlash, volume);
    }
    if (fishRenderer) fishRenderer->SetFishState(FishState::Dead, false);
    CheckPassiveSkillWhenDie();
    isInited = false;
    isDead = true;
    if (body) body->SetVelocity({});
    SpawnPointFloat(true);
    // The handle is kept so that Revive can stop the routine before it gives the fish back.
    remainsRoutine = StartRoutine(ShowFishRemain(isPlayerKilled));
}

eng::Routine FishBehavior::ShowFishRemain(bool isPlayerKilled) {
    co_await eng::WaitSeconds(0.25f);
    SharedPool* shared = Pools();
    eng::PoolManager* pools = shared ? shared->Manager() : nullptr;
    // The spill is worked out from the level the fish died at, which still holds because the fish
    // has not gone back to the pool yet.
    const std::vector<SpillItem> items = SpillList(Remote(), CurLevel, isTutorialBot);
    if (isTutorialBot) {
        if (pools) co_await ISpillRemains(*pools, Random(), items, gameObject()->Weak(), 0.0f, remainsDriftTo);
        ReturnToPool();
        co_return;
    }
    if (pools) co_await ISpillRemains(*pools, Random(), items, gameObject()->Weak(), 0.1f);
    // A fish killed as the player stays two seconds longer, which leaves time for a revive to stop
    // this routine.
    if (isPlayerKilled) co_await eng::WaitSeconds(2.0f);
    ReturnToPool();
}

void FishBehavior::DropCollectable(TypeCollect collectType, float hpRestore, float maxHealthAdded, float energy,
                                   eng::Vec3 pointToDrift) {
    (void)energy;  // spilt pick-ups carry no energy
    SharedPool* shared = Pools();
    if (!shared || !shared->Manager()) return;
    // The gb:: is needed, since the member of the same name hides the free function and the call
    // would look for it in this class.
    gb::DropCollectable(*shared->Manager(), SpillItem{collectType, hpRestore, maxHealthAdded}, *gameObject(),
                        pointToDrift);
}

void FishBehavior::ReviveAndResetCurrentBladeProgress() {
    MatchContext* m = Match();
    // A match that is over must not bring the fish back. With no match at all the check is passed
    // and only the glove part below is done.
    if (m && m->CurState() != GameState::Playing) {
        eng::log::Info("ReviveOncePerGame: the match ended before the revive");
        return;
    }
    if (m) m->ReviveFromPassiveSkill();
    // Progress towards the next glove is lost, but the glove level is kept and the glove is
    // rebuilt at it.
    CurFishNeedForUpgrade = 0;
    RebuildBlade();
}

// --- small operations -------------------------------------------------------------------

void FishBehavior::SetFishState(FishState state) {
    if (fishRenderer) fishRenderer->SetFishState(state, false);
}
void FishBehavior::PowerUp(bool enable) {
    if (fishRenderer) fishRenderer->PlayPowerUpEffect(enable);
}
void FishBehavior::PlayBurningEffect(bool enable) {
    if (fishRenderer) fishRenderer->PlayBurningEffect(enable);
}
void FishBehavior::TriggerBreakShield() {
    importalTimeout = 0;
    if (fishRenderer) fishRenderer->SetShield(false);
}
float FishBehavior::DefaultRushSpeed() const {
    const MatchContext* m = Match();
    // Outside a match the rush speed is used unscaled.
    return Data.FishData.RushSpeed * (m ? m->RushRatio() : 1.0f);
}
eng::Transform* FishBehavior::GetFishBody() const {
    return fishRenderer && fishRenderer->fishBody ? &fishRenderer->fishBody->transform() : nullptr;
}
std::vector<std::string> FishBehavior::listFishHead() const {
    return fishRenderer && fishRenderer->blade ? fishRenderer->blade->headListCache : std::vector<std::string>{};
}

}  // namespace gb
