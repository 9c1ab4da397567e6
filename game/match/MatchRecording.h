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

#include "engine/core/Time.h"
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

/// What a person answered outside the fish's command that changes the match: the
/// pause, the panels that hold it (the revive offer, the hero trial before play and
/// the hero offer after it), and the game leaving the front. Each is applied at the end of frame `frame` (0-based), in
/// the order recorded.
struct RecordedAnswer {
    enum class Kind : uint8_t {
        Paused = 1,      ///< the match frozen behind the pause panel
        Resumed,         ///< and released
        ReviveDeclined,  ///< the revive offer skipped
        TrialTaken,      ///< the hero trial taken: the player's fish becomes the trial hero
        OfferClosed,     ///< the trial or the hero offer closed without taking it
        AppPaused,       ///< the game left the front (the window lost the focus)
        AppResumed,      ///< and came back
    };
    static constexpr uint8_t kLastKind = static_cast<uint8_t>(Kind::AppResumed);
    uint32_t frame = 0;
    Kind kind = Kind::Paused;

    friend bool operator==(const RecordedAnswer&, const RecordedAnswer&) = default;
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
    /// The player's run of losses and of wins going into the match: the line-up eases
    /// after losses and tightens after wins, so a replay must start on the same run.
    int lossStreak = 0, winStreak = 0;
    std::string countryCode = "US";
    /// How the match was run: against the clock, the developer's immortal switch, and
    /// the clock and line-up overrides of the simulator (nothing: the tuning's).
    bool timed = true;
    bool immortal = false;
    /// Came through the match-making screen (an online match: the bots and the pause
    /// behave as in one).
    bool online = false;
    std::optional<int> matchTime, maxBot;
    /// The hero trial offered before play (empty: none) and the number of heroes its
    /// pick drew among (0: no draw): the pick reads the profile's offers, which a
    /// replay does not have.
    std::string trialHero;
    int trialDraw = 0;
    /// Who played: empty for a person; a simulated match names the autopilot's skill
    /// and profile, which fly the player's fish again on replay.
    std::string pilotSkill, pilotProfile;
    /// The result the match ended with, as the end screen showed it (a replay must end
    /// with the same one) and a hash of the final state of every fish.
    std::string result;
    uint64_t finalStateHash = 0;
    /// The engine's frame loop as the match's first frame began: a played match starts
    /// mid-run, and the phase of the fixed steps (and the clock's values) decide in
    /// which frame a step lands. Nothing: a fresh engine's (the simulator's matches).
    std::optional<eng::FrameClock> clock;
    std::vector<RecordedFrame> frames;
    std::vector<RecordedAnswer> answers;
    /// Why the match cannot be played again (an answer that went through an advert,
    /// whose timing is the advert's and not recorded); empty when it can. Such a
    /// recording is still kept: it names the match's setup for a bug report.
    std::string unreplayable;

    friend bool operator==(const MatchRecording&, const MatchRecording&) = default;
};

}  // namespace gb
