// Stand-in for the match HUD: keeps the values the match pushes into it (kills, rank,
// energy, remaining time) and turns the strike buttons and the A / S keys into strike
// requests. Replaced by the HUD feature (drawing, lesson, pause); the operation names
// are the ones it keeps.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "game/fish/FishTypes.h"
#include "game/match/input/FadingJoystick.h"
#include "game/screens/framework/GUIBase.h"

namespace gb {

class FishBehavior;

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
    /// The in-match lesson. The stand-in has no lesson: it is done at once unless a
    /// test holds it (`holdTutorial`) to look at the match before it starts.
    void SetUpTutorial() { tutorialSetUp = true; }
    bool IsTutorialDone() const { return tutorialSetUp && !holdTutorial; }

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
    void Update() override;

private:
    bool PlayerAlive() const;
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
