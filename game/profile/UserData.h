// The player profile: one record, stored as JSON text under "USER_DATA_PREF" (see
// StorageDataBase.h for how it is read and what happens to a text that cannot be).
//
// The member order below is the member order of the stored JSON object. A stored
// profile that lacks members (written by an older build) gets their defaults; the
// selected hero, glove and map then are empty and UserDataService fills them from the
// catalogue.
#pragma once

#include <string>
#include <vector>

#include "game/core/JsonRecord.h"
#include "game/profile/StorageDataBase.h"

namespace gb {

struct FishDataConfig;

/// The current target of the progression track; its rules belong to the progression
/// manager. A new one has empty texts, zeros and false.
struct ProgressionUserInfo {
    std::string CurrentIDProgression;    ///< id of the item being collected for
    std::string CurrentTypeProgression;  ///< "Hero", "Glove" or "map"
    int CurrentIndexProgression = 0;     ///< position on the track
    int CurrentFragmentProgression = 0;  ///< fragments collected
    int TargetFragmentProgression = 0;   ///< fragments needed
    int LastFragmentProgression = 0;     ///< the collected count before the last addition
    bool IsFillterProgression = false;   ///< chosen as a filler, not named by the track

    bool operator==(const ProgressionUserInfo&) const = default;
};
GB_JSON_RECORD(ProgressionUserInfo, CurrentIDProgression, CurrentTypeProgression, CurrentIndexProgression,
               CurrentFragmentProgression, TargetFragmentProgression, LastFragmentProgression, IsFillterProgression)

template <class T>
class UserDataBase : public StorageDataBase<T> {
public:
    bool operator==(const UserDataBase&) const = default;
};

struct UserData : UserDataBase<UserData> {
    /// Skill level: moves after every match outside the tutorial (AddLevel); scales
    /// speeds, paces the rating prompt, read by bot spawning.
    int Level = 1;
    /// Weak matches counted since the level last dropped.
    int LoseMatch = 0;
    /// Coaching moves of the in-match lessons completed; the lessons end at 3.
    int TutorialStep = 0;
    /// Matches won.
    int WinMatch = 0;
    /// The current run of ordinary matches (outside the scripted first ones): losses
    /// in a row, wins in a row; at most one is above 0. They move the next bot
    /// line-up (game/config/LineupForm.h). A profile stored before they existed
    /// reads them as 0: no run.
    int LossStreak = 0;
    int WinStreak = 0;
    /// Matches begun (raised when a match starts).
    int MatchStarted = 0;
    /// Heroes played during the tutorial sessions.
    std::vector<std::string> TutorialFishPlayedList;
    /// The name the player typed, trimmed; empty until one is typed (the selection's
    /// field then shows its "Your name" placeholder, and a match plays the name as
    /// "Player1": MatchPlayerName).
    std::string PlayerName;
    /// The selection of the next match; a new profile takes the catalogue's first ones.
    std::string FishIdSelected;
    std::string BladeIdSelected;
    std::string MapIdSelected;
    /// Set once the first map is unlocked through progression; never cleared.
    bool IsActiveMapOcean = false;
    bool EnableMusic = true;
    bool EnableSound = true;
    bool EnableHaptic = true;
    /// The match without screen shake, flashes or popping texts (the settings' switch).
    bool ReducedMotion = false;
    /// Unlocked by watching an advert / target completed on the progression track.
    /// Each id at most once; only ever added to.
    std::vector<std::string> listFishUnlocked;
    std::vector<std::string> listFishPassProgression;
    std::vector<std::string> listBladeUnlocked;
    std::vector<std::string> listBladePassProgression;
    /// Maps unlocked by the track (a completed map goes into both map lists).
    std::vector<std::string> listMapUnlocked;
    std::vector<std::string> listMapPassProgression;
    ProgressionUserInfo DefaultProgressionInfo;
    /// Kept for records written by older builds; not read.
    bool IsConvertedOldData = false;
    /// Matches requested since the progression track last advanced.
    int GameCountBetweenLevelProgress = 0;
    /// Colour variants (VariantData ids) won on the track: worn at once, no advert. Each
    /// id at most once; only ever added to.
    /// The two variant lists came after players had profiles, so they are read
    /// leniently: a profile without them has none, and a broken value (logged) costs
    /// only its own list, never the rest of the profile.
    json::Lenient<std::vector<std::string>> listVariantPassProgression;
    /// The variants worn: at most one per hero and one per glove. A hero or glove with
    /// none here wears its own colours.
    json::Lenient<std::vector<std::string>> listVariantSelected;

    /// Every member to its default; with a catalogue, the selection to its first hero,
    /// glove and map (an empty catalogue list leaves that id empty).
    void SetDefault(const FishDataConfig* catalogue = nullptr);
    /// Fills an empty FishIdSelected, BladeIdSelected or MapIdSelected from the catalogue.
    void FillEmptySelection(const FishDataConfig& catalogue);

    std::string ToJson() const { return ToJSonString(); }
    /// Overwrites the members present in `json` (the others keep their values). Throws
    /// json::RecordError and changes nothing when the text cannot be read.
    void FromJson(const std::string& json);

    /// Adds the hero to TutorialFishPlayedList unless it is there.
    void AddFishIdPlayed(const std::string& fishAssetId);

    bool operator==(const UserData&) const = default;
};
GB_JSON_RECORD(UserData, Level, LoseMatch, TutorialStep, WinMatch, MatchStarted, TutorialFishPlayedList, PlayerName,
               FishIdSelected, BladeIdSelected, MapIdSelected, IsActiveMapOcean, EnableMusic, EnableSound, EnableHaptic,
               ReducedMotion, listFishUnlocked, listFishPassProgression, listBladeUnlocked, listBladePassProgression,
               listMapUnlocked, listMapPassProgression, DefaultProgressionInfo, IsConvertedOldData,
               GameCountBetweenLevelProgress, listVariantPassProgression, listVariantSelected, LossStreak, WinStreak)

/// The coaching's steps (strike, swim, dash): a profile whose TutorialStep is below this
/// still has coaching to play.
inline constexpr int kCoachingMoves = 3;

/// The typed name, trimmed of surrounding white space (empty when nothing else).
std::string KeptPlayerName(const std::string& typed);
/// The name a match plays the player under: the kept name, "Player1" when empty.
std::string MatchPlayerName(const std::string& typed);

/// Appends `id` unless present. True when it was added.
bool AddUnique(std::vector<std::string>& list, const std::string& id);
bool Contains(const std::vector<std::string>& list, const std::string& id);

}  // namespace gb
