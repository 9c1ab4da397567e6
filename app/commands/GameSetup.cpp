/*
 * Builds the game's service clients from the settings and connects them to the scene options.
 * WireGame installs the store first, then resolves the addresses, creates the clients into
 * backends and returns options holding raw pointers to them. The caller must therefore keep
 * backends alive, and its members unreplaced, while those options are in use. ResolveServiceUrls
 * does the address work on its own and gets the device id through a callback.
 */
#include "app/commands/GameSetup.h"

#include "engine/kv/DeviceStore.h"
#include "game/core/Components.h"
#include "game/core/Store.h"
#include "game/services/DeviceInfo.h"

namespace gb::app {

ServiceUrls ResolveServiceUrls(const GameSettings& settings, const std::function<std::string()>& deviceId) {
    std::string id;
    auto resolve = [&](const std::string& url, const char* endpoint) {
        std::string out = url;
        // An address set explicitly wins; otherwise a back office "B//" gives
        // "B/config?device={device}", which the loop below fills in.
        if (out.empty() && !settings.backOfficeUrl.empty()) {
            out = settings.backOfficeUrl;
            while (!out.empty() && out.back() == '/') out.pop_back();
            out += std::string(endpoint) + "?device={device}";
        }
        for (std::size_t at; (at = out.find("{device}")) != std::string::npos;) {
            // Asked for at the first placeholder and then kept, so one non-empty id serves both
            // addresses.
            if (id.empty()) id = deviceId();
            out.replace(at, 8, id);
        }
        return out;
    };
    ServiceUrls urls;
    urls.remoteConfig = resolve(settings.remoteConfigUrl, "/config");
    urls.collector = resolve(settings.analyticsCollectorUrl, "/collect");
    return urls;
}

GameScenesOptions WireGame(const GameSettings& settings, const DataDir& dirs, GameBackends& backends) {
    // Must precede the lines below: the device id is read through GameStore(), and the remote
    // client's options take a pointer to it.
    SetGameStore(eng::MakeDeviceStore(dirs.storeFile));
    const ServiceUrls urls = ResolveServiceUrls(settings, [] { return DeviceIdentifier(GameStore()); });
    HttpRemoteConfigOptions remoteOptions;
    remoteOptions.allowCrossHostRedirects = settings.allowCrossHostRedirects;
    remoteOptions.throttleStore = &GameStore();  // a server's 429 wait outlives this run
    backends.remote = std::make_unique<HttpRemoteConfigClient>(
        urls.remoteConfig, [](std::function<void()> f) { DoOnMainThread::QueueOnMainThread(std::move(f)); },
        HttpRemoteConfigClient::Clock::now, remoteOptions);
    backends.uploader.reset();  // it reads the journal being replaced
    backends.journal = std::make_unique<EventJournal>(dirs.root + "/analytics.jsonl");
    // Without a collector address the uploader stays null after the reset above, and nothing is
    // started.
    if (!urls.collector.empty()) {
        AnalyticsUploader::Options up;
        up.url = urls.collector;
        backends.uploader = std::make_unique<AnalyticsUploader>(*backends.journal, up);
        backends.uploader->Start();
    }
    AdNetworkSettings ads;
    ads.fillRate = settings.adFillRate;
    ads.loadSeconds = settings.adLoadSeconds;
    ads.interstitialRevenue = settings.adRevenueInterstitial;
    ads.rewardedRevenue = settings.adRevenueRewarded;
    ads.appOpenRevenue = settings.adRevenueAppOpen;
    ads.bannerRevenue = settings.adRevenueBanner;
    backends.adNetwork = std::make_unique<SimulatedAdNetwork>(ads);
    GameScenesOptions options;
    options.remoteConfigClient = backends.remote.get();
    options.analyticsClient = backends.journal.get();
    options.analyticsJournal = backends.journal.get();
    options.adNetwork = backends.adNetwork.get();
    options.adUnits = settings.adUnits;
    eng::NetworkMonitor::Options probe;
    probe.probeUrls = {urls.remoteConfig, urls.collector, settings.geolocationUrl};
    backends.network = std::make_unique<eng::NetworkMonitor>(probe);
    backends.network->Start();
    // The boot asks at once whether to wait for the remote configuration: give the
    // first probe a moment, so a service that answers is seen as online from the start.
    backends.network->WaitForFirstRound(0.5);
    // Captures the bare monitor pointer, so it may be called only while backends.network still
    // holds this monitor.
    options.networkReachable = [monitor = backends.network.get()] { return monitor->Reachable(); };
    options.geolocationUrl = settings.geolocationUrl;
    options.storePageUrl = settings.storePageUrl;
    options.developerAccessCode = settings.developerAccessCode;
    return options;
}

}  // namespace gb::app
