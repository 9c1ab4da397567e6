#include "app/commands/Settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace gb::app {
namespace {

nlohmann::json ToJson(const GameSettings& s) {
    return {{"remoteConfigUrl", s.remoteConfigUrl},
            {"analyticsCollectorUrl", s.analyticsCollectorUrl},
            {"geolocationUrl", s.geolocationUrl},
            {"adFillRate", s.adFillRate},
            {"adLoadSeconds", s.adLoadSeconds},
            {"windowWidth", s.windowWidth},
            {"windowHeight", s.windowHeight},
            {"fullscreen", s.fullscreen},
            {"developerAccessCode", s.developerAccessCode}};
}

template <typename T>
void Read(const nlohmann::json& j, const char* key, T& field, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        eng::log::Warn("Settings {}: \"{}\" has the wrong type; keeping its default", path, key);
    }
}

/// Six digits, or the default stays; the codes themselves never reach the log.
void ReadAccessCode(const nlohmann::json& j, std::string& field, const std::string& path) {
    std::string code = field;
    Read(j, "developerAccessCode", code, path);
    const bool sixDigits =
        code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (sixDigits) field = code;
    else eng::log::Warn("Settings {}: \"developerAccessCode\" is not six digits; keeping the built-in code", path);
}

}  // namespace

GameSettings LoadSettings(const std::string& path) {
    GameSettings s;
    std::ifstream in(path);
    if (!in) {
        std::ofstream out(path);
        if (out) out << ToJson(s).dump(2) << "\n";
        return s;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::log::Error("Settings file {} is not a JSON object; using defaults for this run", path);
        return s;
    }
    Read(j, "remoteConfigUrl", s.remoteConfigUrl, path);
    Read(j, "analyticsCollectorUrl", s.analyticsCollectorUrl, path);
    Read(j, "geolocationUrl", s.geolocationUrl, path);
    Read(j, "adFillRate", s.adFillRate, path);
    Read(j, "adLoadSeconds", s.adLoadSeconds, path);
    Read(j, "windowWidth", s.windowWidth, path);
    Read(j, "windowHeight", s.windowHeight, path);
    Read(j, "fullscreen", s.fullscreen, path);
    ReadAccessCode(j, s.developerAccessCode, path);
    return s;
}

}  // namespace gb::app
