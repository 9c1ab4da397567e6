// Stand-in for the match HUD: keeps the values the match pushes into it (kills, rank,
// energy, remaining time) and turns the strike buttons and the A / S keys into strike
// requests. Replaced by the HUD feature (drawing, pause); the operation names are the
// ones it keeps. It hosts the in-match coaching of a new player (UIGamePlayTutorial.cpp).
//
// The coaching, while the profile's TutorialStep is below 3: three guided moves before
// the match starts, each begun by tapping its overlay. Strike: the fish faces +x and,
// half a second later, a still target with one hit point appears 2 units ahead (in
// our fish's strike reach); the
// tap strikes it. Run: the tap sets energy to 0 and carries the fish over one second
// to the first pick-up within 100 units of it (taking it: +1 energy, and +1 more two
// seconds after the tap), or, with none in reach, gives 1 energy at once; either way a
// second target appears 15 units ahead. Dash: the tap power-strikes and carries the
// fish 15 units ahead over half a second. Every tap freezes the HUD (invisible, taps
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
#include "game/fish/FishTypes.h"
#include "game/match/input/FadingJoystick.h"
#include "game/screens/framework/GUIBase.h"

namespace gb {

class FishBehavior;

/// The coaching's step (see the file comment).
enum class TutorialState : int { None = 0, Strike = 1, Run = 2, Dash = 3 };

class UIGamePlay : public eng::Cloneable<UIGamePlay> {
public:
    /// The player's fish, handed in by the scene's builder: strikes are sent only while
    /// it lives.
    eng::Ref<FishBehavior> PlayerFish;
    std::function<void(StrikeData, std::function<void()>)> onStrikeAction;
    std::function<void(bool)> onChannelingAction;
    std::function<void(bool)> onPowerUpAction;

    /// Movement input read by the match controller every frame.
    FadingJoystick* Joystick = nullptr;
    /// The joystick's object; steering only happens while it is shown.
    eng::GameObject* UIJoystick = nullptr;

    void UpdateEnergy(float current, float max);
    void UpdateKill(int kill) { KillText = std::to_string(kill); }
    void UpdateRank(int rank) { RankText = std::to_string(rank); }
    /// Remaining match time as MM:SS; red at 10 s or less.
    void UpdateTimeSurvive(float time);
    void StopAllEffect() { ++stopAllEffectCount; }
    void StarWinEffect() { ++winEffectCount; }
    void StartInkEffect() { ++inkEffectCount; }
    /// Shows or hides the joystick, the strike buttons and the counters.
    void ShowInputBtn(bool isActive);
    void SetAlphaInputBtn(float a) { alpha = a; }
    void ResetJoystick() {
        if (Joystick) Joystick->Release();
    }
    /// Clears the three callbacks (the match is being left).
    void ResetAllEvent() {
        onStrikeAction = nullptr;
        onChannelingAction = nullptr;
        onPowerUpAction = nullptr;
    }
    // --- the coaching (UIGamePlayTutorial.cpp) ------------------------------------
    /// Makes a coaching target (see BotManager::SpawnTutorialTarget): at a world point,
    /// turned to a 2D heading when given, marked a tutorial bot when asked. Handed in
    /// by the scene's builder; unset, the coaching runs without targets.
    std::function<FishBehavior*(eng::Vec3 at, std::optional<eng::Vec2> facing, bool isTutorialBot)>
        SpawnTutorialTarget;
    /// The three overlays (shown = active) and the group that freezes the whole HUD.
    eng::GameObject* tutorialStrike = nullptr;
    eng::GameObject* tutorialRun = nullptr;
    eng::GameObject* tutorialDash = nullptr;
    eng::CanvasGroup* UIGameCanvas = nullptr;
    TutorialState currentTutorialState = TutorialState::None;

    /// Called once per match by the match controller before the match starts.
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

    void OnStrikeButtonRelease();
    void OnPowerStrikeButtonRelease();

    // What the HUD shows.
    std::string KillText, RankText, TimeSurviveText;
    bool timeTextRed = false;
    float energyCurrent = 0, energyMax = 0, EnergySlider = 0;
    bool inputShown = true;
    float alpha = 1;
    int stopAllEffectCount = 0, winEffectCount = 0, inkEffectCount = 0;
    bool tutorialSetUp = false, holdTutorial = false;
    /// On-screen strike buttons held down, by pointer id.
    std::map<int, StrikeType> pressedButtons;

protected:
    void Awake() override;
    void Update() override;

private:
    bool PlayerAlive() const;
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

/// Stand-in for the top-five ranking board: keeps the entries it was given.
class UIRanking : public eng::Cloneable<UIRanking> {
public:
    void UpdateRanking(const std::vector<FishPoint>& top) { rows = top; ++updates; }
    void SetAlphaInputBtn(float a) { alpha = a; }
    std::vector<FishPoint> rows;
    int updates = 0;
    float alpha = 1;
};

/// Stand-in for the minimap: the last player position it was told. It is the content
/// of the minimap panel, adopted from the match scene (not built from a template).
class UIMap : public eng::Cloneable<UIMap, GUIBase> {
public:
    void UpdatePlayerLocaltion(const eng::Component& player) {
        lastPlayerPos = player.transform().Position();
        ++updates;
    }
    void SetAlpha(float a) { alpha = a; }
    void SetPlayZoneSize(float size) { playZoneSize = size; }
    eng::Vec3 lastPlayerPos;
    int updates = 0;
    float alpha = 1, playZoneSize = 1;
};

/// Stand-in for the name-tag layer (its camera comes with the presentation feature).
class UIName : public eng::Cloneable<UIName> {};

}  // namespace gb
