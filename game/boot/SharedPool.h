// The shared object pools of a run (fish bodies, gloves, pick-ups, projectiles), with
// the bookkeeping the end of a match needs: every handed-out object can be put back
// at once. Stand-in until the boot feature owns the shared pools; same operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Pool.h"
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

}  // namespace gb
