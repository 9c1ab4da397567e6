// The key-value store the game writes its profile, flags and caches to.
#pragma once

#include <memory>

#include "engine/kv/KeyValueStore.h"

namespace gb {

/// The store in use. Until the app installs one, an in-memory store (tests get a
/// fresh, isolated store this way).
eng::KeyValueStore& GameStore();

/// Replaces the store in use (the app installs the SQLite store of the user's data
/// folder at start-up; tests install a fresh memory store).
void SetGameStore(std::unique_ptr<eng::KeyValueStore> store);

}  // namespace gb
