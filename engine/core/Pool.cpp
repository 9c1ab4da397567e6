/*
 * Hands out reusable instances of template objects by pool name, in place of creating and
 * destroying them. CreatePool sets up a pool and fills it, Get takes from its free list or has
 * Grow make more, and Return and ReturnAll put instances back. The owner_ map holds the pool name
 * of each instance, which is how Return finds the pool from a bare pointer. The lists hold raw
 * pointers, so Forget has to hear of each pooled object the engine destroys.
 */
#include "engine/core/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

void PoolManager::CreatePool(const std::string& name, const GameObject& templ, PoolSettings settings,
                             GameObject* container) {
    // One subscription serves all pools, so only the first CreatePool makes it.
    if (!connected_) {
        destroyedConnection_ = ScopedConnection<GameObject&>(engine_.objectDestroyed,
                                                             engine_.objectDestroyed.Connect(
                                                                 [this](GameObject& o) { Forget(o); }));
        connected_ = true;
    }
    Pool& p = pools_[name];
    p.templ = &templ;
    // The template is not copied. This weak pointer tells Grow and ReturnAll whether the raw one
    // may still be used.
    p.templLife = const_cast<GameObject&>(templ).Weak();
    p.settings = settings;
    if (!container) {
        container = engine_.CreateObject("Pool_" + name);
    }
    p.container = container;
    p.containerLife = container->Weak();
    // Instances of an existing pool count too: with a total of 4 and an initialSize of 6, two are
    // made. Grow returns null at maxSize or when the template is gone, and the break then keeps
    // this from looping for ever.
    while (p.total < settings.initialSize) {
        GameObject* o = Grow(name, p);
        if (!o) break;
        p.free.push_back(o);
    }
}

GameObject* PoolManager::Grow(const std::string& name, Pool& p) {
    if (p.templLife.expired() || p.containerLife.expired()) {
        log::Error("Pool '{}' lost its template or container", name);
        return nullptr;
    }
    // The total includes handed-out instances as well as free ones, so maxSize bounds both
    // together.
    if (p.settings.maxSize > 0 && p.total >= p.settings.maxSize) return nullptr;
    // Made inactive so no hook runs until it is handed out.
    GameObject* o = engine_.Instantiate(*p.templ, p.container);
    o->SetActive(false);
    owner_[o] = name;
    p.all.push_back(o);
    p.total++;
    return o;
}

GameObject* PoolManager::Get(const std::string& name, bool activate, bool allowGrow) {
    auto it = pools_.find(name);
    if (it == pools_.end()) {
        log::Error("No pool named '{}'", name);
        return nullptr;
    }
    Pool& p = it->second;
    GameObject* o = nullptr;
    // Taking from the back means the instance returned last is reused first.
    while (!p.free.empty() && !o) {
        o = p.free.back();
        p.free.pop_back();
    }
    if (!o && allowGrow) {
        // With growBy 3 the caller gets the first new instance and two go to the free list. When
        // maxSize cuts the step short, the caller still gets the first if one was made. A growBy
        // of 0 or less counts as 1.
        int step = std::max(1, p.settings.growBy);
        for (int i = 0; i < step; ++i) {
            GameObject* g = Grow(name, p);
            if (!g) break;
            if (!o) o = g;
            else p.free.push_back(g);
        }
    }
    if (!o) {
        log::Warn("Pool '{}' is exhausted", name);
        return nullptr;
    }
    if (activate) o->SetActive(true);
    return o;
}

void PoolManager::Return(GameObject* instance) {
    if (!instance) return;
    auto it = owner_.find(instance);
    if (it == owner_.end()) {
        log::Warn("'{}' belongs to no pool; destroying it", instance->name);
        engine_.Destroy(instance);
        return;
    }
    Pool& p = pools_[it->second];
    // A second entry in the free list would let Get hand the same instance to two callers.
    if (std::find(p.free.begin(), p.free.end(), instance) != p.free.end()) return;  // returned twice
    instance->SetActive(false);
    if (!p.containerLife.expired()) instance->SetParent(p.container, false);
    p.free.push_back(instance);
}

void PoolManager::ReturnAll(const std::string& name) {
    auto it = pools_.find(name);
    if (it == pools_.end()) return;
    Pool& p = it->second;
    auto all = p.all;  // Return does not change it, but stay safe
    // Creation order decides reuse: with A, B and C all handed out, the free list ends as A, B, C
    // and the next Get takes C.
    for (GameObject* o : all) {
        auto& f = p.free;
        if (std::find(f.begin(), f.end(), o) == f.end()) Return(o);
    }
    // Every free instance is placed as a new one is, wherever the round used it: the
    // next round's first frame with an instance (the spot its colliders enter the
    // world at) is then the same whether the pool is new or has played before.
    if (p.templLife.expired()) return;
    const Transform& t = p.templ->transform();
    for (GameObject* o : p.free) {
        o->transform().SetLocalPosition(t.LocalPosition());
        o->transform().SetLocalRotation(t.LocalRotation());
    }
}

void PoolManager::ReturnAll() {
    std::vector<std::string> names;
    for (auto& [n, p] : pools_) names.push_back(n);
    // An unordered_map has no defined iteration order, so the names are sorted to make the order
    // repeatable.
    std::sort(names.begin(), names.end());
    for (auto& n : names) ReturnAll(n);
}

GameObject* PoolManager::Container(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() || it->second.containerLife.expired() ? nullptr : it->second.container;
}

int PoolManager::FreeCount(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? 0 : static_cast<int>(it->second.free.size());
}

int PoolManager::TotalCount(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? 0 : it->second.total;
}

void PoolManager::Forget(GameObject& object) {
    auto it = owner_.find(&object);
    if (it == owner_.end()) return;
    auto pit = pools_.find(it->second);
    if (pit != pools_.end()) {
        auto& f = pit->second.free;
        f.erase(std::remove(f.begin(), f.end(), &object), f.end());
        auto& a = pit->second.all;
        a.erase(std::remove(a.begin(), a.end(), &object), a.end());
        // This gives room back under maxSize: a full pool of 5 that loses one instance can grow by
        // one again.
        pit->second.total--;
    }
    // Erased last because the pool was looked up through this entry. Left behind, it could claim a
    // later object allocated at the same address.
    owner_.erase(it);
}

}  // namespace eng
