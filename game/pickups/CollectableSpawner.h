// The pools of pick-ups, the food the match keeps scattered over the arena, what a
// taker finds around it, and the remains a dying fish spills.
//
// Pools are named after the kinds ("Energy", "Sushi", "HealthBottle",
// "BigHealthBottle", "Apple", "Bread", "Ham"). The match scene creates them with
// CreateCollectablePools, from templates made by MakeCollectableTemplate or its own.
// The shipped arenas place no Energy or Sushi pick-ups and the match spawns only
// food, so those two kinds get no pools here; a scene that adds them keeps the rule
// that only the removal of an Energy pick-up lowers the match's food count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/config/Enums.h"
#include "game/config/RemoteConfigData.h"

namespace gb {

class Collectable;
class EnvironmentManager;

/// The pool name of a kind: the enumeration's name ("Apple"); "Unknown" outside it.
const char* CollectPoolName(TypeCollect kind);

/// Radius of a pick-up's trigger circle on the templates made here.
inline constexpr float kCollectableRadius = 0.6f;
/// Radius around a fish within which it takes pick-ups.
inline constexpr float kCatchRadius = 2.0f;
/// Points a spawned or spilt pick-up is worth when the record does not say
/// (CollectableData::pickup_points).
inline constexpr int kCollectablePoints = 10;

/// A template object of `kind`: tagged "Collectable", with the kind's component
/// (Ham, HealthBottle or Collectable) and a static trigger circle. The engine owns it.
eng::GameObject* MakeCollectableTemplate(eng::Engine& engine, TypeCollect kind);

/// Sizes of the pick-up pools. Food and bottles are the many; spilt items need a few
/// more than the largest drop row per dying fish.
struct CollectablePoolSizes {
    eng::PoolSettings food{24, 8, 0};
    eng::PoolSettings bottles{8, 4, 0};
};

/// Creates the pools of the five kinds spawned or spilt in a match ("Apple", "Bread",
/// "Ham", "HealthBottle", "BigHealthBottle") with templates of MakeCollectableTemplate,
/// their free objects under `container` (null: pool roots of their own).
void CreateCollectablePools(eng::PoolManager& pools, eng::Engine& engine, eng::GameObject* container = nullptr,
                            CollectablePoolSizes sizes = {});

/// One frame of food spawning (at most one item). Nothing when `energyCount` ≥
/// energy_data.random_spawn_count (or energy_data is absent). Otherwise draws r in
/// 0..99 from the arena's source (arena.Random(), the match's): r > 90 Ham, r > 60 Bread, else Apple, with the kind's energy and health of
/// collectable_data; takes an activated object of that pool, puts it at
/// arena.RandomPointNotInCamera() under `parent`, Init(health, 10, 0, energy), and
/// raises `energyCount`. Returns the item, or null when nothing was spawned (a pool
/// that yields nothing is logged and counts nothing).
Collectable* CreateEnergy(eng::PoolManager& pools, const RemoteConfigData& config, const EnvironmentManager& arena,
                          eng::GameObject* parent, int& energyCount);

/// The armed pick-ups whose colliders touch a circle of `radius` around `position`
/// (x–z), each once, in the order the physics query yields them.
std::vector<Collectable*> FindCatchable(eng::Engine& engine, eng::Vec3 position, float radius = kCatchRadius);

/// One item of a dying fish's remains.
struct SpillItem {
    TypeCollect kind = TypeCollect::Apple;
    float health = 0;
    float maxHealth = 0;
    /// Stays until taken instead of expiring: the coaching's Ham, which a newcomer
    /// swims to only after reading the step, however long that takes.
    bool lasting = false;
    /// Points it scores the fish that takes it.
    int points = kCollectablePoints;
};

/// What a fish of `level` spills, in order: health bottles, big health bottles,
/// apples, breads, hams, from the first drop_amount row whose level matches. A
/// tutorial bot spills exactly one Ham. No row (or no collectable_data): nothing.
std::vector<SpillItem> SpillList(const RemoteConfigData& config, int level, bool isTutorialBot);

/// Spills one item (DropCollectable): takes an inactive object from the kind's pool,
/// growing the pool when it is empty (a pool at its size cap or a missing pool: an
/// error log naming the kind, nothing dropped, null returned); makes it a sibling of
/// `dyingFish` with local scale 1, activates it at the fish's local position;
/// InitWithEffect(health, 10, maxHealth, 0), DriftTo(driftTo), DisableAfter(10).
Collectable* DropCollectable(eng::PoolManager& pools, const SpillItem& item, eng::GameObject& dyingFish,
                             eng::Vec3 driftTo);

/// Where a spilt item drifts: `fishPosition` + (dx, 0, dz), dx and dz uniform in [−10, 10]
/// drawn from `rng` (the match's source).
eng::Vec3 RandomDriftPoint(eng::Vec3 fishPosition, eng::Random& rng);

/// The spill of remains as a routine for the fish's death routine to co_await: each
/// of `items` dropped towards its own RandomDriftPoint around the fish's position
/// (kept inside the live arena's bounds: the walls stop fish, not drifting items), with
/// `delayAfterEach` seconds of scaled time after each drop (the rules: 0.1; a tutorial
/// bot's single Ham: 0). `driftTo`, when set, is where every item drifts instead (kept
/// inside the bounds too). Ends early, quietly, once the fish's object is gone. The
/// pool manager and `rng` (the match's source, drawn from only while the fish lives)
/// must outlive the routine.
eng::Routine ISpillRemains(eng::PoolManager& pools, eng::Random& rng, std::vector<SpillItem> items,
                           std::weak_ptr<eng::GameObject> fish, float delayAfterEach = 0.1f,
                           std::optional<eng::Vec3> driftTo = std::nullopt);

}  // namespace gb
