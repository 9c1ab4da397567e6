// What the match tells whoever shows it: how it ended and its result, and the hold a
// listener uses to keep a step of the start waiting for the screens (the coaching, the
// hero trial offer). The match decides; what listens only shows and asks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace gb {

/// What killed the player, as the revive offer and the end screen say it: a fish by
/// its name ("Killed by Lena"), no dealer at all the zone ("Burned in the zone").
std::string DeathCauseText(bool byZone, const std::string& killerName);

/// How a match ended: the player's death, the clock running out, or the last bot gone.
enum class MatchEnding { Death, ClockEnded, LastStanding };

/// The result of a match, decided once the player is out for good (no revive taken).
struct MatchOutcome {
    bool isWin = false;
    /// Dead at the end: killed, or lying dead on a revive skill when the match ended.
    bool playerDead = false;
    /// The heads the result counts (100 with the developer switch).
    int heads = 0;
    /// The player's place on the board, held since the death or the end.
    int place = 0;
    MatchEnding ending = MatchEnding::Death;
    /// What killed the player when it was dead at the end (DeathCauseText); else empty.
    std::string cause;
};

/// Handed to the listeners of a step of the match's start; the step goes on once every
/// wait a listener added is over, in the order they were added. No listener, or no
/// wait added: the step goes on at once.
class MatchHold {
public:
    /// Waits until `answered` completes (a panel's answer).
    void Until(eng::Completion answered) { waits_.push_back({std::move(answered), {}}); }
    /// Waits until `condition` holds, polled once a frame after the updates.
    void UntilTrue(std::function<bool()> condition) { waits_.push_back({{}, std::move(condition)}); }

    struct Wait {
        eng::Completion answered;
        std::function<bool()> condition;  ///< set: polled instead of `answered`
    };
    const std::vector<Wait>& Waits() const { return waits_; }

private:
    std::vector<Wait> waits_;
};

}  // namespace gb
