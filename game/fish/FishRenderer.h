// A fish's looks, assembled at spawn from pooled parts: the body of its hero (pool
// hero id + "Body", or + "BossBody" for a boss), the glove at its level (pool glove
// id + "_" + level; the body's striking glove takes on its hit area), the shield, the
// name tag and the health bar. It turns the body towards the heading the fish sets, at
// RotateSpeed degrees per second.
//
// This holds what the match logic reads and sets; drawing (sprites, tag placement,
// effects) reads its state and is added by the presentation side.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "game/config/Enums.h"
#include "game/fish/Blade.h"
#include "game/fish/MatchContext.h"

namespace gb {

class FishBody;

/// The name tag's state: text, flag and the rank crown it shows.
struct CharacterNameUI {
    std::string NameText;
    std::string CountryCode;
    int rank = 0;  // 1..3 shows a crown instead of the flag
    bool active = false;
};

/// The text a name tag shows: the name whole when it has fewer than 15 characters,
/// else its first 13 characters and "...". Characters, not bytes: a cut never splits
/// a multi-byte letter.
std::string NameTagText(const std::string& name);

class FishRenderer : public eng::Copied<FishRenderer> {
public:
    /// The match and pools of the fish this part is on (handed in as it is put on).
    FishLink link;
    std::function<void(eng::Collider&)> OnFishBodyCollide;
    std::function<void(const Blade::StrikeData&)> OnBladeCollide;
    /// Turns to the heading (yaw); defaults to the renderer's own object.
    eng::GameObject* Root = nullptr;
    /// Parent of the body; defaults to Root.
    eng::GameObject* RenderRoot = nullptr;
    /// Shown while the fish is shielded (editor; optional).
    eng::GameObject* ShieldGo = nullptr;
    CharacterNameUI UserName;
    float HealthBar = 1;  // fraction shown by the health bar (may go negative)
    bool isPlayer = false, isBoss = false;
    /// Target heading in degrees (0 along +z, positive towards +x).
    float currentAngles = 0;
    FishBody* fishBody = nullptr;
    Blade* blade = nullptr;  // the pooled glove
    bool shieldShown = false;

    FishRenderer() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&FishRenderer::Root, &FishRenderer::RenderRoot, &FishRenderer::ShieldGo);
    }

    /// Assembles the fish. A missing body pool logs "Didn't found this body,<id> " and
    /// leaves the fish without a body.
    void Init(const std::string& username, const std::string& fishAssetId, const std::string& bladeAssetId,
              int bladeLevel, bool isBoss, const std::string& countryCode);
    void CreateBlade(const std::string& bladeAssetId, int level, bool isUpdrage);
    /// A new hero's body; the glove moves over to it.
    void ChangeBody(const std::string& fishAssetId, const std::string& bodySkinId = {});
    /// Logs "FishBody is null in fish: <name>" without a body.
    void SetFishState(FishState state, bool force);
    void SetShield(bool isActive);
    void SetActiveUsername(bool isActive) { UserName.active = isActive; }
    void UpdateRank(int rank) { UserName.rank = rank; }
    void ShowBody(bool show);
    void StopAll();
    bool IsMovementInputLocked() const;
    FishBody* GetFishBody() const { return fishBody; }
    /// Body and glove back to their pools (forgotten here); tag and bar hidden.
    void ReturnToPool();

    void PlayPowerUpEffect(bool enable);
    void PlayTakeHitEffect();
    void PlayBurningEffect(bool enable);
    void PlayLevelUpEffect();
    void UpdateHealthBar(float percent) { HealthBar = percent; }

protected:
    void Update() override;

private:
    eng::GameObject* RootObject() const { return Root ? Root : gameObject(); }
    eng::GameObject* BodyParent() const { return RenderRoot ? RenderRoot : RootObject(); }
    void CreateBody(const std::string& fishAssetId);
    void HookBodyGloves();
    std::string bladeId;
    int bladeLevelShown = 1;
    // The last turn found the root facing currentAngles and changed nothing.
    bool settled_ = false;
    eng::Quat settledRotation_{};
    float settledAngles_ = 0;
};

}  // namespace gb
