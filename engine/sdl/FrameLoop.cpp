/*
 * Runs frames on the calling thread until the frame callback returns false.
 */
#include "engine/sdl/FrameLoop.h"

#include <chrono>
#include <thread>

namespace eng {

void RunFrameLoop(FrameLoop loop) {
    while (loop.frame()) {
        // Asked afresh after each continuing frame; unset means no sleep.
        double idle = loop.idleSeconds ? loop.idleSeconds() : 0;
        if (idle > 0) std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    }
    if (loop.finish) loop.finish();
}

}  // namespace eng
