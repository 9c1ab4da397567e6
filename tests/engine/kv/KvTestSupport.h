// Fixtures shared by the key-value store tests: a private temporary folder and a
// recorder of error log lines.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/TempDir.h"
#include "engine/core/Log.h"

namespace kvtest {

/// A fresh folder for one test ("gb_kv_..." under the temp folder).
struct TempDir : gbtest::TempDir {
    TempDir() : gbtest::TempDir("gb_kv") {}
};

/// Collects the error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        id = eng::log::AddObserver([this](eng::log::Level level, std::string_view text) {
            if (level == eng::log::Level::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { eng::log::RemoveObserver(id); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    int id = 0;
};

}  // namespace kvtest
