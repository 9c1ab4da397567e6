/*
 * Answers tuning and profile reads from whichever service instances exist at the moment of the
 * call, with defaults otherwise.
 */
#include "game/boot/MatchConfig.h"

#include "engine/core/Log.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/boot/GameService.h"
#include "game/profile/DevSwitches.h"
#include "game/profile/UserDataService.h"

namespace gb {

const GamePlayConfig& Tuning() {
    if (auto* m = GameConfigManager::Instance()) return m->GamePlayConfig;
    // Static because a reference to it is returned; a plain local would dangle.
    static const GamePlayConfig fallback;
    return fallback;
}

const RemoteConfigData& Remote() {
    // This refers to the service's own member, so don't keep it beyond the service's life.
    if (auto* s = GameService::Instance()) return s->RemoteConfig;
    static const RemoteConfigData fallback;
    return fallback;
}

int MatchStartedCount() {
    auto* u = UserDataService::Instance();
    // Without a profile service the count reads 0, just like a stored zero.
    return u ? u->UserData.MatchStarted : 0;
}

bool DevSwitch(const char* key, int fallback) { return DevSwitchOn(key, fallback); }

}  // namespace gb
