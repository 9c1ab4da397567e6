/*
 * Moves an advert unit between two maps keyed by unit id: it is in loading_ while its time runs,
 * in ready_ once filled, and in neither when idle. Load enters a unit, Update counts it down and
 * decides whether it fills, Show takes it out of ready_ and hands a panel to the presenter, and
 * ShowBanner leaves it there. Outcomes go out through the AdEvents of the format. A load with a
 * positive duration advances only while the owner keeps calling Update.
 */
#include "game/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <memory>

namespace gb {

// settings_ is declared before rng_, so the seed is already in place when the generator reads it;
// swapping the two members would break that.
SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed ? settings_.seed : std::random_device{}()) {
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    settings_.loadSeconds = std::max(0.0, settings_.loadSeconds);
}

double SimulatedAdNetwork::RevenueOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial: return settings_.interstitialRevenue;
        case AdKind::Rewarded: return settings_.rewardedRevenue;
        case AdKind::AppOpen: return settings_.appOpenRevenue;
        case AdKind::Banner: return settings_.bannerRevenue;
    }
    return 0;
}

double SimulatedAdNetwork::SecondsOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial: return settings_.interstitialSeconds;
        case AdKind::Rewarded: return settings_.rewardedSeconds;
        case AdKind::AppOpen: return settings_.appOpenSeconds;
        case AdKind::Banner: return 0;
    }
    return 0;
}

void SimulatedAdNetwork::Load(AdKind kind, const std::string& unit) {
    // A unit holds one advert at most: while it is loading or ready, a further call changes
    // neither its remaining time nor loadsStarted.
    if (ready_.count(unit) || loading_.count(unit)) return;
    ++loadsStarted;
    loading_[unit] = {kind, settings_.loadSeconds};
    if (settings_.loadSeconds <= 0) Update(0);
}

bool SimulatedAdNetwork::IsReady(const std::string& unit) const { return ready_.count(unit) > 0; }

void SimulatedAdNetwork::Update(double seconds) {
    // Finished units are collected first, because the erase below, or a callback that calls Load,
    // would change loading_ during the loop over it. With 1.5 seconds to load, Update(1) leaves
    // 0.5 and Update(0.5) finishes the unit.
    std::vector<std::pair<std::string, AdKind>> done;
    for (auto& [unit, l] : loading_) {
        l.left -= seconds;
        if (l.left <= 0) done.emplace_back(unit, l.kind);
    }
    for (const auto& [unit, kind] : done) {
        loading_.erase(unit);
        bool fill;
        if (auto& script = scriptedFills[kind]; !script.empty()) {
            fill = script.front();
            script.erase(script.begin());
        } else {
            // Reached only when no scripted outcome is left, so scripted loads use up no random
            // number. A rate of 0 never fills, as the draw is never below 0.
            fill = std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.fillRate;
        }
        const AdEvents& ev = EventsOf(kind);
        if (fill) {
            ready_[unit] = kind;
            if (ev.loaded) ev.loaded(AdInfo{unit});
        } else if (ev.loadFailed) {
            ev.loadFailed(unit, kNoFill);
        }
    }
}

bool SimulatedAdNetwork::ShowBanner(const std::string& unit, const std::string& placement) {
    AdInfo info{unit};
    info.placement = placement;
    info.revenue = RevenueOf(AdKind::Banner);
    const AdEvents ev = EventsOf(AdKind::Banner);
    if (!ready_.count(unit)) {
        if (ev.displayFailed) ev.displayFailed(info, kNotReady);
        return false;
    }
    if (ev.displayed) ev.displayed(info);
    if (ev.revenuePaid) ev.revenuePaid(info);
    return true;
}

void SimulatedAdNetwork::Show(AdKind kind, const std::string& unit, const std::string& placement) {
    AdInfo info{unit};
    info.placement = placement;
    info.revenue = RevenueOf(kind);
    const AdEvents ev = EventsOf(kind);  // a copy: callbacks may replace the table
    if (!ready_.count(unit)) {
        if (ev.displayFailed) ev.displayFailed(info, kNotReady);
        return;
    }
    // Taken out before the presenter is asked, so a show that fails from here on still uses up the
    // advert and the unit needs a new Load.
    ready_.erase(unit);
    if (!presenter) {
        if (ev.displayFailed) ev.displayFailed(info, kNoPresenter);
        return;
    }
    // The panel may call back late or twice; the network passes each on once, and
    // nothing after the close.
    auto closed = std::make_shared<bool>(false);
    auto completed = std::make_shared<bool>(false);
    // The callbacks hold copies of the events and the info and share the two flags, so they still
    // work after Show has returned.
    AdPresentation p;
    p.kind = kind;
    p.unitId = unit;
    p.seconds = SecondsOf(kind);
    p.onClicked = [ev, info, closed] {
        if (!*closed && ev.clicked) ev.clicked(info);
    };
    p.onCompleted = [ev, info, closed, completed, kind] {
        if (*closed || *completed) return;
        *completed = true;
        if (kind == AdKind::Rewarded && ev.rewardReceived) ev.rewardReceived(info);
    };
    p.onClosed = [ev, info, closed] {
        if (*closed) return;
        *closed = true;
        if (ev.hidden) ev.hidden(info);
    };
    // A refusal sets the closed flag, which silences any callback the presenter may have kept.
    if (!presenter(p)) {
        *closed = true;
        if (ev.displayFailed) ev.displayFailed(info, kNoPresenter);
        return;
    }
    if (ev.displayed) ev.displayed(info);
    if (ev.revenuePaid) ev.revenuePaid(info);
}

}  // namespace gb
