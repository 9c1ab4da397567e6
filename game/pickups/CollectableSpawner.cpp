/*
 * Builds the pick-up templates and their pools, then puts items into the arena by two paths.
 * CreateEnergy places armed food directly, up to the configured count, which the caller holds and
 * passes by reference. ISpillRemains walks a list such as SpillList makes and hands each entry to
 * DropCollectable, whose items arm after a short delay while they drift. Both paths look pools up
 * by CollectPoolName, so the pools must exist first, and both give the item its pool so that
 * removal can return it there. FindCatchable is the taker's side and reports only items that are
 * armed at that moment.
 */
#include "game/pickups/CollectableSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/core/Constants.h"
#include "game/pickups/Collectable.h"
#include "game/arena/EnvironmentManager.h"

namespace gb {

namespace {
constexpr float kDriftSpread = 10;    // spilt items land up to this far from the fish in x and z
constexpr float kSpiltLifetime = 10;  // real seconds an uneaten spilt item stays
}  // namespace

const char* CollectPoolName(TypeCollect kind) {
    switch (kind) {
        case TypeCollect::Energy: return "Energy";
        case TypeCollect::Sushi: return "Sushi";
        case TypeCollect::HealthBottle: return "HealthBottle";
        case TypeCollect::BigHealthBottle: return "BigHealthBottle";
        case TypeCollect::Apple: return "Apple";
        case TypeCollect::Bread: return "Bread";
        case TypeCollect::Ham: return "Ham";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that checks enum switches can point out a kind added without a name.
    return "Unknown";
}

eng::GameObject* MakeCollectableTemplate(eng::Engine& engine, TypeCollect kind) {
    eng::GameObject* templ = engine.CreateTemplate(CollectPoolName(kind));
    templ->tag = TagName::Collectable;
    Collectable* c = nullptr;
    // Whatever type is chosen must derive from Collectable, because the spawning code looks the
    // component up by that base type.
    switch (kind) {
        case TypeCollect::Ham: c = templ->AddComponent<Ham>(); break;
        // Both bottle kinds are HealthBottle components; CollectType tells them apart.
        case TypeCollect::HealthBottle:
        case TypeCollect::BigHealthBottle: c = templ->AddComponent<HealthBottle>(); break;
        default: c = templ->AddComponent<Collectable>(); break;
    }
    // CollectType is among the fields a copy keeps, so setting it once here gives every pooled
    // copy its kind.
    c->CollectType = kind;
    auto* col = templ->AddComponent<eng::Collider>();
    col->shape = eng::ColliderDef::Shape::Circle;
    col->radius = kCollectableRadius;
    col->isTrigger = true;
    col->isStatic = true;
    col->category = PhysicsCategory::Collectable;
    col->mask = PhysicsMask::QueryOnly;  // taken by the fish's own search
    eng::GameObject* sparkle = engine.CreateTemplate("Sparkle");
    sparkle->SetParent(templ, false);
    // Starts hidden; InitWithEffect switches it on when the delay has passed.
    sparkle->SetActive(false);
    c->effect = sparkle;
    return templ;
}

void CreateCollectablePools(eng::PoolManager& pools, eng::Engine& engine, eng::GameObject* container,
                            CollectablePoolSizes sizes) {
    const TypeCollect kinds[] = {TypeCollect::Apple, TypeCollect::Bread, TypeCollect::Ham, TypeCollect::HealthBottle,
                                 TypeCollect::BigHealthBottle};
    for (TypeCollect kind : kinds) {
        const bool bottle = kind == TypeCollect::HealthBottle || kind == TypeCollect::BigHealthBottle;
        pools.CreatePool(CollectPoolName(kind), *MakeCollectableTemplate(engine, kind),
                         bottle ? sizes.bottles : sizes.food, container);
    }
}

Collectable* CreateEnergy(eng::PoolManager& pools, const RemoteConfigData& config, const EnvironmentManager& arena,
                          eng::GameObject* parent, int& energyCount) {
    // Without energy_data the limit is 0, so a count of 0 already reaches it and nothing spawns.
    const int limit = config.energy_data ? config.energy_data->random_spawn_count : 0;
    if (energyCount >= limit) return nullptr;
    const CollectableData values = config.collectable_data.value_or(CollectableData{});

    const int r = arena.Random().Range(0, 100);
    TypeCollect kind = TypeCollect::Apple;
    float energy = values.apple_energy_added, health = values.apple_hp_restore;
    // Both comparisons are strict: 91 to 99 gives Ham (9 in 100), 61 to 90 Bread (30 in 100) and 0
    // to 60 Apple (61 in 100). A roll of exactly 90 is therefore Bread, and exactly 60 is Apple.
    if (r > 90) {
        kind = TypeCollect::Ham;
        energy = values.ham_energy_added;
        health = values.ham_hp_restore;
    } else if (r > 60) {
        kind = TypeCollect::Bread;
        energy = values.bread_energy_added;
        health = values.bread_hp_restore;
    }

    eng::GameObject* object = pools.Get(CollectPoolName(kind), true);
    Collectable* item = object ? object->GetComponent<Collectable>() : nullptr;
    if (!item) {
        if (object) {
            eng::log::Error("Pool {} holds an object without a Collectable", CollectPoolName(kind));
            // The object was already taken out, so it goes back before leaving; the count has not
            // been raised yet and stays right.
            pools.Return(object);
        }
        return nullptr;
    }
    item->SetPool(&pools);
    object->transform().SetPosition(arena.RandomPointNotInCamera());
    object->SetParent(parent, true);
    item->Init(health, values.pickup_points, 0, energy);
    ++energyCount;
    return item;
}

std::vector<Collectable*> FindCatchable(eng::Engine& engine, eng::Vec3 position, float radius) {
    std::vector<Collectable*> found;
    eng::PhysicsSystem::Of(engine).ForEachOverlap(position.XZ(), radius, PhysicsCategory::Collectable, true,
                                                  [&](eng::Collider& c) {
                                                      Collectable* item = c.gameObject()->GetComponent<Collectable>();
                                                      // An item with several colliders in the circle would
                                                      // come up once for each, hence the search through
                                                      // those already found. The result is a snapshot: an
                                                      // item may be taken before the caller reaches it,
                                                      // and Catch checks again for that case.
                                                      if (item && item->CanCatch() && item->IsActiveAndEnabled() &&
                                                          std::find(found.begin(), found.end(), item) == found.end())
                                                          found.push_back(item);
                                                      return true;
                                                  });
    return found;
}

std::vector<SpillItem> SpillList(const RemoteConfigData& config, int level, bool isTutorialBot) {
    const CollectableData values = config.collectable_data.value_or(CollectableData{});
    // Decided before the level is looked at, so a tutorial bot needs no drop row.
    if (isTutorialBot) return {{TypeCollect::Ham, values.ham_hp_restore, 0, true, values.spill_points}};
    std::vector<SpillItem> items;
    auto row = std::find_if(values.drop_amount.begin(), values.drop_amount.end(),
                            [&](const DropAmount& d) { return d.level == level; });
    // Every level a fish can reach is expected to have a row; without one the fish
    // leaves nothing rather than guessing from a neighbouring level.
    if (row == values.drop_amount.end()) return items;
    // Appends one entry per unit, and a count of zero or less adds none. A row with 1 small
    // bottle, 2 apples and nothing else gives HealthBottle, Apple, Apple, which is also the order
    // ISpillRemains drops them in.
    auto add = [&](int count, TypeCollect kind, float health, float maxHealth) {
        for (int i = 0; i < count; ++i) items.push_back({kind, health, maxHealth, false, values.spill_points});
    };
    add(row->small_hp_drop, TypeCollect::HealthBottle, static_cast<float>(values.small_hp_restore),
        static_cast<float>(values.small_max_hp_added));
    add(row->big_hp_drop, TypeCollect::BigHealthBottle, static_cast<float>(values.big_hp_restore),
        static_cast<float>(values.big_max_hp_added));
    add(row->apple_drop, TypeCollect::Apple, values.apple_hp_restore, 0);
    add(row->bread_drop, TypeCollect::Bread, values.bread_hp_restore, 0);
    add(row->ham_drop, TypeCollect::Ham, values.ham_hp_restore, 0);
    return items;
}

Collectable* DropCollectable(eng::PoolManager& pools, const SpillItem& item, eng::GameObject& dyingFish,
                             eng::Vec3 driftTo) {
    // The remains are the killer's reward: an empty pool grows for them as it does for
    // food. Only a pool at its size cap (or a missing one) yields nothing, and says so.
    eng::GameObject* object = pools.Get(CollectPoolName(item.kind), false, true);
    if (!object) {
        eng::log::Error("A spilt {} was not dropped: its pool gave no object", CollectPoolName(item.kind));
        return nullptr;
    }
    Collectable* c = object->GetComponent<Collectable>();
    if (!c) {
        eng::log::Error("Pool {} holds an object without a Collectable", CollectPoolName(item.kind));
        pools.Return(object);
        return nullptr;
    }
    c->SetPool(&pools);
    object->SetParent(dyingFish.parent(), false);
    object->transform().SetLocalScale(eng::Vec3::One());
    // The local position can be copied as it is because both objects now share a parent. It is set
    // while the item is still inactive, and before DriftTo, which starts from wherever the item
    // stands.
    object->transform().SetLocalPosition(dyingFish.transform().LocalPosition());
    object->SetActive(true);
    // Must come before DisableAfter: it starts a new life, and an expiry scheduled earlier would
    // count as stale and never remove the item.
    c->InitWithEffect(item.health, item.points, item.maxHealth, 0);
    c->DriftTo(driftTo);
    // The ten seconds run from the drop and include the 0.1 s before arming, so the item can be
    // taken for about 9.9 s.
    if (!item.lasting) c->DisableAfter(kSpiltLifetime);
    return c;
}

eng::Vec3 RandomDriftPoint(eng::Vec3 fishPosition, eng::Random& rng) {
    // Each axis is drawn on its own, so the points fill a square rather than a circle: a corner
    // such as (10, 0, 10) lies about 14.1 from the fish.
    const float dx = rng.Range(-kDriftSpread, kDriftSpread);
    const float dz = rng.Range(-kDriftSpread, kDriftSpread);
    return fishPosition + eng::Vec3{dx, 0, dz};
}

eng::Routine ISpillRemains(eng::PoolManager& pools, eng::Random& rng, std::vector<SpillItem> items,
                           std::weak_ptr<eng::GameObject> fish, float delayAfterEach,
                           std::optional<eng::Vec3> driftTo) {
    for (const SpillItem& item : items) {
        // The fish is looked up anew for every item, because it may have been destroyed during the
        // wait; its position is also read afresh each time.
        auto object = fish.lock();
        if (!object || object->IsDestroyed()) co_return;
        // Remains drift inside the walls, where the fish that earned them can swim.
        eng::Vec3 to = driftTo ? *driftTo : RandomDriftPoint(object->transform().Position(), rng);
        if (const EnvironmentManager* arena = EnvironmentManager::Instance) to = arena->ClampToBounds(to);
        DropCollectable(pools, item, *object, to);
        object.reset();  // hold no strong reference across the wait
        // The wait follows the last item too: five items at 0.1 s keep the routine going for about
        // 0.5 s. With a delay of 0 it never suspends here and drops everything in one go.
        if (delayAfterEach > 0) co_await eng::WaitSeconds(delayAfterEach);
    }
}

}  // namespace gb
