// Stand-in for the boot service: the match selection, the mode, the remote record and
// the scene moves a match asks for (recorded instead of loading scenes). Replaced by
// the boot and scene-flow feature, which keeps these names.
#pragma once

#include <string>
#include <vector>

#include "game/config/Enums.h"
#include "game/config/RemoteConfigData.h"
#include "game/core/Singleton.h"
#include "game/profile/UserDataService.h"

namespace gb {

/// The selection of the current or next match.
struct SessionData {
    std::string PlayerName;
    std::string FishId;
    std::string BladeId;
    std::string MapId;
};

class GameService : public SingletonMonoDontDestroy<GameService> {
public:
    SessionData CurrentSession;
    RemoteConfigData RemoteConfig;
    GameMode GameplayMode = GameMode::Offline;

    /// Scripted first matches still ahead, counting the one in progress: the number of
    /// scripted heroes minus the played-match count. Negative once they are over.
    int TutorialSession() const {
        const int played = UserDataService::Instance() ? UserDataService::Instance()->UserPlayedCount() : 0;
        return static_cast<int>(RemoteConfig.sessionTutorial.FishId.size()) - played;
    }
    bool IsFinishTutorial() const { return true; }

    void Home() { sceneRequests.push_back("Home"); }
    void Replay() { sceneRequests.push_back("Replay"); }
    void Shop() { sceneRequests.push_back("Shop"); }
    void RestartGamePlayWithNewSkin() { sceneRequests.push_back("RestartGamePlayWithNewSkin"); }

    /// Scene moves asked for, in order.
    std::vector<std::string> sceneRequests;
};

/// Stand-in for the device-locale service: the player's country code.
class LocationService : public SingletonMonoDontDestroy<LocationService> {
public:
    std::string countryCode = "US";
};

}  // namespace gb
