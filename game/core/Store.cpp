/*
 * Keeps one lazily made store per thread: GameStore fills an empty slot with a memory store, while
 * installing and taking move ownership through that slot.
 */
#include "game/core/Store.h"

namespace gb {
namespace {
std::unique_ptr<eng::KeyValueStore>& Slot() {
    thread_local std::unique_ptr<eng::KeyValueStore> store;
    return store;
}
}  // namespace

eng::KeyValueStore& GameStore() {
    if (!Slot()) Slot() = eng::MakeMemoryStore();
    return *Slot();
}

void SetGameStore(std::unique_ptr<eng::KeyValueStore> store) { Slot() = std::move(store); }

std::unique_ptr<eng::KeyValueStore> TakeGameStore() { return std::move(Slot()); }

}  // namespace gb
