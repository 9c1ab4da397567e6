// Internal to engine/kv: the part every store shares, an in-memory map of typed
// values that serves all reads. A backend derives from it and hears about each change
// through the On* hooks, so the typed contract (replacement, fallbacks, sorted keys)
// lives in one place.
#pragma once

#include "engine/kv/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng::kv_detail {

/// One stored value; the alternative held is the key's type.
using Value = std::variant<int32_t, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

class MirroredStore : public KeyValueStore {
public:
    void SetInt(const std::string& key, int32_t value) override { Put(key, Value{value}); }
    void SetFloat(const std::string& key, float value) override { Put(key, Value{value}); }
    void SetString(const std::string& key, const std::string& value) override { Put(key, Value{value}); }

    int32_t GetInt(const std::string& key, int32_t fallback) const override { return Read(key, fallback); }
    float GetFloat(const std::string& key, float fallback) const override { return Read(key, fallback); }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return Read(key, fallback);
    }

    bool HasKey(const std::string& key) const override { return values.contains(key); }

    void DeleteKey(const std::string& key) override {
        values.erase(key);
        // Forwarded even when the mirror had no such key: the backing storage may hold
        // an entry the mirror skipped as unreadable, and a delete must remove it too.
        OnDelete(key);
    }

    void DeleteAll() override {
        values.clear();
        OnDeleteAll();
    }

    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        keys.reserve(values.size());
        for (const auto& entry : values) keys.push_back(entry.first);  // the map is sorted
        return keys;
    }

protected:
    /// Called after the mirror took the change.
    virtual void OnSet(const std::string& key, const Value& value) = 0;
    virtual void OnDelete(const std::string& key) = 0;
    virtual void OnDeleteAll() = 0;

    /// The mirror itself, for a backend filling it at open.
    ValueMap& Mirror() { return values; }

private:
    void Put(const std::string& key, Value value) {
        auto [it, inserted] = values.insert_or_assign(key, std::move(value));
        OnSet(key, it->second);
    }

    template <typename T>
    T Read(const std::string& key, const T& fallback) const {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        const T* held = std::get_if<T>(&it->second);
        return held ? *held : fallback;
    }

    ValueMap values;
};

}  // namespace eng::kv_detail
