// Fixtures of the profile tests: an engine with the catalogue and a fresh store, a
// store that counts its flushes, and a private temporary folder for store files.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/profile/UserDataService.h"

namespace gb {
/// Failure messages show a profile as its stored text.
inline void PrintTo(const UserData& u, std::ostream* os) { *os << u.ToJSonString(); }
}  // namespace gb

namespace profiletest {

/// A memory store that counts Flush() calls and can be told to refuse them.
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
        return !refuseFlush;
    }
    std::vector<std::string> Keys() const override { return inner->Keys(); }

    int flushes = 0;
    bool refuseFlush = false;

private:
    std::unique_ptr<eng::KeyValueStore> inner = eng::MakeMemoryStore();
};

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("gb_profile_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

/// Loads the shipped catalogue into the current engine's config manager.
inline void LoadCatalogue() {
    gb::GameConfigManager::Instance()->LoadContent();
}

/// An engine on the virtual clock with the shipped catalogue, a counting store and the
/// profile service (not yet loaded).
class ProfileFixture : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        auto counting = std::make_unique<CountingStore>();
        store = counting.get();
        gb::SetGameStore(std::move(counting));
        LoadCatalogue();
    }
    void TearDown() override { gb::SetGameStore(nullptr); }

    gb::UserDataService& service() { return *gb::UserDataService::Instance(); }
    const gb::FishDataConfig& catalogue() { return gb::GameConfigManager::Instance()->FishDataConfig; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.StepFrame(kFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    /// Runs the boot's profile step to its end.
    void InitProfile() {
        service().StartRoutine(service().Init());
        for (int i = 0; i < 5 && !service().IsInited(); ++i) Step();
        ASSERT_TRUE(service().IsInited());
    }
    std::string StoredProfile() { return gb::GameStore().GetString(gb::PrefsKeys::USER_DATA_PREF, ""); }

    eng::Engine engine;
    CountingStore* store = nullptr;
};

}  // namespace profiletest
