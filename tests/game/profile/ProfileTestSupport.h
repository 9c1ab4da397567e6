// Fixtures of the profile tests: an engine with the catalogue and a fresh store, a
// store that counts its flushes, and a private temporary folder for store files.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "tests/support/CountingStore.h"
#include "tests/support/TempDir.h"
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

using gbtest::CountingStore;

/// A fresh folder for one test ("gb_profile_..." under the temp folder).
struct TempDir : gbtest::TempDir {
    TempDir() : gbtest::TempDir("gb_profile") {}
};

/// Loads the shipped catalogue into the current engine's config manager.
inline void LoadCatalogue() { gb::GameConfigManager::Instance()->LoadContent(); }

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
