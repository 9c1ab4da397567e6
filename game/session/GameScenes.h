// The game's three scenes, as the composition root assembles them:
//   "Initial"  the service objects (each a root object with GlobalData, so they survive
//              every later load and a reload of this scene keeps the first ones) and
//              GameService, which boots from here;
//   "Main"     the scene a match returns to; the out-of-match screens are panels of the
//              persistent screen manager, so it holds no objects of its own;
//   "GamePlay" one match, for the selection in GameService::CurrentSession.
// "Initial" also places the persistent panel manager (GUIManager) with the loading
// cover and every screen registered, and the engine's UISystem that draws the
// panels' canvases and routes the pointer, the keyboard focus and the gamepad to them;
// a window draws that UI over the match. A driver without a window reaches the Data
// record a panel was shown with through GUIManagerBase::LastData.
// The first out-of-match screen is the hero selection (GUI_ChoseFishHandler, opened
// by GameService); its back key on the home area quits through onQuit. It comes with
// the settings, credits, pause and rating panels; every match of these scenes can be
// paused (MatchPause). The hero selection is the home of every way back (boot, Home,
// Shop).
//
//   eng::Engine engine;                     // virtual clock: a fast, exact boot
//   gb::RegisterGameScenes(engine, options);
//   engine.LoadScene(gb::SceneName::Initial);
//   while (!gb::GameService::Instance()->IsBootFinished()) engine.StepFrame(1.0 / 60);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/boot/GameService.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/EventAnalyticsClient.h"
#include "game/services/EventJournal.h"
#include "game/services/RemoteConfigClient.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchTape.h"

namespace gb {

struct GameScenesOptions {
    /// Bound to the remote configuration service. Both must outlive the engine. Unset:
    /// the service never initialises and boot uses the cached or shipped text.
    IRemoteConfigClient* remoteConfigClient = nullptr;
    IEventAnalyticsClient* analyticsClient = nullptr;
    /// The analytics journal every channel writes to; null: events are only recorded.
    EventJournal* analyticsJournal = nullptr;
    /// The simulated ad network; null: adverts are answered by the manager's scripted
    /// controls (see AdsMediationManager). Must outlive the engine.
    SimulatedAdNetwork* adNetwork = nullptr;
    AdUnitSettings adUnits;
    /// Whether the device can reach the network (GameService::NetworkReachable).
    std::function<bool()> networkReachable;
    /// The geolocation endpoint (LocationService::serverURL); empty: no lookups, the
    /// device language's country is the player's.
    std::string geolocationUrl;
    /// The platform's locale text (LocationService::DeviceLocale); unset: the engine's.
    std::function<std::string()> deviceLocale;
    /// GameService::IsDebug (off: a normal run's log levels).
    bool isDebug = false;
    /// HardwareInfo::enableDebug: the hardware score's overlay.
    bool hardwareOverlay = false;
    /// A developer start: boot ends by playing this selection (GameService::DeveloperStartMatch).
    std::optional<SessionData> developerMatch;
    /// The first screen's back key (the app quits). Unset: the key does nothing.
    std::function<void()> onQuit;
    /// The store page the rating prompt's five stars open (RatingService). Empty: none.
    std::string storePageUrl;
    /// The developer panel's access code (the operator's setting). Empty: the panel
    /// opens but never gets past its code page.
    std::string developerAccessCode;
    /// Called after each "GamePlay" build (drivers add their objects here).
    std::function<void(eng::Engine&, GamePlayScene&)> onMatchBuilt;
    /// Records every match (a played run; see MatchTape.h): each match gets its own
    /// seeded source. Null: nothing is recorded and every match draws from eng::Rng(),
    /// in the run's one sequence (a session). Must outlive the engine.
    MatchTape* tape = nullptr;
    /// The end screen's "Watch replay" of the match just played (offered with a tape,
    /// when the match can be watched again). Called from the button's press, inside a
    /// frame: the driver opens the replay between frames. Unset: no button.
    std::function<void()> watchReplay;
    /// The end screen's "Save replay" beside it (same call and offer; a platform that
    /// can hand the player a file). Unset: no button.
    std::function<void()> saveReplay;
    /// The settings panel's "Load replay" (a platform with a file picker). Unset: no button.
    std::function<void(std::function<void(const std::string&)> tell)> loadReplay;
};

/// Registers "Initial", "Main" and "GamePlay" with `engine`.
void RegisterGameScenes(eng::Engine& engine, GameScenesOptions options);

}  // namespace gb
