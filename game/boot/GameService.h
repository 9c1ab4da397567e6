// The boot service: brings the game up and moves it between its three scenes.
//
// It lives on the service objects of the start-up scene "Initial" (GlobalData keeps
// them alive across every later scene load). On that scene it boots: it opens the
// loading panel and runs IServiceProcessing, the stepped start of the services, whose
// steps raise a progress floor (0.1, 0.2, 0.3, 0.4, 0.9, 1.0) that the loading bar
// runs towards at one unit per second of scaled time without ever moving back. Boot
// ends on the first out-of-match screen, or, while scripted first matches remain, in
// the next scripted match.
//
// Scenes: "Initial" (boot and services), "Main" (the out-of-match screens; at boot they
// open over "Initial" itself), "GamePlay" (one match). The composition root registers
// all three; GameService only asks for them by name.
//
// A GameService made on demand (a match built on its own, the simulator, tests of a
// match) has bootOnStart off: it holds the selection, the mode and the remote record
// and answers the scene moves, but never runs the start sequence.
//
// Decisions of ours, where the design leaves the choice:
//  - The remote-configuration client reporting IsInitialized is waited for at most
//    kRemoteConfigInitTimeLimit (3 s) of real time. A client that has not initialised
//    by then (its dependency check failed or never answered) will not fetch this run:
//    the remote-configuration wait ends at once and the cached text, else the shipped
//    one, is parsed into RemoteConfig. The desktop client answers its check within a
//    frame, so the limit is only reached when something is broken, and three seconds
//    on a loading bar is the most we want a player to sit through for it.
//  - The remote-configuration wait ends as soon as the fetch is over, whatever came of
//    it (IsRemoteConfigFetchEnded): a start with no service configured, or with one
//    that refuses or fails, costs no wait. Only a fetch still under way is waited for,
//    within the 5-second window (the desktop client gives up on its own after 4 s).
//  - The loading bar never stands still while boot waits on something of known length:
//    across the client's start the floor creeps towards 0.15 over its time limit,
//    across the remote-configuration wait towards 0.19 over the fetch window (20%
//    still means "parsed"), across the first pause from 0.2 to
//    0.3, and across the second from 0.9 to 0.99. The bar still runs at one unit per
//    second at most and never moves back.
//  - Steps of services the game does not have yet (tracking consent, social SDK)
//    are private members named after the service; each says what plugs in there.
//    They do nothing until then, and the step order around them is kept.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/boot/SharedPool.h"
#include "game/config/Enums.h"
#include "game/config/RemoteConfigData.h"
#include "game/core/Singleton.h"
#include "game/profile/UserDataService.h"
#include "game/services/LocationService.h"

namespace gb {

/// The selection of the current or next match.
struct SessionData {
    std::string PlayerName;
    std::string FishId;
    std::string BladeId;
    std::string MapId;
};

/// Wall-clock marks of one boot, for the start-up figure (`play --timing`, the boot
/// benchmark). Seconds of the engine's real time; negative until reached.
struct BootTiming {
    double started = -1;          ///< GameService started
    double firstScreen = -1;      ///< the first out-of-match screen opened or the match was asked for
    double designedWaits = 0;     ///< real seconds spent in the two one-second pauses
    double remoteConfigWait = 0;  ///< real seconds spent waiting for the remote configuration
};

class GameService : public SingletonMonoDontDestroy<GameService> {
public:
    // The profile reads the remote record through this service's copy.
    GameService() { UserDataService::UseRemoteConfig(&RemoteConfig); }
    ~GameService() override {
        // A removed duplicate must not take the live service's record away.
        if (UserDataService::RemoteConfigInUse() == &RemoteConfig) UserDataService::UseRemoteConfig(nullptr);
    }

    /// Real seconds boot waits for the remote-configuration client to initialise.
    static constexpr double kRemoteConfigInitTimeLimit = 3;
    /// Real seconds boot waits for a remote fetch once the client is initialised.
    static constexpr double kRemoteConfigFetchWindow = 5;

    // --- scene settings (set by the composition root before the first frame) ----
    /// Debug lines on the terminal and in the log file for the whole run, applied when
    /// boot starts. Off: the logger's levels stand (see engine/core/Log.h).
    bool IsDebug = false;
    /// Run the start sequence when this component starts (the "Initial" scene's
    /// service does; one made on demand does not).
    bool bootOnStart = false;
    /// Whether the device can reach the network now. Unset: it cannot.
    std::function<bool()> NetworkReachable;
    /// Builds the template objects of the shared pools (step 9). Unset: no pools are
    /// made at boot and a match makes its own (see PrepareMatchServices).
    SharedPoolTemplates PoolTemplates;
    /// Opens the first out-of-match screen (shopView: on its shop view). The hero
    /// selection screen plugs in here; unset, GUI_ChoseFishHandler is opened (with the
    /// single parameter true for the shop view), as that screen expects.
    std::function<void(bool shopView)> OpenSelectionScreen;
    /// Opens the match-making screen (GUI_RandomNationalityHandler) with the rolled
    /// bot names, calling `onCompleted` once its search is over. Unset: no match goes
    /// online (a match built on its own, the simulator).
    std::function<void(std::function<void()> onCompleted)> OpenMatchMaking;
    /// A developer start (the command line's --map/--hero): boot ends by playing this
    /// selection through PlayGame instead of opening a screen or a scripted match.
    std::optional<SessionData> DeveloperStartMatch;
    /// The random source of the match being requested, asked once per request before
    /// the match is counted: the line-up is rolled from it, then the match draws from
    /// it (the composition root hands the same source to the match it builds). Unset:
    /// the run's own source, eng::Rng(), so the menus, each line-up and each match draw
    /// in one sequence.
    std::function<eng::Random&()> MatchRandom;

    // --- state ------------------------------------------------------------------
    SessionData CurrentSession;
    /// The loading progress shown, 0 to 1; follows progressMax at one unit per second.
    float progress = 0;
    /// The floor reached by the start-up steps; only grows.
    float progressMax = 0;
    RemoteConfigData RemoteConfig;
    GameMode GameplayMode = GameMode::Offline;
    BootTiming Timing;
    /// How the last match of this run ended, for what the home screen may ask of the
    /// player next (no rating prompt straight after a loss). A requested match counts
    /// as lost until the match controller reports a win, so a match left before its
    /// end (home from the pause panel) is no happy moment either.
    enum class MatchOutcome { None, Won, Lost };
    MatchOutcome LastMatchOutcome = MatchOutcome::None;
    /// The match controller's report at the end of a match.
    void MatchEnded(bool won) { LastMatchOutcome = won ? MatchOutcome::Won : MatchOutcome::Lost; }

    /// Scripted first matches still ahead, counting the one in progress: the number of
    /// scripted heroes minus the played-match count. Negative once they are over.
    int TutorialSession() const;
    /// The developer panel's tutorial skip: stores 1 under "IsFinishTutorial" and
    /// flushes the store.
    void IsFinishTutorial(bool value);
    /// True once the start sequence has reached its last step.
    bool IsBootFinished() const { return bootFinished; }

    // --- scene moves ------------------------------------------------------------
    /// Plays the given selection: stored in the session and the profile (saved with
    /// force), then ShowGamePlay.
    void PlayGame(const std::string& playerName, const std::string& fishId, const std::string& bladeId,
                  const std::string& mapId);
    /// The profile's selected hero, glove and map again (player name unchanged).
    void Replay();
    /// The next scripted match: its hero from sessionTutorial.FishId at the played
    /// count, else the catalogue's first; the catalogue's first glove and map.
    void RestartGamePlayWithNewSkin();
    /// Requests a match: leaves "GamePlay" for "Main" first when a match is loaded,
    /// counts it, pre-rolls the bots, then loads "GamePlay", or, past the scripted
    /// matches (or with AB_Matching) and with a network, opens the match-making
    /// screen first and the match is Online.
    void ShowGamePlay();
    /// Loads "GamePlay"; the match controller takes over there.
    void StartLoadGamePlay();
    /// Loads "Main", then closes every panel and opens the selection screen.
    void Home();
    /// As Home, with the selection screen on its shop view.
    void Shop();

    // --- stepwise routines ------------------------------------------------------
    eng::Routine IServiceProcessing();
    eng::Routine ICheckRemoteConfig();
    /// Loads `sceneName` in the background, polls once per frame until done, waits
    /// for the end of that frame, then calls `onComplete` (when given).
    eng::Routine ILoadScene(std::string sceneName, std::function<void()> onComplete = {});

protected:
    void Start() override;
    void Update() override;

private:
    /// The floor's creep across a wait: from `from` to `to` over `seconds` of real time.
    struct FloorRamp {
        float from = 0, to = 0;
        double start = 0, seconds = 1;
    };
    void Floor(float value);
    /// Creeps the floor from where it is to `to` over the next `seconds` of real time
    /// (until the next Floor or Creep).
    void Creep(float to, double seconds);
    /// Waits `seconds` of real time and books them as one of the design's pauses; the
    /// floor creeps towards `creepTo` meanwhile.
    eng::Routine DesignedPause(float seconds, float creepTo);
    void OpenScreen(bool shopView);
    void LoadThen(const std::string& sceneName, std::function<void()> onComplete);
    bool HasNetwork() const { return NetworkReachable && NetworkReachable(); }

    /// The progression track's start: ProgressionMapManager::Init (the track is read
    /// and the profile's current step set up or moved on).
    void StartProgressionTrack();
    /// Before every match: the track moves on past a step the last match completed.
    void RefreshProgressionStatus();

    // Places where services the game does not have yet plug in.
    /// The tracking-consent prompt (ATTService.Init) plugs in here.
    void StartTrackingConsent() {}
    /// The social SDK's initialisation (with a completion handler that does nothing)
    /// plugs in here.
    void StartSocialSdk() {}
    /// The advertising service's start: AdsMediationManager.Init.
    void StartAdvertising();
    /// Haptics: AudioController.InitHaptic (a short rumble where a pad can).
    void StartHaptics();
    /// The online path of a match request: the match becomes Online, the location is
    /// refreshed, every panel closes and OpenMatchMaking shows the match-making
    /// screen with StartLoadGamePlay as its completion. True when it took over the
    /// rest of the request; false (the match stays Offline) without OpenMatchMaking.
    bool ShowMatchMaking();

    bool bootFinished = false;
    std::optional<FloorRamp> ramp;
};

}  // namespace gb
