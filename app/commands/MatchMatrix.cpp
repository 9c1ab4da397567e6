/*
 * Plans a grid of simulations and prints their results, without running any itself. PlanMatrix
 * checks the chosen ids against the catalogue, fills in empty choices, and makes one validated
 * copy of the base options per cell. FormatMatrix takes the cells once played and writes a
 * heading, a row per cell, a legend and a summary line per map. Its heading quotes matches, seed
 * and pilot from the base options, so they must be the ones the plan was made from.
 */
#include "app/commands/MatchMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gb {

namespace {

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Reports the first id that is not known; an empty choice has nothing to check and passes.
std::optional<std::string> Unknown(const std::vector<std::string>& chosen, const std::vector<std::string>& known,
                                   const char* kind) {
    for (const std::string& id : chosen)
        if (std::find(known.begin(), known.end(), id) == known.end())
            return std::string("unknown ") + kind + " \"" + id + "\"";
    return std::nullopt;
}

}  // namespace

MatrixPlan PlanMatrix(const SimulationOptions& base, const MatrixChoice& choice) {
    MatrixPlan plan;
    const SimulationIds ids = CatalogueIds();
    // Heroes are checked before maps and maps before gloves, and only the first problem found is
    // reported.
    if (auto p = Unknown(choice.heroes, ids.heroes, "hero")) plan.problem = p;
    else if (auto q = Unknown(choice.maps, ids.maps, "map")) plan.problem = q;
    else if (auto r = Unknown(choice.gloves, ids.gloves, "glove")) plan.problem = r;
    if (plan.problem) return plan;
    const std::vector<std::string>& maps = choice.maps.empty() ? ids.maps : choice.maps;
    const std::vector<std::string>& heroes = choice.heroes.empty() ? ids.heroes : choice.heroes;
    for (const std::string& map : maps)
        for (const std::string& hero : heroes) {
            const std::vector<std::string> own{hero};
            // A hero's own glove has the hero's id. Two maps and three heroes make 6 cells with no
            // gloves chosen, and 12 with two gloves.
            for (const std::string& glove : choice.gloves.empty() ? own : choice.gloves) {
                SimulationOptions cell = base;
                cell.mapId = map;
                cell.heroId = hero;
                cell.gloveId = glove;
                // One refused combination stops the whole plan. Cells added before it stay in the
                // list, so callers must look at problem first.
                if (auto problem = ValidateSimulationOptions(cell)) {
                    plan.problem = *problem;
                    return plan;
                }
                plan.cells.push_back(cell);
            }
        }
    return plan;
}

std::string FormatMatrix(const SimulationOptions& base, const std::vector<MatrixCell>& cells) {
    std::string out = "matrix: " + std::to_string(base.matches) + " match" + (base.matches == 1 ? "" : "es") +
                      " per cell from seed " + std::to_string(base.seed) + ", pilot " + base.pilotSkill + "\n\n";
    char line[256];
    // The column widths here must match those of the row format below, or the headings drift from
    // their figures.
    std::snprintf(line, sizeof line, "%-15s %-11s %-11s %6s %13s %5s %5s %6s %6s %6s %6s %5s %5s %5s %5s\n", "map",
                  "hero", "glove", "win%", "95% Wilson", "kills", "heads", "length", "surviv", "boss%", "beat%", "bot%",
                  "boss", "zone", "still");
    out += line;
    for (const MatrixCell& c : cells) {
        const SimulationSummary& s = c.summary;
        // At least 1, so a cell without matches does not divide by zero.
        const double n = std::max<double>(1, static_cast<double>(s.matches.size()));
        // The interval bounds are fractions, scaled here to percent: 0.42 and 0.58 print as
        // "42.0-58.0".
        const std::string ci = Fixed(100 * s.winRate.low, 1) + "-" + Fixed(100 * s.winRate.high, 1);
        std::snprintf(line, sizeof line, "%-15s %-11s %-11s %6s %13s %5s %5s %6s %6s %6s %6s %5s %5s %5s %5s\n",
                      c.map.c_str(), c.hero.c_str(), c.glove.c_str(), Fixed(100 * s.wins / n, 1).c_str(), ci.c_str(),
                      Fixed(s.meanKills, 2).c_str(), Fixed(s.heads.median, 1).c_str(),
                      Fixed(s.matchLength.median, 1).c_str(), Fixed(s.survival.median, 1).c_str(),
                      Fixed(100 * s.withBoss / n, 1).c_str(), Fixed(100 * s.bossBeaten / n, 1).c_str(),
                      Fixed(100 * s.byBot / n, 1).c_str(), Fixed(100 * s.byBoss / n, 1).c_str(),
                      Fixed(100 * s.byZone / n, 1).c_str(), Fixed(s.longestStill, 0).c_str());
        out += line;
    }
    out +=
        "\n(win% and its interval; kills: mean; heads, length, surviv: medians in matches and seconds; boss%: "
        "matches a boss came, beat%: matches the player beat one; bot%/boss/zone: deaths by cause; still: the longest "
        "seconds a live fish stood still)\n";
    // Per map: how far the cells spread around their mean.
    std::vector<std::string> maps;
    // Keeps the maps in the order they first appear, so the summary lines follow the table.
    for (const MatrixCell& c : cells)
        if (std::find(maps.begin(), maps.end(), c.map) == maps.end()) maps.push_back(c.map);
    for (const std::string& map : maps) {
        double sum = 0;
        int count = 0;
        for (const MatrixCell& c : cells)
            if (c.map == map && !c.summary.matches.empty()) {
                // Each cell weighs the same in the mean, however many matches it holds; cells
                // without matches are left out.
                sum += 100.0 * c.summary.wins / static_cast<double>(c.summary.matches.size());
                ++count;
            }
        if (count == 0) continue;
        const double mean = sum / count;
        double widest = 0;
        std::string widestCell;
        for (const MatrixCell& c : cells)
            if (c.map == map && !c.summary.matches.empty()) {
                const double gap = 100.0 * c.summary.wins / static_cast<double>(c.summary.matches.size()) - mean;
                // Compares sizes but keeps the sign. Rates of 40, 50 and 75 have mean 55 and gaps
                // of -15, -5 and +20, so +20 wins. The empty-name test takes the first cell even
                // at gap 0, and a tie keeps the earlier cell.
                if (std::fabs(gap) > std::fabs(widest) || widestCell.empty()) {
                    widest = gap;
                    widestCell = c.hero + (c.glove == c.hero ? "" : "/" + c.glove);
                }
            }
        // Fixed writes a minus sign but no plus, so the plus is added by hand.
        out += map + ": mean win rate " + Fixed(mean, 1) + "% over " + std::to_string(count) + " cells; widest gap " +
               (widest >= 0 ? "+" : "") + Fixed(widest, 1) + " points (" + widestCell + ")\n";
    }
    return out;
}

}  // namespace gb
