/*
 * Turns a kill count into points by scanning the tuning record's step list.
 */
#include "game/config/GamePlayConfig.h"

namespace gb {

int GamePlayConfig::GetFishPoint(int curKillCount) const {
    for (const auto& step : ListFishLevelUp)
        if (step.KillCount >= curKillCount) return step.KillPoint;
    return 0;
}

}  // namespace gb
