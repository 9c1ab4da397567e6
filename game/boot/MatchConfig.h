// Where the match's managers, the bots and the screens read the tuning: the gameplay
// record of the data catalogue and the remote record the boot parsed. Both are looked
// up at each call; without a running service a default-constructed record stands in.
// The fish do not call these: their match hands them the same records (MatchContext).
#pragma once

#include "game/config/GamePlayConfig.h"
#include "game/config/RemoteConfigData.h"

namespace gb {

const GamePlayConfig& Tuning();
const RemoteConfigData& Remote();

/// The profile's matches-begun count (analytics event names carry it).
int MatchStartedCount();

/// A developer switch of the stored settings ("GameConfig_" + name), read where used:
/// on when its stored value is above 0 (see game/profile/DevSwitches.h).
bool DevSwitch(const char* key, int fallback = 0);

}  // namespace gb
