/*
 * Runs the shrinking circle from UpdatePlayZone, the one call that moves its clock. Each call
 * advances the shrink in progress, starts the next round once the clock reaches shrinkInterval ×
 * currentShrinkRound, and reports the size. currentShrinkRound names the next round to start, so
 * the target and next-radius methods look ahead of a running shrink. Targets are scaled from
 * originalScale, which OnEnable takes from the object.
 */
#include "game/arena/PlayZone.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gb {

void PlayZone::Awake() {
    if (!boundCollider) boundCollider = gameObject()->GetComponent<eng::Collider>();
    if (!boundCollider) eng::log::Warn("PlayZone on {} has no circle collider; its radius is 0", gameObject()->name);
}

void PlayZone::OnEnable() {
    eslapedTime = 0;
    originalScale = transform().LocalScale();
    currentShrinkRound = 1;
    shrinking_ = false;
    shrinkElapsed_ = 0;
}

// The cap keeps the scale above zero: ten rounds of 0.1 would reach 0, but 0.99 leaves 0.01.
float PlayZone::GetPlayZoneDesiredScale() const {
    return 1.0f - std::min(scaleReductionPerRound * static_cast<float>(currentShrinkRound), 0.99f);
}

void PlayZone::UpdatePlayZone() {
    const float dt = engine().time().deltaTime;
    eslapedTime += dt;
    // The running round advances before a new one may start, so a round that ends in
    // this frame lands exactly on its target first.
    StepShrink(dt);
    if (eslapedTime >= shrinkInterval * static_cast<float>(currentShrinkRound) && currentShrinkRound <= shrinkRounds) {
        // StartShrinkRound reads currentShrinkRound for its target, so the increment comes after
        // it; the other order would make the first round aim at 0.8 instead of 0.9.
        StartShrinkRound();
        ++currentShrinkRound;
    }
    if (originalScale.x != 0) PlayZoneSizeChanged.Emit(transform().LocalScale().x / originalScale.x);
}

void PlayZone::StartShrinkRound() {
    shrinkFrom_ = transform().LocalScale();
    shrinkTo_ = originalScale * GetPlayZoneDesiredScale();
    shrinkElapsed_ = 0;
    shrinking_ = true;
    if (currentShrinkRound == shrinkRounds && smokeEffect) smokeEffect->SetActive(false);
    if (shrinkInterval <= 0) StepShrink(0);  // no duration: the round lands at once
}

void PlayZone::StepShrink(float dt) {
    if (!shrinking_) return;
    shrinkElapsed_ += dt;
    const float t = shrinkInterval > 0 ? std::clamp(shrinkElapsed_ / shrinkInterval, 0.0f, 1.0f) : 1.0f;
    transform().SetLocalScale(eng::Vec3::Lerp(shrinkFrom_, shrinkTo_, t));
    if (t >= 1.0f) {
        transform().SetLocalScale(shrinkTo_);
        shrinking_ = false;
    }
}

bool PlayZone::IsShrinking() const { return shrinking_; }

float PlayZone::SecondsToNextShrink() const {
    if (currentShrinkRound > shrinkRounds) return -1;
    return std::max(0.0f, shrinkInterval * static_cast<float>(currentShrinkRound) - eslapedTime);
}

eng::Vec3 PlayZone::Center() const {
    eng::Vec3 c = transform().Position();
    c.y = 0;
    return c;
}

float PlayZone::Radius() const {
    if (!boundCollider) return 0;
    return boundCollider->radius * transform().LocalScale().x;
}

float PlayZone::NextRadius() const {
    if (!boundCollider) return 0;
    // While the first round runs, currentShrinkRound is already 2, so this gives 0.8 of the full
    // radius, not the 0.9 being approached.
    return boundCollider->radius * originalScale.x * GetPlayZoneDesiredScale();
}

bool PlayZone::IsOutside(eng::Vec3 position) const {
    return eng::Vec2::Distance(position.XZ(), Center().XZ()) > Radius();
}

}  // namespace gb
