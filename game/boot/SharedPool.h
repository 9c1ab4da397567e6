// The shared object pools of a run (fish bodies, gloves, pick-ups, projectiles), with
// the bookkeeping the end of a match needs: every handed-out object can be put back
// at once. Boot fills it with the bodies and gloves of the asset catalogue
// (CreateSharedPools); a match adds what it finds missing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Pool.h"
#include "game/config/FishAssetsConfig.h"
#include "game/core/Singleton.h"

namespace gb {

class SharedPool : public SingletonMonoDontDestroy<SharedPool> {
public:
    /// Creates (or re-creates) pool `name` from `templ`. Free instances live under a
    /// container kept with this service.
    void CreatePool(const std::string& name, const eng::GameObject& templ, eng::PoolSettings settings = {});
    bool HasPool(const std::string& name) const { return pools && pools->HasPool(name); }
    /// A free instance (see eng::PoolManager::Get); null for an unknown or exhausted pool.
    eng::GameObject* Get(const std::string& name, bool activate = true, bool allowGrow = true);
    /// Back to its pool: deactivated, under the pool's container.
    void Return(eng::GameObject* instance);
    /// Every handed-out instance that still lives goes back to its pool.
    void ReturnAll();
    /// The container that holds pool `name`'s free instances (the "pool root").
    eng::GameObject* Container(const std::string& name) const { return pools ? pools->Container(name) : nullptr; }
    /// The pool manager; null until the first pool was made.
    eng::PoolManager* Manager() { return pools.get(); }
    /// The pool manager, made on first use (for callers that build pools straight on it).
    eng::PoolManager& Pools();

private:
    std::unique_ptr<eng::PoolManager> pools;
};

/// Makes the template objects the shared pools copy. The composition root knows how a
/// body and a glove are put together; boot only names the pools.
struct SharedPoolTemplates {
    /// The body of a hero (boss false) or of a boss (boss true).
    std::function<eng::GameObject*(const FishAsset& asset, bool boss)> Body;
    /// The glove of `asset` at blade level `level` (1 to 3).
    std::function<eng::GameObject*(const BladeAsset& asset, int level)> Glove;
};

/// Pool settings of the boot's pools: two instances made at once, growing on demand.
inline constexpr eng::PoolSettings kSharedPoolSettings{2, 1, 0};

/// Boot's pools, each from a single template: "<asset id>Body" for every hero asset
/// with a Body, "<asset id>BossBody" for every boss asset with one, and
/// "<glove id>_<n>" for every level template Lv<n> a glove asset has. A glove asset
/// missing any of its three level templates logs the error "Null here" and still gets
/// the pools of the levels it has. Pools that already exist are kept.
void CreateSharedPools(SharedPool& pools, const FishAssetsConfig& assets, const SharedPoolTemplates& templates);

}  // namespace gb
