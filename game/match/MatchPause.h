// Pausing a match. Escape and the pad's Start or Back, while the match is Playing and
// no question is up, ask the HUD to pause as its own pause button (top left, beside
// the kill count) does (UIGamePlay::OnRestartClicked, which also takes P and
// decides whether the match stops behind its panel). Freezing is done here for the
// HUD: the match goes to Pausing and the pause's factor of the time scale
// (TimeManager) to 0; releasing it restores both, whatever slow-down runs beside it.
// Home from the pause panel clears the match and goes home. A match left while frozen
// gets its time scale back.
#pragma once

#include "engine/core/Object.h"

namespace gb {

class UIGamePlay;

class MatchPause : public eng::Component {
public:
    /// The match is frozen behind the pause panel.
    bool IsPaused() const { return paused; }
    /// Asks the HUD to pause (the pause button's press).
    void Pause();
    /// Freezes (true) or releases (false) the match; what the HUD is handed.
    void Freeze(bool on);
    /// Home from the pause panel: the time scale back, the match stopped and cleared.
    void LeaveMatch();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    UIGamePlay* Hud() const;
    bool paused = false;
};

}  // namespace gb
