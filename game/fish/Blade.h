// The glove: the trigger collider a strike arms, and the reports of what it touched.
//
// Two gloves take part in a fish: the body's own striking glove (armed by strikes,
// its contacts count) and the pooled glove that shows the chosen glove at its level
// (never armed). Both report to the owner's OnSwordCollide.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/config/Enums.h"
#include "game/config/GloveShapes.h"
#include "game/fish/MatchContext.h"

namespace gb {

class Blade : public eng::Copied<Blade> {
public:
    /// The match and pools of the fish this part is on (handed in as it is put on).
    FishLink link;
    /// One contact, handed to the attacker. `collider` is valid during the call only.
    struct StrikeData {
        eng::Collider* collider = nullptr;
        int32_t damage = 0;  ///< figure carried by the contact; only a dart's (source Unknow) deals it
        DamageSource dmgSource = DamageSource::Strike;
        int32_t hash = 0;  ///< identity of the strike that made the contact
    };

    std::function<void(const StrikeData&)> TriggerEnterEvent;
    bool isDestroy = false;
    std::vector<std::string> headListCache;
    int bladeLevel = 1;
    bool isClone = false;
    std::vector<eng::GameObject*> headList;
    int bladeMaxHead = 3;
    bool isForce = false;
    int currentDamage = 0;
    DamageSource currentDmgSource = DamageSource::Strike;
    float environmentHitEffectCoolDown = 1;
    double lastEnvironmentHitTriggerTime = -1e9;
    /// Colliders already reported in the running strike.
    std::vector<const eng::Collider*> strikedIDs;
    eng::Collider* bladeCollider = nullptr;
    int32_t hash = 0;
    /// Environment hit effects played (stands for the rock, tree and grass effects).
    int environmentEffectsPlayed = 0;
    bool glowing = false;
    /// What the wearer's landed hits do besides damage (set on a worn glove's template
    /// from the content; the body's own striking glove leaves it None).
    GloveEffect effect = GloveEffect::None;

    Blade() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&Blade::isClone, &Blade::environmentHitEffectCoolDown, &Blade::effect);
    }

    void Init(int level, bool isOnTop);
    /// Arms the glove for one strike: Power at once, Normal after 0.1 s of real time.
    void Strike(StrikeType strikeType, int32_t strikeHash);
    void DisableCollider();
    void ReturnToPool();
    void Glow(bool isGlow) { glowing = isGlow; }
    /// The striking glove takes the hit area of the glove the fish wears (`worn`, the
    /// pooled glove hung on the body), placed where the worn glove hangs: the worn glove
    /// is never armed, but its shape decides where this one's strikes connect. Without a
    /// worn glove, or one with no collider, the area this glove was made with comes back
    /// (bodies are pooled, so a previous wearer's shape must not stay).
    void WearShapeOf(const Blade* worn);
    void SetListHead(std::vector<eng::GameObject*> heads);
    void ClearListHeadGo();

    void OnTriggerEnter(eng::Collider& other) override;

protected:
    void Awake() override;

private:
    void FindCollider();
    eng::tween::TweenId armCall = 0;
    /// The collider's area before any worn glove changed it.
    struct Area {
        eng::ColliderDef::Shape shape;
        float radius;
        eng::Vec2 halfExtents;
        eng::Vec2 offset;
        float angleDeg;
    };
    std::optional<Area> madeWith_;
};

}  // namespace gb
