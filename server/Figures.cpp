/*
 * Computes the dashboard's JSON from device summaries, advert days and the configured experiments.
 * ComputeFigures first finds the last day with data, which decides who is old enough for the
 * return rates, then fills the sections one after another. GroupFigures does the per-player
 * figures for a set of devices and serves both the overall retention and each experiment arm, so
 * the two are computed alike. Share and Mean attach the sample size and a 95% interval, with nulls
 * in place of figures when there is no data.
 */
#include "server/Figures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace gb::server {
namespace {

constexpr double kZ = 1.959963984540054;  // 95 %

// Wilson score interval, which keeps a sensible width for small samples and for rates of 0 or 1. 5
// of 10 gives about 0.24 to 0.76; 10 of 10 gives about 0.72 to 1, where the simpler p ±
// z·sqrt(p(1-p)/n) would have no width. part must lie between 0 and whole, or the root may be
// taken of a negative number.
nlohmann::json Share(int64_t part, int64_t whole) {
    if (whole <= 0) return {{"n", 0}, {"count", 0}, {"rate", nullptr}, {"low", nullptr}, {"high", nullptr}};
    const double n = static_cast<double>(whole), p = static_cast<double>(part) / n;
    const double denom = 1 + kZ * kZ / n;
    const double centre = (p + kZ * kZ / (2 * n)) / denom;
    const double half = kZ * std::sqrt(p * (1 - p) / n + kZ * kZ / (4 * n * n)) / denom;
    return {{"n", whole},
            {"count", part},
            {"rate", p},
            {"low", std::max(0.0, centre - half)},
            {"high", std::min(1.0, centre + half)}};
}

// Normal interval from the sample variance (n - 1). Values 1 and 3 have mean 2 and standard error
// 1, so the interval is about 0.04 to 3.96. A single value gets zero width, which avoids dividing
// by zero; low is not clamped and can fall below 0.
nlohmann::json Mean(const std::vector<double>& values) {
    if (values.empty()) return {{"n", 0}, {"mean", nullptr}, {"low", nullptr}, {"high", nullptr}};
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / n;
    double ss = 0;
    for (double v : values) ss += (v - mean) * (v - mean);
    const double half = values.size() > 1 ? kZ * std::sqrt(ss / (n - 1) / n) : 0;
    return {{"n", values.size()}, {"mean", mean}, {"low", mean - half}, {"high", mean + half}};
}

/// The figures that are compared between an experiment's arms, over `group`.
nlohmann::json GroupFigures(const std::vector<const DeviceSummary*>& group, int64_t lastDay) {
    int64_t d1n = 0, d1 = 0, d7n = 0, d7 = 0, dash = 0, won = 0, played = 0;
    std::vector<double> revenue;
    for (const DeviceSummary* d : group) {
        // Only devices whose next day lies within the data count, so newcomers do not drag the
        // rate down. With lastDay 16, a device first seen on day 10 counts for day 1 (11) but not
        // for day 7 (17).
        if (d->firstDay + 1 <= lastDay) {
            ++d1n;
            d1 += d->days.count(d->firstDay + 1) ? 1 : 0;
        }
        if (d->firstDay + 7 <= lastDay) {
            ++d7n;
            d7 += d->days.count(d->firstDay + 7) ? 1 : 0;
        }
        dash += d->tutorialDash ? 1 : 0;
        won += d->matchesWon;
        played += d->matchesWon + d->matchesLost;
        revenue.push_back(d->adRevenue);
    }
    return {{"players", group.size()},       {"d1", Share(d1, d1n)},
            {"d7", Share(d7, d7n)},          {"tutorial", Share(dash, static_cast<int64_t>(group.size()))},
            {"winRate", Share(won, played)}, {"revenuePerPlayer", Mean(revenue)}};
}

}  // namespace

// Day 0 is 1970-01-01 and day 31 is 1970-02-01.
std::string DayText(int64_t day) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

nlohmann::json ComputeFigures(const std::vector<DeviceSummary>& devices, const std::vector<AdDay>& ads,
                              const std::vector<Experiment>& experiments) {
    // Taken from the data rather than the clock, so the same input gives the same figures. The day
    // sets are ordered, so rbegin is a device's latest day.
    int64_t lastDay = 0;
    for (const auto& d : devices)
        if (!d.days.empty()) lastDay = std::max(lastDay, *d.days.rbegin());
    for (const auto& a : ads) lastDay = std::max(lastDay, a.day);

    nlohmann::json out;
    out["players"] = devices.size();
    out["lastDay"] = devices.empty() && ads.empty() ? nlohmann::json(nullptr) : nlohmann::json(DayText(lastDay));

    int64_t show = 0, strike = 0, run = 0, dash = 0, firstWin = 0;
    for (const auto& d : devices) {
        // Each flag adds 0 or 1 on its own; no step requires the one before it.
        show += d.gameplayShow;
        strike += d.tutorialStrike;
        run += d.tutorialRun;
        dash += d.tutorialDash;
        firstWin += d.matchesWon > 0;
    }
    out["funnel"] = nlohmann::json::array({{{"step", "match screen"}, {"players", show}},
                                           {{"step", "strike"}, {"players", strike}},
                                           {{"step", "run"}, {"players", run}},
                                           {{"step", "dash"}, {"players", dash}},
                                           {{"step", "first win"}, {"players", firstWin}}});

    // The map puts the days in date order; a day without any device gets no entry.
    std::map<int64_t, std::pair<int64_t, int64_t>> perDay;  // day → (new, returning)
    for (const auto& d : devices)
        for (int64_t day : d.days) (day == d.firstDay ? perDay[day].first : perDay[day].second) += 1;
    out["days"] = nlohmann::json::array();
    for (const auto& [day, counts] : perDay)
        out["days"].push_back({{"day", DayText(day)}, {"new", counts.first}, {"returning", counts.second}});

    std::vector<const DeviceSummary*> all;
    for (const auto& d : devices) all.push_back(&d);
    const nlohmann::json overall = GroupFigures(all, lastDay);
    out["retention"] = {{"d1", overall["d1"]}, {"d7", overall["d7"]}};

    std::map<std::string, std::pair<int64_t, int64_t>> perLevel;  // level → (won, lost)
    for (const auto& d : devices) {
        // Without this, a device that never played would add a level with no matches.
        if (d.matchesWon + d.matchesLost == 0) continue;
        // All of a device's matches go to the level it reported last, not the level it had when
        // playing them.
        auto& l = perLevel[d.level.empty() ? "?" : d.level];
        l.first += d.matchesWon;
        l.second += d.matchesLost;
    }
    std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> levels(perLevel.begin(), perLevel.end());
    // Numeric levels in numeric order, then anything else.
    auto number = [](const std::string& s) {
        // "12" gives 12. "?" and "12a" leave text unread and get the largest long, which puts them
        // last.
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        return (!s.empty() && *end == '\0') ? v : std::numeric_limits<long>::max();
    };
    // perLevel is in text order, where "10" precedes "9", hence this sort. Being stable, it leaves
    // the non-numeric levels in text order.
    std::stable_sort(levels.begin(), levels.end(),
                     [&](const auto& a, const auto& b) { return number(a.first) < number(b.first); });
    out["levels"] = nlohmann::json::array();
    for (const auto& [level, wl] : levels)
        out["levels"].push_back({{"level", level},
                                 {"matches", wl.first + wl.second},
                                 {"won", wl.first},
                                 {"winRate", Share(wl.first, wl.first + wl.second)}});

    out["ads"] = nlohmann::json::array();
    for (const auto& a : ads)
        out["ads"].push_back(
            {{"format", a.format}, {"day", DayText(a.day)}, {"impressions", a.impressions}, {"revenue", a.revenue}});

    out["experiments"] = nlohmann::json::array();
    for (const auto& e : experiments) {
        nlohmann::json arms = nlohmann::json::array();
        for (const auto& arm : e.arms) {
            std::vector<const DeviceSummary*> group;
            // A device with no recorded arm for this experiment, or with an arm no longer listed,
            // joins no group, so the arms may add up to fewer than all players.
            for (const auto& d : devices)
                if (auto it = d.arms.find(e.name); it != d.arms.end() && it->second == arm.name) group.push_back(&d);
            nlohmann::json f = GroupFigures(group, lastDay);
            f["name"] = arm.name;
            f["share"] = arm.share;
            arms.push_back(std::move(f));
        }
        out["experiments"].push_back({{"name", e.name}, {"arms", std::move(arms)}});
    }
    return out;
}

}  // namespace gb::server
