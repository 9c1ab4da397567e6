/*
 * Plays a parsed script against the running game, one call of Frame for each window frame. Frame
 * moves the script's clock on, then works through the steps: Holds tells whether a wait is over,
 * and Act sends the input events or takes the screenshot. next_ is the current step, phase_ the
 * frames its action has used so far, and waitStart_ the time its wait began, negative when none is
 * running. The end of the script and a failure both go through Stop, which asks the window to
 * quit.
 */
#include "app/commands/ScriptRunner.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/sdl/InjectedEvents.h"
#include "engine/sdl/SdlApp.h"
#include "game/config/Enums.h"
#include "game/match/GamePlayManager.h"

namespace gb::app {
namespace {

using Kind = ScriptStep::Kind;

// Made anew for each look, so the HUD is laid out for the drawable's present size.
ScreenReader ReaderOf(eng::SdlApp& app, eng::Engine& engine) { return ScreenReader(engine, app.DrawableSize()); }

/// Drawable pixels to the window's coordinates (what mouse events carry).
eng::Vec2 ToWindow(const eng::SdlApp& app, eng::Vec2 px) {
    // The two sizes differ on high-density displays: with a drawable of 2560x1440 and a window of
    // 1280x720, pixel (640, 360) becomes (320, 180).
    const eng::Vec2 d = app.DrawableSize(), w = app.WindowSize();
    return {px.x * w.x / d.x, px.y * w.y / d.y};
}

/// The first of the step's labels whose control can be pressed now.
std::optional<Found> Pressable(const ScriptStep& s, const ScreenReader& screen) {
    for (const auto& label : s.choices)
        if (Found f = screen.Control(label); f.reachable) return f;
    return std::nullopt;
}

std::string Described(const ScriptStep& s) {
    std::string out = "line " + std::to_string(s.line) + " (" + std::string(VerbOf(s.kind));
    if (!s.text.empty()) out += " \"" + s.text + "\"";
    return out + ")";
}

}  // namespace

ScriptRunner::ScriptRunner(PlayScript script, std::string shotDir)
    : script_(std::move(script)), shotDir_(std::move(shotDir)) {}

WindowedDriver ScriptRunner::Driver() {
    WindowedDriver driver;
    driver.clock = clock_;
    driver.window = [](eng::SdlAppOptions& o) {
        o.softwareRenderer = true;  // the same pixels everywhere, no GL stack
        o.vsync = false;
        o.maxFps = 0;  // the script's clock sets the pace, not the wall
    };
    // Holds `this`, so the runner must stay alive and in place for as long as the driver is used.
    driver.eachFrame = [this](eng::SdlApp& app, eng::Engine& engine) { Frame(app, engine); };
    return driver;
}

void ScriptRunner::Frame(eng::SdlApp& app, eng::Engine& engine) {
    // The clock moves even after the script has stopped, so game time goes on until the window
    // closes.
    clock_->now += kFrame;
    if (stopped_) return;
    while (next_ < script_.steps.size()) {
        const ScriptStep& s = script_.steps[next_];
        // A click or tap waits only before its press. Later its control may well be gone, and
        // waiting for it again would fail a step that had worked.
        const bool isWait = s.kind == Kind::Wait || s.kind == Kind::UntilShown || s.kind == Kind::UntilPrefix ||
                            s.kind == Kind::UntilPressable || s.kind == Kind::UntilPlaying ||
                            ((s.kind == Kind::Click || s.kind == Kind::Tap) && phase_ == 0);
        if (isWait) {
            if (waitStart_ < 0) waitStart_ = clock_->now;
            for (int i = 0;; ++i) {
                // Tested before the limit, so a condition that comes true in the very frame the
                // limit passes still counts.
                if (Holds(s, app, engine)) break;
                if (clock_->now - waitStart_ > s.within) {
                    char limit[32];
                    std::snprintf(limit, sizeof limit, "%g", s.within);
                    return Fail(Described(s) + " not reached within " + limit + " s of game time", app, engine);
                }
                // With fast 6 this returns at i = 5, after five undrawn frames; with the drawn one
                // that makes six. With fast 1 it returns at once and runs no extra frame.
                if (i + 1 >= s.fast) return;
                // A frame that is not drawn: the engine's own frame, this frame's input
                // already read by the frame before it.
                engine.input().BeginFrame();
                engine.Tick();
                clock_->now += kFrame;
            }
            waitStart_ = -1;
            // Other waits end here, and the next step is looked at in this same frame. A click or
            // tap goes on to Act, while the control just found is still there.
            if (s.kind != Kind::Click && s.kind != Kind::Tap) {
                ++next_;
                continue;
            }
        }
        const bool done = Act(s, app, engine);
        if (failed_) return;
        if (!done) return;  // the frame ends here; the step goes on in the next one
        // Back to 0, so that a following click or tap starts with its wait.
        phase_ = 0;
        ++next_;
    }
    // The script is done: the player closes the window.
    Stop();
}

bool ScriptRunner::Holds(const ScriptStep& s, eng::SdlApp& app, eng::Engine& engine) const {
    const ScreenReader screen = ReaderOf(app, engine);
    switch (s.kind) {
        // Relies on Frame having set waitStart_ before the first call.
        case Kind::Wait: return clock_->now - waitStart_ >= s.seconds;
        case Kind::UntilShown:
            for (const auto& t : s.choices)
                if (screen.Shows(t)) return true;
            return false;
        case Kind::UntilPrefix:
            for (const auto& t : s.choices)
                if (!screen.StartingWith(t).empty()) return true;
            return false;
        case Kind::UntilPlaying: {
            // There may be no match yet, and then the manager is null and the step goes on
            // waiting.
            const GamePlayManager* gm = GamePlayManager::Instance;
            return gm && gm->CurState() == GameState::Playing;
        }
        // Reached for until-pressable, click and tap.
        default: return Pressable(s, screen).has_value();
    }
}

bool ScriptRunner::Act(const ScriptStep& s, eng::SdlApp& app, eng::Engine& engine) {
    const eng::Vec2 drawable = app.DrawableSize();
    // Each action ends the frame it ran in (and a click one more), so the game has
    // read its events before the next step looks at the screen.
    const int frames = (s.kind == Kind::Click || s.kind == Kind::Tap || s.kind == Kind::ClickIf ||
                        s.kind == Kind::ClickAt || s.kind == Kind::TapAt || s.kind == Kind::Key)
                           ? 2
                           : 1;
    // Later calls for the same step only count frames. A key goes down in the first frame, comes
    // up in the second, and in the third this returns true, so the next step starts there. An
    // action of one frame is done in its second call.
    if (phase_ > 0) {
        if (s.kind == Kind::Key && phase_ == 1) eng::injected::Key(s.text, false);
        return ++phase_ > frames;
    }
    ++phase_;
    bool ok = true;
    switch (s.kind) {
        case Kind::Click:
        case Kind::Tap:
        case Kind::ClickIf: {
            // Looked up again because Holds only says yes or no, and click-if has not been through
            // a wait at all.
            const auto f = Pressable(s, ReaderOf(app, engine));
            if (!f) break;  // click-if: nothing to press, so nothing is pressed
            if (s.kind == Kind::Tap) {
                ok = eng::injected::Finger(f->Centre(), drawable, true) &&
                     eng::injected::Finger(f->Centre(), drawable, false);
            } else {
                const eng::Vec2 at = ToWindow(app, f->Centre());
                ok = eng::injected::MouseButton(at, true) && eng::injected::MouseButton(at, false);
            }
            break;
        }
        case Kind::ClickAt: {
            // Fractions become drawable pixels first, then window coordinates: 0.5 of a 2560 pixel
            // drawable is 1280, or 640 in a window 1280 wide.
            const eng::Vec2 at = ToWindow(app,
                                          {static_cast<float>(s.x) * drawable.x, static_cast<float>(s.y) * drawable.y});
            ok = eng::injected::MouseButton(at, true) && eng::injected::MouseButton(at, false);
            break;
        }
        case Kind::TapAt: {
            const eng::Vec2 px{static_cast<float>(s.x) * drawable.x, static_cast<float>(s.y) * drawable.y};
            ok = eng::injected::Finger(px, drawable, true) && eng::injected::Finger(px, drawable, false);
            break;
        }
        case Kind::Key:
        // Both send the key down. For `key` the second call sends it up; after `hold` it stays
        // down until the script releases it.
        case Kind::Hold: ok = eng::injected::Key(s.text, true); break;
        case Kind::Release: ok = eng::injected::Key(s.text, false); break;
        case Kind::Type: ok = eng::injected::Text(s.text); break;
        case Kind::Background:
        case Kind::Foreground: ok = eng::injected::Background(s.kind == Kind::Background); break;
        case Kind::Shot:
            app.SaveScreenshot((std::filesystem::path(shotDir_) / (s.text + ".png")).string());
            ++shots_;
            eng::log::Info("script: shot {} ({})", s.text, eng::log::Printable(s.description));
            break;
        default: break;
    }
    if (!ok) {
        Fail(Described(s) + " could not be done", app, engine);
        return false;
    }
    // phase_ is 1 here and frames at least 1, so the call that acts always ends the frame.
    return phase_ > frames;
}

void ScriptRunner::Fail(const std::string& why, eng::SdlApp& app, eng::Engine& engine) {
    // Logs every visible text and saves a picture before quitting, so a failed run shows what was
    // on screen in place of what the step expected.
    eng::log::Error("script: {}; the screen shows {}", eng::log::Printable(why),
                    eng::log::Printable(ReaderOf(app, engine).Describe()));
    app.SaveScreenshot((std::filesystem::path(shotDir_) / "failed.png").string());
    failed_ = true;
    Stop();
}

void ScriptRunner::Stop() {
    // Lets the quit event be sent only once, however often this is called.
    if (stopped_) return;
    stopped_ = true;
    eng::injected::Quit();
}

}  // namespace gb::app
