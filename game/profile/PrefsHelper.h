// Typed access to the game's key-value store (gb::GameStore()), for the flags, counters
// and caches of PrefsKeys.h.
//
// Reads never fail: an absent key (or one holding another type) yields the default the
// caller passes. A write is visible to later reads at once and becomes durable at the
// next Save(). Writers that must survive an abrupt end (a counter an advert depends on,
// a flag sent to analytics) call Save() right after writing; the rest reach the disk
// when the application goes to the background or closes (ApplicationPause).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Engine;
}

namespace gb {

class PrefsHelper {
public:
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static void SetInt(const std::string& key, int32_t value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Removes every key of the game (the profile included).
    static void DeleteAll();

    /// Flushes the store to durable storage. False when the disk refused (full disk,
    /// file-size limit, I/O error): the error is logged, nothing already on disk is
    /// lost, the writes stay in memory and go out with the next successful Save().
    static bool Save();

    /// The application leaves the foreground (paused: focus lost, minimised, sent to
    /// the background, or closing) or comes back. Raises the engine's applicationPause
    /// first, so every listener writes what it holds (the profile saves itself), then,
    /// when paused, flushes the store. The platform backend's pause callback and the
    /// window's close call this; the process may be killed right after it returns.
    /// Returns the flush's result (true when resuming).
    static bool ApplicationPause(eng::Engine& engine, bool paused);
};

}  // namespace gb
