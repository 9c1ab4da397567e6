// Pausing a match: Escape, the pad's Start or Back, or the on-screen pause button
// (top left, under the kill count) while the match is Playing freeze the match (time scale 0) and open the
// pause panel. Resume (or the same keys again, which reach the panel as its back key)
// restores the time scale; Home restores it and goes home through GameService. A
// match left while paused gets its time scale back.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"

namespace gb {

class MatchPause : public eng::Component {
public:
    eng::Ref<eng::Button> pauseButton;
    bool IsPaused() const { return paused; }
    void Pause();
    void Resume();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool paused = false;
    float savedScale = 1;
};

}  // namespace gb
