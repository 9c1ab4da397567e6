/*
 * Fills the board's rows from copies of the ranking entries and finds the player by fish id, using
 * the id from the latest UpdatePlayerRow.
 */
#include "game/screens/UIRanking.h"

namespace gb {

void UIPlayerRanking::Init(const FishPoint* point) {
    filled = point != nullptr;
    Crown = filled;
    mFishPoint = point ? *point : FishPoint{};
    UI_Name = point ? point->FishName : std::string();
    UI_Point = point ? std::to_string(point->fPoint) : std::string();
}

void UIRanking::UpdateRanking(const std::vector<FishPoint>& top) {
    for (size_t i = 0; i < listRanking.size(); ++i) listRanking[i].Init(i < top.size() ? &top[i] : nullptr);
    ++updates;
}

void UIRanking::UpdatePlayerRow(int rank, const FishPoint& point) {
    playerId = point.fID;
    // With five rows, rank 6 stays 6 and fills the extra row, while rank 3 becomes 0 and empties
    // it.
    playerRank = rank > static_cast<int>(listRanking.size()) ? rank : 0;
    playerRow.Init(playerRank > 0 ? &point : nullptr);
}

int UIRanking::PlayerPlace() const {
    for (size_t i = 0; i < listRanking.size(); ++i)
        if (IsPlayerRow(listRanking[i])) return static_cast<int>(i) + 1;
    return playerRow.filled ? playerRank : 0;
}

}  // namespace gb
