// Which bot line-up the next match gets: the ladder of `mapConfigs.records` climbed
// by the profile's wins, then moved by the player's form.
//
// Wins alone only ever climb the ladder, so a player who has won a few matches meets
// harder line-ups for good, and a losing run has nothing to stop it: results come like
// coin flips and a newcomer can lose forty matches in a row. The form rule is our own
// answer to that:
//
//   - after `lossesBeforeEasing` losses in a row, the next line-up is one rung below
//     the one the wins give, and each further loss of the run takes it another
//     `rungsPerLoss` rungs down, to the ladder's foot at most;
//   - after `winsBeforeTightening` wins in a row, the next line-up is one rung above,
//     one more for each further win of the run, to the ladder's top at most;
//   - one result the other way ends the run, and the line-up is the wins' own again.
//
// Rungs whose `winRequired` is below 0 sit under the first line-up a new player
// meets: the wins never choose them (every profile has at least 0 wins), only the
// easing reaches them. They are the gentle line-ups that end a losing run.
//
// The scripted first matches and a fresh profile have no run, so a single match
// measured on its own (the simulator's tables) plays the wins' own line-up.
#pragma once

#include <vector>

#include "game/config/RemoteConfigData.h"

namespace gb {

/// The player's current run: at most one of the two is above 0.
struct MatchForm {
    int lossStreak = 0;
    int winStreak = 0;
};

/// How far the form moves the line-up (GamePlayConfig carries the shipped values).
struct FormRule {
    /// Losses in a row from which the next line-up is eased; 0 turns easing off.
    int lossesBeforeEasing = 3;
    /// Rungs each loss beyond the first eased one moves down.
    int rungsPerLoss = 1;
    /// Wins in a row from which the next line-up is tightened; 0 turns it off.
    int winsBeforeTightening = 3;
};

/// The rung the wins give: walking from the last record to the first, the first whose
/// `winRequired` is at most `wins`; -1 when none qualifies (or the list is empty).
int LineupByWins(const std::vector<MapConfig>& records, int wins);

/// The rung the next match plays: LineupByWins moved by the form (see the top), kept
/// on the ladder; a ladder no rung of which the wins reach starts from its first rung.
/// -1 only for an empty list.
int LineupIndex(const std::vector<MapConfig>& records, int wins, const MatchForm& form, const FormRule& rule);

/// The rung's botDamagePercent, read as 100 outside 1..1000 (a typo in a remote
/// record must not make bots harmless or one-strike killers).
int LineupDamagePercent(const MapConfig& lineup);

/// The run after a match's result.
MatchForm NextForm(const MatchForm& form, bool isWin);

}  // namespace gb
