// Inspection of a store file from outside the store (diagnostics, crash tests).
#pragma once

#include <string>

namespace eng {

/// Runs SQLite's full integrity check on the store file at `path`. The file is opened
/// for writing (never created) because a WAL left by a killed writer is recovered on
/// open, exactly as the store's own next open would; nothing else is changed. Returns "ok" for a sound database, otherwise the
/// problems found, or why the file could not be opened.
std::string CheckStoreFileIntegrity(const std::string& path);

}  // namespace eng
