// A recording being watched in the window: the watcher's keys and pad read from the
// window's input, the replay's match drawn, and the strip along the bottom that says
// paused or not, the speed and the time.
//
// Keys: Space or P pause and go on; + and - (and the pad's right and left shoulders)
// change the speed; Left and Right (and the pad's d-pad) seek five seconds; Escape
// (the pad's Back or East) leaves. The pad's South pauses too.
#pragma once

#include <memory>

#include "engine/core/Input.h"
#include "engine/ui/Canvas2D.h"
#include "game/session/ReplayViewer.h"
#include "game/view/MatchView.h"

namespace gb::app {

class ReplayScreen {
public:
    explicit ReplayScreen(std::unique_ptr<ReplayViewer> viewer) : viewer_(std::move(viewer)) {}

    /// One window frame: the watcher's presses, then the frames the time owes. False
    /// once the watcher leaves.
    bool Step(const eng::Input& input, double realSeconds);
    /// The match as it stands and the strip over it.
    void Draw(eng::Canvas2D& canvas);

    ReplayViewer& viewer() { return *viewer_; }

private:
    std::unique_ptr<ReplayViewer> viewer_;
    std::unique_ptr<MatchView> view_;
    eng::Engine* viewOf_ = nullptr;  ///< the engine view_ draws (a seek back makes a new one)
};

}  // namespace gb::app
