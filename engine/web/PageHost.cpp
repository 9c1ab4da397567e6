// The program's side of the browser page: the frame loop (contract in
// engine/sdl/FrameLoop.h), the flush when the page is hidden or left, and the probes
// the page may read (engine/core/Probe.h).
//
// The browser build has no threads, on purpose. Threads in a page need
// SharedArrayBuffer, which browsers only give to cross-origin-isolated pages in a
// secure context: the server must send COOP/COEP headers and the page must come over
// HTTPS (or from localhost). A phone opening the game from a plain static host or a
// LAN address would get nothing. So everything runs on the page's main thread, and
// work that would wait elsewhere is asynchronous instead: HTTP is the browser's fetch
// with a completion callback (engine/web/HttpClient.cpp, eng::HttpPerformAsync), the
// store's write-back to IndexedDB is FS.syncfs with a callback
// (engine/web/DeviceStore.cpp), and the game's stepwise routines already wait by
// frames. Nothing in the game's logic needs a thread of its own.
//
// A page must not block: the browser calls us once per displayed frame
// (requestAnimationFrame) and paces the frames itself. To keep the desktop contract
// that Run's caller's locals outlive the loop, RunFrameLoop saves the stack pointer
// where it was called and hands over to the browser by unwinding with a JavaScript
// exception ("unwind", which emscripten's start-up expects and which runs no C++
// destructors: the build uses JavaScript-based exceptions). Once main has unwound,
// the page's post-run step puts the stack pointer back to the saved place for good
// (engine/web/shell/pre.js), so every later call into the program (frames, input
// events, the flush on pagehide) runs on the stack below the caller's frames, exactly
// as the body of a loop that never ends would.
#include "engine/sdl/FrameLoop.h"

#include <cstdint>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/Probe.h"

extern "C" uintptr_t stackSave();

namespace {

std::unique_ptr<eng::FrameLoop> theLoop;  // the page has one loop for its lifetime

// clang-format off
EM_JS(void, gb_web_hand_over, (uintptr_t stackPointer), {
    Module["gbStackPointer"] = stackPointer;
    function tick() {
        if (_gb_web_frame()) requestAnimationFrame(tick);
        else if (Module["gbOnEnd"]) Module["gbOnEnd"]();  // the page may say so
    }
    requestAnimationFrame(tick);
    // A hidden tab may be killed without another frame; pagehide is the last word.
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") _gb_web_flush();
    });
    window.addEventListener("pagehide", function() { _gb_web_flush(); });
    runtimeKeepalivePush();
    throw "unwind";
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int gb_web_frame() {
    if (!theLoop) return 0;
    if (theLoop->frame()) return 1;
    if (theLoop->finish) theLoop->finish();
    eng::log::Info("The frame loop has ended");
    theLoop.reset();
    return 0;
}

EMSCRIPTEN_KEEPALIVE void gb_web_flush() {
    if (theLoop && theLoop->flushNow) theLoop->flushNow();
}

/// The probe's text, or "" when there is no such probe. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* gb_web_probe(const char* name) {
    static std::string text;
    text = eng::ReadProbe(name ? name : "").value_or("");
    return text.c_str();
}

}  // extern "C"

namespace eng {

void RunFrameLoop(FrameLoop loop) {
    theLoop = std::make_unique<FrameLoop>(std::move(loop));
    gb_web_hand_over(stackSave());
}

}  // namespace eng
