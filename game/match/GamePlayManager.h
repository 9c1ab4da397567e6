// The match controller: one per "GamePlay" scene. It builds the match (arena, the
// player's fish), runs the start-up sequence (coaching, the optional hero trial),
// drives the per-frame loop (steering, food, clock, minimap, bot visibility, play
// zone), keeps the field of fish and their ranking by points, and runs the end of a
// match (death or last fish standing, the revive offer, result bookkeeping, the
// interstitial, the hero offer, the end screen).
//
// States and whether a change notifies OnGameStateChanged: Ready (start, silent) ->
// ReadyToPlay (notified) -> Playing (notified); Lose: Playing -> End (silent);
// revives: End -> Playing (notified); a win: End -> Win (silent); the end screen:
// End/Win -> Pausing (notified); a timed match running out: Playing -> Pausing
// (notified).
//
// A timed match (enableTimeCoolDown) whose clock runs out pauses, makes the still copy
// of the player's fish, stops the match as Lose does (StopMatch) and then runs the
// result sequence without a death: a win when the player ranks first. (The continue
// panel is not offered.) Strikes are taken only in Playing.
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
// being ranked, but the board, the HUD and the player's place keep what they showed,
// so the end screen's place is the one on the board behind it; a death with no lead is
// never "#1". A revive brings the player back in play and the board up to date.
// Clearing the field no longer re-ranks the board, and its marked row stays the
// player's. The score starts when the match does: points taken
// from the coaching's targets, which cannot fight back, are wiped when the state
// becomes Playing.
//
// Nothing runs unseen: after a revive is accepted the match stays stopped until the
// last panel over it (the advert and its "Reward earned" close included) has gone.
// Under the revive offer the HUD stays, dimmed, with its minimap.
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
#include "game/match/Ranking.h"
#include "game/arena/ArenaLoader.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/TryAndOffer.h"
#include "game/panels/GUIManagerBase.h"

namespace gb {

class FishBehavior;
class PlayerController;
class PointFloating;
class UIGamePlay;
class UIRanking;
class UIMap;
class UIName;

/// Implements MatchContext for every fish of its match (handed over at Init).
class GamePlayManager : public eng::Copied<GamePlayManager>, public MatchContext {
public:
    /// The live controller (set in Awake, cleared in OnDestroy).
    static inline GamePlayManager* Instance = nullptr;

    /// The player's kill count after every kill.
    eng::Signal<int> PlayerUpdateSkillAction;
    /// Raised by notified state changes (see the file comment).
    eng::Signal<GameState> OnGameStateChanged;
    eng::Signal<eng::Vec3, eng::Vec3> onCameraDataApply;

    // Scene references.
    PlayerController* Player = nullptr;
    UIGamePlay* UIGame = nullptr;
    gb::UIRanking* UIRanking = nullptr;
    eng::GameObject* UITutorial = nullptr;  ///< legacy overlay, kept hidden
    gb::UIMap* UIMap = nullptr;             ///< taken from the minimap panel when shown
    gb::UIName* UIName = nullptr;
    PointFloating* PlayerPointWhenKill = nullptr;
    eng::GameObject* HPLostTextsParent = nullptr;
    eng::GameObject* HPAddTextsParent = nullptr;
    std::vector<PointFloating*> HPLostTexts, HPAddTexts;  ///< collected at start
    int currentHPLostIndex = 0, currentHPAddIndex = 0;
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

    /// The player's death while it stands (cleared by a revive): the frame it died in
    /// and what killed it (DeathCauseText).
    struct PlayerDeath {
        int64_t frame = 0;
        std::string cause;
    };
    std::optional<PlayerDeath> playerDeath;
    /// How the match ended (set as it ends).
    EndGameV2::Ending ending = EndGameV2::Ending::Death;
    /// The HUD's opacity under the revive offer.
    static constexpr float kDimmedHud = 0.4f;

    GamePlayManager() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::make_tuple(&GamePlayManager::enableTimeCoolDown); }

    GameState CurState() const override { return curState; }
    /// An equal value does nothing; otherwise logs "CurState:: <state left>", stores
    /// and raises OnGameStateChanged.
    void CurState(GameState value);

    /// Next text of each ring (the position advances first, wrapping); null when empty.
    PointFloating* GetHPLostPointFloating();
    PointFloating* GetHPAddPointFloating();

    void UpdatePlayerEnergy(float current, float max);
    void UpdatePlayerKill(int kill);
    /// Plays the effect of a streak (2 kills: the first effect; beyond: the last).
    void PlayMultiKillEffect(int streak);
    /// Ends the match (only from Playing): the lose routine follows.
    void Lose(bool isDead);
    /// Told by the player's fish as it dies, before its revive skill decides whether
    /// the match goes on (`killer` null: the zone).
    void OnPlayerKilled(const FishBehavior* killer);
    /// Lose's teardown, shared with the clock's end: the ad counter, sound effects,
    /// camera, HUD effects and input stop, the death backdrop shows (`isDead`), every
    /// panel closes, and ILoseProcess(isDead) starts.
    void StopMatch(bool isDead);
    bool IsShowRevive() const;
    bool IsShowTry() const;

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

    void OnStrikeAction(StrikeData strikeData, std::function<void()> successAction);
    void OnChannelingAction(bool enable);
    void EngergyDestroy() { --EnergyCount; }
    void ReviveFromPassiveSkill() override;
    void ClearAll();
    void CreatePlayer();
    void RevivePlayer();
    void ContinuePlayerWithNewSkin(const std::string& fishId);
    void ShowEndGame(bool isWin);
    void ShowUIWithState(GameState state);
    void ToggleUIInput(bool isOn);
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
    eng::Routine ILoseProcess(bool isDead);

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
    void CollectTexts(eng::GameObject* parent, std::vector<PointFloating*>& ring);
    void ShowFullAds(std::function<void()> onClose);
    /// The hero the trial offer proposes, if any.
    std::optional<std::string> PickTryHero() const;
    std::optional<FishData> HeroForMatch(const std::string& fishId) const;
    /// Opens the hero offer; `answered` completes when the player has answered it (at
    /// once when there is no panel to ask with).
    void OpenOffer(TryAndOffer::PopupType kind, const std::string& fishId, eng::Completion answered);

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
    /// A panel other than the minimap is on screen over the match.
    bool PanelOverMatch() const;
    /// Set when the field is cleared: the board and the HUD keep the match's last values.
    bool boardFrozen = false;
    unsigned long long energyConnection = 0;
};

}  // namespace gb
