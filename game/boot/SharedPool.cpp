#include "game/boot/SharedPool.h"

#include <algorithm>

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
