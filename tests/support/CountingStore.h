// A memory store that counts Flush() calls and can be told to refuse them, for tests
// of when the game writes its store and what it does when a write fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/kv/KeyValueStore.h"

namespace gbtest {

class CountingStore final : public eng::KeyValueStore {
public:
    void SetInt(const std::string& k, int32_t v) override { inner->SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner->SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner->SetString(k, v); }
    int32_t GetInt(const std::string& k, int32_t f) const override { return inner->GetInt(k, f); }
    float GetFloat(const std::string& k, float f) const override { return inner->GetFloat(k, f); }
    std::string GetString(const std::string& k, const std::string& f) const override { return inner->GetString(k, f); }
    bool HasKey(const std::string& k) const override { return inner->HasKey(k); }
    void DeleteKey(const std::string& k) override { inner->DeleteKey(k); }
    void DeleteAll() override { inner->DeleteAll(); }
    bool Flush() override {
        ++flushes;
        return !refuseFlush && inner->Flush();
    }
    std::vector<std::string> Keys() const override { return inner->Keys(); }

    int flushes = 0;
    bool refuseFlush = false;

private:
    std::unique_ptr<eng::KeyValueStore> inner = eng::MakeMemoryStore();
};

}  // namespace gbtest
