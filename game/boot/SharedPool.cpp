/*
 * Wraps a pool manager so that pools can be made, drawn from and emptied back through one service
 * object. The manager is created by the first call to Pools(), normally from CreatePool, which
 * also parents a container object to the service for the pool's idle instances. CreateSharedPools
 * walks the asset catalogue and fills in pools by name, leaving alone names already there.
 */
#include "game/boot/SharedPool.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gb {

eng::PoolManager& SharedPool::Pools() {
    if (!pools) pools = std::make_unique<eng::PoolManager>(engine());
    return *pools;
}

void SharedPool::CreatePool(const std::string& name, const eng::GameObject& templ, eng::PoolSettings settings) {
    eng::GameObject* container = engine().CreateObject("Pool_" + name, gameObject());
    Pools().CreatePool(name, templ, settings, container);
}

eng::GameObject* SharedPool::Get(const std::string& name, bool activate, bool allowGrow) {
    // Also covers the time before the first pool, when there is no manager: HasPool is then false
    // and asking creates nothing.
    if (!HasPool(name)) return nullptr;
    return Pools().Get(name, activate, allowGrow);
}

void SharedPool::Return(eng::GameObject* instance) {
    if (instance) Pools().Return(instance);
}

// The pool manager knows every instance it made, including those handed out by code
// that reached it directly (pick-ups), so nothing stays out after a match.
void SharedPool::ReturnAll() {
    if (pools) pools->ReturnAll();
}

}  // namespace gb

namespace gb {

void CreateSharedPools(SharedPool& pools, const FishAssetsConfig& assets, const SharedPoolTemplates& templates) {
    auto add = [&pools](const std::string& name, eng::GameObject* templ) {
        if (templ && !pools.HasPool(name)) pools.CreatePool(name, *templ, kSharedPoolSettings);
    };
    if (templates.Body) {
        for (const FishAsset& f : assets.FishAssets)
            if (!f.Body.empty()) add(f.Id + "Body", templates.Body(f, false));
        for (const FishAsset& f : assets.BossAssets)
            if (!f.Body.empty()) add(f.Id + "BossBody", templates.Body(f, true));
    }
    for (const BladeAsset& b : assets.BladeAssets) {
        const AssetRef* levels[] = {&b.Lv1, &b.Lv2, &b.Lv3};
        if (b.Lv1.empty() || b.Lv2.empty() || b.Lv3.empty()) eng::log::Error("Null here");
        if (!templates.Glove) continue;
        // The level counts from 1 in the name and from 0 in the array: level 2 of a glove "x"
        // reads levels[1] and becomes "x_2".
        for (int n = 1; n <= 3; ++n)
            if (!levels[n - 1]->empty()) add(b.Id + "_" + std::to_string(n), templates.Glove(b, n));
    }
}

}  // namespace gb
