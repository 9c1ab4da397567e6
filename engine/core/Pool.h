// Named pools of template objects: reuse instead of create/destroy in the frame loop.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

struct PoolSettings {
    /// Instances made when the pool is created.
    int initialSize = 0;
    /// How many instances one growth step adds when the pool is empty.
    int growBy = 1;
    /// Upper bound on instances; 0 means no bound.
    int maxSize = 0;
};

/// Owns named pools. Free instances sit inactive under the pool's container object;
/// handed-out instances are the caller's until returned.
class PoolManager {
public:
    explicit PoolManager(Engine& engine) : engine_(engine) {}

    /// Creates (or replaces the settings of) a pool. `container` holds free instances;
    /// when null the pool makes its own root object named "Pool_" + name.
    void CreatePool(const std::string& name, const GameObject& templ, PoolSettings settings = {},
                    GameObject* container = nullptr);
    bool HasPool(const std::string& name) const { return pools_.count(name) > 0; }

    /// A free instance (activated when `activate`), growing the pool when it is empty
    /// and `allowGrow`; nullptr for an unknown pool or an exhausted one (logged).
    GameObject* Get(const std::string& name, bool activate = true, bool allowGrow = true);
    /// Deactivates the instance and puts it back under its pool's container. Objects
    /// that belong to no pool are destroyed instead (logged).
    void Return(GameObject* instance);
    /// Puts every handed-out instance of every pool back (the end of a round of play), pools in
    /// name order and instances in creation order, so reuse order is reproducible; then
    /// every free instance is placed where the template places a new one.
    void ReturnAll();
    /// The same for one pool.
    void ReturnAll(const std::string& name);

    GameObject* Container(const std::string& name) const;
    int FreeCount(const std::string& name) const;
    int TotalCount(const std::string& name) const;
    /// Forgets instances destroyed elsewhere (scene unloads); called automatically
    /// through the engine's destroyed notification.
    void Forget(GameObject& object);

private:
    struct Pool {
        const GameObject* templ = nullptr;
        std::weak_ptr<GameObject> templLife;
        PoolSettings settings;
        GameObject* container = nullptr;
        std::weak_ptr<GameObject> containerLife;
        std::vector<GameObject*> free;
        std::vector<GameObject*> all;  // every live instance, in creation order
        int total = 0;
    };
    GameObject* Grow(const std::string& name, Pool& pool);

    Engine& engine_;
    std::unordered_map<std::string, Pool> pools_;
    std::unordered_map<const GameObject*, std::string> owner_;
    ScopedConnection<GameObject&> destroyedConnection_;
    bool connected_ = false;
};

}  // namespace eng
