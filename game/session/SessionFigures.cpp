/*
 * Turns the match rows of simulated sessions into figures, sums many sessions' figures up as
 * spreads, and prints both as text and JSON. FigureSession walks the rows once, in match order,
 * since blocks, streaks and reward gaps all depend on that order. SummarizeSessions then draws one
 * number per session for each figure and hands the list to SpreadOf. Two special doubles travel
 * that path: NaN for a figure a session lacks, which SpreadOf drops, and infinity for a track that
 * never ran out, which it keeps and sorts last. The formatters keep no state between calls; they
 * recompute the figures from the rows they are given.
 */
#include "game/session/SessionFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gb {

namespace {

constexpr double kNotReached = std::numeric_limits<double>::infinity();
/// A figure a session does not have (a rate over no matches).
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// The 100.0 makes the division a floating one: 3 of 8 gives "37.5%". With nothing to divide by it
// prints a dash.
std::string Percent(int part, int whole) { return whole > 0 ? Fixed(100.0 * part / whole, 1) + "%" : "-"; }

// NaN rather than 0 for an empty whole, so a session without such matches drops out of a spread
// instead of pulling it down.
double Rate(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : kMissing; }

/// Rounded so the JSON prints the same short number on every machine.
double Rounded(double v, int digits) { return std::stod(Fixed(v, digits)); }

// JSON has no infinity or NaN, so both become null, which is what a default-built json value is.
// Finite values are rounded: 2 of 3 at four digits is stored as 0.6667.
nlohmann::ordered_json OrNull(double v, int digits) {
    return std::isfinite(v) ? nlohmann::ordered_json(Rounded(v, digits)) : nlohmann::ordered_json();
}

std::string Range(const WinBlock& b) { return std::to_string(b.first) + "-" + std::to_string(b.last); }

/// The blocks on lines of ten, each line led by `lead` (the next ones indented as far).
std::string BlockLines(const std::string& lead, const std::vector<WinBlock>& blocks, bool withRate) {
    std::string out = lead;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const WinBlock& b = blocks[i];
        // Blocks are parted by two spaces; the eleventh, at i = 10, starts a new line padded to
        // the lead's width, so it stands under the first.
        if (i > 0) out += i % 10 == 0 ? "\n" + std::string(lead.size(), ' ') : "  ";
        // A first block with two coached matches and five wins reads "1-10 5/8", as the range
        // counts all its matches and the fraction only the ordinary ones.
        out += Range(b) + " " + std::to_string(b.wins) + "/" + std::to_string(b.counted);
        if (withRate) out += " (" + Percent(b.wins, b.counted) + ")";
    }
    return out + (blocks.empty() ? "-" : "") + "\n";
}

nlohmann::ordered_json BlocksJson(const std::vector<WinBlock>& blocks) {
    auto out = nlohmann::ordered_json::array();
    // Each inner pair starts with a string, so the library builds an object from the list and not
    // a nested array. A block of coached matches alone has a null winRate.
    for (const WinBlock& b : blocks)
        out.push_back({{"from", b.first},
                       {"to", b.last},
                       {"matches", b.counted},
                       {"wins", b.wins},
                       {"winRate", OrNull(Rate(b.wins, b.counted), 4)}});
    return out;
}

/// The spread's value as the table prints it.
std::string SpreadValue(double v, bool percent) {
    // Infinity has to be caught before the formatting. A fraction of 0.625 prints as "62.5"
    // without a sign, because the labels of percentage figures already carry it.
    if (std::isinf(v)) return "not reached";
    return percent ? Fixed(100 * v, 1) : Fixed(v, 1);
}

}  // namespace

double SessionFigures::MeanRewardGap() const {
    // A real gap is at least 1, so 0 can only mean that there are none; the callers here test for
    // an empty list first and show a dash or null.
    if (rewardGaps.empty()) return 0;
    double sum = 0;
    for (int g : rewardGaps) sum += g;
    return sum / static_cast<double>(rewardGaps.size());
}

int SessionFigures::MaxRewardGap() const {
    // On an empty list max_element returns the end, which must not be dereferenced.
    return rewardGaps.empty() ? 0 : *std::max_element(rewardGaps.begin(), rewardGaps.end());
}

// Blocks are cut by a row's place in the session, coached rows included, and `size` must be above
// zero because it is a divisor.
std::vector<WinBlock> WinBlocks(const std::vector<SessionMatchRow>& rows, int size) {
    std::vector<WinBlock> blocks;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % static_cast<size_t>(size) == 0) {
            const int first = static_cast<int>(i) + 1;
            // The last block is clamped to the rows there are: 23 rows in tens give 1-10, 11-20
            // and 21-23.
            blocks.push_back({first, std::min(first + size - 1, static_cast<int>(rows.size())), 0, 0});
        }
        // The skip has to come after the block is opened. Were it first, a session starting with a
        // coached match would reach blocks.back() with no block to return.
        if (rows[i].scripted) continue;
        ++blocks.back().counted;
        blocks.back().wins += rows[i].win;
    }
    return blocks;
}

SessionFigures FigureSession(const std::vector<SessionMatchRow>& rows) {
    SessionFigures f;
    f.per10 = WinBlocks(rows, 10);
    f.per25 = WinBlocks(rows, 25);
    int winRun = 0, lossRun = 0, sinceReward = 0;
    for (const SessionMatchRow& r : rows) {
        // A coached match leaves before any counter below is touched, so it neither breaks a
        // streak nor lengthens a reward gap.
        if (r.scripted) {
            ++f.coached;
            continue;
        }
        ++f.counted;
        f.wins += r.win;
        // Each match extends one run and resets the other: win, win, loss, win leaves a longest
        // winning run of 2 and a losing one of 1.
        winRun = r.win ? winRun + 1 : 0;
        lossRun = r.win ? 0 : lossRun + 1;
        f.longestWinStreak = std::max(f.longestWinStreak, winRun);
        f.longestLossStreak = std::max(f.longestLossStreak, lossRun);
        f.survivedToClock += r.clockEnded;
        f.firstAtClock += r.clockEnded && r.win;
        // The comparison adds at most 1 per match, while bossesMet below adds the full number: two
        // bosses in one match count as one boss match and two met.
        f.bossMatches += r.bossesMet > 0;
        f.bossKilledMatches += r.bossesBeaten > 0;
        f.bossesMet += r.bossesMet;
        f.bossesKilled += r.bossesBeaten;
        // This stays below the tallies above, which go on to the session's end; only the reward
        // gaps stop here.
        if (f.trackOut) continue;  // nothing left to wait for
        // Counted before the reward test, so the rewarding match belongs to its own gap: rewards
        // in ordinary matches 3 and 7 give gaps of 3 and 4. Several items won in one match still
        // close a single gap.
        ++sinceReward;
        if (!r.won.empty()) {
            f.rewardGaps.push_back(sinceReward);
            sinceReward = 0;
        }
        // Tested after the gap is stored, so a last reward is still recorded. The number kept is
        // the row's own, which need not equal the count of ordinary matches, and the skip above
        // keeps a later row from replacing it.
        if (r.finished) f.trackOut = r.match;
    }
    // With ten ordinary matches and the last reward in the seventh, an open gap of 3 is added. A
    // reward in the final match leaves the count at 0 and adds nothing; a session with no reward
    // at all yields one open gap as long as its ordinary matches.
    if (!f.trackOut && sinceReward > 0) {
        f.rewardGaps.push_back(sinceReward);
        f.lastGapOpen = true;
    }
    return f;
}

std::string FormatSessionFigures(const SessionFigures& f) {
    std::string out = "ordinary matches: " + std::to_string(f.counted) + " (the " + std::to_string(f.coached) +
                      " coached first match" + (f.coached == 1 ? "" : "es") +
                      " do not count; a boss match counts as any other)\n";
    out += "wins: " + std::to_string(f.wins) + " of " + std::to_string(f.counted) + " (" + Percent(f.wins, f.counted) +
           ")\n";
    out += BlockLines("wins per 10 matches: ", f.per10, false);
    out += BlockLines("wins per 25 matches: ", f.per25, true);
    out += "longest streaks: " + std::to_string(f.longestWinStreak) + " won, " + std::to_string(f.longestLossStreak) +
           " lost in a row\n";
    // The two percentages have different bases: with 8 ordinary matches, 6 survived and 3 of those
    // won, the line shows 75.0% and then 50.0%.
    out += "survived to the clock: " + std::to_string(f.survivedToClock) + " of " + std::to_string(f.counted) + " (" +
           Percent(f.survivedToClock, f.counted) + "), first on the board in " + std::to_string(f.firstAtClock) +
           " of them (" + Percent(f.firstAtClock, f.survivedToClock) + ")\n";
    // Gaps of 3, 4 and an open 3 print as mean 3.3, max 4, over 3 gaps, so the open one weighs as
    // much as a closed one.
    if (f.rewardGaps.empty()) out += "matches between track rewards: -\n";
    else
        out += "matches between track rewards: mean " + Fixed(f.MeanRewardGap(), 1) + ", max " +
               std::to_string(f.MaxRewardGap()) + ", over " + std::to_string(f.rewardGaps.size()) + " gap" +
               (f.rewardGaps.size() == 1 ? "" : "s") + (f.lastGapOpen ? " (the last open at the session's end)" : "") +
               "\n";
    out += "the track runs out: " + (f.trackOut ? "at match " + std::to_string(*f.trackOut) : "not reached") + "\n";
    out += "bosses: came in " + std::to_string(f.bossMatches) + " of " + std::to_string(f.counted) + " matches (" +
           Percent(f.bossMatches, f.counted) + "), killed in " + std::to_string(f.bossKilledMatches) + " (" +
           Percent(f.bossKilledMatches, f.counted) + "); " + std::to_string(f.bossesMet) + " came, " +
           std::to_string(f.bossesKilled) + " killed\n";
    return out;
}

nlohmann::ordered_json SessionFiguresJson(const SessionFigures& f) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    nlohmann::ordered_json j;
    j["ordinaryMatches"] = f.counted;
    j["coachedMatches"] = f.coached;
    j["wins"] = f.wins;
    j["winRate"] = OrNull(Rate(f.wins, f.counted), 4);
    j["winsPer10"] = BlocksJson(f.per10);
    j["winsPer25"] = BlocksJson(f.per25);
    j["longestWinningStreak"] = f.longestWinStreak;
    j["longestLosingStreak"] = f.longestLossStreak;
    j["survivedToClock"] = f.survivedToClock;
    j["firstAtClock"] = f.firstAtClock;
    // Without gaps the list is an empty array, while mean and max are null so that the helpers' 0
    // is not taken for a measurement.
    j["rewardGaps"] = {{"gaps", f.rewardGaps},
                       {"lastOpen", f.lastGapOpen},
                       {"mean", f.rewardGaps.empty() ? nlohmann::ordered_json() : OrNull(f.MeanRewardGap(), 2)},
                       {"max",
                        f.rewardGaps.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(f.MaxRewardGap())}};
    j["trackRunsOutAt"] = f.trackOut ? nlohmann::ordered_json(*f.trackOut) : nlohmann::ordered_json();
    j["bosses"] = {{"matchesWithBoss", f.bossMatches},
                   {"matchesBossKilled", f.bossKilledMatches},
                   {"came", f.bossesMet},
                   {"killed", f.bossesKilled}};
    return j;
}

// Takes its own copy, as the values are filtered and sorted in place.
Spread SpreadOf(std::vector<double> values) {
    // NaN has to go before the sort, since it breaks the ordering std::sort relies on. Infinity
    // stays in and is part of the count.
    std::erase_if(values, [](double v) { return std::isnan(v); });
    Spread s;
    s.count = static_cast<int>(values.size());
    // The fields all stay 0 here, so a caller must look at `count` to tell an empty spread from
    // one of real zeros.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    auto at = [&values](double p) {
        // For 1, 2, 3, 4 the first quartile lies at 3 × 0.25 = 0.75, between the first two values,
        // and comes to 1.75; the median is 2.5.
        const double pos = (static_cast<double>(values.size()) - 1) * p;
        const size_t lo = static_cast<size_t>(std::floor(pos));
        const double frac = pos - static_cast<double>(lo);
        // An exact hit returns before its neighbour is looked at, which may be infinite or past
        // the end. With 10, 20 and infinity the median is 20, though the upper quartile, at
        // position 1.5, is not reached.
        if (frac == 0 || lo + 1 >= values.size()) return values[lo];
        // Between a figure and "not reached" lies nothing measurable.
        if (std::isinf(values[lo + 1])) return kNotReached;
        return values[lo] + (values[lo + 1] - values[lo]) * frac;
    };
    s.min = values.front();
    s.q1 = at(0.25);
    s.median = at(0.5);
    s.q3 = at(0.75);
    s.max = values.back();
    return s;
}

std::vector<SummaryFigure> SummarizeSessions(const std::vector<SessionFigures>& sessions) {
    std::vector<SummaryFigure> out;
    // Collects one number per session by calling `value` before it returns, so the lambdas below
    // may capture loop variables by reference. The order of the calls is the order of the rows in
    // the table and of the keys in the JSON.
    auto add = [&](std::string key, std::string label, bool percent, auto value) {
        std::vector<double> values;
        for (const SessionFigures& f : sessions) values.push_back(value(f));
        out.push_back({std::move(key), std::move(label), percent, SpreadOf(std::move(values))});
    };
    // Rates are passed on as fractions; `percent` matters only to the table, and the JSON keeps
    // the fraction.
    add("winRate", "win rate %", true, [](const SessionFigures& f) { return Rate(f.wins, f.counted); });
    add("wins", "wins", false, [](const SessionFigures& f) { return f.wins; });
    add("longestWinningStreak", "longest winning streak", false,
        [](const SessionFigures& f) { return f.longestWinStreak; });
    add("longestLosingStreak", "longest losing streak", false,
        [](const SessionFigures& f) { return f.longestLossStreak; });
    add("survivedToClock", "survived to the clock %", true,
        [](const SessionFigures& f) { return Rate(f.survivedToClock, f.counted); });
    add("firstAtClock", "first, of those survived %", true,
        [](const SessionFigures& f) { return Rate(f.firstAtClock, f.survivedToClock); });
    // The helper's 0 would enter the spread as a value, so a session with no gaps gives NaN and is
    // left out.
    add("rewardGapMean", "matches between rewards, mean", false,
        [](const SessionFigures& f) { return f.rewardGaps.empty() ? kMissing : f.MeanRewardGap(); });
    add("rewardGapMax", "matches between rewards, max", false, [](const SessionFigures& f) {
        return f.rewardGaps.empty() ? kMissing : static_cast<double>(f.MaxRewardGap());
    });
    // Infinity, unlike NaN, keeps the session in the count: tracks that ran out at 40, at 60 and
    // not at all have a median of 60 and a maximum not reached.
    add("trackRunsOutAt", "the track runs out at match", false,
        [](const SessionFigures& f) { return f.trackOut ? static_cast<double>(*f.trackOut) : kNotReached; });
    add("matchesWithBoss", "matches with a boss %", true,
        [](const SessionFigures& f) { return Rate(f.bossMatches, f.counted); });
    add("matchesBossKilled", "matches a boss was killed %", true,
        [](const SessionFigures& f) { return Rate(f.bossKilledMatches, f.counted); });
    // The blocks of every session that reached them (a session stopped early has fewer).
    size_t blocks10 = 0, blocks25 = 0;
    for (const SessionFigures& f : sessions) {
        blocks10 = std::max(blocks10, f.per10.size());
        blocks25 = std::max(blocks25, f.per25.size());
    }
    auto block = [](const std::vector<WinBlock>& blocks, size_t i, bool rate) {
        // A session too short to have this block is left out of its spread instead of counting as
        // zero wins.
        if (i >= blocks.size()) return kMissing;
        return rate ? Rate(blocks[i].wins, blocks[i].counted) : static_cast<double>(blocks[i].wins);
    };
    for (size_t i = 0; i < blocks10; ++i) {
        // The range is read from the session with the most blocks, since it is sure to have block
        // i; the first session may have stopped earlier.
        const WinBlock& b = std::max_element(sessions.begin(), sessions.end(), [](const auto& x, const auto& y) {
                                return x.per10.size() < y.per10.size();
                            })->per10[i];
        add("winsIn" + Range(b), "wins in matches " + Range(b), false,
            [&](const SessionFigures& f) { return block(f.per10, i, false); });
    }
    // Same scheme as the blocks of ten, but these are compared by win rate, so a block without
    // ordinary matches drops out as well.
    for (size_t i = 0; i < blocks25; ++i) {
        const WinBlock& b = std::max_element(sessions.begin(), sessions.end(), [](const auto& x, const auto& y) {
                                return x.per25.size() < y.per25.size();
                            })->per25[i];
        add("winRateIn" + Range(b), "win rate in matches " + Range(b) + " %", true,
            [&](const SessionFigures& f) { return block(f.per25, i, true); });
    }
    return out;
}

namespace {

std::vector<SessionFigures> FiguresOf(const std::vector<SessionResult>& sessions) {
    std::vector<SessionFigures> out;
    // One entry per session in the same order, which lets the formatters use a single index for
    // figures, rows and seed.
    for (const SessionResult& s : sessions) out.push_back(FigureSession(s.rows));
    return out;
}

std::string SessionsHeading(const SessionOptions& first, size_t count) {
    // Five sessions from seed 7 read "seeds 7-11". The test on `count` keeps the unsigned
    // subtraction from wrapping when there are no sessions.
    return std::to_string(count) + " session" + (count == 1 ? "" : "s") + " of " + std::to_string(first.matches) +
           " match" + (first.matches == 1 ? "" : "es") + ", each on a new profile, seeds " +
           std::to_string(first.seed) + "-" + std::to_string(first.seed + (count > 0 ? count - 1 : 0)) + ", pilot " +
           first.pilotSkill + (first.watchAdverts ? ", every advert offer taken" : ", advert offers declined");
}

}  // namespace

std::string FormatSessionsTable(const SessionOptions& first, const std::vector<SessionResult>& sessions) {
    const std::vector<SessionFigures> figures = FiguresOf(sessions);
    std::string out = SessionsHeading(first, sessions.size()) + "\n\n";
    char line[512];
    // The column widths here, in the row format below and in its argument order have to change
    // together.
    std::snprintf(line, sizeof line, "%6s %9s %6s %5s %5s %6s %6s %6s %5s %6s %6s %6s\n", "seed", "wins", "win%", "won",
                  "lost", "clock%", "first%", "gap", "max", "out at", "boss%", "kill%");
    out += line;
    for (size_t i = 0; i < figures.size(); ++i) {
        const SessionFigures& f = figures[i];
        const std::string wins = std::to_string(f.wins) + "/" + std::to_string(f.counted);
        // As Percent, but without the sign, which the column headings already show.
        auto pct = [](int part, int whole) { return whole > 0 ? Fixed(100.0 * part / whole, 1) : std::string("-"); };
        // The c_str() pointers into temporary strings stay valid until this whole statement ends,
        // so they must not be moved into variables ahead of it.
        std::snprintf(line, sizeof line, "%6llu %9s %6s %5d %5d %6s %6s %6s %5s %6s %6s %6s\n",
                      static_cast<unsigned long long>(first.seed + i), wins.c_str(), pct(f.wins, f.counted).c_str(),
                      f.longestWinStreak, f.longestLossStreak, pct(f.survivedToClock, f.counted).c_str(),
                      pct(f.firstAtClock, f.survivedToClock).c_str(),
                      f.rewardGaps.empty() ? "-" : Fixed(f.MeanRewardGap(), 1).c_str(),
                      f.rewardGaps.empty() ? "-" : std::to_string(f.MaxRewardGap()).c_str(),
                      f.trackOut ? std::to_string(*f.trackOut).c_str() : "-", pct(f.bossMatches, f.counted).c_str(),
                      pct(f.bossKilledMatches, f.counted).c_str());
        out += line;
    }
    out +=
        "\nwins: of the ordinary matches (the coached first ones do not count); won/lost: the longest streaks; "
        "clock%: survived to the clock; first%: of those, first on the board; gap/max: matches between track "
        "rewards; out at: the match the track runs out (-: not reached); boss%/kill%: matches a boss came in, and "
        "in which the player killed one\n\n";
    std::snprintf(line, sizeof line, "%-36s %8s %11s %11s %11s %11s\n", "over the sessions", "min", "q1", "median",
                  "q3", "max");
    out += line;
    for (const SummaryFigure& s : SummarizeSessions(figures)) {
        // An empty spread gets one dash, because its zero fields would otherwise print as results.
        if (s.spread.count == 0) {
            std::snprintf(line, sizeof line, "%-36s %8s\n", s.label.c_str(), "-");
        } else {
            const Spread& p = s.spread;
            std::snprintf(line, sizeof line, "%-36s %8s %11s %11s %11s %11s\n", s.label.c_str(),
                          SpreadValue(p.min, s.percent).c_str(), SpreadValue(p.q1, s.percent).c_str(),
                          SpreadValue(p.median, s.percent).c_str(), SpreadValue(p.q3, s.percent).c_str(),
                          SpreadValue(p.max, s.percent).c_str());
        }
        out += line;
    }
    // A stopped session is also in the table and the spreads above, with the matches it played;
    // this adds the reason.
    for (size_t i = 0; i < sessions.size(); ++i)
        if (!sessions[i].problem.empty())
            out += "\nstopped: seed " + std::to_string(first.seed + i) + ": " + sessions[i].problem + "\n";
    return out;
}

std::string FormatSessionsJson(const SessionOptions& first, const std::vector<SessionResult>& sessions) {
    const std::vector<SessionFigures> figures = FiguresOf(sessions);
    nlohmann::ordered_json j;
    j["options"] = {{"matches", first.matches},
                    {"sessions", sessions.size()},
                    {"seed", first.seed},
                    {"watchAdverts", first.watchAdverts},
                    {"pilotSkill", first.pilotSkill}};
    j["sessions"] = nlohmann::ordered_json::array();
    // "played" counts every row, coached ones included, so it can exceed the ordinaryMatches
    // inside the figures.
    for (size_t i = 0; i < sessions.size(); ++i)
        j["sessions"].push_back(
            {{"seed", first.seed + i},
             {"played", sessions[i].rows.size()},
             {"figures", SessionFiguresJson(figures[i])},
             {"problem",
              sessions[i].problem.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(sessions[i].problem)}});
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    for (const SummaryFigure& s : SummarizeSessions(figures)) {
        const Spread& p = s.spread;
        // Null has two causes here: no session had the figure, or the value is "not reached". The
        // "sessions" count tells them apart, being 0 only in the first case.
        const bool none = p.count == 0;
        summary[s.key] = {{"sessions", p.count},
                          {"min", none ? nlohmann::ordered_json() : OrNull(p.min, 4)},
                          {"q1", none ? nlohmann::ordered_json() : OrNull(p.q1, 4)},
                          {"median", none ? nlohmann::ordered_json() : OrNull(p.median, 4)},
                          {"q3", none ? nlohmann::ordered_json() : OrNull(p.q3, 4)},
                          {"max", none ? nlohmann::ordered_json() : OrNull(p.max, 4)}};
    }
    j["summary"] = std::move(summary);
    return j.dump(2) + "\n";
}

}  // namespace gb
