// The match controller: one per "GamePlay" scene. It builds the match (arena, the
// player's fish), runs the start-up sequence, drives the per-frame loop (steering,
// food, clock, bot visibility, play zone), keeps the field of fish and their ranking by
// points, stops the match (death or last fish standing, the clock) and decides its
// result. It knows no screen: what happened is told through its signals, and whatever
// shows the match (the match flow of the scene's builder: the HUD, the revive offer,
// the adverts, the hero offer, the end screen) listens. The start's steps that wait
// for the screens (the coaching, the hero trial) hand a MatchHold to their listeners.
//
// States and whether a change notifies OnGameStateChanged: Ready (start, silent) ->
// ReadyToPlay (notified) -> Playing (notified); Lose: Playing -> End (silent);
// revives: End -> Playing (notified); a win: End -> Win (silent, DecideResult); the
// end: End/Win -> Pausing (notified, EndMatch); a timed match running out: Playing ->
// Pausing (notified).
//
// The end. StopMatch tells MatchStopped; when a flow runs the end (flowRunsTheEnd) it
// offers the revive, asks DecideResult once the player is out for good, shows what
// follows and calls EndMatch. Without one, the match decides its result and ends on
// the next frame by itself: no revive offer, nothing waited for.
//
// A timed match (enableTimeCoolDown) whose clock runs out pauses, makes the still copy
// of the player's fish, stops the match as Lose does (StopMatch) and then runs the
// result sequence without a death: a win when the player ranks first. (The continue
// panel is not offered.) The player's fish takes strikes only in Playing (and the
// coaching's before the start; PlayerController).
//
// A dead player is never the winner. A fish lying dead on its revive skill when the
// clock ends or the last bot goes has lost: the match is over, so the pending revive
// (which only acts on a running match) never comes, and the result is that of its
// death (its place then, what killed it, no revive offer). We chose this over holding
// the end until the revive lands because the clock is the match's limit for everyone,
// and an end that waits on one fish's timer would let the board move after time.
//
// The board (its rows, its "#N" row for a player below the five), the HUD's rank, the
// crowns and the end screen read one place: the match's Ranking (points, then a dead
// player below the living fish with as many points, then joining order). The player's
// death and the match's end hold the board at the frame they happen in (the killing
// blow's points, which arrive just after the death, still count): the field goes on
// being ranked, but BoardChanged stops and the player's place keeps what it showed,
// so the end screen's place is the one on the board behind it; a death with no lead is
// never "#1". A revive brings the player back in play and the board up to date.
// Clearing the field no longer re-ranks the board, and its marked row stays the
// player's. The score starts when the match does: points taken
// from the coaching's targets, which cannot fight back, are wiped when the state
// becomes Playing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/config/Enums.h"
#include "game/fish/FishTypes.h"
#include "game/fish/MatchContext.h"
#include "game/match/MatchBots.h"
#include "game/match/MatchOutcome.h"
#include "game/match/Ranking.h"
#include "game/arena/ArenaLoader.h"

namespace gb {

class FishBehavior;
class PlayerController;

/// Implements MatchContext for every fish of its match (handed over at Init).
class GamePlayManager : public eng::Copied<GamePlayManager>, public MatchContext {
public:
    /// The live controller (set in Awake, cleared in OnDestroy). Per thread: the match
    /// of this thread (matches simulated side by side each have one).
    static inline thread_local GamePlayManager* Instance = nullptr;

    /// The player's kill count after every kill.
    eng::Signal<int> PlayerUpdateSkillAction;
    /// Raised by notified state changes (see the file comment).
    eng::Signal<GameState> OnGameStateChanged;
    eng::Signal<eng::Vec3, eng::Vec3> onCameraDataApply;

    /// The player's death while it stands (cleared by a revive): the frame it died in
    /// and what killed it (DeathCauseText).
    struct PlayerDeath {
        int64_t frame = 0;
        std::string cause;
    };

    // What happened, for whatever shows the match (see the file comment). Each is
    // raised at the point of the match where its screens used to be told, so a
    // listener sees the match exactly as it stands then.
    /// Start: the match is set up, before the player is made.
    eng::Signal<> MatchOpening;
    /// The player's fish is made and shown, before the first frame ends.
    eng::Signal<> PlayerPlaced;
    /// Before ReadyToPlay: a listener adds the wait of the coaching.
    eng::Signal<MatchHold&> Coaching;
    /// ReadyToPlay: a listener shows the HUD and adds the wait of a hero trial.
    eng::Signal<MatchHold&> ReadyForPlay;
    /// Just before Playing.
    eng::Signal<> PlayBeginning;
    /// Every frame of Playing, before the bots' visibility: the clock's seconds left.
    eng::Signal<float> ClockTicked;
    /// The player's energy (current, max).
    eng::Signal<float, float> PlayerEnergyChanged;
    /// The field was ranked anew (true: the top five places moved); read Ranking,
    /// PlayerRanking and PlayerBoardRow. Not raised while the board is held.
    eng::Signal<bool> BoardChanged;
    /// A floating number (damage, healing) or the "+points" at a victim (Score).
    eng::Signal<PointType, const std::string&, eng::Vec3, eng::Transform*> FloatingText;
    /// The player's death (before its revive skill decides whether the match goes on).
    eng::Signal<const PlayerDeath&> PlayerDied;
    /// The match stopped (true: by the player's death); see flowRunsTheEnd.
    eng::Signal<bool> MatchStopped;
    /// The player is back in play (true: the revive offer's; false: its revive skill).
    eng::Signal<bool> PlayerRevived;
    /// The result, once decided (DecideResult).
    eng::Signal<const MatchOutcome&> MatchEnded;

    /// Set by a flow that runs what follows MatchStopped and ends the match with
    /// EndMatch (see the file comment).
    bool flowRunsTheEnd = false;

    // Scene references.
    PlayerController* Player = nullptr;
    eng::GameObject* BlurBG = nullptr;
    /// One effect per multi-kill level (index 0: two kills); "playing" = active.
    std::vector<eng::GameObject*> MultiKillEffects;
    bool enableTimeCoolDown = false;
    /// The arena this match is played in, built under the controller at Start. The
    /// scene's builder looks it up once from the map; unset: the built-in arena.
    std::optional<ArenaData> Arena;
    /// The bots of the match; they register when they subscribe to the controller.
    eng::InterfaceRef<MatchBots> Bots;
    /// The source every draw of the match comes from (music, the trial offer, the
    /// arena and its food, every fish): handed in by whoever runs the match, seeded with
    /// the match's seed, and outliving the scene. The bots are handed the same one. Null:
    /// a source of the controller's own (a controller built alone).
    eng::Random* random = nullptr;

    int EnergyCount = 0;
    /// Every fish in the match by id; the player is 0.
    std::map<int, eng::Ref<FishBehavior>> PlayerList;
    /// The player's place, from 1.
    int PlayerRanking = 0;
    float timeGamePlay = 0, totalTimeGamePlay = 0, eslapsedGameTime = 0;
    std::string tryFishId;
    int totalRevive = 0;

    std::optional<PlayerDeath> playerDeath;
    /// How the match ended (set as it ends).
    MatchEnding ending = MatchEnding::Death;

    GamePlayManager() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::make_tuple(&GamePlayManager::enableTimeCoolDown); }

    GameState CurState() const override { return curState; }
    /// An equal value does nothing; otherwise logs "CurState:: <state left>", stores
    /// and raises OnGameStateChanged.
    void CurState(GameState value);

    void UpdatePlayerEnergy(float current, float max);
    void UpdatePlayerKill(int kill);
    /// Plays the effect of a streak (2 kills: the first effect; beyond: the last).
    void PlayMultiKillEffect(int streak);
    /// Ends the match (only from Playing): StopMatch follows.
    void Lose(bool isDead);
    /// Told by the player's fish as it dies, before its revive skill decides whether
    /// the match goes on (`killer` null: the zone).
    void OnPlayerKilled(const FishBehavior* killer);
    /// Lose's teardown, shared with the clock's end: the board is held, sound effects
    /// and the camera stop, the death backdrop shows (`isDead`), MatchStopped is told,
    /// and without a flow the match finishes by itself.
    void StopMatch(bool isDead);
    /// The revive offer is due: AB_Revive, more than TimeplayToRevive seconds played,
    /// fewer than TotalRevivePerMap revives in this match, and the profile on a losing
    /// run of at least ReviveAfterLosses matches (0: any) or on no run yet.
    bool IsShowRevive() const;
    bool IsShowTry() const;
    /// The hero the trial offer proposes, if any (the first video hero not offered
    /// before; all offered: a random one). `drewAmong`, when given, is set to the
    /// number of heroes the random pick chose among (0: no draw).
    std::optional<std::string> PickTryHero(int* drewAmong = nullptr) const;
    /// The trial's hero as a recording of the match holds it: `id`, after the same
    /// draw the pick made among `drewAmong` heroes (0: none), so the match's source goes
    /// on as it did.
    std::string RecordedTryHero(const std::string& id, int drewAmong) const;
    /// The player is out for good: decides the result (a win only alive and first),
    /// enters Win (silently) on a win and tells MatchEnded.
    MatchOutcome DecideResult(bool isDead);
    /// The match is over: Pausing, then the field is cleared.
    void EndMatch();

    void AddPlayer(int id, FishBehavior& fish);
    void RemovePlayer(int id);
    /// Sets a fish's points (id -1: only re-ranks) and re-ranks the field: highest
    /// first, equal points in registration order, a new entry taking the slot of the
    /// most recently removed one.
    void NotifyPointChanged(int id, int point) override;
    /// The ranking entries in the order equal points keep (see NotifyPointChanged).
    std::vector<FishPoint> PointTableOrder() const;
    /// The first `count` places of the ranking, highest first.
    std::vector<FishPoint> Ranking(size_t count = SIZE_MAX) const;
    /// The player's row for the board's "#N" line: its entry at PlayerRanking, while it
    /// is ranked.
    std::optional<FishPoint> PlayerBoardRow() const;

    void EngergyDestroy() { --EnergyCount; }
    void ReviveFromPassiveSkill() override;
    void ClearAll();
    void CreatePlayer();
    void RevivePlayer();
    void ContinuePlayerWithNewSkin(const std::string& fishId);
    float GetEslapsedGameTime() const { return eslapsedGameTime; }

    // MatchContext (the rest above).
    FishBehavior* PlayerFish() const override;
    eng::GameObject* SpawnParent() override { return gameObject(); }
    /// The arena's root; the controller's own object while there is no arena.
    eng::GameObject* EffectParent() override;
    /// Passed on to the bots; nothing without them.
    void CreateCloneBoss(FishBehavior& boss) override;
    void ShowFloatingText(PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow) override;
    eng::Random& Random() override { return Source(); }
    /// The run's services as the controller finds them (null or defaults without them).
    SharedPool* Pools() override;
    void PlaySFX(const std::string& name, float volume) override;
    void HapticHit() override;
    const GamePlayConfig& Tuning() const override;
    const RemoteConfigData& Remote() const override;
    int MatchStartedCount() const override;
    float RushRatio() const override;

    eng::Routine IStartGame();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Random& Source() const { return random ? *random : ownRandom; }
    mutable eng::Random ownRandom;
    void CreateEnergy();
    void BuildEnvironment();
    std::optional<FishData> HeroForMatch(const std::string& fishId) const;
    /// The end with no flow: the result and EndMatch on the next frame (out of the
    /// death's physics callback).
    eng::Routine IFinishAlone(bool isDead);

    GameState curState = GameState::Ready;
    gb::Ranking ranking;
    /// Hands out places [first, last) again and tells the board, the HUD and the player.
    void FinishRanking(gb::Ranking::Span places);
    /// Holds the board from the end of this frame on (see the header's top); the
    /// earliest hold stands.
    void HoldBoard();
    /// Marks the player out of play (dead) or back in; back in also releases the board.
    void SetPlayerOut(bool out);
    /// The frame the board is held after, while it is.
    std::optional<int64_t> boardHeldAfter;
    /// Set when the field is cleared: the board and the HUD keep the match's last values.
    bool boardFrozen = false;
    unsigned long long energyConnection = 0;
};

}  // namespace gb
