// Operator and player settings read at start-up from settings.json in the data folder.
//
// A missing or empty file is created with the defaults below so operators find every
// key to edit; it is written to a temporary file, synced and renamed into place, so a
// full disk never leaves a truncated one. A file that does not parse (or nests deeper
// than the JSON reader's limit) is left untouched (it may hold someone's edits),
// logged, and the defaults are used for this run. Unknown keys are ignored; a key of
// the wrong type, or a number its setting cannot hold (1e39 for a float, 2^31 for an
// integer), keeps its default with a warning.
//
// The file holds secrets (the developer access code, the ad SDK key): it is created
// for its owner only (0600), and a rewrite keeps the permissions it has. Something
// that is not a regular file at its path (a named pipe, a device, a folder, or a link
// to one), or a file over kMaxSettingsBytes, is refused with an error line: the run
// uses the defaults and nothing is written there.
#pragma once

#include <cstdint>
#include <string>

#include "game/services/AdsMediationHelper.h"

namespace gb::app {

/// A settings file is a page of JSON; anything bigger is not one of ours.
inline constexpr std::uint64_t kMaxSettingsBytes = 1024 * 1024;

struct GameSettings {
    /// The remote configuration document (a JSON object of parameters). Empty: no
    /// network; the cached or shipped configuration is used.
    std::string remoteConfigUrl;
    /// Let remote-configuration fetches follow redirects to other hosts. Off: only
    /// redirects that stay on the configured host are followed.
    bool allowCrossHostRedirects = false;
    /// Where analytics batches are posted. Empty: events stay in the local journal.
    std::string analyticsCollectorUrl;
    /// A back office (`gillblade serve`) to use for both of the above, e.g.
    /// "http://127.0.0.1:8090": the remote configuration becomes <it>/config and the
    /// collector <it>/collect, each asked with this device's id. An explicit URL above
    /// wins over it. Empty: none.
    std::string backOfficeUrl;
    /// IP geolocation endpoint answering JSON with a country code. Empty: use LANG.
    std::string geolocationUrl;
    /// The game's store page, opened in the browser by a five-star rating. Empty: none.
    std::string storePageUrl;
    /// The simulated ad network: share of requests that get an advert, and its load time.
    float adFillRate = 0.9f;
    float adLoadSeconds = 1.5f;
    /// What one shown advert pays per format, in dollars (the analytics revenue events).
    double adRevenueInterstitial = 0.012;
    double adRevenueRewarded = 0.035;
    double adRevenueAppOpen = 0.008;
    /// What one banner impression pays, in dollars (logged only).
    double adRevenueBanner = 0.0004;
    /// The ad SDK key and unit ids ("adUnits": {"MediationSdkKey": ..., ...}).
    AdUnitSettings adUnits;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    /// The developer panel's access code: six digits. The default is the studio's own
    /// code, for studio builds; a build that leaves the studio sets its own or "" (the
    /// panel off). Any other value (not six digits, not a text) turns the panel off too,
    /// with a warning that prints neither code: never a fall-back to the known one.
    std::string developerAccessCode = "270513";
};

/// Reads `path` (creating it with the defaults when missing or empty). Never throws.
GameSettings LoadSettings(const std::string& path);
/// Writes the window's size and fullscreen state back into `path`, keeping every
/// other key (unknown ones too) as it is. A file that does not parse is left alone
/// (logged): it may hold someone's edits. False when nothing was written.
bool SaveWindowSettings(const std::string& path, int width, int height, bool fullscreen);
/// The settings from the text of a settings file (`path` names it in log lines).
GameSettings ParseSettings(const std::string& text, const std::string& path);
/// The text LoadSettings writes: every key, two-space indented. Throws
/// json::RangeError for a number that is not finite.
std::string SettingsText(const GameSettings& settings);
/// Replaces `path` by the settings' text, atomically. False (logged) when it could
/// not be written; the file is then as it was.
bool SaveSettings(const std::string& path, const GameSettings& settings);

}  // namespace gb::app
