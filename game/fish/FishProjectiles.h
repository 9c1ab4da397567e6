// What a fish's skills throw into the arena: the forward dart fired after a kill, the
// floating dart, the ink cloud and the chill wave. Each is a component on a pooled
// object (pools "dartForward", "dartFloating", "inkFloating", "chillyWaveFloating";
// the forward dart's shot effect comes from "dartEffectShoot"). The fish takes one
// from its pool, places it and calls its Init; from then on it runs by itself on
// scaled frame time and goes back to its pool at its timeout (the forward dart also
// after a kill). A projectile touches the hit boxes of fish bodies only (tag
// "FishBody"); rocks, grass and the play zone do not stop it.
//
// Whose it is. `owner` is the fish that made it. Contacts count only while the
// projectile is initialised and its owner is alive. A bot object goes back to its
// pool at death and may come back as another bot while one of its darts still flies,
// so "alive" also means the same fish: the owner's id when the projectile was made.
//
// Damage of darts. A dart's contact is a hit of source Unknow carrying its own figure
// (50 for the forward dart, 30 for the floating dart), resolved by the owner like a
// glove hit: a shield takes it instead, a bot cannot hurt a boss, the owner gains its
// energy on attack and the victim plays its hit effect. Unknow has no damage in the
// attacker's stats, so a dart would never hurt anyone and a hero built around darts
// would have no skill at all; a dart hit therefore deals the figure it carries
// (FishBehavior::HitDamage). It is not a hit of the hero's own glove: no knock-back,
// no hit state, no damage number and no revenge from a bot.
//
// One dart, one strike. Each forward-dart contact draws a new strike hash, so a dart
// can hurt every fish it passes until it kills one. A floating dart draws one hash
// when it is placed, so each floating dart hurts at most one fish, as one strike of
// the glove does. (Sharing one fixed hash among all floating darts would let only the
// first floating-dart hit of a whole match land, since the owner's used hashes are
// emptied only by its Init.)
//
// Ink and chill waves hurt nobody: a fish whose body they touch gets OnFishGotInk or
// OnFishGotChillyWave unless it is dead or shielded (they pass a shield by without
// breaking it). Touching the owner's own body logs "Found Self" and does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Copied.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Collider;
class Engine;
}  // namespace eng

namespace gb {

class FishBehavior;
class SharedPool;

/// Pool names of the projectiles and of the forward dart's shot effect.
struct ProjectilePool {
    static constexpr const char* DartForward = "dartForward";
    static constexpr const char* DartEffectShoot = "dartEffectShoot";
    static constexpr const char* DartFloating = "dartFloating";
    static constexpr const char* InkFloating = "inkFloating";
    static constexpr const char* ChillyWaveFloating = "chillyWaveFloating";
};

/// The figures dart contacts carry (see "Damage of darts" above).
struct DartDamage {
    static constexpr int32_t Forward = 50;
    static constexpr int32_t Floating = 30;
};

/// What every projectile shares: its owner, its timeout and its way back to the pool.
class FishProjectile : public eng::Copied<FishProjectile> {
public:
    float DestroyTimeout = 0;  ///< seconds of scaled time it lives
    float currentTime = 0;     ///< seconds of scaled time since Init
    bool isInit = false;       ///< flying (or floating); false once back in the pool
    eng::Ref<FishBehavior> owner;
    /// The pools it goes back to: its owner's at Begin (they outlive the owner).
    eng::Ref<SharedPool> pools;

    FishProjectile() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::tuple<>(); }

    /// The owner while it is alive and still the fish that made this; null otherwise.
    FishBehavior* LiveOwner() const;
    /// Back to its pool now: deactivated under the pool's container (deactivated where
    /// it is when it came from no pool).
    virtual void ReturnToPool();

protected:
    /// Starts the life of `timeout` seconds for `fish`.
    void Begin(FishBehavior& fish, float timeout);
    /// Per frame while initialised: the clock, Fly, then the timeout.
    void Update() override;
    /// Moves the projectile by one frame of `dt` seconds; nothing in the base.
    virtual void Fly(float dt) { (void)dt; }
    /// A contact while initialised with a live owner; nothing in the base.
    virtual void OnContact(FishBehavior& fish, eng::Collider& other) {
        (void)fish;
        (void)other;
    }
    /// The fish whose body `other` is, when the contact should reach it: the collider is
    /// a fish body, not the owner's own (logs "Found Self"), of a fish alive and not
    /// shielded. Null otherwise.
    FishBehavior* TouchedFish(FishBehavior& fish, eng::Collider& other) const;
    /// Shows `playerMesh` when the projectile is the player's, `botMesh` otherwise.
    static void ShowMesh(eng::GameObject* playerMesh, eng::GameObject* botMesh, bool isFromPlayer);

    void OnTriggerEnter(eng::Collider& other) override;
    /// Deactivated from outside (the end of a match puts every pooled object back):
    /// the projectile stops.
    void OnDisable() override;

private:
    int32_t ownerId = -1;  // the owner's Data.Id at Init
};

/// The dart fired straight ahead after a kill (FireDartPerKill).
class FishDartForward : public eng::Copied<FishDartForward, FishProjectile> {
public:
    float Speed = 0;        ///< units per second of scaled time
    eng::Vec2 Direction{};  ///< in the ground plane (x, z)
    /// The shot effect taken at Init; null once given back.
    eng::GameObject* sfxShot = nullptr;

    FishDartForward() = default;
    static constexpr auto CopiedFields() { return std::tuple<>(); }

    /// Flies from 2 units ahead of where it was placed, along `direction`, at
    /// DartForwardSpeed for DartForwardTimeout seconds; leaves the shot effect at its
    /// start under the arena's root.
    void Init(FishBehavior& fish, eng::Vec2 direction);
    /// The shot effect while it is still this dart's and alive; null otherwise.
    eng::GameObject* ShotEffect() const { return sfxShotLife.expired() ? nullptr : sfxShot; }
    /// The shot effect goes back to its pool first, then the dart.
    void ReturnToPool() override;

protected:
    void Fly(float dt) override;
    /// The owner's TriggerCheckKillFromDart.
    void OnContact(FishBehavior& fish, eng::Collider& other) override;
    /// Deactivated from outside: the shot effect is forgotten (the same sweep of the
    /// pools takes it back), so this dart can never give back one another dart took.
    void OnDisable() override;

private:
    std::weak_ptr<eng::GameObject> sfxShotLife;  // sfxShot is gone when this expires
};

/// A dart left floating where the fish was (RushSpawnDart).
class FishDartFloating : public eng::Copied<FishDartFloating, FishProjectile> {
public:
    /// Editor: the looks of the player's dart and of a bot's dart.
    eng::GameObject* PlayerMesh = nullptr;
    eng::GameObject* BotMesh = nullptr;
    /// The strike hash of this dart's hits, drawn at Init (see the file comment).
    int32_t hash = 0;

    FishDartFloating() = default;
    static constexpr auto CopiedFields() {
        return std::make_tuple(&FishDartFloating::PlayerMesh, &FishDartFloating::BotMesh);
    }

    /// Floats for DartFloatingTimeout seconds.
    void Init(FishBehavior& fish, bool isFromPlayer);

protected:
    /// The owner's OnSwordCollide with {other, 30, Unknow, hash}.
    void OnContact(FishBehavior& fish, eng::Collider& other) override;
};

/// A cloud of ink left where the fish was (RushSpawnInk).
class FishInkFloating : public eng::Copied<FishInkFloating, FishProjectile> {
public:
    FishInkFloating() = default;
    static constexpr auto CopiedFields() { return std::tuple<>(); }

    /// Floats for InkFloatingTimeout seconds.
    void Init(FishBehavior& fish);

protected:
    /// OnFishGotInk on the fish touched (see TouchedFish).
    void OnContact(FishBehavior& fish, eng::Collider& other) override;
};

/// A ring of cold water left where the fish was (RushSpawnChillyWave).
class FishChillyWaveFloating : public eng::Copied<FishChillyWaveFloating, FishProjectile> {
public:
    eng::GameObject* PlayerMesh = nullptr;
    eng::GameObject* BotMesh = nullptr;

    FishChillyWaveFloating() = default;
    static constexpr auto CopiedFields() {
        return std::make_tuple(&FishChillyWaveFloating::PlayerMesh, &FishChillyWaveFloating::BotMesh);
    }

    /// Floats for ChillyWaveTimeout seconds.
    void Init(FishBehavior& fish, bool isFromPlayer);

protected:
    /// OnFishGotChillyWave on the fish touched (see TouchedFish).
    void OnContact(FishBehavior& fish, eng::Collider& other) override;
};

/// Radius of each projectile's trigger, in world units.
struct ProjectileSize {
    static constexpr float DartForward = 0.35f;
    static constexpr float DartFloating = 0.45f;
    static constexpr float InkFloating = 1.6f;
    static constexpr float ChillyWaveFloating = 2.2f;
};

/// Creates the pools of the projectiles and of the shot effect in `pools` when they
/// are missing, from templates of their own (a trigger circle touching fish hit
/// boxes, the component, and for the floating dart and the chill wave a "PlayerMesh"
/// and a "BotMesh" child). Two of each are made at once; a pool grows on demand.
void CreateProjectilePools(SharedPool& pools, eng::Engine& engine);

}  // namespace gb
