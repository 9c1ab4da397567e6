#include "app/commands/PlayCommand.h"

#include "game/services/AdsMediationManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/GameSetup.h"
#include "app/commands/Options.h"
#include "app/commands/PlayScript.h"
#include "app/commands/ScriptRunner.h"
#include "game/config/Assets.h"
#include "engine/core/FileExchange.h"
#include "engine/core/Log.h"
#include "engine/core/Probe.h"
#include "engine/core/RegularFile.h"
#include "game/match/GamePlayManager.h"
#include "game/match/RecordingFile.h"
#include "game/session/SessionRun.h"
#include "game/match/PlayerController.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/Rating.h"
#include "game/screens/Settings.h"
#include "game/panels/GUIHandlerBase.h"
#include "game/panels/GUIManagerBase.h"
#include "engine/core/Random.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/UICanvas.h"
#include "engine/sdl/SdlAudio.h"
#include "game/audio/AudioController.h"
#include "engine/core/StopRequest.h"
#include "game/audio/GameSounds.h"
#include "game/boot/GameService.h"
#include "game/bots/Autopilot.h"
#include "game/core/Constants.h"
#include "game/profile/PrefsHelper.h"
#include "game/devpanel/GameConfig.h"
#include "game/camera/CameraController.h"
#include "game/view/MatchView.h"
#include "game/session/GameScenes.h"
#include "game/session/MatchSimulator.h"
#include "game/session/MatchTape.h"
#include "game/session/ReplayExchange.h"
#include "game/session/ReplayViewer.h"
#include "app/commands/ReplayScreen.h"

namespace gb::app {
namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An explicit driver (offscreen, dummy, kmsdrm) is the user's call.
    return (x && *x) || (w && *w) || (driver && *driver);
}

/// The game's scenes for this run: the backends, the command line's developer match
/// (any of --map/--hero/--glove skips the home panel and plays that match), and the
/// autopilot in every match with --autoplay.
GameScenesOptions SceneOptions(const PlayOptions& opts, const GameSettings& settings, const DataDir& dirs,
                               GameBackends& backends) {
    GameScenesOptions o = WireGame(settings, dirs, backends);
    o.hardwareOverlay = opts.hardwareOverlay;
    const SimulationOptions& m = opts.match;
    if (!m.mapId.empty() || !m.heroId.empty() || !m.gloveId.empty())
        o.developerMatch = SessionData{"", m.heroId, m.gloveId, m.mapId};
    if (opts.autoplay) {
        o.onMatchBuilt = [](eng::Engine& e, GamePlayScene& scene) {
            Autopilot* pilot = &AddAutopilot(e, scene);
            pilot->Profile = FindPilotProfile("hunter", GameService::Instance()->RemoteConfig);
        };
    }
    return o;
}

/// The boot figure: wall seconds to the first screen, and what of it the design's two
/// pauses and the remote-configuration wait took. `ownWork`: measured by the caller
/// (headless), or negative to derive it from the marks (windowed, frame pacing
/// included).
void PrintBootTiming(const BootTiming& t, double ownWork) {
    const double total = ownWork >= 0 ? ownWork + t.designedWaits : t.firstScreen;
    const double rest = ownWork >= 0 ? ownWork : total - t.designedWaits;
    std::printf(
        "boot: first screen after %.3f s: the design's pauses %.3f s, our own work %.3f s%s"
        " (remote-configuration wait %.3f s)\n",
        total, t.designedWaits, rest, ownWork >= 0 ? "" : " with frame pacing", t.remoteConfigWait);
    std::fflush(stdout);
}

/// Requests the advert of --preview-advert once, 3 s after the boot finished (the
/// network has loaded one by then).
struct AdvertPreview {
    std::string kind;
    double bootDoneAt = -1;
    bool asked = false;
    void Step(eng::Engine& engine) {
        auto* service = GameService::Instance();
        if (kind.empty() || asked || !service || !service->IsBootFinished()) return;
        if (bootDoneAt < 0) bootDoneAt = engine.time().unscaledTime;
        if (engine.time().unscaledTime < bootDoneAt + 3) return;
        asked = true;
        auto* ads = AdsMediationManager::Instance();
        if (kind == "rewarded")
            ads->ShowRewardVideoAds("Unknow", [](bool ok) { eng::log::Info("preview: rewarded {}", ok); });
        else ads->ShowInterstitialAds([](bool ok) { eng::log::Info("preview: interstitial {}", ok); });
    }
};

/// The last writes of a run: after the engine is gone, what its teardown wrote is
/// flushed, and then a clear cache asked for in the developer panel is applied, so
/// no closing write can put keys back.
struct ClosingSave {
    ClosingSave() = default;
    ClosingSave(const ClosingSave&) = delete;
    ClosingSave& operator=(const ClosingSave&) = delete;
    ~ClosingSave() {
        PrefsHelper::Save();
        GameConfig::ApplyPendingWipe();
    }
};

}  // namespace

int RunWindowed(const PlayOptions& opts, const DataDir& dirs, const GameSettings& settings,
                const WindowedDriver& driver) {
    // SIGTERM and SIGINT end the game as closing its window does (the profile is
    // saved), and the loading work before the first frame gives up when they come.
    eng::InstallStopSignalHandlers();
    eng::SdlAppOptions appOptions;
    appOptions.width = settings.windowWidth;
    appOptions.height = settings.windowHeight;
    appOptions.fullscreen = settings.fullscreen;
    appOptions.quitAfterFrames = opts.afterFrames;
    appOptions.screenshotPath = opts.screenshot;
    appOptions.screenshotDir = dirs.root;
    appOptions.iconSvg = gb::LoadArtFile("app/Icon").value_or("");  // missing: logged, the default icon
    if (driver.window) driver.window(appOptions);
    auto window = eng::SdlApp::Create(appOptions);
    if (!window) return -1;  // the caller falls back to a headless match

    // Declared before the engine, so it runs after the engine's teardown, whose
    // components may still write (the play time of the last moment).
    ClosingSave closing;
    GameBackends backends;  // outlives the engine
    // Every match the player plays, kept in replays/ of the data folder; outlives the engine.
    MatchTape tape(dirs.replayDir, opts.match.seed);
    eng::Engine engine(driver.clock ? driver.clock : std::make_shared<eng::SteadyClock>());
    // Sound and rumble through SDL; with no audio device the system falls back to the
    // headless backend and the game runs silent.
    engine.AddSystem<eng::AudioSystem>(eng::OpenSdlAudio());
    eng::Rng().Seed(opts.match.seed);
    GameScenesOptions sceneOptions = SceneOptions(opts, settings, dirs, backends);
    sceneOptions.tape = &tape;
    // "Watch replay" on the end screen: the press asks, the replay opens between frames.
    bool watchAsked = false;
    sceneOptions.watchReplay = [&watchAsked] { watchAsked = true; };
    // Where the platform has a file service (the browser page): "Save replay" hands the
    // match just played to the player as a download, "Load replay" takes a file, and an
    // accepted one opens in the viewer between frames as "Watch replay" does.
    std::optional<MatchRecording> loadedReplay;
    if (eng::CanSaveFiles())
        sceneOptions.saveReplay = [&tape] {
            if (!tape.Last()) return;
            eng::SaveFileForPlayer(ReplayDownloadName(std::chrono::system_clock::now()), EncodeRecording(*tape.Last()));
        };
    if (eng::CanPickFiles())
        sceneOptions.loadReplay = [&loadedReplay](std::function<void(const std::string&)> tell) {
            eng::PickFileFromPlayer(std::string(kRecordingSuffix), kMaxLoadedReplayBytes,
                                    [&loadedReplay, tell](eng::PickedFile file) {
                                        LoadedReplay loaded = CheckLoadedReplay(file.bytes, file.problem);
                                        if (loaded.recording) loadedReplay = std::move(loaded.recording);
                                        else eng::log::Error("Load replay: {}", loaded.message);
                                        if (tell) tell(loaded.message);
                                    });
        };
    sceneOptions.onQuit = [&window] { window->RequestQuit(); };
    RegisterGameScenes(engine, std::move(sceneOptions));
    engine.LoadScene(SceneName::Initial);
    if (auto* audio = AudioController::Instance()) audio->UseClips(SharedGameClips().library);
    // What a driver outside (the browser page's test) reads back: the screens shown
    // (with the first screen's Play button, in drawable pixels), the match state, the player's fish
    // and the profile's played count.
    eng::SetProbe("screen", [] {
        nlohmann::json j;
        auto* gui = GUIManagerBase::IsInstanceValid() ? GUIManagerBase::Instance() : nullptr;
        j["loading"] = gui && gui->IsShowing(GUIName::GUI_LoadingHandler);
        // The boot's progress (its loading bar, 0 to 1) and its end, the first screen.
        auto* service = GameService::IsInstanceValid() ? GameService::Instance() : nullptr;
        j["boot"] = service ? service->progress : 0.0f;
        j["bootFinished"] = service && service->IsBootFinished();
        // "home": the first screen (the hero selection's home area) is up.
        auto* home = gui && gui->IsShowing(GUIName::GUI_ChoseFishHandler)
                         ? gui->GetGUI<ChoseFish>(GUIName::GUI_ChoseFishHandler)
                         : nullptr;
        j["home"] = home && !home->IsShopOpen();
        // The back key would quit the game: home's view is the top panel that takes it
        // (no advert, prompt or popup over it).
        auto* homeHandler = home ? gui->GetHandler<GUIHandlerBase>(GUIName::GUI_ChoseFishHandler) : nullptr;
        j["backQuits"] = home && !home->IsShopOpen() && homeHandler && gui->IsGUIOnTop(homeHandler->guiName);
        if (home && home->playButton) {
            const eng::Rect r = home->playButton->ScreenRect();
            j["playButton"] = {r.x, r.y, r.w, r.h};
        }
        if (home && home->YourNameInput) {
            const eng::Rect r = home->YourNameInput->ScreenRect();
            j["nameField"] = {r.x, r.y, r.w, r.h};
        }
        // The rating prompt opens over the first screen on a first visit; its close button.
        auto* rating = gui && gui->IsShowing(GUIName::GUI_RatingHandler)
                           ? gui->GetGUI<Rating>(GUIName::GUI_RatingHandler)
                           : nullptr;
        if (rating && rating->closeButton) {
            const eng::Rect r = rating->closeButton->ScreenRect();
            j["ratingClose"] = {r.x, r.y, r.w, r.h};
        }
        return j.dump();
    });
    eng::SetProbe("match", [] {
        nlohmann::json j;
        auto* gpm = GamePlayManager::Instance;
        j["state"] = gpm ? static_cast<int>(gpm->CurState()) : -1;
        auto* service = GameService::IsInstanceValid() ? GameService::Instance() : nullptr;
        j["online"] = service && service->GameplayMode == GameMode::Online;  // came through match making
        if (gpm && gpm->Player) {
            const eng::Vec3 p = gpm->Player->transform().Position();
            j["player"] = {{"x", p.x}, {"z", p.z}, {"lastStrikeTime", gpm->Player->lastStrikeTime}};
        }
        return j.dump();
    });
    eng::SetProbe("profile", [] {
        auto* profile = UserDataService::IsInstanceValid() ? UserDataService::Instance() : nullptr;
        return nlohmann::json{{"playedCount", profile ? profile->UserPlayedCount() : -1},
                              {"playerName", profile ? profile->UserData.PlayerName : std::string()}}
            .dump();
    });
    // Replays as files (the browser page): whether the page offers them, the way to
    // "Load replay" (home's settings button, then the panel's button, in drawable
    // pixels) and the line the panel shows about the last file picked.
    eng::SetProbe("replayFiles", [] {
        nlohmann::json j;
        j["save"] = eng::CanSaveFiles();
        j["load"] = eng::CanPickFiles();
        auto* gui = GUIManagerBase::IsInstanceValid() ? GUIManagerBase::Instance() : nullptr;
        auto* home = gui && gui->IsShowing(GUIName::GUI_ChoseFishHandler)
                         ? gui->GetGUI<ChoseFish>(GUIName::GUI_ChoseFishHandler)
                         : nullptr;
        if (home && home->settingsButton) {
            const eng::Rect r = home->settingsButton->ScreenRect();
            j["settingsButton"] = {r.x, r.y, r.w, r.h};
        }
        auto* settingsPanel = gui && gui->IsShowing(GUIName::GUI_SettingsHandler)
                                  ? gui->GetGUI<Settings>(GUIName::GUI_SettingsHandler)
                                  : nullptr;
        if (settingsPanel && settingsPanel->loadReplayButton) {
            const eng::Rect r = settingsPanel->loadReplayButton->ScreenRect();
            j["loadButton"] = {r.x, r.y, r.w, r.h};
        }
        if (settingsPanel && settingsPanel->replayNote) j["note"] = settingsPanel->replayNote->text;
        return j.dump();
    });
    // The text field being edited (its place in drawable pixels and its text): the
    // browser page lays an input element of its own over it, which raises a phone's
    // on-screen keyboard, and types what the player types into the game.
    eng::SetProbe("textField", [&engine] {
        auto* field = dynamic_cast<eng::InputField*>(eng::UISystem::Of(engine).Focused());
        nlohmann::json j;
        j["editing"] = field && field->IsEditing();
        if (field && field->IsEditing()) {
            const eng::Rect r = field->ScreenRect();
            j["rect"] = {r.x, r.y, r.w, r.h};
            j["text"] = field->GetText();
        }
        return j.dump();
    });
    MatchView view(engine);
    bool paused = false;
    // The windowed size the player left the window at (fullscreen keeps the last one).
    eng::Vec2 windowed{static_cast<float>(settings.windowWidth), static_cast<float>(settings.windowHeight)};
    bool timingShown = !opts.timing;
    AdvertPreview preview{opts.previewAdvert};
    // With --autoplay the pilot also answers the match's popups (declining the trial).
    SessionPilot popups;
    popups.playScreens = false;

    // A replay being watched from the end screen: its own engine runs in the game's
    // place and the player's store is kept aside meanwhile, so the replay cannot write
    // to the profile; leaving it goes home.
    std::unique_ptr<ReplayScreen> watching;
    std::optional<WatchingAside> aside;
    auto openReplay = [&](const MatchRecording& recording) {
        aside.emplace(engine);
        std::string problem;
        std::unique_ptr<ReplayViewer> viewer = ReplayViewer::Open(recording, problem);
        if (!viewer) {
            aside.reset();
            eng::log::Error("Watch replay: {}", problem);
            return;
        }
        watching = std::make_unique<ReplayScreen>(std::move(viewer));
        watching->viewer().engine().MakeCurrent();
    };
    auto closeReplay = [&] {
        watching.reset();
        aside.reset();  // the player's store and the game's engine are back
        if (auto* service = GameService::Instance()) service->Home();
    };

    eng::AppCallbacks callbacks;
    callbacks.step = [&](double realSeconds) {
        if (watchAsked && !watching) {
            watchAsked = false;
            if (tape.Last()) openReplay(*tape.Last());
        }
        if (loadedReplay && !watching) {
            const MatchRecording recording = std::move(*loadedReplay);
            loadedReplay.reset();
            openReplay(recording);
        }
        if (watching) {
            if (!watching->Step(engine.input(), realSeconds)) closeReplay();
            return;
        }
        if (auto* virtualClock = dynamic_cast<eng::VirtualClock*>(&engine.clock())) virtualClock->Advance(realSeconds);
        engine.Tick();
    };
    callbacks.uiOf = [&]() -> eng::Engine& { return watching ? watching->viewer().engine() : engine; };
    callbacks.render = [&](eng::Canvas2D& canvas) {
        if (watching) {
            watching->Draw(canvas);
            if (driver.eachFrame) driver.eachFrame(*window, engine);
            return;
        }
        tape.AfterFrame(engine);  // the frame the window just ran is whole now
        eng::Vec2 size = canvas.Size();
        if (auto* cam = CameraController::Instance; cam && cam->mCamera && size.y > 0)
            cam->mCamera->aspect = size.x / size.y;
        if (!window->IsFullscreen()) windowed = window->WindowSize();
        view.Draw(canvas);
        // The window then draws the engine's UI (the real panels) over all of this.
        if (opts.autoplay) popups.Step();
        preview.Step(engine);
        if (auto* service = GameService::Instance(); !timingShown && service && service->IsBootFinished()) {
            timingShown = true;
            PrintBootTiming(service->Timing, -1);
        }
        if (driver.eachFrame) driver.eachFrame(*window, engine);
    };
    callbacks.onPause = [&](bool p) {
        if (p == paused) return;
        paused = p;
        // A name being typed is kept as the player leaves, as if they had pressed Enter.
        if (p) eng::UISystem::Of(engine).EndEditing();
        // The engine's pause leaves the time scale alone, so a death slow-down in
        // progress finishes after the focus returns.
        engine.SetPaused(p);
        // The profile writes itself and the store is flushed before the system may kill us.
        PrefsHelper::ApplicationPause(engine, p);
    };
    callbacks.onFlush = [] { PrefsHelper::Save(); };
    const int rc = window->Run(engine, callbacks);
    watching.reset();  // closed while watching: the player's store back before the closing writes
    aside.reset();
    eng::SetProbe("textField", {});          // it reads this engine
    eng::UISystem::Of(engine).EndEditing();  // closing keeps a name being typed, too
    SaveWindowSettings(dirs.settingsFile, static_cast<int>(windowed.x), static_cast<int>(windowed.y),
                       window->IsFullscreen());
    PrefsHelper::ApplicationPause(engine, true);  // closing: the same writes as going to the background
    return rc;
}

namespace {

/// The same boot on the virtual clock, up to its first screen; then one match of the
/// simulator, whose printed result is that of `simulate` with the same options.
int RunHeadless(const PlayOptions& opts, const DataDir& dirs, const GameSettings& settings) {
    std::puts("No display found: playing one match headless with the autopilot.");
    {
        ClosingSave closing;
        GameBackends backends;  // outlives the engine
        eng::Engine engine;
        eng::Rng().Seed(opts.match.seed);
        RegisterGameScenes(engine, SceneOptions(opts, settings, dirs, backends));
        const auto wallStart = std::chrono::steady_clock::now();
        engine.LoadScene(SceneName::Initial);
        constexpr int kBootFrameLimit = 60 * 60;  // a minute of virtual time
        auto* service = GameService::Instance();
        for (int frame = 0; frame < kBootFrameLimit && !service->IsBootFinished(); ++frame) engine.StepFrame(1.0 / 60);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (!service->IsBootFinished())
            eng::log::Error("play: the boot did not finish within a minute of virtual time");
        else if (opts.timing) PrintBootTiming(service->Timing, wall);
        PrefsHelper::ApplicationPause(engine, true);  // closing: the profile writes itself, the store flushes
    }
    SimulationSummary summary = RunSimulation(opts.match);
    std::fputs(FormatSummaryTable(opts.match, summary).c_str(), stdout);
    return 0;
}

/// The runner of --script's file; a file that cannot be read or is not a script, or a
/// shot folder that is not one, ends the command with status 2 before anything runs.
ScriptRunner LoadScript(const PlayOptions& opts) {
    const eng::FileText file = eng::ReadRegularFile(opts.script, kMaxScriptBytes);
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "play: --script %s: %s\n", eng::log::Printable(opts.script).c_str(),
                     eng::log::Printable(why).c_str());
        throw CLI::RuntimeError(2);
    };
    if (file.missing) refuse("no such file");
    if (!file.problem.empty()) refuse(file.problem);
    auto parsed = ParsePlayScript(file.bytes);
    if (auto* why = std::get_if<std::string>(&parsed)) refuse(*why);
    std::error_code ec;
    if (!std::filesystem::is_directory(opts.shotDir, ec))
        refuse("the shot folder " + opts.shotDir + " is not an existing folder");
    return ScriptRunner(std::move(std::get<PlayScript>(parsed)), opts.shotDir);
}

}  // namespace

void AddPlayCommand(CLI::App& app, DataDirSetup setup) {
    auto opts = std::make_shared<PlayOptions>();
    auto* play = app.add_subcommand("play", "Start the game: a window when a display exists, else a headless match");
    play->add_option("--map", opts->match.mapId, "Map id: skip the home screen and play this map");
    play->add_option("--hero", opts->match.heroId, "Hero id: skip the home screen and play this hero");
    play->add_option("--glove", opts->match.gloveId, "Glove id: skip the home screen and play this glove");
    play->add_option("--seed", opts->match.seed, "Seed of the game's randomness")->check(SeedNumber());
    play->add_flag("--autoplay", opts->autoplay, "Let the autopilot steer and strike");
    play->add_flag("--headless", opts->headless, "Boot without a window, play one match and print its result");
    play->add_flag("--timing", opts->timing, "Print how long the boot took to reach its first screen");
    play->add_option("--screenshot", opts->screenshot, "Write a PNG of the window to FILE (with --after-frames)");
    play->add_option("--after-frames", opts->afterFrames, "Quit after N frames (writing the screenshot first)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    play->add_flag("--hardware-overlay", opts->hardwareOverlay,
                   "Show the hardware score over the game: frames a second, score, warnings, device");
    play->add_option("--preview-advert", opts->previewAdvert, "After the boot, show an advert of this kind")
        ->check(CLI::IsMember({"interstitial", "rewarded"}));
    play->add_option("--script", opts->script,
                     "Drive the window with the play script FILE: timed input, waits and named shots");
    play->add_option("--shots", opts->shotDir, "The existing folder the script's shots go to (default: here)");
    play->callback([opts, setup] {
        // Checked before anything runs: a screenshot that cannot be written is better
        // known now than after the frames were played.
        if (!opts->screenshot.empty()) {
            if (const eng::OutputTarget shot = eng::ResolveOutputPath(opts->screenshot); !shot.problem.empty()) {
                std::fprintf(stderr, "play: --screenshot %s %s\n", opts->screenshot.c_str(), shot.problem.c_str());
                throw CLI::RuntimeError(2);
            }
        }
        // A script is read before the data folder is touched: a bad one changes nothing.
        std::optional<ScriptRunner> runner;
        if (!opts->script.empty()) runner.emplace(LoadScript(*opts));
        DataDir dirs = setup(DataAccess::ReadWrite);
        GameSettings settings = LoadSettings(dirs.settingsFile);
        if (auto problem = ValidateSimulationOptions(opts->match)) {
            std::fprintf(stderr, "%s\n", eng::log::Printable(*problem).c_str());
            throw CLI::RuntimeError(2);
        }
        if (runner) {
            const int rc = RunWindowed(*opts, dirs, settings, runner->Driver());
            if (rc < 0) {
                std::fprintf(stderr, "play: --script needs a window, and none could be opened\n");
                throw CLI::RuntimeError(2);
            }
            if (!runner->Finished()) throw CLI::RuntimeError(1);
            std::printf("play: the script ran to its end: %d shots in %s\n", runner->ShotsWritten(),
                        opts->shotDir.c_str());
            return;
        }
        if (!opts->headless && HasDisplay()) {
            int rc = RunWindowed(*opts, dirs, settings);
            if (rc >= 0) {
                if (rc != 0) throw CLI::RuntimeError(rc);
                return;
            }
            eng::log::Warn("No window could be opened; playing headless instead");
        }
        RunHeadless(*opts, dirs, settings);
    });
}

}  // namespace gb::app
