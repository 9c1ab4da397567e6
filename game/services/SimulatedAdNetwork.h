// Our own ad network for the desktop: adverts load after a set time with a set fill
// rate, are shown as full-screen panels by a presenter the game hands in (count-down,
// then a close button), and pay a set revenue per format. It plays the part of an ad
// mediation SDK, so the wrapper (AdsMediationHelper) talks to it through the same
// operations and callbacks: load, is ready, show; loaded, load failed, displayed,
// display failed, hidden, clicked, reward received, revenue paid.
//
// Load time runs on the time handed to Update (the wrapper passes scaled frame time);
// the count-down of a shown advert is the presenter's (real time, the game may be
// paused under it). Callbacks are made on the caller's thread, inside Update or Show.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace gb {

struct AdNetworkSettings {
    /// Share of loads that get an advert, 0..1.
    double fillRate = 0.9;
    /// Seconds a load takes.
    double loadSeconds = 1.5;
    /// What one shown advert pays, in dollars.
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.035;
    double appOpenRevenue = 0.008;
    /// What one banner impression (each time the banner comes on screen) pays.
    double bannerRevenue = 0.0004;
    /// How long an advert runs before it may be closed (a rewarded video pays then).
    double interstitialSeconds = 5;
    double rewardedSeconds = 15;
    double appOpenSeconds = 3;
    /// The country the network reports for this user.
    std::string countryCode = "US";
    /// Seeds the fill decisions (0: a random seed).
    uint64_t seed = 0;
};

enum class AdKind { Interstitial, Rewarded, Banner, AppOpen };

/// What an advert's info carries to its callbacks.
struct AdInfo {
    std::string adUnitId;
    std::string networkName = "GillbladeSim";
    std::string placement;
    double revenue = 0;
};

/// The callbacks of one format; unset ones are not called.
struct AdEvents {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const std::string& unit, int errorCode)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdInfo&, int errorCode)> displayFailed;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> rewardReceived;
    std::function<void(const AdInfo&)> revenuePaid;
};

/// One advert put on screen. The presenter calls each callback at most once and
/// `onClosed` last; `onCompleted` when the count-down ran to its end.
struct AdPresentation {
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    double seconds = 5;
    std::function<void()> onClicked;
    std::function<void()> onCompleted;
    std::function<void()> onClosed;
};

class SimulatedAdNetwork {
public:
    /// The error codes of failed loads and shows.
    static constexpr int kNoFill = 204;
    static constexpr int kNotReady = -24;
    static constexpr int kNoPresenter = -23;

    explicit SimulatedAdNetwork(AdNetworkSettings settings = {});

    void SetEvents(AdKind kind, AdEvents events) { events_[kind] = std::move(events); }
    /// Opens the advert's panel; returns false when it cannot (the show fails).
    std::function<bool(AdPresentation)> presenter;

    /// Starts loading an advert for `unit` (a load already running is kept).
    void Load(AdKind kind, const std::string& unit);
    bool IsReady(const std::string& unit) const;
    /// Shows the loaded advert of `unit` (consuming it): displayed and revenue paid at
    /// once, reward when the count-down completes (rewarded only), hidden on close.
    void Show(AdKind kind, const std::string& unit, const std::string& placement = {});
    /// A banner's impression: a loaded banner of `unit` stays loaded (it is shown
    /// again and again); each call raises displayed and revenue paid. False, with
    /// display failed, when none is loaded.
    bool ShowBanner(const std::string& unit, const std::string& placement = {});
    /// Advances running loads by `seconds`.
    void Update(double seconds);

    const AdNetworkSettings& Settings() const { return settings_; }
    /// Forces the outcome of a format's next loads (tests, the developer panel), in order.
    std::map<AdKind, std::vector<bool>> scriptedFills;
    int loadsStarted = 0;

private:
    struct Loading {
        AdKind kind;
        double left;
    };
    double RevenueOf(AdKind kind) const;
    double SecondsOf(AdKind kind) const;
    const AdEvents& EventsOf(AdKind kind) { return events_[kind]; }

    AdNetworkSettings settings_;
    std::mt19937_64 rng_;
    std::map<AdKind, AdEvents> events_;
    std::map<std::string, Loading> loading_;
    std::map<std::string, AdKind> ready_;
};

}  // namespace gb
