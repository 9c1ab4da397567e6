// A whole play session on one profile, through the real boot and screens: boot, the
// hero selection, a match flown by the autopilot, the end screen with its progression
// strip and offers, back to the selection, and again. It is the designer's view of
// the progression pace: where the track stands after each match and what was won.
//
// The session runs headless on the virtual clock (60 frames a second), in an engine
// of its own with an in-memory store (nothing touches a player's stored profile), the
// shipped content and no network. The first matches of a new profile are the scripted,
// coached ones: they count as matches of the session and are marked so.
//
// How the simulated player answers the screens (SessionPilot), a fixed rule so runs
// compare: on the selection it plays the hero and glove already chosen; it declines
// every hero trial; the offers that cost an advert (the completed-target claim, the
// doubled heads, the hero offer, the revive) are declined unless `watchAdverts` is
// set, and then all of them are taken (adverts are answered at once, always paid).
// Offers that cost nothing are always taken. After the scripted matches it leaves the
// end screen by Home (back to the selection), during them by Retry (the only way on).
// The ocean map, its tutorial and the rating prompt are closed when they open.
#pragma once

#include <string>
#include <vector>

#include <cstdint>

namespace gb {

struct SessionOptions {
    int matches = 1;
    uint64_t seed = 1;
    /// Take every offer that costs a rewarded video (see the top).
    bool watchAdverts = false;
    /// How well the autopilot plays: "novice", "average" or "expert" (PilotSkill.h).
    std::string pilotSkill = "average";
    /// Virtual seconds after which one match (selection to selection) counts as stuck
    /// and the session stops.
    double matchTimeLimit = 900;
};

struct SessionMatchRow {
    int match = 0;          ///< from 1
    bool scripted = false;  ///< one of the coached first matches (no heads counted)
    std::string hero, glove, map;
    bool win = false;
    int rank = 0;
    /// The player was alive when the match clock ran out (a revived player too).
    bool clockEnded = false;
    /// Bosses that came in the match (clones not counted), and those the player killed.
    int bossesMet = 0;
    int bossesBeaten = 0;
    int heads = 0;         ///< taken in the match
    bool doubled = false;  ///< the heads were doubled by a video
    int step = 0;          ///< the track position after the match's move-on, from 1
    std::string target;    ///< that step's item ("Glove Hammerhead"), "" when finished
    int fill = 0;          ///< heads on that step
    int required = 0;
    std::vector<std::string> won;       ///< items the track gave in this match ("Hero Nemo")
    std::vector<std::string> unlocked;  ///< items unlocked for play in this match
    bool finished = false;              ///< nothing left on the track
    int level = 0;                      ///< the profile's skill level after the match
    float speedScale = 0;               ///< the difficulty's speed scaling at that level
    double virtualSeconds = 0;          ///< from the selection (or boot) to the end screen closing
};

struct SessionResult {
    std::vector<SessionMatchRow> rows;
    /// Empty when all matches were played; else what stopped the session.
    std::string problem;
};

/// The simulated player's hand on the panels (see the top): Step() once a frame
/// presses what the panel on top is waiting for, through the panel's own handlers.
class SessionPilot {
public:
    bool watchAdverts = false;
    /// With false the pilot only answers the match's own popups (the trial, the hero
    /// offer, the revive), for a windowed game flown by the autopilot.
    bool playScreens = true;
    /// Whether the pilot doubled the heads of the end screen now showing.
    bool doubledThisEnd = false;

    void Step();

private:
    /// Frames the end screen has waited with its strip at rest (the next target's fade).
    int framesAtRest = 0;
    /// The popup whose current showing already had its video (-1: none): a popup
    /// still open after it is declined.
    int videoFor = -1;
};

SessionResult RunSession(const SessionOptions& options);

/// The rows as a fixed-width table with a header and the list of wins, and as JSON.
std::string FormatSessionTable(const SessionOptions& options, const SessionResult& result);
std::string FormatSessionJson(const SessionOptions& options, const SessionResult& result);

/// `simulate --session`: runs the session with the game's log off and prints it (JSON
/// when `json`). Returns the exit code: 0, or 1 when the session stopped early.
int PrintSession(const SessionOptions& options, bool json);

}  // namespace gb
