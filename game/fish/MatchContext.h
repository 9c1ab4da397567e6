// What a fish needs of the match it plays in. The match controller implements it and
// hands it to each fish at Init; a fish never reaches for the controller itself, so
// the fish sit below the match and know nothing of its HUD, its bots or its scene.
//
// Everything a fish reads of the world outside comes through it as well: the run's
// pools, the sounds and the haptic pulse, the tuning and the remote values, the facts
// of the profile it needs, and the match's random source. The fish's parts (renderer,
// body, gloves, slash, projectiles) are handed a FishLink by the fish they are put on.
//
// A fish given no context (a preview, a test of one fish) behaves as before a match
// starts: state Ready, no player, projectiles left at the root, no floating numbers,
// no clones; and it plays in silence on the records' default values, with no pools
// (no body, glove or projectile is taken) and a random source of its own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/InterfaceRef.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/boot/SharedPool.h"
#include "game/config/Enums.h"
#include "game/config/GamePlayConfig.h"
#include "game/config/RemoteConfigData.h"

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
    /// The match's random source: every draw a fish makes (strike hashes, the dart's
    /// hash, where its remains drift) comes from it, in the match's one sequence.
    virtual eng::Random& Random() = 0;
    /// The run's shared pools (bodies, gloves, projectiles, pick-ups); they outlive the
    /// match. Null: nothing is taken from a pool.
    virtual SharedPool* Pools() = 0;
    /// Plays the sound effect `name` at `volume` (0..1).
    virtual void PlaySFX(const std::string& name, float volume) = 0;
    /// The short pulse of a hit taken or dealt by the player.
    virtual void HapticHit() = 0;
    /// The gameplay record of the data catalogue and the remote record in force.
    virtual const GamePlayConfig& Tuning() const = 0;
    virtual const RemoteConfigData& Remote() const = 0;
    /// The profile's matches-begun count (analytics event names carry it).
    virtual int MatchStartedCount() const = 0;
    /// The rush speed's factor at the profile's level (1 without a profile).
    virtual float RushRatio() const = 0;

protected:
    ~MatchContext() = default;
};

/// The records a fish and its parts read when they have no match: the defaults.
const GamePlayConfig& DefaultTuning();
const RemoteConfigData& DefaultRemote();

/// What a part of a fish (its renderer, body, gloves, slash) is handed by the fish it
/// is put on: the match, for the values it reads, and the pools, which it goes back to
/// even after the match has gone. Both references are weak; an empty link reads the
/// default records and has no pools.
struct FishLink {
    eng::InterfaceRef<MatchContext> match;
    eng::Ref<SharedPool> pools;

    const GamePlayConfig& Tuning() const {
        const MatchContext* m = match.get();
        return m ? m->Tuning() : DefaultTuning();
    }
    const RemoteConfigData& Remote() const {
        const MatchContext* m = match.get();
        return m ? m->Remote() : DefaultRemote();
    }
    SharedPool* Pools() const { return pools.get(); }
};

}  // namespace gb
