/*
 * Runs the life of a thrown object from its Init to its return to the pool. Each Init goes through
 * Begin, which records the owner and sets `isInit`; that flag then gates both the frame update and
 * the contacts. A frame advances the clock, moves the object and checks the timeout, while a
 * contact is passed on only if the owner still counts as live. Darts hand their contacts to the
 * owner to resolve, whereas ink and chill waves look up the touched fish and call it directly.
 * CreateProjectilePools supplies the templates, with the trigger and the matching component
 * already on them.
 */
#include "game/fish/FishProjectiles.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/boot/SharedPool.h"
#include "game/core/Constants.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishRenderer.h"

namespace gb {

namespace {

/// Darts, clouds and waves find fish hit boxes and nothing else.
constexpr uint16_t kProjectileCategory = PhysicsCategory::Strike;
constexpr uint16_t kProjectileMask = PhysicsCategory::FishHitBox;

/// How far ahead of the fish a forward dart starts: clear of the fish's own body.
constexpr float kDartForwardLead = 2;

}  // namespace

// --- the shared part ----------------------------------------------------------------

FishBehavior* FishProjectile::LiveOwner() const {
    FishBehavior* fish = owner.get();
    // The id is compared as well because a fish object can be reused: a dart made by fish 7 has no
    // live owner once that object carries id 8.
    if (!fish || fish->isDead || !fish->isInited || fish->Data.Id != ownerId) return nullptr;
    return fish;
}

// Resets everything a previous flight left on the pooled object, the clock above all. A derived
// Init calls this before it uses `pools`, which still belongs to the last owner until then.
void FishProjectile::Begin(FishBehavior& fish, float timeout) {
    owner = &fish;
    pools = fish.Pools();
    ownerId = fish.Data.Id;
    DestroyTimeout = timeout;
    currentTime = 0;
    isInit = true;
}

void FishProjectile::Update() {
    if (!isInit) return;
    const float dt = engine().time().deltaTime;
    currentTime += dt;
    // The move comes before the timeout check, so the last frame still flies. With a timeout of 1
    // s and frames of 0.4 s the projectile goes back on the third frame, at 1.2 s. The call is
    // virtual, so a forward dart also gives up its shot effect here.
    Fly(dt);
    if (currentTime >= DestroyTimeout) ReturnToPool();
}

void FishProjectile::ReturnToPool() {
    // Cleared first, so that a contact reported while the object is being put away is ignored.
    isInit = false;
    SharedPool* shared = pools.get();
    if (shared && shared->Manager()) shared->Return(gameObject());
    else gameObject()->SetActive(false);
}

void FishProjectile::OnTriggerEnter(eng::Collider& other) {
    if (!isInit) return;
    if (FishBehavior* fish = LiveOwner()) OnContact(*fish, other);
}

void FishProjectile::OnDisable() { isInit = false; }

FishBehavior* FishProjectile::TouchedFish(FishBehavior& fish, eng::Collider& other) const {
    eng::GameObject* hit = other.gameObject();
    if (!hit || hit->tag != TagName::FishBody) return nullptr;
    // Compared by game object, since the collider that was hit belongs to the body and not to the
    // fish itself.
    if (fish.fishRenderer && fish.fishRenderer->fishBody && fish.fishRenderer->fishBody->gameObject() == hit) {
        eng::log::Info("Found Self");
        return nullptr;
    }
    FishBehavior* victim = nullptr;
    // The hit box sits on the body, so the fish component is looked for on the hit object and then
    // on each parent in turn; the nearest one wins.
    for (eng::GameObject* o = hit; o && !victim; o = o->parent()) victim = o->GetComponent<FishBehavior>();
    if (!victim || victim->isDead || !victim->CanCatch()) return nullptr;
    return victim;
}

void FishProjectile::ShowMesh(eng::GameObject* playerMesh, eng::GameObject* botMesh, bool isFromPlayer) {
    if (playerMesh) playerMesh->SetActive(isFromPlayer);
    if (botMesh) botMesh->SetActive(!isFromPlayer);
}

// --- forward dart ---------------------------------------------------------------------

void FishDartForward::Init(FishBehavior& fish, eng::Vec2 direction) {
    const auto& cfg = fish.Tuning();
    Begin(fish, cfg.DartForwardTimeout);
    Direction = direction;
    Speed = cfg.DartForwardSpeed;
    // `Direction` is used as given, so it needs unit length for the lead and the speed to hold: a
    // vector of length 0.5 would start the dart 1 unit ahead and fly it at half speed.
    transform().SetPosition(transform().Position() + eng::Vec3::FromXZ(Direction * kDartForwardLead));

    SharedPool* shared = pools.get();
    sfxShot = shared ? shared->Get(ProjectilePool::DartEffectShoot) : nullptr;
    if (!sfxShot) return;
    // The raw pointer alone cannot tell whether the effect has been destroyed; ShotEffect checks
    // this weak handle before it hands the pointer out.
    sfxShotLife = sfxShot->Weak();
    sfxShot->transform().SetLocalRotation(eng::Quat{});
    MatchContext* match = fish.Match();
    sfxShot->SetParent(match ? match->EffectParent() : nullptr, true);
    sfxShot->transform().SetPosition(transform().Position());
}

void FishDartForward::Fly(float dt) {
    transform().SetPosition(transform().Position() + eng::Vec3::FromXZ(Direction * (Speed * dt)));
}

void FishDartForward::OnContact(FishBehavior& fish, eng::Collider& other) {
    // Nothing here ends the dart on contact. It passes itself along so that the fish can send it
    // back.
    fish.TriggerCheckKillFromDart(other, *this);
}

void FishDartForward::ReturnToPool() {
    // Read before `sfxShot` is cleared, because ShotEffect returns that very field. The effect
    // also has to go back before the dart does: deactivating the dart runs OnDisable, which
    // forgets the effect, and it would then stay in the arena.
    eng::GameObject* shot = ShotEffect();
    sfxShot = nullptr;
    if (shot) {
        SharedPool* shared = pools.get();
        if (shared && shared->Manager()) shared->Return(shot);
        else shot->SetActive(false);
    }
    FishProjectile::ReturnToPool();
}

void FishDartForward::OnDisable() {
    FishProjectile::OnDisable();
    sfxShot = nullptr;
}

// --- floating dart, ink cloud, chill wave ---------------------------------------------------

void FishDartFloating::Init(FishBehavior& fish, bool isFromPlayer) {
    Begin(fish, fish.Tuning().DartFloatingTimeout);
    // Drawn once and sent with every contact of this dart. It comes from the fish's own random
    // source, so adding or removing a draw here shifts every later draw from that source.
    hash = fish.Random().Range(0, 2147483647);
    ShowMesh(PlayerMesh, BotMesh, isFromPlayer);
}

void FishDartFloating::OnContact(FishBehavior& fish, eng::Collider& other) {
    fish.OnSwordCollide(Blade::StrikeData{&other, DartDamage::Floating, DamageSource::Unknow, hash});
}

void FishInkFloating::Init(FishBehavior& fish) { Begin(fish, fish.Tuning().InkFloatingTimeout); }

// `fish` serves only to rule out the owner's own body. No hash is involved, so a fish that leaves
// the cloud and touches it again is told again.
void FishInkFloating::OnContact(FishBehavior& fish, eng::Collider& other) {
    if (FishBehavior* victim = TouchedFish(fish, other)) victim->OnFishGotInk();
}

void FishChillyWaveFloating::Init(FishBehavior& fish, bool isFromPlayer) {
    Begin(fish, fish.Tuning().ChillyWaveTimeout);
    ShowMesh(PlayerMesh, BotMesh, isFromPlayer);
}

void FishChillyWaveFloating::OnContact(FishBehavior& fish, eng::Collider& other) {
    if (FishBehavior* victim = TouchedFish(fish, other)) victim->OnFishGotChillyWave();
}

// --- pools ------------------------------------------------------------------------------------

namespace {

eng::GameObject* MakeTemplate(eng::Engine& engine, const char* name, float radius) {
    eng::GameObject* t = engine.CreateTemplate(name);
    auto* c = t->AddComponent<eng::Collider>();
    c->radius = radius;
    c->isTrigger = true;
    c->category = kProjectileCategory;
    c->mask = kProjectileMask;
    return t;
}

template <typename P>
eng::GameObject* WithMeshes(eng::Engine& engine, eng::GameObject* t) {
    // `P` must list both meshes in its CopiedFields. Otherwise a pooled copy would start with null
    // pointers and ShowMesh would show neither look.
    auto* p = t->AddComponent<P>();
    p->PlayerMesh = engine.CreateObject("PlayerMesh", t);
    p->BotMesh = engine.CreateObject("BotMesh", t);
    return t;
}

constexpr eng::PoolSettings kProjectilePoolSettings{2, 1, 0};

}  // namespace

void CreateProjectilePools(SharedPool& pools, eng::Engine& engine) {
    // The pool is looked up before `make` runs, so a second call builds no spare templates. `make`
    // is a plain function pointer, which is why the lambdas below capture nothing and receive the
    // engine as an argument.
    auto add = [&pools](const char* name, eng::GameObject* (*make)(eng::Engine&), eng::Engine& e) {
        if (!pools.HasPool(name)) pools.CreatePool(name, *make(e), kProjectilePoolSettings);
    };
    add(
        ProjectilePool::DartForward,
        [](eng::Engine& e) {
            eng::GameObject* t = MakeTemplate(e, ProjectilePool::DartForward, ProjectileSize::DartForward);
            t->AddComponent<FishDartForward>();
            return t;
        },
        engine);
    // A bare template without collider or component: it touches nothing and has no timeout of its
    // own, so the dart that took it has to give it back.
    add(
        ProjectilePool::DartEffectShoot,
        [](eng::Engine& e) { return e.CreateTemplate(ProjectilePool::DartEffectShoot); }, engine);
    add(
        ProjectilePool::DartFloating,
        [](eng::Engine& e) {
            return WithMeshes<FishDartFloating>(e, MakeTemplate(e, ProjectilePool::DartFloating,
                                                                ProjectileSize::DartFloating));
        },
        engine);
    add(
        ProjectilePool::InkFloating,
        [](eng::Engine& e) {
            eng::GameObject* t = MakeTemplate(e, ProjectilePool::InkFloating, ProjectileSize::InkFloating);
            t->AddComponent<FishInkFloating>();
            return t;
        },
        engine);
    add(
        ProjectilePool::ChillyWaveFloating,
        [](eng::Engine& e) {
            return WithMeshes<FishChillyWaveFloating>(e, MakeTemplate(e, ProjectilePool::ChillyWaveFloating,
                                                                      ProjectileSize::ChillyWaveFloating));
        },
        engine);
}

}  // namespace gb
