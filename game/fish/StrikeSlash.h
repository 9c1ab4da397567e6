// The slash a power strike throws: a trigger that leaves the body, flies `range`
// units ahead along the body's facing while growing to `radius`, reports the fish it
// touches (damage source Slash) and comes back to its place on the body.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/fish/Blade.h"
#include "game/fish/MatchContext.h"

namespace gb {

class StrikeSlash : public eng::Copied<StrikeSlash> {
public:
    /// The match and pools of the fish this part is on (handed in as it is put on).
    FishLink link;
    std::vector<const eng::Collider*> strikedIDs;
    int32_t currentDamage = 0;
    DamageSource currentDmgSource = DamageSource::Slash;
    std::function<void(const Blade::StrikeData&)> TriggerEnterEvent;
    /// Marker (a sibling under the body) whose local z is set to the flight range.
    eng::Transform* target = nullptr;
    eng::Collider* bladeCollider = nullptr;
    int32_t hash = 0;
    bool flying = false;
    int timesFired = 0;

    StrikeSlash() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::make_tuple(&StrikeSlash::target); }

    /// Flies for 1 / SlashData.speed seconds of game time.
    void Fire(int32_t strikeHash);
    /// Puts the slash back on the body at once (the body went back to its pool).
    void Recall();

    void OnTriggerEnter(eng::Collider& other) override;

protected:
    void Awake() override;

private:
    eng::GameObject* parent = nullptr;
    std::weak_ptr<eng::GameObject> parentLife;
    eng::Vec3 storedLocalPosition;
    eng::Quat storedLocalRotation;
    eng::tween::TweenId moveTween = 0, scaleTween = 0;
};

}  // namespace gb
