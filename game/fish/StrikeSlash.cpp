/*
 * Throws a slash off the body and brings it back. Awake records the parent and resting pose that
 * Recall restores, so it must run first. Fire arms the collider, detaches the object and starts
 * two tweens of equal length, one for position and one for scale. During the flight OnTriggerEnter
 * passes each newly touched collider to TriggerEnterEvent with the hash given to Fire. The end of
 * the position tween calls Recall.
 */
#include "game/fish/StrikeSlash.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenSystem.h"

namespace gb {

void StrikeSlash::Awake() {
    storedLocalPosition = transform().LocalPosition();
    storedLocalRotation = transform().LocalRotation();
    bladeCollider = gameObject()->GetComponent<eng::Collider>();
    if (bladeCollider) bladeCollider->SetEnabled(false);
    parent = gameObject()->parent();
    if (parent) parentLife = parent->Weak();
}

void StrikeSlash::Fire(int32_t strikeHash) {
    strikedIDs.clear();
    hash = strikeHash;
    const SlashData slash = link.Remote().slash_data.value_or(SlashData{});
    // Speed is a rate: 4 gives a flight of 0.25 seconds, and zero or less gives a duration of 0
    // instead of a division by zero.
    const float duration = slash.speed > 0 ? 1.0f / slash.speed : 0.0f;
    if (bladeCollider) bladeCollider->SetEnabled(true);
    gameObject()->SetParent(nullptr, true);
    eng::Vec3 to = transform().Position();
    if (target) {
        target->SetLocalPosition({target->LocalPosition().x, target->LocalPosition().y, slash.range});
        to = target->Position();
    }
    flying = true;
    ++timesFired;
    auto& tweens = eng::TweenSystem::Of(engine());
    tweens.Kill(moveTween);
    tweens.Kill(scaleTween);
    eng::Transform* t = &transform();
    eng::tween::TweenOptions move;
    move.target = this;
    move.alive = gameObject()->Weak();
    move.onComplete = [this] { Recall(); };
    moveTween = tweens.To([t] { return t->Position(); }, [t](eng::Vec3 p) { t->SetPosition(p); }, to, duration, move);
    eng::tween::TweenOptions grow;
    grow.ease = eng::tween::Ease::Linear;
    grow.target = this;
    grow.alive = gameObject()->Weak();
    grow.onComplete = [t] { t->SetLocalScale({1, 1, 1}); };
    scaleTween = tweens.To([t] { return t->LocalScale(); }, [t](eng::Vec3 s) { t->SetLocalScale(s); },
                           eng::Vec3{slash.radius, slash.radius, slash.radius}, duration, grow);
}

void StrikeSlash::Recall() {
    flying = false;
    if (bladeCollider) bladeCollider->SetEnabled(false);
    // parent is a plain pointer, so parentLife is asked first; if the body is gone, the slash
    // stays detached.
    if (!parentLife.expired()) gameObject()->SetParent(parent, false);
    transform().SetLocalPosition(storedLocalPosition);
    transform().SetLocalRotation(storedLocalRotation);
}

void StrikeSlash::OnTriggerEnter(eng::Collider& other) {
    if (std::find(strikedIDs.begin(), strikedIDs.end(), &other) != strikedIDs.end()) return;
    strikedIDs.push_back(&other);
    if (TriggerEnterEvent) TriggerEnterEvent(Blade::StrikeData{&other, 0, DamageSource::Slash, hash});
}

}  // namespace gb
