// The app-open advert: loaded at start, shown when the app comes back to the
// foreground if it is at most 4 hours old. Its unit follows the count of shows so far
// (stored as "AppOpenCount", across runs): the first five from the first unit, the
// sixth to tenth from the second, then the third. A failed load is not retried until
// the next show or close.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "game/core/Singleton.h"
#include "game/services/AdsMediationHelper.h"

namespace gb {

class AppOpenAdManager {
public:
    using Clock = std::chrono::system_clock;
    /// The app's manager: one per thread, since a thread runs one game (its store
    /// holds the count of shows).
    static AppOpenAdManager& Instance();

    /// The network and the units; set by the composition root.
    SimulatedAdNetwork* network = nullptr;
    AdUnitSettings units;
    std::function<Clock::time_point()> Now;
    /// The developer switch for adverts, read at every show; unset: adverts on. With
    /// it off the return to the foreground shows nothing (the count stays).
    std::function<bool()> AdsEnabled;

    /// The loaded advert's unit, or nothing.
    std::optional<std::string> ad;
    bool isShowingAd = false;
    std::string AppOpenCountKey = "AppOpenCount";
    Clock::time_point loadTime{};

    /// The unit for `count` shows so far.
    std::string UnitFor(int count) const;
    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();
    /// Forgets the advert and the wiring (tests).
    void Reset();

private:
    Clock::time_point Time() const { return Now ? Now() : Clock::now(); }
    std::string requested;
};

/// The scene component that starts the app-open flow: loads at start, shows on every
/// return to the foreground (the engine's applicationPause(false)).
class AppOpenScript : public eng::Component {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::ConnectionId connection = 0;
};

}  // namespace gb
