// Pausing a match. Escape and the pad's Start or Back, while the match is Playing and
// no question is up, ask for the pause as the HUD's own pause button (top left, beside
// the kill count) does (AskPause: the composition root hands in the HUD's press, which
// also takes P and decides whether the match stops behind its panel). Freezing is done
// here for the HUD: the match goes to Pausing and the pause's factor of the time scale
// (TimeManager) to 0; releasing it restores both, whatever slow-down runs beside it.
// Home from the pause panel clears the match and goes home. A match left while frozen
// gets its time scale back.
#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace gb {

class MatchPause : public eng::Component {
public:
    /// The pause button's press (unset: the keys do nothing).
    std::function<void()> AskPause;
    /// Told each time the match is frozen (true) or released (false): a recording
    /// keeps when the player paused. Unset: nobody listens.
    std::function<void(bool on)> OnFreeze;

    /// The match is frozen behind the pause panel.
    bool IsPaused() const { return paused; }
    /// Asks the HUD to pause (the pause button's press).
    void Pause();
    /// Freezes (true) or releases (false) the match; what the HUD is handed.
    void Freeze(bool on);
    /// Home from the pause panel: the time scale back, the match stopped and cleared.
    void LeaveMatch();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool paused = false;
};

}  // namespace gb
