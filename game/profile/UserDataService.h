// Stand-in for the profile service: the profile fields a match reads and writes, held
// in memory, with a record of the operations asked for. Replaced by the profile feature
// (stored JSON profile, progression); it keeps these names.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Singleton.h"

namespace gb {

/// The profile fields the match uses.
struct UserData {
    int Level = 1;
    int TutorialStep = 0;
    int WinMatch = 0;
    int MatchStarted = 0;
    std::string PlayerName = "Player";
    std::string FishIdSelected;
    std::vector<std::string> listFishUnlocked;
    // boot needs: the selection fields and the played-hero list of the stored profile.
    std::string BladeIdSelected;
    std::string MapIdSelected;
    int GameCountBetweenLevelProgress = 0;
    std::vector<std::string> TutorialFishPlayedList;
    void AddFishIdPlayed(const std::string& fishAssetId) {
        auto& l = TutorialFishPlayedList;
        if (std::find(l.begin(), l.end(), fishAssetId) == l.end()) l.push_back(fishAssetId);
    }
    // end of boot needs
};

class UserDataService : public SingletonMonoDontDestroy<UserDataService> {
public:
    gb::UserData UserData;
    /// Matches requested so far ("USER_PLAYED_COUNT").
    int UserPlayedCount = 0;
    /// Heroes already offered for a trial.
    std::vector<std::string> FishOffered;

    void AddFishOffer(const std::string& fishId) {
        if (std::find(FishOffered.begin(), FishOffered.end(), fishId) == FishOffered.end())
            FishOffered.push_back(fishId);
    }
    void UnlockFish(const std::string& id) {
        auto& l = UserData.listFishUnlocked;
        if (std::find(l.begin(), l.end(), id) == l.end()) l.push_back(id);
        Save(true);
    }
    /// Heads collected in a match go to the progression target.
    void AddFragmentToProgress(int numberofFragment) { fragmentsAdded += numberofFragment; }
    /// Adjusts the skill level after a match; the stand-in only records the call.
    void AddLevel(int level, bool isWin) { addLevelCalls.push_back({level, isWin}); }
    void Save(bool force) { force ? ++forcedSaves : ++saves; }
    /// Rush-speed ratio of the profile.
    float GetRushRation() const { return rushRation; }

    int fragmentsAdded = 0;
    struct AddLevelCall {
        int level;
        bool isWin;
    };
    std::vector<AddLevelCall> addLevelCalls;
    int forcedSaves = 0, saves = 0;
    float rushRation = 1;

    // boot needs: the start-up boot waits on and the first-day clock, in memory.
    bool IsInited = false;
    /// Stepwise start-up: a new profile's selection is the catalogue's first hero, glove
    /// and map; ends after the end of the frame with IsInited set.
    eng::Routine Init() {
        if (auto* configs = GameConfigManager::Instance()) {
            const auto& cat = configs->FishDataConfig;
            if (UserData.FishIdSelected.empty() && !cat.FishDatas.empty()) UserData.FishIdSelected = cat.FishDatas.front().Id;
            if (UserData.BladeIdSelected.empty() && !cat.BladeDatas.empty()) UserData.BladeIdSelected = cat.BladeDatas.front().Id;
            if (UserData.MapIdSelected.empty() && !cat.MapDatas.empty()) UserData.MapIdSelected = cat.MapDatas.front().Id;
        }
        co_await eng::EndOfFrame();
        IsInited = true;
    }
    /// Days since the first call of this run.
    double DayUserPlayed() {
        const double now = engine().RealtimeSinceStartup();
        if (firstDayAt < 0) firstDayAt = now;
        return (now - firstDayAt) / 86400.0;
    }
    double firstDayAt = -1;
    // end of boot needs
};

}  // namespace gb
