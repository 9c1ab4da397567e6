// The progression strip of the end screen: the heads the player took in the match fly
// one by one from the glove into the bar of the current track target, the heads can
// be doubled by a rewarded video, and a completed target opens the offer popup
// (OfferProgressionPopup). Whether the offer is claimed or declined, the strip then
// moves the track on and fades the next target in.
//
// Driven by the end screen: Init(onFinish) at each show, then FinishAnimEndgame()
// (the heads wait for it), OnHide() when the end screen hides (stops the flight,
// clears the heads and refreshes the track with move-on, so a player who leaves
// before the offer still moves on). The match's player arrives in `player` before
// Init; without one (a match that never had a player) the strip only shows the track.
//
// Timing, on real time so a slowed or paused world does not stall it: only the last
// MaxNumberHeadAnim heads fly, newest first; the glove holds at most its head limit
// (bladeMaxHead, 7 when below 1) of them and gets one more each time one leaves. The
// wait before a head is 0.2 − 0.01 × (heads already arrived) seconds, the flight 0.2
// seconds on an ease-in quartic curve. While the heads fly the bar counts up from the
// count before the match, clamped to the requirement; at the end it shows the stored
// count and the plus-count the whole match's heads.
//
// Doubling is offered while this match's heads have not completed the target and
// the track has not moved on: once the track moves on (after the offer closes) the
// button is off for good for this showing.
//
// Decisions of ours:
//  - The retry and double buttons are off while the heads fly (a stray Enter must not
//    skip the progression the player came for, and a doubling must not race the
//    flight's own completion into a second offer); at completion they come back and
//    the focus returns to retry.
//  - During the scripted first matches (no heads reach the track) and once the track
//    is finished there is nothing to double: the strip says so in NoProgress.
//  - A map target whose unlock type skips the reward opens the ocean map only while
//    its tutorial is pending, and otherwise moves the track on at once.
//  - The track moves on at most once per showing (the offer's close, or the end
//    screen hiding first).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/UIElements.h"
#include "game/config/FishDataConfig.h"
#include "game/profile/UserData.h"

namespace gb {

class FishRenderTexture;

/// What the strip needs from the match's player.
struct ProgressionPlayer {
    /// Glove ids of the fish the player killed, in the order taken.
    std::vector<std::string> Heads;
    int Kills = 0;
    /// Final place, from 1.
    int Ranking = 0;
    std::string FishId;
    std::string BladeId;
    /// The glove's head capacity (bladeMaxHead).
    int HeadLimit = 0;
};

class GUI_ContentProgression : public eng::Component {
public:
    // --- state ----------------------------------------------------------------------
    int LastFragmentCount = 0;
    int fishHeadRequire = 0;
    int TotalFragmentCollected = 0;
    int doubleFragmentCount = 0;
    /// True: the double-heads offer is used up or not available.
    bool isDoubleReward = true;
    bool isFinishAnim = false;
    bool isFinishAnimEndgame = false;
    bool isRunAnimProgression = false;
    const MapData* currentMap = nullptr;
    ProgressionUserInfo currentProgressInfo;
    std::optional<ProgressionPlayer> player;
    std::function<void()> OnFinishAnimCollectHead;
    /// Head pictures on the glove, front first, and every one made this showing.
    std::vector<eng::GameObject*> listHeadGo;
    std::vector<eng::GameObject*> listHeadAnim;
    /// Heads that reached the bar this showing (the plus-count during the flight).
    int addedHead = 0;
    /// Heads that left the glove (the flights started).
    int flownHeads = 0;

    // --- authored parts -------------------------------------------------------------
    /// Over a target's picture while it is not won: darkened, still recognisable.
    eng::Color LockedColor{0.42f, 0.47f, 0.56f, 1};
    eng::Ref<eng::Text> TitleProgress;
    eng::Ref<eng::Text> NoProgress;
    eng::Ref<eng::Text> txtLevel;
    eng::Ref<eng::Image> imgCurrentProgress;
    eng::Ref<eng::Image> imgNextProgress;
    eng::Ref<eng::Text> txtCurrentName;
    eng::GameObject* lockIcon = nullptr;
    eng::Ref<eng::Slider> sliderProgress;
    eng::Ref<eng::Text> txtProgress;
    eng::Ref<eng::Text> txtNumberHeadDouble;
    eng::Ref<eng::Image> particle;
    int particlePlays = 0;
    eng::Ref<eng::Image> listIconFragment[2];
    eng::GameObject* headContent = nullptr;
    eng::GameObject* unlockPanel = nullptr;
    eng::Ref<eng::Button> rewardGo;
    eng::Ref<eng::Button> retryGo;
    /// The result row: the kills, the final place ("#3") and the heads taken, each on
    /// its own tile ("-" without a player).
    eng::Ref<eng::Text> txtKilled;
    eng::Ref<eng::Text> txtRanking;
    eng::Ref<eng::Text> txtHeads;
    eng::GameObject* PosClone = nullptr;
    eng::Ref<FishRenderTexture> preview;
    eng::GameObject* posHeadCollected = nullptr;
    /// Where heads sit on the glove (strip coordinates).
    eng::Vec2 posGlove{-330, -40};
    eng::GameObject* mapButton = nullptr;

    void Init(std::function<void()> onFinishCollectHead);
    void FinishAnimEndgame() { isFinishAnimEndgame = true; }
    void OnHide();
    void OnClickDoubleReward();

    /// The pictures' colour for an item of the track ("Hero", "Glove", "map") drawn
    /// without its art.
    static eng::Color ItemColor(const std::string& type, const std::string& id);
    /// The item's own art: the hero's fish, the glove at level 1, the map's cover;
    /// none when its art is missing (then ItemColor's plain disc stands in).
    static std::shared_ptr<const eng::VectorPicture> ItemPicture(const std::string& type, const std::string& id);
    /// White over the item's art (the picture keeps its colours), ItemColor without it.
    static eng::Color ItemTint(const std::string& type, const std::string& id);
    /// The wait before the next head once `arrived` heads reached the bar.
    static float HeadWait(int arrived) { return 0.2f - 0.01f * static_cast<float>(arrived); }

    /// Builds the strip into `place` (the end screen's ContentProgression box).
    static GUI_ContentProgression* Build(eng::GameObject& place);

protected:
    void OnDestroy() override;

private:
    void CheckProgression();
    void RunAnimProgression();
    eng::Routine HeadRoutine();
    void AddHeads(int n);
    void LayoutGlove();
    void FlyHead(eng::GameObject* head);
    void OnHeadArrived(eng::GameObject* head);
    void CompleteAnimCollectHead();
    void OpenOffer();
    void CloseOffer();
    void ShowUnlockedItem();
    void AnimateNextProgress(const ProgressionUserInfo& next);
    void ShowTarget(const ProgressionUserInfo& info, bool current);
    void ApplyButtonRule();
    void ShowBar(int count);
    void SetPlusCount(int n);
    void RestartParticle();
    void ClearHeads();
    bool IsEventMap() const;
    bool IsSkipOffer() const;
    /// Opens the ocean map from here when it is on and its tutorial pending; true then.
    bool MaybeOpenMapTutorial(bool hideBanner);

    std::vector<std::string> animHeads;
    int index = -1;
    int headLimit = 7;
    int toFly = 0;
    eng::RoutineHandle headRoutine = 0;
    /// The track moved on during this showing (doubling is off for good then).
    bool movedOn = false;
    eng::Color currentArt{1, 1, 1, 1};
    eng::Color nextArt{1, 1, 1, 1};
};

}  // namespace gb
