// A scripted player for the windowed game: it reads what the screen shows from the
// UI tree (and the match HUD, drawn again onto a recording canvas), finds a control
// by its label, and acts only through SDL events pushed into SDL's own queue (mouse
// buttons, fingers, keys, typed text, the window closing), which the game's frame
// loop reads like a player's.
//
// The script is a list of steps run from the game's frame callback: an action runs
// and the next step follows in the same frame; a wait holds until its condition is
// met, failing the test with what the screen shows when it takes longer than its
// limit of game seconds. Every frame lasts exactly 1/60 s of the engine's clock,
// which the script advances itself, so a run plays the same on a slow machine as
// on a fast one. A wait may fast-forward: the engine runs several frames for each
// one drawn (the world and the UI are drawn only on the last), which keeps the long
// stretches of a match short.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/PlayCommand.h"
#include "app/commands/ScreenReader.h"
#include "app/commands/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/UICanvas.h"
#include "tests/support/LogCapture.h"

namespace walkthrough {

constexpr double kFrame = 1.0 / 60;

/// The engine's clock, one frame a step, advanced by the script.
using FrameClock = gb::app::FrameClock;

/// Reading the screen: the labels of the shown panels (the UI tree) and of the HUD.
using Found = gb::app::Found;
using Screen = gb::app::ScreenReader;

/// One run of the game in its window, played by a script.
class ScriptedPlayer {
public:
    struct Step {
        std::string what;
        std::function<void()> act;    ///< an action (runs once)...
        std::function<bool()> until;  ///< ...or a wait
        double limit = 10;            ///< game seconds a wait may take
        int speed = 1;                ///< engine frames per drawn frame while waiting
        bool endsFrame = false;       ///< a plain frame boundary
    };

    /// `shotDir`: the screenshots' folder, emptied first (no picture of an earlier run
    /// stays beside this one's).
    explicit ScriptedPlayer(std::string shotDir) : shotDir_(std::move(shotDir)) {
        std::filesystem::remove_all(shotDir_);
        std::filesystem::create_directories(shotDir_);
    }

    // --- building the script --------------------------------------------------------
    void Do(std::string what, std::function<void()> act) { steps_.push_back({std::move(what), std::move(act)}); }
    void Until(std::string what, std::function<bool()> until, double limit = 10, int speed = 1) {
        Step s{std::move(what)};
        s.until = std::move(until);
        s.limit = limit;
        s.speed = speed;
        steps_.push_back(std::move(s));
    }
    void NextFrame() {
        Step s{"next frame"};
        s.endsFrame = true;
        steps_.push_back(std::move(s));
    }
    /// Waits `seconds` of game time.
    void Wait(double seconds, int speed = 6) {
        auto until = std::make_shared<double>(-1);
        Until(
            "wait",
            [this, until, seconds] {
                if (*until < 0) *until = clock->now + seconds;
                return clock->now >= *until;
            },
            seconds + 1, speed);
    }
    /// Waits until the screen shows `text`.
    void UntilShown(const std::string& text, double limit = 10, int speed = 1) {
        Until(
            "the screen shows \"" + text + "\"", [this, text] { return screen().Shows(text); }, limit, speed);
    }
    /// Writes a screenshot of the frame being drawn (NN-name.png, numbered in order).
    void Shot(const std::string& name) {
        Do("screenshot " + name, [this, name] {
            char number[8];
            std::snprintf(number, sizeof number, "%02d-", ++shots_);
            app->SaveScreenshot((std::filesystem::path(shotDir_) / (number + name + ".png")).string());
        });
        NextFrame();
    }
    /// Waits until the control labelled `label` can be pressed, then clicks its centre
    /// with the mouse (button down and up).
    void Click(const std::string& label, double limit = 10) {
        UntilPressable(label, limit);
        Do("click \"" + label + "\"", [this, label] {
            const eng::Vec2 at = ToWindow(screen().Control(label).Centre());
            PushMouse(at, true);
            PushMouse(at, false);
        });
        NextFrame();
        NextFrame();
    }
    /// The same with a finger (touch down and up).
    void Tap(const std::string& label, double limit = 10) {
        UntilPressable(label, limit);
        Do("tap \"" + label + "\"", [this, label] { TapAt(screen().Control(label).Centre()); });
        NextFrame();
        NextFrame();
    }
    /// Clicks the control when it can be pressed now, and does nothing otherwise (a
    /// popup the game may or may not open).
    void ClickIfShown(const std::string& label) {
        Do("click \"" + label + "\" if shown", [this, label] {
            const Found f = screen().Control(label);
            if (!f.reachable) return;
            PushMouse(ToWindow(f.Centre()), true);
            PushMouse(ToWindow(f.Centre()), false);
        });
        NextFrame();
        NextFrame();
    }
    void UntilPressable(const std::string& label, double limit = 10, int speed = 1) {
        Until(
            "\"" + label + "\" can be pressed", [this, label] { return screen().Control(label).reachable; }, limit,
            speed);
    }
    /// A key pressed and released a frame later.
    void Key(SDL_Scancode key) {
        Do("key down", [key] { PushKey(key, true); });
        NextFrame();
        Do("key up", [key] { PushKey(key, false); });
        NextFrame();
    }

    // --- events ---------------------------------------------------------------------
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void PushKey(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        Push(e);
    }
    static void PushText(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8.c_str());
        Push(e);
    }
    static void PushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        Push(e);
    }
    void PushMouse(eng::Vec2 windowAt, bool down) const {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(windowAt.x);
        e.button.y = static_cast<int>(windowAt.y);
        Push(e);
    }
    /// A finger down and up at a point in drawable pixels.
    void TapAt(eng::Vec2 px) const {
        const eng::Vec2 size = app->DrawableSize();
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 1;
            e.tfinger.x = px.x / size.x;
            e.tfinger.y = px.y / size.y;
            e.tfinger.pressure = 1;
            Push(e);
        }
    }
    /// Drawable pixels to the window's coordinates (what mouse events carry).
    eng::Vec2 ToWindow(eng::Vec2 px) const {
        const eng::Vec2 d = app->DrawableSize(), w = app->WindowSize();
        return {px.x * w.x / d.x, px.y * w.y / d.y};
    }

    // --- running ----------------------------------------------------------------------
    Screen screen() const { return Screen(*engine, app->DrawableSize()); }

    /// How long the boot's log is held to its own check (no error line at all).
    static constexpr double kBootSeconds = 3;

    /// Plays the script in a window on `dirs`; returns when the game has closed.
    void Play(const gb::app::DataDir& dirs, const gb::app::GameSettings& settings) {
        clock = std::make_shared<FrameClock>();
        bootErrorsExpected_.emplace();
        bootLog_.emplace();
        gb::app::WindowedDriver driver;
        driver.clock = clock;
        driver.window = [](eng::SdlAppOptions& o) {
            o.softwareRenderer = true;  // the same pixels everywhere, no GL stack
            o.vsync = false;
            o.maxFps = 0;  // the script's clock sets the pace, not the wall
        };
        driver.eachFrame = [this](eng::SdlApp& a, eng::Engine& e) {
            app = &a;
            engine = &e;
            Frame();
        };
        gb::app::PlayOptions opts;
        const int rc = gb::app::RunWindowed(opts, dirs, settings, driver);
        EXPECT_EQ(rc, 0) << "the window could not be opened";
        EndBoot();
        app = nullptr;
        engine = nullptr;
    }
    /// Starts another script (the next run of the game); the screenshots keep counting.
    void NewScript() {
        steps_.clear();
        next_ = 0;
        waitStart_ = -1;
        stopped_ = failed_ = false;
    }
    bool Finished() const { return next_ == steps_.size() && !failed_; }
    bool Failed() const { return failed_; }
    /// Frames drawn so far (the frames stepped without drawing not counted).
    long DrawnFrames() const { return drawn_; }

    std::shared_ptr<FrameClock> clock;
    eng::SdlApp* app = nullptr;
    eng::Engine* engine = nullptr;

private:
    void Frame() {
        ++drawn_;
        clock->now += kFrame;
        if (clock->now > kBootSeconds) EndBoot();
        if (stopped_) return;
        while (next_ < steps_.size()) {
            Step& s = steps_[next_];
            if (s.endsFrame) {
                ++next_;
                return;
            }
            if (s.act) {
                s.act();
                ++next_;
                if (::testing::Test::HasFatalFailure()) return Stop();
                continue;
            }
            if (waitStart_ < 0) waitStart_ = clock->now;
            for (int i = 0;; ++i) {
                if (s.until()) break;
                if (clock->now - waitStart_ > s.limit) {
                    ADD_FAILURE() << "step " << next_ << " (" << s.what << ") not reached within " << s.limit
                                  << " s of game time; the screen shows " << screen().Describe();
                    app->SaveScreenshot((std::filesystem::path(shotDir_) / "failed.png").string());
                    failed_ = true;
                    return Stop();
                }
                if (i + 1 >= s.speed) return;
                // A frame that is not drawn: the engine's own frame, this frame's input
                // already read by the frame before it.
                engine->input().BeginFrame();
                engine->Tick();
                clock->now += kFrame;
            }
            waitStart_ = -1;
            ++next_;
        }
        // The script is done: the player closes the window.
        Stop();
    }
    /// The boot is over: its error lines are checked, and any later one fails the test.
    void EndBoot() {
        if (!bootLog_) return;
        for (const auto& line : bootLog_->Lines()) {
            EXPECT_NE(line.level, eng::log::Level::Error) << "an error line during the boot: " << line.text;
        }
        bootLog_.reset();
        bootErrorsExpected_.reset();
    }
    void Stop() {
        if (stopped_) return;
        stopped_ = true;
        PushQuit();
    }

    std::optional<gbtest::ExpectErrorLogs> bootErrorsExpected_;
    std::optional<gbtest::LogCapture> bootLog_;
    std::string shotDir_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double waitStart_ = -1;
    bool stopped_ = false, failed_ = false;
    int shots_ = 0;
    long drawn_ = 0;
};

}  // namespace walkthrough
