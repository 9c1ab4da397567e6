// Who drives the frames: the one piece of the window backend that differs between a
// desktop process and a browser page.
//
// Desktop: RunFrameLoop loops in the calling thread, waiting `idleSeconds()` between
// frames, and returns after `finish`.
//
// Browser page: frames are the page's animation-frame callbacks (the browser paces
// them; `idleSeconds` is not used). RunFrameLoop hands control to the browser and
// never returns: the calling thread's stack stays exactly as it is, so everything the
// callbacks reference on the caller's stack stays alive for the page's lifetime,
// as it would below a loop that never ends. `flushNow` is also called when the page
// is hidden or left (the tab may be killed without another frame).
#pragma once

#include <functional>

namespace eng {

struct FrameLoop {
    /// One frame. Returning false ends the loop.
    std::function<bool()> frame;
    /// Seconds to wait before the next frame (frame pacing where nothing else paces).
    std::function<double()> idleSeconds;
    /// Persist now: the page is going away or out of sight.
    std::function<void()> flushNow;
    /// After the last frame.
    std::function<void()> finish;
};

void RunFrameLoop(FrameLoop loop);

}  // namespace eng
