// Records kept as one JSON text under one key of the game's store (the player profile
// is one).
//
// T derives from StorageDataBase<T> and lists its members with GB_JSON_RECORD; the
// text is every listed member by name, in list order (lists as arrays, nested records
// as objects). Reading uses the record rules of JsonRecord.h: members the text leaves
// out keep the record's defaults, unknown members are ignored, a member of the wrong
// form makes the whole text unreadable (a record is never handed out half-read).
//
// A stored value that cannot be read back (a text that is no record, a number or a
// blob where the text should be). The callers expect a record or none, and
// "none" makes them start a new record that will be saved over the key. So before
// LoadData answers "none" for a key that is present, it keeps the text it could not
// read under a key of its own, "<key>_UNREADABLE_<n>" (the first n from 1 that is
// free, so an older kept text is never replaced), flushes the store so that copy is
// on disk before anything can overwrite the original, and logs an error naming both
// keys and the reason. Nothing deletes the kept copies: they are there for support to
// recover a player's data by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/core/JsonRecord.h"

namespace gb {

namespace storage_detail {
/// The text under `key` as it is stored. Present only when the key holds a text.
std::optional<std::string> ReadText(const std::string& key);
void WriteText(const std::string& key, const std::string& text);
/// Keeps `text` (unreadable under `key` because of `reason`) aside as described at the
/// top of this file; `instead` ends the log line with what the caller does now. Returns
/// the key it was kept under.
std::string KeepUnreadable(const std::string& key, const std::string& text, const std::string& reason,
                           const std::string& instead = "a new record is started");
}  // namespace storage_detail

template <class T>
class StorageDataBase {
public:
    /// The default key.
    static inline std::string saveName = "StorageData";

    /// The record's JSON text.
    std::string ToJSonString() const { return json::ToOrderedJsonText(static_cast<const T&>(*this)); }

    /// A new T read from `json`. Throws json::RecordError for text that is no JSON or
    /// holds a member of the wrong form.
    static T FromJSonString(std::string_view json) { return json::ParseRecord<T>(json); }

    /// Stores ToJSonString() under `name`. No flush: it reaches the disk with the next
    /// store flush (at the latest when the application is paused or closed).
    void SaveData(const std::string& name) const { storage_detail::WriteText(name, ToJSonString()); }
    void SaveData() const { SaveData(saveName); }

    /// The record stored under `name`; none when the key is absent, or when its text
    /// cannot be read (then kept aside first, see the top of this file).
    static std::optional<T> LoadData(const std::string& name) {
        std::optional<std::string> text = storage_detail::ReadText(name);
        if (!text) return std::nullopt;
        try {
            return FromJSonString(*text);
        } catch (const json::RecordError& e) {
            storage_detail::KeepUnreadable(name, *text, e.what());
            return std::nullopt;
        }
    }
    static std::optional<T> LoadData() { return LoadData(saveName); }

    bool operator==(const StorageDataBase&) const = default;
};

}  // namespace gb
