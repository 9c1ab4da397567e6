#include "game/profile/StorageDataBase.h"

#include <fmt/format.h>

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
        // Kept aside like a broken text (as its decimal form), so the new record saved
        // over the key loses nothing.
        const bool whole = store.GetInt(key, 0) == store.GetInt(key, 1);
        const std::string number = whole ? std::to_string(store.GetInt(key, 0))
                                         : fmt::format("{}", store.GetFloat(key, 0));
        KeepUnreadable(key, number, "it holds a number, not a record's text");
        return std::nullopt;
    }
    return text;
}

void WriteText(const std::string& key, const std::string& text) { GameStore().SetString(key, text); }

std::string KeepUnreadable(const std::string& key, const std::string& text, const std::string& reason,
                           const std::string& instead) {
    eng::KeyValueStore& store = GameStore();
    std::string backup;
    for (int n = 1;; ++n) {
        backup = key + "_UNREADABLE_" + std::to_string(n);
        if (!store.HasKey(backup)) break;
        if (store.GetString(backup, {}) == text) {
            // The same text was kept before (a run that could not save its new record):
            // one copy is enough.
            eng::log::Error("StorageData: '{}' cannot be read ({}); already kept under '{}'; {}", key, reason, backup,
                            instead);
            return backup;
        }
    }
    store.SetString(backup, text);
    const bool onDisk = PrefsHelper::Save();
    eng::log::Error("StorageData: '{}' cannot be read ({}); its text ({} bytes) is kept under '{}'{}; {}", key, reason,
                    text.size(), backup, onDisk ? "" : " (in memory until the next successful save)", instead);
    return backup;
}

}  // namespace gb::storage_detail
