#include "game/profile/StorageDataBase.h"

#include "engine/core/Log.h"
#include "game/core/Store.h"
#include "game/profile/PrefsHelper.h"

namespace gb::storage_detail {

std::optional<std::string> ReadText(const std::string& key) {
    eng::KeyValueStore& store = GameStore();
    if (!store.HasKey(key)) return std::nullopt;
    // A number under a record's key is as unreadable as broken text. The store answers
    // the fallback for a key of another type, so two different fallbacks tell a text
    // (the same answer twice) from a number.
    std::string text = store.GetString(key, "a");
    if (text == "a" && store.GetString(key, "b") == "b") {
        eng::log::Error("StorageData: '{}' holds a number, not a record's text; a new record is started", key);
        return std::nullopt;
    }
    return text;
}

void WriteText(const std::string& key, const std::string& text) { GameStore().SetString(key, text); }

std::string KeepUnreadable(const std::string& key, const std::string& text, const std::string& reason) {
    eng::KeyValueStore& store = GameStore();
    std::string backup;
    for (int n = 1;; ++n) {
        backup = key + "_UNREADABLE_" + std::to_string(n);
        if (!store.HasKey(backup)) break;
        if (store.GetString(backup, {}) == text) {
            // The same text was kept before (a run that could not save its new record):
            // one copy is enough.
            eng::log::Error("StorageData: '{}' cannot be read ({}); already kept under '{}'; a new record is started",
                            key, reason, backup);
            return backup;
        }
    }
    store.SetString(backup, text);
    const bool onDisk = PrefsHelper::Save();
    eng::log::Error("StorageData: '{}' cannot be read ({}); its text ({} bytes) is kept under '{}'{}; a new record "
                    "is started",
                    key, reason, text.size(), backup, onDisk ? "" : " (in memory until the next successful save)");
    return backup;
}

}  // namespace gb::storage_detail
