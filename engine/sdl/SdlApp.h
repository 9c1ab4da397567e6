// The desktop backend: one window, its renderer, the input devices and the frame
// loop. Nothing here exposes SDL; the game draws through Canvas2D and reads
// eng::Input.
//
// One pass of Run's loop:
//   1. input: the engine's input starts its frame; SDL events become keys, pointer
//      events (mouse button 1 as id 0, fingers from id 1), pad stick and buttons;
//      the drawable size (HiDPI pixels) is set as the input's screen size;
//   2. the engine runs one frame (Tick; an engine on a VirtualClock is first advanced
//      by the real time that passed, so both kinds of clock work);
//   3. drawing: clear, callbacks.render(canvas) for the world, then the UI of the
//      engine's UISystem (when it has one) over it;
//   4. screenshots asked for (F12, SaveScreenshot, the last frame of a run with
//      quitAfterFrames) are written from the finished picture, then it is presented.
// Keys the loop handles itself: F11 toggles fullscreen (leaving it restores the size
// the window had before), F12 saves a screenshot (both still reach the game's input).
// Whenever the drawable changes size the whole picture is laid out and drawn for the
// new size from that frame on.
//
// Opening: a requested size larger than the display's usable area is fitted to it
// (FitWindowToDisplay), so a size saved on a bigger monitor never hides the game.
//
// Pause: losing focus, being minimised, or the system sending the app to the
// background pauses (callbacks.onPause(true)) and asks for a store flush
// (callbacks.onFlush()); coming back calls onPause(false). Closing the window or a
// quit request ends Run after the current frame, with a last onFlush.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdl/FrameTimeLog.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/Canvas2D.h"

namespace eng {

struct SdlAppOptions {
    std::string title = "Gillblade";
    /// Window size in screen coordinates (the drawable may have more pixels on HiDPI).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// SDL's software renderer instead of the GPU (tests, machines without one).
    bool softwareRenderer = false;
    std::string fontPath = kDefaultFontPath;
    Color clearColor{0, 0, 0, 1};
    /// Draw the engine's UISystem over the world each frame.
    bool drawUI = true;
    /// When positive, Run ends after this many frames...
    int quitAfterFrames = 0;
    /// ...and, when this is set, saves the last frame here first.
    std::string screenshotPath;
    /// Where F12 screenshots go (named screenshot-<date>-<time>-<frame>.png).
    std::string screenshotDir = ".";
    /// Without vsync (or where the renderer cannot sync), frames are paced to this
    /// rate so the loop does not spin; 0 leaves them unpaced.
    int maxFps = 60;
    /// The window's icon as SVG text, rasterised at kWindowIconPixels square (the
    /// desktop scales it for its task bar and title). Empty: the system's default. A
    /// text that does not rasterise is logged as a warning and the default stays.
    std::string iconSvg;
};

/// The size the window's icon is rasterised at: large enough for the desktops' biggest
/// task-bar icons, small enough to be made in a moment.
inline constexpr int kWindowIconPixels = 128;

struct AppCallbacks {
    /// Draws the world, before the UI overlay. May be empty.
    std::function<void(Canvas2D&)> render;
    /// true when the app stops being in front (focus lost, minimised, background),
    /// false when it is back.
    std::function<void(bool paused)> onPause;
    /// Persist now: the process may be killed after this (background, quit).
    std::function<void()> onFlush;
};

class SdlApp {
public:
    /// Opens the window. nullptr with an error log when no window can be had.
    static std::unique_ptr<SdlApp> Create(const SdlAppOptions& options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    /// Runs frames until the window closes, RequestQuit, or quitAfterFrames.
    /// Returns 0 (a process exit code). Logs the frame-time summary at the end.
    /// In a browser page the frames are the page's callbacks and Run never returns
    /// (see FrameLoop.h); the page being hidden or left also calls onFlush.
    int Run(Engine& engine, const AppCallbacks& callbacks);
    /// Ends Run after the frame in progress.
    void RequestQuit();

    /// The window's canvas, valid as long as this object.
    Canvas2D& canvas();
    /// Drawable size in pixels (HiDPI-correct).
    Vec2 DrawableSize() const;
    /// Window size in screen coordinates (what SetWindowSize takes).
    Vec2 WindowSize() const;
    void SetWindowSize(int w, int h);
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    bool IsPaused() const;
    /// Name of the SDL render driver in use ("opengl", "software"...).
    std::string RendererName() const;

    /// Writes what the window shows as a PNG: the picture of the frame being drawn
    /// (or of the next one, when called between frames) once it is complete, right
    /// before it is presented. Failures are logged (see WritePngRgba).
    void SaveScreenshot(const std::string& path);
    /// Whether the window wears the icon of SdlAppOptions::iconSvg.
    bool HasIcon() const;
    /// Frames run so far by Run.
    int64_t FrameCount() const;
    const FrameTimeLog& frameTimes() const;

private:
    struct Impl;
    explicit SdlApp(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
