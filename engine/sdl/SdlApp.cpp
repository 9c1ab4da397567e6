/*
 * Opens one SDL window with a renderer and a 2D canvas, and runs the engine in it frame by frame.
 * Create builds these in order and gives nullptr when SDL, the window or the renderer fails. Run
 * hands the frame loop a set of closures: a frame polls SDL's events into the engine's Input,
 * ticks the engine, draws the game and its UI, writes queued screenshots and presents. Impl holds
 * the shared state, where event handlers and public methods set flags or queue work that the frame
 * picks up. Focus, minimising and backgrounding together decide the pause.
 */
#include "engine/sdl/SdlApp.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "engine/core/DeviceHardware.h"
#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"
#include "engine/core/UrlOpener.h"
#include "engine/sdl/FrameLoop.h"
#include "engine/sdl/PadStick.h"
#include "engine/sdl/SafeArea.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/WindowFit.h"
#include "engine/sdl/detail/SdlCanvas2D.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

namespace {

using SteadyTime = std::chrono::steady_clock;

// Scancodes name a key's place on the keyboard, so A, S and P keep their positions on other
// layouts. Two scancodes share Enter and two share Escape: letting go of either one reports the
// key as up.
std::optional<Key> MapKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        default: return std::nullopt;
    }
}

// SDL names the face buttons after the Xbox layout, where A is the bottom one. Buttons without a
// counterpart give nullopt and HandleEvent drops them.
std::optional<PadButton> MapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

// Local time to the second; the frame number keeps apart two pictures taken in the same second on
// different frames.
std::string TimestampedName(int64_t frame) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return fmt::format("screenshot-{}-{}.png", stamp, frame);
}

}  // namespace

/// What SDL tells of the device: its kind by platform, processors, memory and the
/// renderer. SDL knows nothing of graphics memory, shader levels, compute or shadows
/// (the 2D renderer uses none of its own), nor the processor's frequency: those stay
/// unknown.
static DeviceHardware DescribeHardware(const SDL_RendererInfo& renderer) {
    DeviceHardware h;
    const std::string platform = SDL_GetPlatform();
    // A platform that neither list names leaves deviceType at its default.
    if (platform == "Windows" || platform == "Mac OS X" || platform == "Linux" || platform == "FreeBSD" ||
        platform == "OpenBSD" || platform == "NetBSD")
        h.deviceType = DeviceType::Desktop;
    else if (platform == "Android" || platform == "iOS") h.deviceType = DeviceType::Handheld;
    h.graphicsApi = renderer.name ? renderer.name : "";
    h.maxTextureSize = std::max(renderer.max_texture_width, renderer.max_texture_height);
    h.processorCount = SDL_GetCPUCount();
    h.systemMemorySize = SDL_GetSystemRAM();
    // Reads like "opengl on Linux, accelerated, vsync", with "?" in place of a missing renderer
    // name.
    h.details = fmt::format("{} on {}, {}{}", h.graphicsApi.empty() ? "?" : h.graphicsApi, platform,
                            (renderer.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software",
                            (renderer.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    return h;
}

struct SdlApp::Impl {
    SdlAppOptions options;
    // Members are destroyed after the body of ~Impl, so the runtime is still there while the
    // window and renderer are being closed.
    sdl::SdlRuntime runtime{true};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool rendererSyncs = false;
    std::unique_ptr<sdl::SdlCanvas2D> canvas;
    UIPictureCache pictures;  // the UI's vector pictures, for this window's canvas
    bool hasIcon = false;

    SDL_GameController* pad = nullptr;
    // -1 while no pad is open. SDL's instance ids start at 0, so button events then match nothing.
    SDL_JoystickID padId = -1;
    std::unordered_map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id
    // Starts at 1 because the mouse is pointer 0.
    int nextFingerId = 1;

    bool quit = false;
    bool focusLost = false, minimized = false, background = false;
    bool paused = false;
    // Paths waiting for the end of the next drawn frame; see WriteScreenshots.
    std::vector<std::string> pendingScreenshots;
    int64_t frames = 0;
    FrameTimeLog frameTimes;
    // The safe area, read again after a window event or a change of drawable size
    // (the display query is too slow for every frame on some desktops).
    bool safeAreaStale = true;
    // safeAreaFor is the drawable size that safeOrigin and safeSize were worked out for.
    Vec2 safeAreaFor, safeOrigin, safeSize;
    int windowedW = 0, windowedH = 0;  // the window's size before it went fullscreen
    Vec2 drawnSize;                    // the drawable size the viewport was last set for

    // Goes from user to owner: the canvas draws through the renderer and the renderer belongs to
    // the window. Create also relies on the null checks when it gives up halfway.
    ~Impl() {
        pictures = {};  // its images belong to the canvas
        canvas.reset();
        if (pad) SDL_GameControllerClose(pad);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    Vec2 DrawableSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // Window coordinates (mouse) to drawable pixels.
    Vec2 ToPixels(int x, int y) const {
        // On a high-density display the two sizes differ: a click at 100,50 in an 800x600 window
        // with 1600x1200 pixels becomes 200,100. An empty window scales by 1 instead of dividing
        // by zero.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        Vec2 d = DrawableSize();
        float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1, sy = wh > 0 ? d.y / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    void SetFullscreen(bool on) {
        // Without this return, asking for fullscreen twice would store the screen's size as the
        // windowed size.
        if (on == IsFullscreen()) return;
        // Must be read before the switch. A window that opened fullscreen has never stored a size,
        // so both stay 0 and leaving fullscreen then restores none.
        if (on) SDL_GetWindowSize(window, &windowedW, &windowedH);
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            log::Warn("Fullscreen switch failed: {}", SDL_GetError());
            return;
        }
        // Some window systems leave the window at the screen's size on the way back:
        // the size it had before goes back explicitly.
        if (!on && windowedW > 0 && windowedH > 0) {
            SDL_SetWindowSize(window, windowedW, windowedH);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    /// After the drawable changed size (fullscreen, a resize), the renderer's viewport
    /// must cover the new size, or the picture keeps the old size in a corner.
    void FollowDrawableSize(Vec2 size) {
        // drawnSize starts at zero, so the first frame sets the viewport too, but without the log
        // line.
        if (size.x == drawnSize.x && size.y == drawnSize.y) return;
        if (drawnSize.x > 0) log::Info("Drawable now {}x{} pixels", size.x, size.y);
        drawnSize = size;
        SDL_RenderSetViewport(renderer, nullptr);
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of SDL_WINDOW_FULLSCREEN, so testing for
    // non-zero accepts both kinds of fullscreen.
    bool IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    void UpdateSafeArea(Input& input, Vec2 drawable) {
        // The cached area is passed on every frame, while the platform is asked again only when
        // one of these two conditions holds.
        if (safeAreaStale || drawable != safeAreaFor) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            sdl::SafeAreaFromInsets({static_cast<float>(ww), static_cast<float>(wh)}, drawable,
                                    sdl::ReadSafeInsets(window), safeOrigin, safeSize);
            safeAreaFor = drawable;
            safeAreaStale = false;
        }
        input.SetSafeArea(safeOrigin, safeSize);
    }

    void UpdatePause(const AppCallbacks& cb) {
        // Three separate reasons, and all must clear before the app resumes. Minimising a window
        // that has already lost focus changes nothing here, so the callbacks do not fire twice.
        bool want = focusLost || minimized || background;
        if (want == paused) return;
        paused = want;
        log::Info("Application {}", paused ? "paused" : "resumed");
        if (cb.onPause) cb.onPause(paused);
        // Flushes after onPause, so whatever that callback changed is included. Resuming does not
        // flush.
        if (paused && cb.onFlush) cb.onFlush();
    }

    void OpenPad(int deviceIndex) {
        // One pad at a time: a second one is ignored while the first is open.
        if (pad || !SDL_IsGameController(deviceIndex)) return;
        pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) return;
        // Added events carry a device index, but removed and button events carry the instance id,
        // so that is the one to keep.
        padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        log::Info("Gamepad connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
    }

    void ClosePad(SDL_JoystickID id, Input& input) {
        if (!pad || id != padId) return;
        SDL_GameControllerClose(pad);
        pad = nullptr;
        padId = -1;
        // The closed pad will send no more releases, so the stick is centred and every button let
        // go here; otherwise a button held at that moment would stay down.
        input.SetPadStick({});
        for (size_t b = 0; b < static_cast<size_t>(PadButton::Count); ++b)
            input.SetPadButton(static_cast<PadButton>(b), false);
        log::Info("Gamepad disconnected");
    }

    void Pointer(Input& input, int id, Vec2 p, PointerPhase phase) { input.AddPointerEvent({id, p, phase}); }

    void OnFinger(Input& input, const SDL_TouchFingerEvent& f, PointerPhase phase) {
        Vec2 d = DrawableSize();
        // SDL gives finger positions as fractions of the window, so 0.5 across 1600 pixels is 800.
        Vec2 p{f.x * d.x, f.y * d.y};
        auto it = fingers.find(f.fingerId);
        if (phase == PointerPhase::Down) {
            // A finger keeps one pointer id from down to up. The counter only moves on while
            // others are held: with 1 and 2 down, lifting 1 and touching again gives 3, so no id
            // is shared.
            if (it == fingers.end()) it = fingers.emplace(f.fingerId, nextFingerId++).first;
        } else if (it == fingers.end()) {
            return;  // a finger that went down before the window saw it
        }
        Pointer(input, it->second, p, phase);
        // Erased after the Up event is passed on, since that still needs the id.
        if (phase == PointerPhase::Up) fingers.erase(it);
        // Once the last finger lifts, no id is in use and counting can restart at 1.
        if (fingers.empty()) nextFingerId = 1;
    }

    void HandleEvent(const SDL_Event& e, Input& input, const AppCallbacks& cb) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
                background = true;
                // Called within the event, so the pause and flush callbacks run at once and do not
                // wait for another frame.
                UpdatePause(cb);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background = false;
                UpdatePause(cb);
                break;
            case SDL_WINDOWEVENT:
                safeAreaStale = true;  // moved, resized or on another display
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost = false; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;  // hidden: a tab out of sight
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
                    default: break;
                }
                // After the inner switch, so one place covers all the flags above; events that
                // change none of them return early there.
                UpdatePause(cb);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                if (auto k = MapKey(e.key.keysym.scancode)) input.SetKey(*k, down);
                // A held key sends repeats, which would flip fullscreen back and forth and queue a
                // picture for each one.
                if (down && !e.key.repeat) {
                    if (e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullscreen(!IsFullscreen());
                    if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
                        // Only queued: the picture is taken once this frame has been drawn.
                        pendingScreenshots.push_back(
                            (std::filesystem::path(options.screenshotDir) / TimestampedName(frames)).string());
                    }
                }
                break;
            }
            case SDL_TEXTINPUT: input.AddText(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; they are handled as fingers.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // ToPixels brings the mouse into drawable pixels, the same space as fingers and
                // the screen size given to Input.
                Pointer(input, 0, ToPixels(e.button.x, e.button.y),
                        e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up);
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only while the left button is held, so a hovering mouse sends no
                // pointer events.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                Pointer(input, 0, ToPixels(e.motion.x, e.motion.y), PointerPhase::Move);
                break;
            case SDL_FINGERDOWN:
                input.SetTouchScreen(true);
                OnFinger(input, e.tfinger, PointerPhase::Down);
                break;
            case SDL_FINGERMOTION: OnFinger(input, e.tfinger, PointerPhase::Move); break;
            case SDL_FINGERUP: OnFinger(input, e.tfinger, PointerPhase::Up); break;
            case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which, input); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Buttons of any other controller are ignored.
                if (e.cbutton.which != padId) break;
                if (auto b = MapPadButton(e.cbutton.button)) input.SetPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default: break;
        }
    }

    void ReadStick(Input& input) {
        if (!pad) return;
        auto axis = [&](SDL_GameControllerAxis a) {
            // SDL's axis runs from -32768 to 32767, so the lowest reading would come out just
            // below -1 without the max. After the default dead zone of 0.2, a push of 0.6 becomes
            // (0.6 - 0.2) / 0.8 = 0.5.
            return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f);
        };
        // SDL's y axis points down; the game's stick y points up.
        input.SetPadStick(ApplyRadialDeadZone({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)}));
    }

    // Has to run between drawing and SDL_RenderPresent, because the back buffer's contents are not
    // dependable after presenting. One read of the pixels serves every queued path, and the queue
    // is emptied even if a write fails.
    void WriteScreenshots() {
        if (pendingScreenshots.empty()) return;
        int w = 0, h = 0;
        auto pixels = sdl::ReadRgba(renderer, w, h);
        for (const auto& path : pendingScreenshots) WritePngRgba(path, w, h, pixels);
        pendingScreenshots.clear();
    }
};

std::unique_ptr<SdlApp> SdlApp::Create(const SdlAppOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // On this and the later early returns, impl's destructor releases whatever exists so far.
    if (!impl->runtime.ok()) return nullptr;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A saved size from a bigger monitor would put parts of the game off screen. An
    // offscreen run (screenshots, tests) has no monitor: it keeps the size it asks for.
    WindowExtent size{options.width, options.height};
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool onAScreen = driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    // Display 0 is asked because no window exists yet that could tell which display it is on.
    if (SDL_Rect usable{}; onAScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = FitWindowToDisplay(size, {usable.w, usable.h});
        if (size != WindowExtent{options.width, options.height})
            log::Info("Window {}x{} does not fit the display's {}x{}: opened at {}x{}", options.width, options.height,
                      usable.w, usable.h, size.width, size.height);
    } else {
        size = FitWindowToDisplay(size, {});
    }
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                    size.height, flags);
    if (!impl->window) {
        log::Error("Window could not be opened: {}", SDL_GetError());
        return nullptr;
    }
    Uint32 rflags = options.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, rflags);
    if (!impl->renderer && !options.softwareRenderer) {
        log::Warn("No accelerated renderer ({}); using the software renderer", SDL_GetError());
        // The fallback does not ask for vsync, which is one reason rendererSyncs is read from the
        // renderer below and not taken from the options.
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        log::Error("Renderer could not be created: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    // Says what the renderer really does; Run uses it to decide whether it must pace frames
    // itself.
    impl->rendererSyncs = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SetDeviceHardware(DescribeHardware(info));
    impl->canvas = std::make_unique<sdl::SdlCanvas2D>(impl->renderer, options.fontPath);
    if (!options.iconSvg.empty()) {
        // Rasterised by the same reader as the game's art, so the icon is the SVG the
        // page and the installed app show.
        RgbaImage icon;
        // The surface borrows icon's pixels and does not copy them, so icon has to live until the
        // surface is freed. Without a surface the app still opens, with a warning.
        SDL_Surface* surface = nullptr;
        if (impl->canvas->RasteriseSvg(options.iconSvg, kWindowIconPixels, kWindowIconPixels, icon))
            surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.w, icon.h, 32, icon.w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            SDL_SetWindowIcon(impl->window, surface);  // SDL keeps its own copy
            SDL_FreeSurface(surface);
            impl->hasIcon = true;
        } else {
            log::Warn("The window's icon could not be drawn; the system's default stays");
        }
    }
    Vec2 d = impl->DrawableSize();
    log::Info("Window {}x{} ({}x{} pixels), renderer {}{}", size.width, size.height, d.x, d.y,
              info.name ? info.name : "?", impl->rendererSyncs ? ", vsync" : "");
    return std::unique_ptr<SdlApp>(new SdlApp(std::move(impl)));
}

SdlApp::SdlApp(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    // The system's browser; SDL hands the address over as one argument.
    SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}
// Takes away the opener that the constructor set.
SdlApp::~SdlApp() { SetUrlOpener({}); }

int SdlApp::Run(Engine& engine, const AppCallbacks& callbacks) {
    Impl& m = *impl_;
    // Lets Run be called again after it has ended; a RequestQuit made before Run is forgotten.
    m.quit = false;
    // Null when the engine runs on another kind of clock, which is then not advanced here.
    auto* virtualClock = dynamic_cast<VirtualClock*>(&engine.clock());
    // Seconds per frame: 60 frames a second give about 0.0167. 0 means no limit.
    const double pace = m.options.maxFps > 0 ? 1.0 / m.options.maxFps : 0;
    // Start of the latest frame that got past its events; empty until the first one does.
    std::optional<SteadyTime::time_point> last;
    SteadyTime::time_point frameStart;
    if (sdl::MainPointerIsTouch()) engine.input().SetTouchScreen(true);
    // The closures refer to Run's local variables, so they must not be called after Run returns.
    FrameLoop loop;
    loop.frame = [&] {
        // Leaves before frameStart is renewed, so last still equals it and finish can time the
        // final frame.
        if (m.quit) return false;
        frameStart = SteadyTime::now();
        // A frame's time runs to the next frame's start: what a player feels, pacing
        // (or the browser's wait for the display) included. The last one is closed in
        // finish.
        if (last) m.frameTimes.Record(std::chrono::duration<double, std::milli>(frameStart - *last).count());
        // BeginFrame comes before polling, so the events read next belong to this frame.
        Input& input = engine.input();
        input.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) m.HandleEvent(e, input, callbacks);
        // A terminate signal asks through the stop request (engine/core/StopRequest.h).
        if (StopRequested()) m.quit = true;
        // Quitting here skips the tick and the drawing. last keeps the previous frame's start,
        // which tells finish that this frame did not run.
        if (m.quit) return false;
        m.ReadStick(input);
        // Measured after the events, so a resize or fullscreen switch among them already counts
        // for this frame.
        Vec2 size = m.DrawableSize();
        m.FollowDrawableSize(size);
        input.SetScreenSize(size);
        m.UpdateSafeArea(input, size);

        // Advances by the time between the starts of two frames: 16 ms apart adds 0.016 s. The
        // first frame adds nothing. last must still hold the earlier start, so it is updated
        // afterwards.
        if (virtualClock && last) virtualClock->Advance(std::chrono::duration<double>(frameStart - *last).count());
        last = frameStart;
        engine.Tick();

        // A clip left over from the previous frame would otherwise still apply when clearing and
        // drawing.
        m.canvas->SetClipRect(std::nullopt);
        m.canvas->Clear(m.options.clearColor);
        if (callbacks.render) callbacks.render(*m.canvas);
        if (m.options.drawUI) {
            if (auto* ui = engine.GetSystem<UISystem>()) {
                // The render callback may have left a clip set, which would cut the UI.
                m.canvas->SetClipRect(std::nullopt);
                DrawUIList(*m.canvas, ui->BuildDrawList(size), &m.pictures);
            }
        }
        ++m.frames;
        // Compared after the increment, so quitAfterFrames of 3 makes the third frame the last.
        // The count is not reset by Run and goes on over several runs.
        bool lastFrame = m.options.quitAfterFrames > 0 && m.frames >= m.options.quitAfterFrames;
        if (lastFrame && !m.options.screenshotPath.empty()) m.pendingScreenshots.push_back(m.options.screenshotPath);
        // The last frame's own screenshot was queued just above, so it is written here with the
        // others.
        m.WriteScreenshots();
        SDL_RenderPresent(m.renderer);
        m.canvas->EndFrame();
        m.pictures.EndFrame();
        // Read after the canvas's EndFrame, so the counts are those of the frame just shown.
        const sdl::DrawCounts drawn = m.canvas->LastFrameCounts();
        m.frameTimes.RecordDraws(drawn.drawCalls, drawn.textureSwitches);
        // The frame still returns true; the next call sees quit and ends the loop.
        if (lastFrame) m.quit = true;
        return true;
    };
    // Without a syncing renderer, or while minimised (where vsync may not wait), keep
    // to the frame rate instead of spinning.
    loop.idleSeconds = [&] {
        if ((m.rendererSyncs && !m.minimized) || pace <= 0) return 0.0;
        // Work of 5 ms at 60 frames a second leaves about 11.7 ms. The result is negative when the
        // frame took longer than its share.
        double busy = std::chrono::duration<double>(SteadyTime::now() - frameStart).count();
        return pace - busy;
    };
    loop.flushNow = [&] {
        if (callbacks.onFlush) callbacks.onFlush();
    };
    loop.finish = [&] {
        // Only a frame that ran to its end (one that quit while reading events did not).
        if (last && *last == frameStart)
            m.frameTimes.Record(std::chrono::duration<double, std::milli>(SteadyTime::now() - frameStart).count());
        // Flushes once more at the end, whether or not the app was paused before.
        if (callbacks.onFlush) callbacks.onFlush();
        log::Info("Frame times: {}", m.frameTimes.Summary());
    };
    RunFrameLoop(std::move(loop));
    return 0;
}

// Run notices at its next check: called during the tick or the render callback, the current frame
// is still finished and shown.
void SdlApp::RequestQuit() { impl_->quit = true; }
Canvas2D& SdlApp::canvas() { return *impl_->canvas; }
Vec2 SdlApp::DrawableSize() const { return impl_->DrawableSize(); }
// In window units, which differ from DrawableSize's pixels on a high-density display.
Vec2 SdlApp::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}
// Sizes below 1 are raised to 1.
void SdlApp::SetWindowSize(int w, int h) { SDL_SetWindowSize(impl_->window, std::max(w, 1), std::max(h, 1)); }
void SdlApp::SetFullscreen(bool on) { impl_->SetFullscreen(on); }
bool SdlApp::IsFullscreen() const { return impl_->IsFullscreen(); }
bool SdlApp::IsPaused() const { return impl_->paused; }
// Written at the end of the next frame drawn, so nothing appears if no frame follows. The path's
// folder must exist.
void SdlApp::SaveScreenshot(const std::string& path) { impl_->pendingScreenshots.push_back(path); }
bool SdlApp::HasIcon() const { return impl_->hasIcon; }

int64_t SdlApp::FrameCount() const { return impl_->frames; }
const FrameTimeLog& SdlApp::frameTimes() const { return impl_->frameTimes; }

// Empty when SDL gives no name.
std::string SdlApp::RendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer, &info);
    return info.name ? info.name : "";
}

}  // namespace eng
