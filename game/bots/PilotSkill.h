// How well the autopilot plays: the habits of a person at the joystick, from a
// first-day player to a practised one. The bot brain underneath makes the same
// choices for all of them (what to chase, when to strike, the power strike when it is
// ready); a skill adds what a person learns to do on top, and how quickly.
//
//   novice   reacts slowly, swims out of the burning water only once it burns, drinks
//            and runs only when nearly dead, and takes on anything;
//   average  keeps a few units inside the ring, drinks when hurt, runs from a crowd
//            or when low, and leaves bosses alone until it is strong;
//   expert   reacts quickly, keeps well inside the ring, drinks early, runs from any
//            pair, and picks only fights it can win.
//
// The figures are the designer's: content/README.md shows what each does to the win
// rate, and the commands that measure it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

struct PilotSkill {
    std::string name;
    /// Multiplies the AI profile's reaction time and attack delay (slower above 1).
    float reactionScale = 1;
    /// World units inside the ring's edge the pilot turns back at; 0: only once outside.
    float ringMargin = 0;
    /// Health fraction under which the pilot goes for a bottle (or healing food) it sees.
    float bottleBelow = 0.2f;
    /// Health fraction under which the pilot runs from any fish within kThreatRange.
    float fleeBelow = 0;
    /// This many fish within kThreatRange make the pilot run (0: never).
    int outnumberedAt = 0;
    /// Declines a fight with a fish that has more health than it by this factor, and
    /// with a boss unless its own health is full to that factor's inverse (0: fights
    /// anything).
    float strongerBy = 0;

    /// Fish this close count as a threat.
    static constexpr float kThreatRange = 9;
};

/// The skill of that name; nothing for an unknown name.
std::optional<PilotSkill> FindPilotSkill(std::string_view name);
/// The names, weakest first.
std::vector<std::string> PilotSkillNames();

}  // namespace gb
