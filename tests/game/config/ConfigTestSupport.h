// Shared fixtures of the configuration tests: a temporary content folder and a store
// that counts flushes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/CountingStore.h"
#include "engine/kv/KeyValueStore.h"
#include "game/config/Assets.h"

namespace gbtest {

/// A content folder of its own for one test; the previous folder is restored after.
class TempContentDir {
public:
    TempContentDir() : previous(gb::ContentDir()) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("gb_config_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gb::SetContentDir(dir.string());
    }
    ~TempContentDir() {
        gb::SetContentDir(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    /// Writes `<dir>/<name>.json`.
    void Write(const std::string& name, const std::string& text) const {
        const auto file = dir / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Path(const std::string& name) const { return (dir / (name + ".json")).string(); }

private:
    std::string previous;
    std::filesystem::path dir;
};


}  // namespace gbtest
