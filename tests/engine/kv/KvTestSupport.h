// Fixtures shared by the key-value store tests: a private temporary folder and a
// recorder of error log lines.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace kvtest {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("gb_kv_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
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
