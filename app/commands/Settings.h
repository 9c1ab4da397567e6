// Operator and player settings read at start-up from settings.json in the data folder.
//
// A missing file is created with the defaults below so operators find every key to
// edit. A file that does not parse is left untouched (it may hold someone's edits),
// logged, and the defaults are used for this run. Unknown keys are ignored; a key of
// the wrong type keeps its default with a warning.
#pragma once

#include <string>

namespace gb::app {

struct GameSettings {
    /// The remote configuration document (a JSON object of parameters). Empty: no
    /// network; the cached or shipped configuration is used.
    std::string remoteConfigUrl;
    /// Where analytics batches are posted. Empty: events stay in the local journal.
    std::string analyticsCollectorUrl;
    /// IP geolocation endpoint answering JSON with a country code. Empty: use LANG.
    std::string geolocationUrl;
    /// The game's store page, opened in the browser by a five-star rating. Empty: none.
    std::string storePageUrl;
    /// The simulated ad network: share of requests that get an advert, and its load time.
    float adFillRate = 0.9f;
    float adLoadSeconds = 1.5f;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
};

GameSettings LoadSettings(const std::string& path);

}  // namespace gb::app
