/*
 * Turns recorded journal entries into a printed text report. AddAnalyticsCommand registers the
 * subcommand and its callback, which runs once the options are parsed, loads entries from a store
 * or a journal file, and hands them to FormatAnalyticsReport. That function makes one pass over
 * the entries to fill its counters, then appends the sections to one string, touching no files
 * itself. Load failures go to stderr and become a CLI::RuntimeError, whose status Run returns
 * unchanged.
 */
#include "app/commands/AnalyticsCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "server/SqliteEventStore.h"
#endif

namespace gb::app {
namespace {

bool StartsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }
// The size test must come first: the sizes are unsigned, so subtracting a longer suffix would wrap
// round to a huge position.
bool EndsWith(const std::string& s, std::string_view p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// A zero whole gives "-" instead of a division by zero; 30 of 40 gives "75.0%".
std::string Percent(double part, double whole) {
    return whole > 0 ? fmt::format("{:.1f}%", 100.0 * part / whole) : std::string("-");
}

}  // namespace

std::string FormatAnalyticsReport(const std::vector<JournalEntry>& entries, std::size_t skipped) {
    std::map<std::string, int> perName, perChannel;
    int strike = 0, run = 0, dash = 0, starts = 0, wins = 0, losses = 0;
    std::map<std::string, int> firstDay;
    struct Ads {
        int impressions = 0;
        double revenue = 0;
        int thresholdReports = 0;
    };
    std::map<std::string, Ads> ads;
    // Static, so the patterns are compiled once. regex_match needs the full name to fit:
    // "tutorial_2_run" counts as run, "tutorial_2_run_x" does not.
    static const std::regex tutorial(R"(tutorial_\d+_(strike|run|dash))");
    static const std::regex battle(R"(battle_\d+_(start|win|lose))");
    for (const auto& e : entries) {
        ++perChannel[e.channel];
        // Other channels count only towards the header line; going on would count an event again
        // for its copies.
        if (e.channel != JournalChannel::Events) continue;
        ++perName[e.event];
        std::smatch m;
        if (std::regex_match(e.event, m, tutorial)) {
            (m[1] == "strike" ? strike : m[1] == "run" ? run : dash) += 1;
        } else if (std::regex_match(e.event, m, battle)) {
            (m[1] == "start" ? starts : m[1] == "win" ? wins : losses) += 1;
        }
        // Tested apart from the branches above, so a name may count here as well; one that fits
        // both tests is still counted once.
        if (StartsWith(e.event, "d0_") || EndsWith(e.event, "_on_D0")) ++firstDay[e.event];
        if (e.event == "ad_impression" || e.event == "ad_impression_threshold") {
            const std::string format = e.params.contains("ad_format") && e.params["ad_format"].is_string()
                                           ? e.params["ad_format"].get<std::string>()
                                           : "?";
            // The first event of a format creates its zeroed row, so a format seen only in
            // threshold reports is listed too.
            Ads& a = ads[format];
            if (e.event == "ad_impression") {
                ++a.impressions;
                // An impression without a numeric value still counts; it just adds no revenue.
                if (e.params.contains("value") && e.params["value"].is_number())
                    a.revenue += e.params["value"].get<double>();
            } else {
                ++a.thresholdReports;
            }
        }
    }

    std::string out;
    // Indexing a channel that did not occur inserts a zero, so all three figures print.
    out += fmt::format("{} events ({} engine, {} event analytics, {} attribution)", entries.size(),
                       perChannel["engine"], perChannel["events"], perChannel["attribution"]);
    if (skipped) out += fmt::format(", {} unreadable lines skipped", skipped);
    out += "\n";
    if (!entries.empty()) {
        // Taken from the first and last entries as given, with no sorting here; 5,400,000 ms
        // prints as 1.50 h.
        const double hours = static_cast<double>(entries.back().timeMs - entries.front().timeMs) / 3.6e6;
        out += fmt::format("sequence {}..{}, spanning {:.2f} h\n", entries.front().seq, entries.back().seq, hours);
    }

    out += "\nEvents per name\n";
    std::vector<std::pair<std::string, int>> names(perName.begin(), perName.end());
    // The map supplies names in alphabetical order and the stable sort keeps it among equal
    // counts.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [name, n] : names) out += fmt::format("  {:<40} {:>7}\n", name, n);

    out += "\nTutorial funnel\n";
    out += fmt::format("  {:<10} {:>7}\n", "strike", strike);
    out += fmt::format("  {:<10} {:>7}  {} of strike\n", "run", run, Percent(run, strike));
    out += fmt::format("  {:<10} {:>7}  {} of strike\n", "dash", dash, Percent(dash, strike));

    out += "\nFirst-day events\n";
    if (firstDay.empty()) out += "  (none)\n";
    for (const auto& [name, n] : firstDay) out += fmt::format("  {:<40} {:>7}\n", name, n);

    out += "\nMatches\n";
    // The rate is of finished matches, not started ones: 10 started, 6 won and 2 lost gives 75.0%.
    out += fmt::format("  started {}, won {}, lost {}, win rate {}\n", starts, wins, losses,
                       Percent(wins, wins + losses));

    out += "\nAdverts\n";
    if (ads.empty()) out += "  (no impressions)\n";
    double total = 0;
    for (const auto& [format, a] : ads) {
        out += fmt::format("  {:<14} {:>5} impressions  ${:.4f}  ({} threshold reports)\n", format, a.impressions,
                           a.revenue, a.thresholdReports);
        total += a.revenue;
    }
    if (!ads.empty()) out += fmt::format("  {:<14} {:>5}              ${:.4f}\n", "total", "", total);
    return out;
}

void AddAnalyticsCommand(CLI::App& app, DataDirSetup setup) {
    auto* cmd = app.add_subcommand("analytics", "Summarise an analytics journal: events, funnel, matches, adverts");
    // Shared ownership, because CLI11 writes the values and runs the callback after this function
    // has returned.
    auto journal = std::make_shared<std::string>();
    auto store = std::make_shared<std::string>();  // stays empty in a page: no back office there
    cmd->add_option("--journal", *journal, "Journal file (default: analytics.jsonl in the data folder)");
#ifndef __EMSCRIPTEN__
    cmd->add_option("--store", *store, "A back office's store instead (the events.db of its server folder)")
        ->excludes("--journal");
#endif
    cmd->callback([journal, store, setup] {
#ifndef __EMSCRIPTEN__
        if (!store->empty()) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(*store, ec)) {
                std::cerr << "analytics: the store " << eng::log::Printable(*store) << " is not a file" << std::endl;
                throw CLI::RuntimeError(1);
            }
            std::vector<JournalEntry> entries;
            try {
                server::SqliteEventStore events(*store);
                for (auto& e : events.Events()) entries.push_back(std::move(e.entry));
            } catch (const server::StoreError& e) {
                std::cerr << "analytics: " << eng::log::Printable(e.what()) << std::endl;
                throw CLI::RuntimeError(1);
            }
            std::cout << "Store " << *store << "\n" << FormatAnalyticsReport(entries, 0) << std::flush;
            return;
        }
#endif
        std::string path = *journal;
        // The data folder is resolved only when no journal was named, so --journal works without
        // one.
        if (path.empty()) path = setup(DataAccess::ReadOnly).root + "/analytics.jsonl";
        std::size_t skipped = 0;
        std::string problem;
        const auto entries = ReadJournalFile(path, &skipped, &problem);
        if (!problem.empty()) {
            std::cerr << "analytics: the journal " << eng::log::Printable(path) << " " << problem << std::endl;
            throw CLI::RuntimeError(1);
        }
        std::cout << "Journal " << path << "\n" << FormatAnalyticsReport(entries, skipped) << std::flush;
    });
}

}  // namespace gb::app
