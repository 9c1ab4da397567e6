#include "app/commands/Settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/kv/AtomicFile.h"
#include "game/core/JsonRecord.h"
#include "game/devpanel/GameConfig.h"

namespace gb {
// The ad SDK key and unit ids are read and written as one nested object.
GB_JSON_RECORD(AdUnitSettings, MediationSdkKey, InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId,
               AppOpenAdUnitId1, AppOpenAdUnitId5, AppOpenAdUnitId10)
}  // namespace gb

namespace gb::app {
namespace {

constexpr const char* kAccessCodeKey = "developerAccessCode";

/// Each setting once: its key and where it lives. Reading and writing both walk this.
template <class F>
void ForEachSetting(GameSettings& s, F&& f) {
    f("remoteConfigUrl", s.remoteConfigUrl);
    f("allowCrossHostRedirects", s.allowCrossHostRedirects);
    f("analyticsCollectorUrl", s.analyticsCollectorUrl);
    f("backOfficeUrl", s.backOfficeUrl);
    f("geolocationUrl", s.geolocationUrl);
    f("storePageUrl", s.storePageUrl);
    f("adFillRate", s.adFillRate);
    f("adLoadSeconds", s.adLoadSeconds);
    f("adRevenueInterstitial", s.adRevenueInterstitial);
    f("adRevenueRewarded", s.adRevenueRewarded);
    f("adRevenueAppOpen", s.adRevenueAppOpen);
    f("adRevenueBanner", s.adRevenueBanner);
    f("adUnits", s.adUnits);
    f("windowWidth", s.windowWidth);
    f("windowHeight", s.windowHeight);
    f("fullscreen", s.fullscreen);
    f(kAccessCodeKey, s.developerAccessCode);
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

/// The access code from the file: absent, the default stays; six digits or "" (the
/// panel off) are taken; anything else turns the panel off, warned. The codes
/// themselves never reach the log.
void ReadAccessCode(const nlohmann::json& j, std::string& code, const std::string& path) {
    const auto it = j.find(kAccessCodeKey);
    if (it == j.end()) return;
    if (it->is_string()) {
        code = it->get<std::string>();
        if (code.empty() || AccessCodeGate::Usable(code)) return;
    }
    eng::log::Warn("Settings {}: \"{}\" is not six digits; the developer panel is off", path, kAccessCodeKey);
    code.clear();
}

}  // namespace

std::string SettingsText(const GameSettings& settings) {
    nlohmann::json j = nlohmann::json::object();
    // The walk needs mutable fields because reading fills them through the same table, so a const
    // argument has to be copied first.
    GameSettings copy = settings;
    ForEachSetting(copy, [&](const char* key, auto& field) { json::WriteValue(j[key], field, key); });
    return j.dump(2) + "\n";
}

bool SaveSettings(const std::string& path, const GameSettings& settings) {
    std::string text;
    try {
        // Encoding comes before any file access, so a number JSON cannot hold ends here with the
        // old file untouched.
        text = SettingsText(settings);
    } catch (const json::RecordError& e) {
        eng::log::Error("Settings {} not written: {}", path, e.what());
        return false;
    }
    if (auto problem = eng::WriteFileAtomically(path, text)) {
        eng::log::Error("Settings {} could not be written ({}); the file stays as it was", path, *problem);
        return false;
    }
    return true;
}

GameSettings ParseSettings(const std::string& text, const std::string& path) {
    GameSettings s;
    nlohmann::json j;
    try {
        j = json::ParseText(text);
    } catch (const json::RecordError& e) {
        eng::log::Error("Settings file {} is not a JSON object ({}); using defaults for this run", path, e.what());
        return s;
    }
    if (!j.is_object()) {
        eng::log::Error("Settings file {} is not a JSON object; using defaults for this run", path);
        return s;
    }
    ForEachSetting(s, [&](const char* key, auto& field) {
        if (std::string_view(key) == kAccessCodeKey) return;  // its own rule, below
        const auto it = j.find(key);
        if (it == j.end()) return;
        auto value = field;
        try {
            json::ReadValue(*it, value, key);
            field = value;
        } catch (const json::RecordError& e) {
            eng::log::Warn("Settings {}: \"{}\" is unusable ({}); keeping its default", path, key, e.what());
        }
    });
    ReadAccessCode(j, s.developerAccessCode, path);
    return s;
}

bool SaveWindowSettings(const std::string& path, int width, int height, bool fullscreen) {
    const eng::FileText file = eng::ReadRegularFile(path, kMaxSettingsBytes);
    if (!file.problem.empty()) {
        eng::log::Warn("Settings file {} {}; the window's size is not written", path, file.problem);
        return false;
    }
    const std::string& text = file.bytes;
    nlohmann::json j = nlohmann::json::object();
    if (!file.missing && !IsBlank(text)) {
        try {
            j = json::ParseText(text);
        } catch (const json::RecordError& e) {
            eng::log::Warn("Settings file {} does not parse ({}); the window's size is not written", path, e.what());
            return false;
        }
        if (!j.is_object()) {
            eng::log::Warn("Settings file {} is not a JSON object; the window's size is not written", path);
            return false;
        }
    }
    if (width > 0 && height > 0) {
        j["windowWidth"] = width;
        j["windowHeight"] = height;
    }
    j["fullscreen"] = fullscreen;
    if (auto problem = eng::WriteFileAtomically(path, j.dump(2) + "\n")) {
        eng::log::Error("Settings {} could not be written ({}); the file stays as it was", path, *problem);
        return false;
    }
    return true;
}

GameSettings LoadSettings(const std::string& path) {
    const eng::FileText file = eng::ReadRegularFile(path, kMaxSettingsBytes);
    if (!file.problem.empty()) {
        // Not a file we can read (a named pipe, a device, a folder, something huge):
        // nothing is written over it either, since it may be someone's doing.
        eng::log::Error("Settings file {} {}; using the defaults for this run and leaving it as it is", path,
                        file.problem);
        return GameSettings{};
    }
    const std::string& text = file.bytes;
    if (file.missing || IsBlank(text)) {
        // Missing, or empty as an interrupted first start may have left it on older
        // builds: it holds nobody's edits, so it gets the defaults.
        if (!file.missing) eng::log::Warn("Settings file {} is empty; writing the defaults", path);
        GameSettings defaults;
        SaveSettings(path, defaults);
        return defaults;
    }
    return ParseSettings(text, path);
}

}  // namespace gb::app
