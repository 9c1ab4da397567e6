#include "app/commands/PlayCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/commands/GameSetup.h"
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Probe.h"
#include "game/match/PlayerController.h"
#include "game/profile/UserDataService.h"
#include "engine/core/Random.h"
#include "game/core/Constants.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlAudio.h"
#include "game/audio/AudioController.h"
#include "game/audio/GameSounds.h"
#include "game/bots/Autopilot.h"
#include "game/profile/PrefsHelper.h"
#include "game/match/camera/CameraController.h"
#include "game/match/GamePlayManager.h"
#include "game/session/MatchSimulator.h"
#include "game/session/MatchStart.h"
#include "game/match/view/MatchView.h"
#include "game/screens/GUIManagerBase.h"
#include "game/boot/GameService.h"

namespace gb::app {
namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An explicit driver (offscreen, dummy, kmsdrm) is the user's call.
    return (x && *x) || (w && *w) || (driver && *driver);
}

/// What the window shows over the match once it is decided, and the keys it answers.
void DrawOverlay(eng::Canvas2D& c, const char* title, const char* hint) {
    eng::Vec2 s = c.Size();
    float unit = s.y / 1080.0f;
    c.FillRect({0, 0, s.x, s.y}, {0, 0, 0, 0.45f});
    c.DrawText(title, {0, s.y * 0.35f, s.x, 120 * unit}, 110 * unit, {1, 0.9f, 0.5f, 1});
    c.DrawText(hint, {0, s.y * 0.35f + 140 * unit, s.x, 60 * unit}, 40 * unit, {1, 1, 1, 1});
}

int RunWindowed(const PlayOptions& opts, const DataDir& dirs, const GameSettings& settings) {
    eng::SdlAppOptions appOptions;
    appOptions.width = settings.windowWidth;
    appOptions.height = settings.windowHeight;
    appOptions.fullscreen = settings.fullscreen;
    appOptions.quitAfterFrames = opts.afterFrames;
    appOptions.screenshotPath = opts.screenshot;
    appOptions.screenshotDir = dirs.root;
    auto window = eng::SdlApp::Create(appOptions);
    if (!window) return -1;  // the caller falls back to a headless match

    eng::Engine engine(std::make_shared<eng::SteadyClock>());
    // Sound and rumble through SDL; with no audio device the system falls back to the
    // headless backend and the game runs silent.
    engine.AddSystem<eng::AudioSystem>(eng::OpenSdlAudio());
    StartGame(engine, settings, dirs);
    if (auto* audio = AudioController::Instance()) {
        audio->UseClips(SharedGameClips().library);
        audio->InitHaptic();
    }
    SimulationOptions match = opts.match;
    // Each match is a fresh load of the match scene: the last one's objects go, the
    // services stay.
    engine.RegisterScene(SceneName::GamePlay, [&](eng::Engine& e, eng::Scene&) {
        eng::Rng().Seed(match.seed);
        StartMatch(e, static_cast<const MatchStartOptions&>(match));
        if (opts.autoplay) {
            auto* pilot = e.CreateObject("Autopilot")->AddComponent<Autopilot>();
            if (const auto& profiles = GameService::Instance()->RemoteConfig.aiProfiles) {
                for (const AIProfile& p : profiles->records)
                    if (p.id == "hunter") pilot->Profile = p;
            }
        }
    });
    // What a driver outside (the browser page's test) reads back: the match state, the
    // player's fish and the profile's played count.
    eng::SetProbe("match", [] {
        nlohmann::json j;
        auto* gpm = GamePlayManager::Instance;
        j["state"] = gpm ? static_cast<int>(gpm->CurState()) : -1;
        if (gpm && gpm->Player) {
            const eng::Vec3 p = gpm->Player->transform().Position();
            j["player"] = {{"x", p.x}, {"z", p.z}, {"lastStrikeTime", gpm->Player->lastStrikeTime}};
        }
        return j.dump();
    });
    eng::SetProbe("profile", [] {
        auto* profile = UserDataService::IsInstanceValid() ? UserDataService::Instance() : nullptr;
        return nlohmann::json{{"playedCount", profile ? profile->UserPlayedCount() : -1}}.dump();
    });
    auto startMatch = [&] { engine.LoadScene(SceneName::GamePlay); };
    startMatch();
    MatchView view(engine);
    bool paused = false;
    float savedScale = 1;

    eng::AppCallbacks callbacks;
    callbacks.render = [&](eng::Canvas2D& canvas) {
        eng::Vec2 size = canvas.Size();
        if (auto* cam = CameraController::Instance; cam && cam->mCamera && size.y > 0)
            cam->mCamera->aspect = size.x / size.y;
        view.Draw(canvas);
        const eng::Input& in = engine.input();
        auto* gui = GUIManagerBase::Instance();
        if (gui->IsShowing(GUIName::GUI_ReviveHandler)) {
            auto* d = gui->LastData<RevivePopup::Data>(GUIName::GUI_ReviveHandler);
            DrawOverlay(canvas, "Revive?", "Space: watch an advert and revive     Enter: no thanks");
            bool skip = opts.autoplay || in.GetKeyDown(eng::Key::Enter) || in.GetPadButtonDown(eng::PadButton::East);
            bool revive = !skip && (in.GetKeyDown(eng::Key::Space) || in.GetPadButtonDown(eng::PadButton::South));
            if (d && (skip || revive)) {
                gui->HideGUI(GUIName::GUI_ReviveHandler);
                if (revive && d->OnRevive) d->OnRevive();
                if (skip && d->OnSkip) d->OnSkip();
            }
        } else if (gui->IsShowing(GUIName::GUI_EndGameV2Handler)) {
            auto* d = gui->LastData<EndGameV2::Data>(GUIName::GUI_EndGameV2Handler);
            DrawOverlay(canvas, d && d->IsWin ? "Victory!" : "Defeated",
                        "Enter: play again     Esc: quit");
            if (opts.autoplay || in.GetKeyDown(eng::Key::Enter) || in.GetPadButtonDown(eng::PadButton::South)) {
                gui->HideGUI(GUIName::GUI_EndGameV2Handler);
                ++match.seed;  // a new match, not a replay of the same one
                startMatch();
            }
        }
        if (in.GetKeyDown(eng::Key::Escape) || in.GetPadButtonDown(eng::PadButton::Back)) window->RequestQuit();
    };
    callbacks.onPause = [&](bool p) {
        if (p == paused) return;
        paused = p;
        if (p) {
            savedScale = engine.time().timeScale;
            engine.SetTimeScale(0);
        } else {
            engine.SetTimeScale(savedScale);
        }
        // The profile writes itself and the store is flushed before the system may kill us.
        PrefsHelper::ApplicationPause(engine, p);
    };
    callbacks.onFlush = [] { PrefsHelper::Save(); };
    const int rc = window->Run(engine, callbacks);
    PrefsHelper::ApplicationPause(engine, true);  // closing: the same writes as going to the background
    return rc;
}

int RunHeadless(const PlayOptions& opts) {
    std::puts("No display found: playing one match headless with the autopilot.");
    SimulationSummary summary = RunSimulation(opts.match);
    std::fputs(FormatSummaryTable(opts.match, summary).c_str(), stdout);
    return 0;
}

}  // namespace

void AddPlayCommand(CLI::App& app, std::function<DataDir()> setup) {
    auto opts = std::make_shared<PlayOptions>();
    auto* play = app.add_subcommand("play", "Start the game: a window when a display exists, else a headless match");
    play->add_option("--map", opts->match.mapId, "Map id (default: the first map)");
    play->add_option("--hero", opts->match.heroId, "Hero id (default: the first hero)");
    play->add_option("--glove", opts->match.gloveId, "Glove id (default: the first glove)");
    play->add_option("--seed", opts->match.seed, "Seed of the match's randomness");
    play->add_flag("--autoplay", opts->autoplay, "Let the autopilot steer and strike");
    play->add_flag("--headless", opts->headless, "Play one match without a window and print its result");
    play->add_option("--screenshot", opts->screenshot, "Write a PNG of the window to FILE (with --after-frames)");
    play->add_option("--after-frames", opts->afterFrames, "Quit after N frames (writing the screenshot first)")
        ->check(CLI::NonNegativeNumber);
    play->callback([opts, setup] {
        DataDir dirs = setup();
        GameSettings settings = LoadSettings(dirs.settingsFile);
        if (auto problem = ValidateSimulationOptions(opts->match)) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            throw CLI::RuntimeError(2);
        }
        if (!opts->headless && HasDisplay()) {
            int rc = RunWindowed(*opts, dirs, settings);
            if (rc >= 0) {
                if (rc != 0) throw CLI::RuntimeError(rc);
                return;
            }
            eng::log::Warn("No window could be opened; playing headless instead");
        }
        RunHeadless(*opts);
    });
}

}  // namespace gb::app
