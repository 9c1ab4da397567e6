// What the match HUD needs from outside the match, handed in by whoever builds the
// match scene (game/session) instead of reached for: the pause panel and the way home,
// and the profile's coaching progress. A HUD given none (a test of the HUD alone)
// pauses without a panel and coaches nobody.
#pragma once

#include "engine/core/InterfaceRef.h"
#include "game/screens/PauseGame.h"

namespace gb {

/// The pause button's panel and where its Home button leads.
class PauseMenu : public eng::RefTarget {
public:
    /// Whether pausing stops the match behind the panel: always offline; online only
    /// while the scripted first matches or the tutorial are still on (otherwise the
    /// match against other players runs on behind it).
    virtual bool PauseStopsMatch() const = 0;
    virtual void ShowPausePanel(PauseGame::Data data) = 0;
    virtual void HidePausePanel() = 0;
    /// Leaves for the home screen (the match was cleared first).
    virtual void GoHome() = 0;

protected:
    ~PauseMenu() = default;
};

/// The coaching's steps as the profile keeps them (UserData.TutorialStep).
class CoachingProgress : public eng::RefTarget {
public:
    /// How many of the coaching's steps the player has been through.
    virtual int CoachedSteps() const = 0;
    /// One more step gone through.
    virtual void StepCoached() = 0;
    /// Stores the progress (the coaching's end).
    virtual void SaveProgress() = 0;

protected:
    ~CoachingProgress() = default;
};

}  // namespace gb
