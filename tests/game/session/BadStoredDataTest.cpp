// Match set-up over stored data that used to crash it, and counts near the int range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/boot/SharedPool.h"
#include "game/config/Assets.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/fish/FishTypes.h"
#include "game/session/GamePlayScene.h"
#include "tests/support/LogCapture.h"

namespace {

// A stored catalogue override with empty lists used to reach the match set-up, which
// dereferenced a pool manager nothing had made yet: a crash on every boot.
TEST(BadStoredData, AnEmptyCatalogueOverrideNeitherCrashesNorReplacesTheShippedCatalogue) {
    gb::SetGameStore(eng::MakeMemoryStore());
    gb::GameStore().SetString(gb::FISH_DATA_CONFIG_KEY,
                              R"({"FishDatas": [], "BossDatas": [], "BladeDatas": [], "MapDatas": []})");
    eng::Engine engine;
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    gb::PrepareMatchServices(engine);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "\"FishDataConfigKey\" is refused"));
    EXPECT_FALSE(gb::GameConfigManager::Instance()->FishDataConfig.FishDatas.empty());
    EXPECT_NE(gb::SharedPool::Instance()->Manager(), nullptr);
}

TEST(BadStoredData, AMatchSetUpWithoutAnyCatalogueStillMakesThePickUpPools) {
    const auto empty = std::filesystem::temp_directory_path() / ("gb_nocontent_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    const std::string shipped = gb::ContentDir();
    gb::SetContentDir(empty.string());
    gb::SetGameStore(eng::MakeMemoryStore());
    {
        eng::Engine engine;
        gbtest::ExpectErrorLogs expected;
        gb::PrepareMatchServices(engine);
        EXPECT_NE(gb::SharedPool::Instance()->Manager(), nullptr);
    }
    gb::SetContentDir(shipped);
    std::filesystem::remove_all(empty);
}

TEST(BadStoredData, PointsSaturateInsteadOfOverflowing) {
    gb::FishBase fish;
    fish.AddPoint(INT32_MAX);
    fish.AddPoint(INT32_MAX);
    EXPECT_EQ(fish.Point, INT32_MAX);
    fish.AddPoint(INT32_MIN);
    fish.AddPoint(INT32_MIN);
    fish.AddPoint(INT32_MIN);
    EXPECT_EQ(fish.Point, INT32_MIN);
}

}  // namespace
