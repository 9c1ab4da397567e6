/*
 * Runs the SDL application loop end to end with headless drivers and checks it from outside,
 * through callbacks, saved screenshots, captured logs and synthetic events. The window tests share
 * one pattern: set options, open the app, queue events or build UI objects, then call Run, which
 * drives the render callback until a frame limit or a quit ends it. Assertions then read what the
 * callbacks recorded and what the app reports. Two further tests need no window and check stick
 * dead-zone arithmetic and frame-time statistics with plain numbers.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/sdl/PadStick.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/UICanvas.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::Vec2;

// Fixture for the tests that open a window. googletest builds a fresh fixture for each test, so
// option changes, engine objects and the frame count do not carry over from one test to the next.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before Open() because SDL picks its video driver when the video subsystem starts.
        sdltest::UseHeadlessDrivers();
        options.vsync = false;
        options.maxFps = 0;
        options.softwareRenderer = true;  // see UseHeadlessDrivers
        options.clearColor = {0, 0, 0, 1};
    }
    // Opens the app with the current options. A failed Create is recorded but null is still
    // returned, as ASSERT macros cannot be used in a function that returns a value, so callers
    // must check the pointer before using it.
    std::unique_ptr<eng::SdlApp> Open() {
        auto app = eng::SdlApp::Create(options);
        EXPECT_NE(app, nullptr);
        return app;
    }
    eng::SdlAppOptions options;
    eng::Engine engine{std::make_shared<eng::SteadyClock>()};
};

TEST_F(AppTest, QuitsAfterNFramesWithAScreenshotOfTheWindow) {
    std::string path = sdltest::TempPath("app/after-frames.png");
    // Removes a picture left by an earlier run, which could otherwise satisfy the pixel checks
    // even if this run saved nothing.
    std::filesystem::remove(path);
    options.quitAfterFrames = 3;
    options.screenshotPath = path;
    auto app = Open();
    ASSERT_TRUE(app);
    int renders = 0;
    eng::AppCallbacks cb;
    cb.render = [&](eng::Canvas2D& c) {
        ++renders;
        c.FillCircle({100, 100}, 30, {1, 0, 0, 1});
    };
    // Must exist before Run, since the frame-time summary checked below is logged between here and
    // that check.
    gbtest::LogCapture logs;
    EXPECT_EQ(app->Run(engine, cb), 0);
    EXPECT_EQ(renders, 3);
    EXPECT_EQ(engine.time().frameCount, 3);
    EXPECT_EQ(app->frameTimes().Count(), 3u);
    EXPECT_TRUE(logs.Contains("Frame times: 3 frames, median"));

    auto pic = sdltest::Picture::Load(path);
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    EXPECT_EQ(app->DrawableSize(), (Vec2{1280, 720}));
    // The circle spans x 70 to 130, so (100, 100) is its centre and (200, 100) shows the clear
    // colour.
    EXPECT_TRUE(sdltest::Near(pic.At(100, 100), {1, 0, 0, 1}));
    EXPECT_TRUE(sdltest::Near(pic.At(200, 100), {0, 0, 0, 1}));
}

// A button kept at the bottom-right corner is drawn where the layout put it after
// the window grows, and no longer where it was.
TEST_F(AppTest, TheWindowWearsItsIconOnlyWhenTheIconRasterises) {
    const struct {
        const char* name;
        const char* svg;
        bool icon;
    } cases[] = {
        {"a picture",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#f08a24"/></svg>)",
         true},
        {"not a picture", "a broken icon file", false},
        {"none", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.iconSvg = c.svg;
        // The app is destroyed at the end of each pass, so one window closes before the next
        // opens. A bad or empty icon must still give a working app, just without an icon.
        auto app = Open();
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->HasIcon(), c.icon);
    }
}

TEST_F(AppTest, UIButtonIsDrawnAtItsLaidOutRectangleAfterAResize) {
    auto* canvasObj = engine.CreateObject("Canvas");
    canvasObj->AddComponent<eng::UICanvas>();
    auto* buttonObj = engine.CreateObject("Button", canvasObj);
    auto* rt = buttonObj->AddComponent<eng::RectTransform>();
    // Anchor and pivot both sit at the bottom-right corner, and the offset moves the button 40
    // units in from each edge. At scale 1 the right edge is 1920 - 40 = 1880 and the bottom is
    // 1080 - 40 = 1040; taking off the 300×120 size gives the top-left corner (1580, 920).
    rt->SetAnchors({1, 0}, {1, 0});
    rt->pivot = {1, 0};
    rt->sizeDelta = {300, 120};
    rt->SetAnchoredPosition({-40, 40});
    buttonObj->AddComponent<eng::Image>()->color = {0, 1, 0, 1};
    buttonObj->AddComponent<eng::Button>();
    auto* label = engine.CreateObject("Label", buttonObj)->AddComponent<eng::Text>();
    label->text = "Play";
    label->color = {0, 0, 0, 1};
    eng::UISystem::Of(engine);

    auto app = Open();
    ASSERT_TRUE(app);
    app->SetWindowSize(1920, 1080);
    std::string path = sdltest::TempPath("app/resized-ui.png");
    options.quitAfterFrames = 2;
    app->SaveScreenshot(path);
    int frames = 0;
    eng::AppCallbacks cb;
    cb.render = [&](eng::Canvas2D&) {
        if (++frames == 2) app->RequestQuit();
    };
    app->Run(engine, cb);

    auto pic = sdltest::Picture::Load(path);
    ASSERT_EQ(pic.w, 1920);
    ASSERT_EQ(pic.h, 1080);
    // At 1920×1080 the canvas scale is 1: the button spans x 1580..1880, y 920..1040.
    EXPECT_EQ(rt->ScreenRect(), (eng::Rect{1580, 920, 300, 120}));
    EXPECT_TRUE(sdltest::Near(pic.At(1590, 1030), {0, 1, 0, 1}));
    EXPECT_TRUE(sdltest::Near(pic.At(1575, 980), {0, 0, 0, 1}));
    EXPECT_TRUE(sdltest::Near(pic.At(1885, 980), {0, 0, 0, 1}));
    // Where the button sat in the 1280×720 window's pixels (its centre there).
    EXPECT_TRUE(sdltest::Near(pic.At(1080, 607), {0, 0, 0, 1}));
    // The label's ink is somewhere inside the button.
    bool ink = false;
    // Scans the button's middle row, 20 pixels in from either side. The fill has green 1 and the
    // text green 0, so a value under 0.5 means a glyph was hit.
    for (int x = 1600; x < 1860 && !ink; ++x) ink = pic.At(x, 980).g < 0.5f;
    EXPECT_TRUE(ink);
}

// SDL copies the event into its queue, so passing a local is fine. A result of 1 means queued; 0
// means filtered out and a negative value an error. The ASSERT leaves only this helper, so the
// calling test carries on after a failure.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

// Only the scancode identifies the key; the keycode stays zero, so the app has to map keys by
// physical position.
SDL_Event KeyEvent(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(AppTest, EventsBecomeEngineInputAndPauseAndFlushCallbacks) {
    auto app = Open();
    ASSERT_TRUE(app);
    // Pumping first moves pending system events into the queue, where the flush can drop them. A
    // leftover focus event could otherwise add entries to the recorded calls.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events

    std::vector<std::string> calls;
    eng::AppCallbacks cb;
    cb.onPause = [&](bool paused) { calls.push_back(paused ? "pause" : "resume"); };
    cb.onFlush = [&] { calls.push_back("flush"); };
    int frame = 0;
    bool leftHeld = false, leftDown = false, f11Down = false;
    std::vector<eng::PointerEvent> pointers;
    cb.render = [&](eng::Canvas2D&) {
        const eng::Input& in = engine.input();
        ++frame;
        // Frame 1 sees everything queued before Run. Its input is copied out because key-down
        // lasts a single frame, as frame 2 confirms.
        if (frame == 1) {
            leftHeld = in.GetKey(eng::Key::Left);
            leftDown = in.GetKeyDown(eng::Key::Left);
            f11Down = in.GetKeyDown(eng::Key::F11);
            pointers = in.PointerEvents();
            EXPECT_TRUE(app->IsPaused());
            // Rendering continues while paused, which is what lets this callback queue the event
            // that ends the pause before frame 2.
            Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        } else if (frame == 2) {
            EXPECT_FALSE(app->IsPaused());
            EXPECT_TRUE(in.GetKey(eng::Key::Left));  // still held
            EXPECT_FALSE(in.GetKeyDown(eng::Key::Left));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        } else {
            ADD_FAILURE() << "ran past the quit";
        }
    };

    Push(KeyEvent(SDL_SCANCODE_LEFT, true));
    Push(KeyEvent(SDL_SCANCODE_F11, true));
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 50;
    Push(mouse);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, unlike mouse pixels, so the expected
    // position is the fraction times the drawable size: 0.25 of a 1280 width would be 320.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));

    EXPECT_EQ(app->Run(engine, cb), 0);
    EXPECT_EQ(frame, 2);
    EXPECT_TRUE(leftHeld);
    EXPECT_TRUE(leftDown);
    EXPECT_TRUE(f11Down);
    EXPECT_TRUE(app->IsFullscreen());  // F11 is handled by the loop too
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].id, 0);
    EXPECT_EQ(pointers[0].phase, eng::PointerPhase::Down);
    EXPECT_EQ(pointers[0].position, (Vec2{100, 50}));
    // The finger's SDL id 77 becomes pointer 1, while the mouse is pointer 0.
    EXPECT_EQ(pointers[1].id, 1);
    Vec2 d = app->DrawableSize();
    EXPECT_NEAR(pointers[1].position.x, d.x * 0.25f, 1e-3f);
    EXPECT_NEAR(pointers[1].position.y, d.y * 0.5f, 1e-3f);
    // Pause with a flush, resume, then the last flush at quit.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "flush", "resume", "flush"}));
}

TEST_F(AppTest, BackgroundAndMinimisePauseOnceUntilBothAreOver) {
    auto app = Open();
    ASSERT_TRUE(app);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<std::string> calls;
    eng::AppCallbacks cb;
    cb.onPause = [&](bool paused) { calls.push_back(paused ? "pause" : "resume"); };
    cb.onFlush = [&] { calls.push_back("flush"); };
    options.quitAfterFrames = 1;
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    Push(bg);
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // still in the background
    cb.render = [&](eng::Canvas2D&) { app->RequestQuit(); };
    app->Run(engine, cb);
    // Being in the background and being minimised are separate reasons to pause. The second adds
    // no new "pause", and restoring the window clears only that one, so no "resume" appears. The
    // last flush comes from quitting.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "flush", "flush"}));
    EXPECT_TRUE(app->IsPaused());
}

TEST(PadStickTest, RadialDeadZoneZeroesRestAndKeepsDirection) {
    struct Case {
        Vec2 raw;
        Vec2 want;
    };
    // The expected values fit a dead zone of 0.2 with the rest rescaled to 0..1: (0.6 - 0.2) / 0.8
    // = 0.5. The first case has length about 0.14, inside the zone, so both axes become zero.
    const Case cases[] = {
        {{0.1f, 0.1f}, {0, 0}},                // resting drift
        {{0.2f, 0}, {0, 0}},                   // on the edge
        {{0.6f, 0}, {0.5f, 0}},                // halfway out of the dead zone
        {{0, -1}, {0, -1}},                    // full tilt
        {{1, 1}, {0.70710678f, 0.70710678f}},  // square corners are capped at length 1
    };
    for (const auto& c : cases) {
        Vec2 got = eng::ApplyRadialDeadZone(c.raw);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

TEST(FrameTimeLogTest, MedianAndPercentileByNearestRank) {
    eng::FrameTimeLog log;
    EXPECT_EQ(log.Median(), 0);
    // Recorded from largest to smallest, so the results cannot come from insertion order. Nearest
    // rank over 100 values picks the 50th for the median and the 99th for 0.99, and fraction 0
    // gives the smallest value.
    for (int i = 100; i >= 1; --i) log.Record(i);
    // Negative and NaN times are dropped, which is why the count stays at 100.
    log.Record(-1);
    log.Record(std::nan(""));
    EXPECT_EQ(log.Count(), 100u);
    EXPECT_EQ(log.Median(), 50);
    EXPECT_EQ(log.Percentile(0.99), 99);
    EXPECT_EQ(log.Percentile(1), 100);
    EXPECT_EQ(log.Percentile(0), 1);
    EXPECT_EQ(log.Summary(), "100 frames, median 50.00 ms, 99th percentile 99.00 ms");

    // The renderer's work per frame joins the summary once it is recorded.
    for (int calls : {30, 10, 20}) log.RecordDraws(calls, calls / 10);
    // A negative count discards the whole pair. Had it been kept, the nearest-rank medians of four
    // samples would be 10 and 1 rather than 20 and 2.
    log.RecordDraws(-1, 0);
    EXPECT_EQ(log.MedianDrawCalls(), 20);
    EXPECT_EQ(log.MedianTextureSwitches(), 2);
    EXPECT_EQ(log.Summary(),
              "100 frames, median 50.00 ms, 99th percentile 99.00 ms, draw calls per frame median 20 "
              "(max 30), texture switches median 2 (max 3)");
}

}  // namespace
