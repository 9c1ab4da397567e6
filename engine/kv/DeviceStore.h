// The player's store on this device: the platform's choice of KeyValueStore.
//
// Desktop: the SQLite store of MakeSqliteStore at `path`.
// Browser page: the same SQLite store on the page's persistent file system (the
// browser's IndexedDB, mounted by the page before the program starts); Flush() commits
// the transaction and then writes the file system back to IndexedDB. That write is
// asynchronous: Flush() reports the commit, a failed write-back is logged, and the
// next flush writes again.
#pragma once

#include <memory>
#include <string>

#include "engine/kv/KeyValueStore.h"

namespace eng {

std::unique_ptr<KeyValueStore> MakeDeviceStore(const std::string& path);

}  // namespace eng
