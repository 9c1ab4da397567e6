// `simulate --matrix`: the same simulation for every hero on every map (or chosen
// sets of heroes, gloves and maps), printed as one table, a row per cell.
//
// A cell plays its hero with the hero's own glove unless gloves are chosen, in which
// case every chosen glove is played by every chosen hero. The other options (matches
// per cell, seed, pilot skill, profile) are the run's; every cell starts from the same
// seed, so cells differ by their hero, glove and map alone. Below the rows, for each
// map: the mean win rate over its cells and the widest gap of a cell from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/session/MatchSimulator.h"

namespace gb {

struct MatrixChoice {
    /// Empty: every hero, every map; no gloves: each hero's own.
    std::vector<std::string> heroes, maps, gloves;
};

struct MatrixCell {
    std::string map, hero, glove;
    SimulationSummary summary;
};

/// The cells to play, in table order (map, then hero, then glove); an unknown id is a
/// problem sentence instead.
struct MatrixPlan {
    std::vector<SimulationOptions> cells;
    std::optional<std::string> problem;
};
MatrixPlan PlanMatrix(const SimulationOptions& base, const MatrixChoice& choice);

/// The table of played cells.
std::string FormatMatrix(const SimulationOptions& base, const std::vector<MatrixCell>& cells);

}  // namespace gb
