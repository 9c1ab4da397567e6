/*
 * Passes typed reads and writes straight to the game's store and keeps no state of its own, so
 * each call sees what the store holds at that moment. Save and ApplicationPause add the step that
 * brings those changes to disk.
 */
#include "game/profile/PrefsHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Store.h"

namespace gb {

int32_t PrefsHelper::GetInt(const std::string& key, int32_t defaultValue) {
    return GameStore().GetInt(key, defaultValue);
}
void PrefsHelper::SetInt(const std::string& key, int32_t value) { GameStore().SetInt(key, value); }
float PrefsHelper::GetFloat(const std::string& key, float defaultValue) {
    return GameStore().GetFloat(key, defaultValue);
}
void PrefsHelper::SetFloat(const std::string& key, float value) { GameStore().SetFloat(key, value); }
std::string PrefsHelper::GetString(const std::string& key, const std::string& defaultValue) {
    return GameStore().GetString(key, defaultValue);
}
void PrefsHelper::SetString(const std::string& key, const std::string& value) { GameStore().SetString(key, value); }
bool PrefsHelper::HasKey(const std::string& key) { return GameStore().HasKey(key); }
void PrefsHelper::DeleteKey(const std::string& key) { GameStore().DeleteKey(key); }
void PrefsHelper::DeleteAll() { GameStore().DeleteAll(); }

bool PrefsHelper::Save() {
    if (GameStore().Flush()) return true;
    // The store has logged the cause; this line says what it means for the player.
    eng::log::Error(
        "PrefsHelper: saving to disk failed; the game goes on and keeps the changes in memory "
        "until a later save succeeds (what was saved before is intact)");
    return false;
}

bool PrefsHelper::ApplicationPause(eng::Engine& engine, bool paused) {
    // Emitted before the flush, so a value that a listener writes in its handler is part of the
    // same save; the other way round it would wait for the next one. Resuming notifies the
    // listeners too, but flushes nothing.
    engine.applicationPause.Emit(paused);
    return paused ? Save() : true;
}

}  // namespace gb
