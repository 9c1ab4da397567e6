// The match as the player sees it: the HUD wiring and the flow around the rules. It
// listens to the match controller's signals and drives the screens: the HUD's
// counters, board, minimap, clock and floating numbers; the coaching and the hero trial
// before play; and, once the match stops, the revive offer with its rewarded video, the
// result's bookkeeping (progression, skill level, the result's analytics, the win's
// show), the interstitial, the hero offer after a trial, and the end screen.
//
// It sits on the match controller's object (the scene's builder adds it and calls
// Attach), so it lives and dies with the match, and its routine stops with the
// controller's. A match built without one plays its rules alone (see GamePlayManager).
//
// The lose routine (ILoseProcess) keeps the match's order of waits: the death's pause
// (GamePlayConfig.TimeDeadAnim, scaled), the revive offer while it shows, then, with no
// revive taken, the result; on a win 0.5 s, the win effect and music, 2.5 s; the
// interstitial and the hero offer (both asked at once, the offer answered first); the
// end screen; the match's end. After a revive is accepted the match stays stopped
// until the last panel over it (the advert and its "Reward earned" close included) has
// gone. Under the revive offer the HUD stays, dimmed, with its minimap.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/match/MatchOutcome.h"
#include "game/match/MatchRecording.h"
#include "game/match/PlayerController.h"
#include "game/screens/TryAndOffer.h"

namespace gb {

class BotManager;
class GamePlayManager;
class PointFloating;
class UIGamePlay;
class UIMap;
class UIName;
class UIRanking;

class MatchFlow : public eng::Component, public InkScreen {
public:
    /// The HUD's opacity under the revive offer.
    static constexpr float kDimmedHud = 0.4f;

    // Scene references, set by the scene's builder before Attach.
    UIGamePlay* UIGame = nullptr;
    gb::UIRanking* UIRanking = nullptr;
    eng::GameObject* UITutorial = nullptr;  ///< legacy overlay, kept hidden
    /// Taken from the minimap panel when the HUD is first shown (null before).
    gb::UIMap* UIMap = nullptr;
    gb::UIName* UIName = nullptr;
    /// The "+points" text at a victim of the player.
    PointFloating* PlayerPointWhenKill = nullptr;
    eng::GameObject* HPLostTextsParent = nullptr;
    eng::GameObject* HPAddTextsParent = nullptr;
    /// The rings of damage and healing numbers, collected as the match opens.
    std::vector<PointFloating*> HPLostTexts, HPAddTexts;
    int currentHPLostIndex = 0, currentHPAddIndex = 0;
    /// Told the minimap once it is taken (bots show on it).
    eng::Ref<BotManager> Bots;
    /// Told each answer of the player on the panels that hold the match (the revive
    /// offer, the hero trial and offer) as it is given: a recording keeps them.
    std::function<void(RecordedAnswer::Kind)> Answered;
    /// The end screen's "Watch replay": offered when ReplayOffered says the match can be
    /// watched again (asked as the end screen opens), WatchReplay when pressed. Unset:
    /// no such button.
    std::function<bool()> ReplayOffered;
    std::function<void()> WatchReplay;
    /// The end screen's "Save replay", offered with "Watch replay" (the same match's
    /// recording). Unset: no such button.
    std::function<void()> SaveReplay;
    /// The hero trial's pick in place of the match's own (a replay gives the recorded
    /// one; nothing: no trial). Unset: GamePlayManager::PickTryHero.
    std::function<std::optional<std::string>()> PickTrial;
    /// Told the trial's pick once it is made: the hero (nothing: none) and the number of
    /// heroes its random pick chose among (0: no draw). A recording keeps both.
    std::function<void(const std::optional<std::string>& hero, int drewAmong)> TrialPicked;
    /// Told when an answer went through an advert (a revive, a hero unlocked): its
    /// timing is the advert's, which no recording holds.
    std::function<void(const std::string& what)> AnsweredByAdvert;

    /// Listens to `match` (on the same object) and runs its end; hands itself to the
    /// player's fish as its ink screen.
    void Attach(GamePlayManager& match);

    /// Next text of each ring (the position advances first, wrapping); null when empty.
    PointFloating* GetHPLostPointFloating();
    PointFloating* GetHPAddPointFloating();

    /// Shows the HUD with its input buttons and the board, hides the legacy overlay,
    /// opens the minimap panel and takes UIMap from it, then ToggleUIInput with the
    /// developer switch that shows the match's interface.
    void ShowUIWithState(GameState state);
    /// Opacity 1 (on) or 0 (off) of the HUD's input buttons, the board and the minimap.
    void ToggleUIInput(bool isOn);
    /// Opens the end screen with its home, retry and shop actions.
    void ShowEndGame(bool isWin);

    /// The match stopped: revive offer, result, adverts, offer, end screen, the end.
    eng::Routine ILoseProcess(bool isDead);

    // InkScreen
    void ShowInk() override;

protected:
    void OnDestroy() override;

private:
    void CollectTexts(eng::GameObject* parent, std::vector<PointFloating*>& ring);
    void ShowFloatingText(PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow);
    void ShowBoard(bool topChanged);
    void OnMatchStopped(bool isDead);
    void OfferTrial(MatchHold& hold);
    void ShowFullAds(std::function<void()> onClose);
    /// Opens the hero offer; `answered` completes when the player has answered it (at
    /// once when there is no panel to ask with).
    void OpenOffer(TryAndOffer::PopupType kind, const std::string& fishId, eng::Completion answered);
    /// A panel other than the minimap is on screen over the match.
    bool PanelOverMatch() const;
    void Tell(RecordedAnswer::Kind kind) const {
        if (Answered) Answered(kind);
    }
    void TellAdvert(const std::string& what) const {
        if (AnsweredByAdvert) AnsweredByAdvert(what);
    }

    GamePlayManager* match = nullptr;
};

}  // namespace gb
