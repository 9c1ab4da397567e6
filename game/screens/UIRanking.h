// The ranking board: the five best fish of the match, top to bottom, each row with
// its name, its points and a crown; a row with no fish is empty and hides its crown.
// Under the five, the player's own place when the player is not among them (a player
// in sixth place still sees where they stand); the player's row is marked either way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/fish/FishTypes.h"

namespace gb {

/// One row of the board.
struct UIPlayerRanking {
    FishPoint mFishPoint;
    std::string UI_Name, UI_Point;
    bool Crown = false;  ///< shown exactly when the row has a fish
    bool filled = false;

    /// Fills the row from `point`, or empties it (nullptr).
    void Init(const FishPoint* point);
};

class UIRanking : public eng::Cloneable<UIRanking> {
public:
    static constexpr size_t kRows = 5;
    std::vector<UIPlayerRanking> listRanking = std::vector<UIPlayerRanking>(kRows);
    /// The player's fish id (its rows are marked) and its row when below the five.
    int playerId = 0;
    UIPlayerRanking playerRow;
    int playerRank = 0;  ///< 0 while the player holds one of the five rows
    float alpha = 1;
    int updates = 0;

    /// Row i gets entry i of `top` (the best first), or nothing.
    void UpdateRanking(const std::vector<FishPoint>& top);
    /// The player's place and points; shown under the board only below the five.
    void UpdatePlayerRow(int rank, const FishPoint& point);
    void SetAlphaInputBtn(float a) { alpha = a; }
    /// Whether `row` is the player's.
    bool IsPlayerRow(const UIPlayerRanking& row) const { return row.filled && row.mFishPoint.fID == playerId; }
    /// The place the board shows for the player: its marked row among the five, else
    /// the row under them; 0 when the board shows no place for the player.
    int PlayerPlace() const;
};

}  // namespace gb
