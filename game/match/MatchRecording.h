// A match as a value: how it was set up, the rules it was played by, and the player's
// command of every frame with that frame's length. Replaying the commands on the same
// setup under the same rules plays the same match, bots and all: everything else in a
// match is drawn from its own seeded random source.
//
// The file form (compressed, versioned) and where recordings are kept live with the
// code that reads and writes them (RecordingFile.h); this is only the value both
// sides agree on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/fish/FishCommand.h"

namespace gb {

struct RecordedFrame {
    /// The frame's unscaled length in seconds: exactly what the engine's clock was
    /// advanced by (a double, as the clock keeps it, so a replay's clock reads the
    /// same values and every wait in real time ends on the same frame).
    double dt = 0;
    FishCommand command;

    friend bool operator==(const RecordedFrame&, const RecordedFrame&) = default;
};

struct MatchRecording {
    /// The rules the match was played by (kRulesFingerprint when it was recorded) and
    /// a hash of the shipped content it read: a recording is refused under any other.
    uint64_t rulesFingerprint = 0;
    uint64_t contentFingerprint = 0;
    /// The match's seed: its random source starts from it.
    uint64_t seed = 0;
    /// What chose the match's line-up and the player's fish.
    std::string mapId, heroId, gloveId;
    int gloveLevel = 0;
    int wins = 0;
    int played = 0;
    /// The profile facts the match reads at its start: the skill level (scales the
    /// bots), the coaching step, and the country the bots' names are rolled for.
    int level = 1;
    int tutorialStep = 0;
    std::string countryCode = "US";
    /// How the match was run: against the clock, the developer's immortal switch, and
    /// the clock and line-up overrides of the simulator (nothing: the tuning's).
    bool timed = true;
    bool immortal = false;
    std::optional<int> matchTime, maxBot;
    /// Who played: empty for a person; a simulated match names the autopilot's skill
    /// and profile, which fly the player's fish again on replay.
    std::string pilotSkill, pilotProfile;
    /// The result the match ended with, as the end screen showed it (a replay must end
    /// with the same one) and a hash of the final state of every fish.
    std::string result;
    uint64_t finalStateHash = 0;
    std::vector<RecordedFrame> frames;

    friend bool operator==(const MatchRecording&, const MatchRecording&) = default;
};

}  // namespace gb
