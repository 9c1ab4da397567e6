// What a fish needs of the match it plays in. The match controller implements it and
// hands it to each fish at Init; a fish never reaches for the controller itself, so
// the fish sit below the match and know nothing of its HUD, its bots or its scene.
//
// A fish given no context (a preview, a test of one fish) behaves as before a match
// starts: state Ready, no player, projectiles left at the root, no floating numbers,
// no clones.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/InterfaceRef.h"
#include "engine/core/Math.h"
#include "game/config/Enums.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace gb {

class FishBehavior;

class MatchContext : public eng::RefTarget {
public:
    /// The match's state (see GamePlayManager).
    virtual GameState CurState() const = 0;
    /// The player's fish; null when there is none.
    virtual FishBehavior* PlayerFish() const = 0;
    /// The object under which a fish's projectiles are placed.
    virtual eng::GameObject* SpawnParent() = 0;
    /// The object under which effects left in the arena are placed (the arena's root;
    /// the forward dart's shot effect).
    virtual eng::GameObject* EffectParent() = 0;
    /// Shows a floating number `text` at `at`, following `follow`: Heal from the ring of
    /// healing texts, anything else from the ring of damage texts. An empty ring shows
    /// nothing.
    virtual void ShowFloatingText(PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow) = 0;
    /// A fish's points changed to `point`: the field is ranked again.
    virtual void NotifyPointChanged(int id, int point) = 0;
    /// The player's revive skill fired: the match brings the player back.
    virtual void ReviveFromPassiveSkill() = 0;
    /// A boss asks for a small clone of itself (RushSpawnClone); the bots decide, and
    /// refuse anything that is not a boss.
    virtual void CreateCloneBoss(FishBehavior& boss) = 0;

protected:
    ~MatchContext() = default;
};

}  // namespace gb
