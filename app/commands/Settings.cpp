#include "app/commands/Settings.h"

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
            {"storePageUrl", s.storePageUrl},
            {"adFillRate", s.adFillRate},
            {"adLoadSeconds", s.adLoadSeconds},
            {"windowWidth", s.windowWidth},
            {"windowHeight", s.windowHeight},
            {"fullscreen", s.fullscreen}};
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
    Read(j, "storePageUrl", s.storePageUrl, path);
    Read(j, "adFillRate", s.adFillRate, path);
    Read(j, "adLoadSeconds", s.adLoadSeconds, path);
    Read(j, "windowWidth", s.windowWidth, path);
    Read(j, "windowHeight", s.windowHeight, path);
    Read(j, "fullscreen", s.fullscreen, path);
    return s;
}

}  // namespace gb::app
