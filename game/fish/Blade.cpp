/*
 * Arms a glove's trigger collider for a strike and passes the colliders it touches to
 * TriggerEnterEvent, at most once per collider and strike. Strike stores the damage, source and
 * hash that OnTriggerEnter later puts into the report, so they belong to the latest strike.
 * ReturnToPool sets isDestroy, which silences contacts until Init clears it. WearShapeOf changes
 * only the hit area, not the strike.
 */
#include "game/fish/Blade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenSystem.h"
#include "game/boot/SharedPool.h"

namespace gb {

void Blade::FindCollider() {
    if (!bladeCollider) bladeCollider = gameObject()->GetComponent<eng::Collider>();
}

void Blade::Awake() {
    FindCollider();
    if (bladeCollider) bladeCollider->SetEnabled(false);
}

void Blade::Init(int level, bool isOnTop) {
    (void)isOnTop;
    headListCache.clear();
    bladeLevel = level;
    // Level 1 gives 3 heads, level 3 gives 7.
    bladeMaxHead = level * 2 + 1;
    isDestroy = false;
    isForce = false;
    headList.clear();
    strikedIDs.clear();
}

void Blade::Strike(StrikeType strikeType, int32_t strikeHash) {
    FindCollider();
    const auto& rc = link.Remote();
    if (strikeType == StrikeType::Normal) {
        currentDamage = rc.character_damage;
        currentDmgSource = DamageSource::Strike;
    } else {
        currentDamage = rc.character_powerstrike_damage;
        currentDmgSource = DamageSource::PowerStrike;
    }
    hash = strikeHash;
    strikedIDs.clear();
    auto& tweens = eng::TweenSystem::Of(engine());
    // A delayed arming left from the previous strike is dropped, or it would open the collider on
    // the old strike's timing.
    tweens.Kill(armCall);
    armCall = 0;
    if (!bladeCollider) return;
    if (strikeType == StrikeType::Power) {
        bladeCollider->SetEnabled(true);
    } else {
        eng::Collider* c = bladeCollider;
        armCall = tweens.DelayedCall(
            0.1f, [c] { c->SetEnabled(true); }, true, this, gameObject()->Weak());
    }
}

void Blade::DisableCollider() {
    // The pending call goes first: a Normal strike stopped within its first 0.1 s would otherwise
    // switch the collider on again afterwards.
    eng::TweenSystem::Of(engine()).Kill(armCall);
    armCall = 0;
    if (bladeCollider) bladeCollider->SetEnabled(false);
}

void Blade::OnTriggerEnter(eng::Collider& other) {
    if (isDestroy) return;
    const double now = engine().RealtimeSinceStartup();
    // One cooldown serves rock, tree and grass together. With a cooldown of 1, a rock hit at 10.0
    // s is counted, a tree at 10.5 s is not, and grass at 11.2 s is.
    if (now - lastEnvironmentHitTriggerTime > environmentHitEffectCoolDown) {
        const std::string& t = other.gameObject()->tag;
        if (t == "EnvironmentRock" || t == "EnvironmentTree" || t == "EnvironmentGrass") {
            ++environmentEffectsPlayed;
            lastEnvironmentHitTriggerTime = now;
        }
    }
    if (std::find(strikedIDs.begin(), strikedIDs.end(), &other) != strikedIDs.end()) return;
    strikedIDs.push_back(&other);
    if (TriggerEnterEvent) TriggerEnterEvent(StrikeData{&other, currentDamage, currentDmgSource, hash});
}

void Blade::ReturnToPool() {
    TriggerEnterEvent = nullptr;
    isDestroy = true;
    DisableCollider();
    if (SharedPool* pools = link.Pools()) pools->Return(gameObject());
}

void Blade::WearShapeOf(const Blade* worn) {
    FindCollider();
    if (!bladeCollider) return;
    eng::Collider& own = *bladeCollider;
    // Saved only the first time; a later call would store a previous wearer's area as the
    // original.
    if (!madeWith_) madeWith_ = Area{own.shape, own.radius, own.halfExtents, own.offset, own.angleDeg};
    const eng::Collider* area = worn ? worn->gameObject()->GetComponent<eng::Collider>() : nullptr;
    if (area) {
        // The worn glove's area is given in its own frame; bring its centre into ours.
        const eng::Vec3 centre = transform().InverseTransformPoint(
            worn->transform().TransformPoint({area->offset.x, 0, area->offset.y}));
        own.shape = area->shape;
        own.radius = area->radius;
        own.halfExtents = area->halfExtents;
        own.offset = {centre.x, centre.z};
        own.angleDeg = area->angleDeg;
    } else {
        own.shape = madeWith_->shape;
        own.radius = madeWith_->radius;
        own.halfExtents = madeWith_->halfExtents;
        own.offset = madeWith_->offset;
        own.angleDeg = madeWith_->angleDeg;
    }
    own.Refresh();
}

void Blade::SetListHead(std::vector<eng::GameObject*> heads) {
    for (eng::GameObject* h : heads) {
        h->SetParent(gameObject(), false);
        h->transform().SetLocalPosition({});
        h->transform().SetLocalRotation({});
        h->transform().SetLocalScale({1, 1, 1});
    }
    headList = std::move(heads);
}

void Blade::ClearListHeadGo() {
    for (eng::GameObject* h : headList) {
        // A clone's heads are destroyed with it, while other heads go back to the pool they are
        // shared from.
        if (isClone) engine().Destroy(h);
        else if (SharedPool* pools = link.Pools()) pools->Return(h);
    }
    headList.clear();
}

}  // namespace gb
