// Starting an ordinary match (past the scripted first matches) in an engine: the
// selection, the profile's counters, the bots' heroes and names rolled for it, and the
// "GamePlay" objects. The simulator and the windowed game both start matches here.
#pragma once

#include <string>

#include "engine/core/Engine.h"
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
    /// Against the match clock (the ordinary match); untimed matches end when no bot
    /// is left.
    bool timed = true;
};

/// Builds the match in the active scene; it starts on the next frame. Ids must be
/// known (see ValidateSimulationOptions); an unknown map falls back to the default
/// arena with an error log.
GamePlayScene StartMatch(eng::Engine& engine, const MatchStartOptions& options);

}  // namespace gb
