// The zone's burning of a fish: the one place the zone reaches into FishBehavior.
#include "game/config/Enums.h"
#include "game/fish/FishBehavior.h"
#include "game/match/arena/PlayZone.h"

namespace gb {

void PlayZone::CheckPlayZone(FishBehavior* fish) {
    if (!fish || fish->isDead) return;
    if (IsOutside(fish->transform().Position())) {
        const float damage = damagePerSec * engine().time().deltaTime;
        if (fish->TakeDamage(damage, DamageSource::Boundary, nullptr)) fish->Killed(nullptr, false);
        fish->PlayBurningEffect(true);
    } else {
        fish->PlayBurningEffect(false);
    }
}

}  // namespace gb
