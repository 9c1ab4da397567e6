// A fish's animated body: its animator state, its strike sequence (which arms the
// body's own glove and fires the slash, on real time) and its effects.
//
// Strike timing (real time from the strike): a normal swing keeps the glove armed from
// 0.1 s to 0.75 x strikeDuration; a power strike from 0 to 0.75 x powerStrikeDuration,
// fires the slash at 0.4 x powerStrikeDuration and locks steering until
// `input_disable_dash_strike`. A new strike cancels the previous one's pending end and
// unlock. Normal swings chain 1 -> 2 -> 3 -> 1 while less than 1 s apart.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Animator.h"
#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/config/Enums.h"
#include "game/fish/MatchContext.h"

namespace gb {

class Blade;
class StrikeSlash;

class FishBody : public eng::Copied<FishBody> {
public:
    /// The match and pools of the fish this part is on (handed in as it is put on).
    FishLink link;
    static constexpr const char* IsIdle = "IsIdle";
    static constexpr const char* IsMove = "IsMove";
    static constexpr const char* IsHit = "IsHit";
    static constexpr const char* StrikeSequence = "StrikeSequence";
    static constexpr const char* IdleStrikeSequence = "IdleStrikeSequence";
    static constexpr const char* IsPowerStrike = "IsPowerStrike";
    static constexpr const char* IsIdleStrike = "IsIdleStrike";
    static constexpr const char* IsIdlePowerStrike = "IsIdlePowerStrike";
    static constexpr const char* IsDead = "IsDead";

    /// The body's own contacts (its hit box), set by the renderer.
    std::function<void(eng::Collider&)> TriggerEnterEvent;
    /// Where the pooled glove hangs (editor).
    eng::GameObject* BladeParent = nullptr;
    /// The body's own striking glove and its slash (editor; the slash is optional).
    Blade* blade = nullptr;
    gb::StrikeSlash* StrikeSlash = nullptr;
    eng::Animator* animator = nullptr;
    /// Lengths of the strike clips, seconds.
    float strikeDuration = 0.5f;
    float powerStrikeDuration = 0.6f;

    FishState curState = FishState::Idle;
    bool isDestroy = true;
    int currentStrikeSequence = 1;
    /// Real time of the last normal strike. A body that never struck does not chain.
    double lastStrikeTime = -1e9;
    bool lockMovementInput = false;
    eng::tween::TweenId endStrikeTween = 0, lockDirectionTween = 0;

    // Effect state (drawn by the presentation; counted here).
    bool dashTrailShown = false;
    bool powerUpShown = false;
    bool burning = false;
    bool visible = true;
    int rightSlashEffect = 0;  // 1..3, the last normal swing's effect
    int leftSlashEffects = 0, hitEffects = 0, levelUpEffects = 0, deadEffects = 0;

    FishBody() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&FishBody::BladeParent, &FishBody::blade, &FishBody::StrikeSlash, &FishBody::animator,
                               &FishBody::strikeDuration, &FishBody::powerStrikeDuration);
    }

    void Init();
    /// Puts the body on a fish: `fishLink` goes to the body, its glove and its slash.
    void SetLink(const FishLink& fishLink);
    void SetState(FishState state, bool force);
    /// The swing's hash (a target is hit once per swing) is drawn from `rng`, the
    /// fish's source.
    void Strike(StrikeType strikeType, eng::Random& rng);
    bool IsMovementInputLocked() const { return lockMovementInput; }
    void ShowBody(bool show) { visible = show; }
    void PlayPowerUpEffect(bool enable);
    void PlayTakeHitEffect() { ++hitEffects; }
    void PlayBurningEffect(bool enable) { burning = enable; }
    void PlayLevelUpEffect() { ++levelUpEffects; }
    void StopAll();
    void ReturnToPool();
    eng::GameObject* GetBladeParent() const { return BladeParent ? BladeParent : gameObject(); }

    void OnTriggerEnter(eng::Collider& other) override;

protected:
    void Awake() override;

private:
    bool FindAnimator();
    void CancelPending();
};

}  // namespace gb
