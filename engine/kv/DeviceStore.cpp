/*
 * Passes the path straight to MakeSqliteStore, with no branch per platform.
 */
#include "engine/kv/DeviceStore.h"

namespace eng {

std::unique_ptr<KeyValueStore> MakeDeviceStore(const std::string& path) { return MakeSqliteStore(path); }

}  // namespace eng
