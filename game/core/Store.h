// The key-value store the game writes its profile, flags and caches to.
//
// One store per thread, not per engine: a player's store outlives the engines of the
// screens and matches it is played through (a simulated session keeps one store over
// its matches, each in an engine of its own), and matches simulated side by side each
// have their own thread and so their own store. A store is used from the thread that
// installed it.
#pragma once

#include <memory>

#include "engine/kv/KeyValueStore.h"

namespace gb {

/// This thread's store. Until one is installed, an in-memory store (tests get a
/// fresh, isolated store this way).
eng::KeyValueStore& GameStore();

/// Replaces this thread's store (the app installs the SQLite store of the user's data
/// folder at start-up; tests and the simulator's matches install a fresh memory store).
void SetGameStore(std::unique_ptr<eng::KeyValueStore> store);

/// Takes this thread's store out (to be given back with SetGameStore); until then
/// GameStore() is a fresh in-memory one. Null when none was installed.
std::unique_ptr<eng::KeyValueStore> TakeGameStore();

}  // namespace gb
