// Starting a match in an engine: the selection, the profile's counters, the bots'
// heroes and names rolled for it, and the "GamePlay" objects. The profile is taken as
// it stands (a new profile plays a scripted first match with the coaching), unless
// `playedBefore` says how many matches it has played. The simulator starts its
// matches here.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/session/GamePlayScene.h"

namespace gb {

struct MatchStartOptions {
    std::string mapId;    ///< empty: the catalogue's first map
    std::string heroId;   ///< empty: the catalogue's first hero
    std::string gloveId;  ///< empty: the catalogue's first glove
    /// The profile's won matches: chooses the map configuration (the line-up).
    int wins = 0;
    /// The player's country (bots' names are rolled for it).
    std::string countryCode = "US";
    /// The profile's played-match count before this match; a count above 0 also marks
    /// the coaching done. Nothing: the profile as it stands.
    std::optional<int> playedBefore;
    /// Against the match clock (the ordinary match); untimed matches end when no bot
    /// is left.
    bool timed = true;
    /// As a match that came through the match-making screen (GameMode::Online).
    bool online = false;
    /// Bosses come on every sixth kill; off only to measure what a boss changes.
    bool bosses = true;
};

/// Builds the match in the active scene; it starts on the next frame. Ids must be
/// known (see ValidateSimulationOptions); an unknown map falls back to the default
/// arena with an error log. `random` is the match's source: the line-up's heroes and
/// names are rolled from it first, then the match draws from it; it must outlive the
/// scene.
GamePlayScene StartMatch(eng::Engine& engine, const MatchStartOptions& options, eng::Random& random);

class Autopilot;
/// Puts the autopilot at the controls of the scene's player: the pilot is added to the
/// scene and the HUD stops writing the player's command (one driver per fish). Returns
/// the pilot for its settings (profile, skill).
Autopilot& AddAutopilot(eng::Engine& engine, GamePlayScene& scene);

}  // namespace gb
