/*
 * Keeps one app-open advert loaded and shows it when the application resumes. LoadAd() picks the
 * unit from the stored count and registers the handlers that carry the cycle on: a load fills `ad`
 * and `loadTime`, and a close or a failed show empties `ad` and loads again. AppOpenScript drives
 * this from the scene and has to disconnect its pause handler when destroyed. The network has to
 * be wired before Start(), because LoadAd() does nothing without it.
 */
#include "game/services/AppOpenAdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Store.h"

namespace gb {

AppOpenAdManager& AppOpenAdManager::Instance() {
    thread_local AppOpenAdManager instance;
    return instance;
}

std::string AppOpenAdManager::UnitFor(int count) const {
    if (count >= 10) return units.AppOpenAdUnitId10;
    if (count < 5) return units.AppOpenAdUnitId1;
    return units.AppOpenAdUnitId5;
}

bool AppOpenAdManager::IsAdAvailable() const { return ad && Time() - loadTime < std::chrono::hours(4); }

void AppOpenAdManager::LoadAd() {
    if (!network) return;
    requested = UnitFor(GameStore().GetInt(AppOpenCountKey, 0));
    AdEvents ev;
    ev.loaded = [this](const AdInfo& info) {
        // An answer for a unit other than the one last asked for is ignored, so a late load cannot
        // replace the current choice.
        if (info.adUnitId != requested) return;
        ad = info.adUnitId;
        loadTime = Time();
    };
    ev.loadFailed = [](const std::string&, int code) {
        eng::log::Info("Failed to load the ad. (reason: {0})", "no fill, code " + std::to_string(code));
    };
    ev.displayed = [this](const AdInfo&) {
        eng::log::Info("Displayed app open ad");
        isShowingAd = true;
        eng::log::Info("Recorded ad impression");
    };
    ev.displayFailed = [this](const AdInfo&, int code) {
        eng::log::Info("Failed to present the ad (reason: {0})", "code " + std::to_string(code));
        ad.reset();
        // The count was raised before the show, so this load may already use the next unit: after
        // the fifth show the count is 5 and AppOpenAdUnitId5 is requested.
        LoadAd();
    };
    ev.hidden = [this](const AdInfo&) {
        eng::log::Info("Closed app open ad");
        isShowingAd = false;
        ad.reset();
        LoadAd();
    };
    // The value is logged in millionths, cut to a whole number: a revenue of 0.5 prints 500000.
    ev.revenuePaid = [](const AdInfo& info) {
        eng::log::Info("Received paid event. (currency: {0}, value: {1}", "USD",
                       static_cast<long long>(info.revenue * 1e6));
    };
    network->SetEvents(AdKind::AppOpen, std::move(ev));
    network->Load(AdKind::AppOpen, requested);
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd || !network) return;
    if (AdsEnabled && !AdsEnabled()) return;
    // A copy, because the handlers for a close or a failed show reset `ad`.
    const std::string unit = *ad;
    // Counted before the show: a show that fails to present counts too.
    const int count = GameStore().GetInt(AppOpenCountKey, 0) + 1;
    GameStore().SetInt(AppOpenCountKey, count);
    eng::log::Info("AppOpenCount {}", count);
    network->Show(AdKind::AppOpen, unit);
}

void AppOpenAdManager::Reset() { *this = AppOpenAdManager{}; }

void AppOpenScript::Start() {
    AppOpenAdManager::Instance().LoadAd();
    connection = engine().applicationPause.Connect([](bool paused) {
        eng::log::Info("App State is {}", paused ? "Background" : "Foreground");
        if (!paused) AppOpenAdManager::Instance().ShowAdIfAvailable();
    });
}

void AppOpenScript::OnDestroy() { engine().applicationPause.Disconnect(connection); }

}  // namespace gb
