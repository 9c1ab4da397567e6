/*
 * Picks the rung of the bot line-up for the next match from a win total and the current run of
 * results. LineupIndex takes the rung from LineupByWins as its base and shifts it by the streak;
 * NextForm yields the streaks for the call after that. No state is kept here, so the caller has to
 * carry the MatchForm from match to match.
 */
#include "game/config/LineupForm.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace gb {

// Going backwards finds the highest position that qualifies: with `winRequired` of -1, 0 and 5, 3
// wins give index 1.
int LineupByWins(const std::vector<MapConfig>& records, int wins) {
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i)
        if (records[static_cast<size_t>(i)].winRequired <= wins) return i;
    return -1;
}

int LineupIndex(const std::vector<MapConfig>& records, int wins, const MatchForm& form, const FormRule& rule) {
    if (records.empty()) return -1;
    const int last = static_cast<int>(records.size()) - 1;
    int index = std::max(0, LineupByWins(records, wins));
    if (rule.lossesBeforeEasing > 0 && form.lossStreak >= rule.lossesBeforeEasing) {
        // Counted in 64 bits: a stored streak or a panel's rule may be anything.
        const long long beyond = static_cast<long long>(form.lossStreak) - rule.lossesBeforeEasing;
        // With a threshold of 3, one rung per loss and 5 losses, `beyond` is 2 and `down` is 3, so
        // rung 4 becomes 1. A negative `rungsPerLoss` counts as 0, which leaves the single first
        // rung.
        const long long down = 1 + beyond * std::max(0, rule.rungsPerLoss);
        index = static_cast<int>(std::max<long long>(0, index - down));
    } else if (rule.winsBeforeTightening > 0 && form.winStreak >= rule.winsBeforeTightening) {
        const long long up = 1LL + form.winStreak - rule.winsBeforeTightening;
        index = static_cast<int>(std::min<long long>(last, index + up));
    }
    return index;
}

int LineupDamagePercent(const MapConfig& lineup) {
    const int p = lineup.botDamagePercent;
    if (p >= 1 && p <= 1000) return p;
    eng::log::Error("Line-up {}: botDamagePercent {} is outside 1..1000, bots deal their full damage", lineup.id, p);
    return 100;
}

MatchForm NextForm(const MatchForm& form, bool isWin) {
    // Both counts start at 0 and only the side that matches the result is filled, which is how the
    // opposite run ends.
    MatchForm next;
    // A stored count may be anything: a negative one starts afresh, the top one stays.
    auto grown = [](int n) { return n >= INT_MAX ? INT_MAX : std::max(0, n) + 1; };
    if (isWin) next.winStreak = grown(form.winStreak);
    else next.lossStreak = grown(form.lossStreak);
    return next;
}

}  // namespace gb
