// The match HUD: the joystick, the strike and power buttons with the power indicator,
// the energy bar, kills, rank and the clock, the full-screen effects (a boss arrives,
// a win, ink on the screen) and the pause button. The match flow pushes values
// in. The view (HudView) draws from what this holds and computes nothing of its own.
//
// Input: the HUD shows the controls and collects a person's input into the player's
// command (FishBehavior::Command), and does nothing else with it: the fish takes the
// command in its own frame, by its own rules (PlayerController). Every frame, first
// thing (whatever else the HUD is doing), the joystick becomes the steering: steering
// while the joystick is shown and held off its centre, along its direction. The
// presses, once the coaching is over and while the player's fish lives: the strike
// button, A and the pad's A (South) strike; the power button, S and the pad's B
// (East) power-strike. Keys and pad buttons press on release; the on-screen buttons
// press when the pointer that went down on them lifts inside them. The channel is on
// while the power indicator has run more than 0.2 s. With CollectsInput off (another
// driver flies the fish: the autopilot, a replay) the HUD writes none of this.
//
// Power indicator: real time since the HUD started over the hero's PowerStrikeCoolDown
// fills the power button; the first frame it passes the cool-down announces it once
// (OnPowerUpReachedFull: the "channeling" sound). It runs only while the power button's
// background is enabled. UpdateEnergy also writes the fill (the energy share), so
// between frames the fill is the energy's.
//
// Effects: each shows its object for a while of game time (boss 3 s, win 2.5 s, ink
// 2.5 s) and hides it; starting one again restarts its wait. None starts while the
// HUD's object is inactive. StopAllEffect ends the boss and win effects (the ink runs
// out on its own).
//
// Pause (OnRestartClicked: the pause button, P, Escape): the pause menu handed in
// decides whether the match stops behind its panel (PauseMenu::PauseStopsMatch); with
// none the match always stops. A paused match is set to Pausing and frozen (see
// MatchPause).
//
// The coaching, while the profile's TutorialStep is below 3: three guided moves before
// the match starts, each begun by tapping its overlay. Strike: the fish faces +x and,
// half a second later, a still target with one hit point appears 2 units ahead (in
// our fish's strike reach); the
// tap strikes it. Run: the tap sets energy to 0 and carries the fish over one second
// to the first pick-up within 100 units of it (taking it: +1 energy, and +1 more two
// seconds after the tap), or, with none in reach, gives 1 energy at once; either way a
// second target appears 15 units ahead. The run step lasts until the fish reaches its
// food: the dash overlay shows on arrival (at once with no food). The strike target's
// Ham stays until taken, so a newcomer who reads the step slowly still has food to
// swim to. Dash: the tap power-strikes and carries the
// fish 15 units ahead over half a second (the power strike is a press of the command
// too). The carries are the coaching moving the fish, not input. Every tap freezes the HUD (invisible, taps
// ignored) and raises TutorialStep by one; the HUD is released two seconds (real time)
// later. Leaving mid-way resumes at Strike next match with the steps already counted.
//
// Decisions of ours: the overlays cover the HUD, so a tap anywhere on the screen, Enter,
// Space or the pad's A taps the one showing (as does the step's own control: A for the
// strike, an arrow key for the run, S or the pad's B for the dash). The search for a
// pick-up is centred on the player's fish (this HUD has no place in the world).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/ui/UIElements.h"

#include "engine/core/Object.h"
#include "game/fish/FishCommand.h"
#include "game/fish/FishTypes.h"
#include "game/input/FadingJoystick.h"
#include "game/profile/UserData.h"
#include "game/screens/HudServices.h"
#include "game/match/PlayerFeedback.h"
#include "game/screens/UIMap.h"
#include "game/screens/UIRanking.h"
#include "game/panels/GUIBase.h"

namespace gb {

class FishBehavior;

/// The coaching's step (see the file comment).
enum class TutorialState : int { None = 0, Strike = 1, Run = 2, Dash = 3 };

class UIGamePlay : public eng::Cloneable<UIGamePlay> {
public:
    /// The coaching's steps (strike, swim, dash): a profile whose stored step is below
    /// this still has coaching to play.
    static constexpr int CoachedSteps = kCoachingMoves;
    /// The player's fish, handed in by the scene's builder: the HUD writes its command
    /// (presses only while it lives).
    eng::Ref<FishBehavior> PlayerFish;
    /// Whether the HUD writes the player's command from a person's input (see the file
    /// comment). One driver per fish: whoever puts another one at the controls (the
    /// autopilot, a replay) turns this off.
    bool CollectsInput = true;
    /// Handed in by the scene's builder: the sounds, the pause panel and home, and the
    /// profile's coaching progress. Unset: silent, no panel, nobody coached.
    eng::InterfaceRef<PlayerFeedback> Feedback;
    eng::InterfaceRef<PauseMenu> Pause;
    eng::InterfaceRef<CoachingProgress> Coaching;

    /// The steering control: read into the player's command every frame.
    FadingJoystick* Joystick = nullptr;
    /// The joystick's object; steering only happens while it is shown.
    eng::GameObject* UIJoystick = nullptr;

    /// The buttons and counters ShowInputBtn toggles (made at Awake when unset).
    eng::GameObject* UISpeedUp = nullptr;  ///< the power strike button
    eng::GameObject* UIStrike = nullptr;
    eng::GameObject* RankGo = nullptr;
    eng::GameObject* KilledGo = nullptr;
    /// The full-screen effects, shown while they run (made at Awake when unset).
    eng::GameObject* BossAppear = nullptr;
    eng::GameObject* WinGo = nullptr;
    eng::GameObject* InkOnCamera = nullptr;
    /// The power button's background: its fill (0..1 and over) is the indicator.
    struct PowerFill {
        bool enabled = true;
        float fillAmount = 0;
    } powerBG;
    /// Real time at which the HUD started (the power indicator's zero).
    double strikeHoldTime = 0;
    bool isPowerUpReachedFullInvoked = true;
    float minPowerStrikePercentage = 0.5f;  // kept for the design; nothing reads it

    /// Handed in by the scene (AddMatchPause): freezes (true) or releases (false) the match, and stops
    /// and clears it (releasing a freeze) before going home. Unset, pausing only opens
    /// the panel.
    std::function<void(bool)> SetMatchPaused;
    std::function<void()> ClearMatch;

    void UpdateEnergy(float current, float max);
    void UpdateKill(int kill) { KillText = std::to_string(kill); }
    void UpdateRank(int rank) { RankText = std::to_string(rank); }
    /// Remaining match time as MM:SS (HH:MM:SS from an hour); red at 10 s or less,
    /// yellow above.
    void UpdateTimeSurvive(float time);
    void StartBossAppearEffect();
    void StarWinEffect();
    void StartInkEffect();
    /// Ends the boss and win effects and hides them.
    void StopAllEffect();
    /// Shows or hides the joystick, the strike buttons and the counters.
    void ShowInputBtn(bool isActive);
    /// Whether the buttons and counters are shown (ShowInputBtn).
    bool IsInputShown() const { return UIStrike ? UIStrike->activeSelf() : true; }
    void SetAlphaInputBtn(float a) { alpha = a; }
    /// The pause button (and the P key): see the file comment.
    void OnRestartClicked();
    /// Whether the match is paused by this HUD's pause panel.
    bool IsPausedByPanel() const { return pausedByPanel; }
    void OnPowerUpReachedFull();
    void ResetJoystick() {
        if (Joystick) Joystick->Release();
    }
    // --- the coaching (UIGamePlayTutorial.cpp) ------------------------------------
    /// Makes a coaching target (see BotManager::SpawnTutorialTarget): at a world point,
    /// turned to a 2D heading when given, marked a tutorial bot when asked. Handed in
    /// by the scene's builder; unset, the coaching runs without targets.
    std::function<FishBehavior*(eng::Vec3 at, std::optional<eng::Vec2> facing, bool isTutorialBot)> SpawnTutorialTarget;
    /// The three overlays (shown = active) and the group that freezes the whole HUD.
    eng::GameObject* tutorialStrike = nullptr;
    eng::GameObject* tutorialRun = nullptr;
    eng::GameObject* tutorialDash = nullptr;
    eng::CanvasGroup* UIGameCanvas = nullptr;
    TutorialState currentTutorialState = TutorialState::None;

    /// Called once per match by the match flow before the match starts.
    void SetUpTutorial();
    /// True once SetUpTutorial ran and the coaching is over (state None), unless a test
    /// holds the match back (`holdTutorial`) to look at it before it starts.
    bool IsTutorialDone() const {
        return tutorialSetUp && currentTutorialState == TutorialState::None && !holdTutorial;
    }
    /// The overlays' taps; each does nothing unless its overlay is the one showing and
    /// the HUD is not frozen.
    void OnTutorialStrikeTap();
    void OnTutorialRunTap();
    void OnTutorialDashTap();
    /// Whether the HUD takes taps (not frozen by the coaching).
    bool IsInteractable() const { return !UIGameCanvas || UIGameCanvas->interactable; }

    /// The strike and power buttons' presses: a press of the player's command (while
    /// its fish lives and the HUD collects input).
    void OnStrikeButtonRelease();
    void OnPowerStrikeButtonRelease();

    // What the HUD shows.
    std::string KillText, RankText, TimeSurviveText;
    bool timeTextRed = false;
    float energyCurrent = 0, energyMax = 0, EnergySlider = 0;
    float alpha = 1;
    bool tutorialSetUp = false, holdTutorial = false;
    /// On-screen strike buttons held down, by pointer id.
    std::map<int, StrikeType> pressedButtons;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// A hidden HUD steers no more: the joystick it shows is gone.
    void OnDisable() override;

private:
    bool PlayerAlive() const;
    /// The player's command while the HUD writes it, else null.
    FishCommand* PlayerCommand() const;
    void CollectSteering();
    void Press(StrikeType type);
    void PlaySound(const char* name);
    int StepsCoached() const;
    /// Shows `effect` for `seconds` of game time, restarting a run in progress.
    void RunEffect(eng::GameObject* effect, eng::RoutineHandle& routine, float seconds);
    void StopEffect(eng::GameObject* effect, eng::RoutineHandle& routine);
    void UpdatePowerIndicator();
    eng::RoutineHandle bossAppearEffect{}, winEffect{}, inkEffect{};
    bool pausedByPanel = false;
    int pausePress = -1;  ///< the pointer that pressed the pause button, if any
    /// Freezes (opacity 0, no taps) or releases (opacity 1, taps) the whole HUD.
    void FreezeHud(bool frozen);
    /// A world point `distance` ahead of the player's fish along its body's heading.
    eng::Vec3 AheadOfPlayer(float distance) const;
    FishBehavior* SpawnTarget(float distance, std::optional<eng::Vec2> facing, bool isTutorialBot);
    /// The overlay showing this frame takes this frame's taps and keys.
    void ReadTutorialInput();
    void ShowOverlay(eng::GameObject* overlay, bool shown);
    static void LogTutorialEvent(const char* what);
};

/// The name-tag layer: tags and bars are drawn in screen space by the match view.
class UIName : public eng::Cloneable<UIName> {};

}  // namespace gb
