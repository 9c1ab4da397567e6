// Fills a match with opponents and keeps them coming: the opening bot when the match
// becomes ready, the map's line-up one bot every SpawnBotInterval seconds of play,
// a replacement at once for a dead bot while the field is thin (the respawn
// threshold), a boss on every sixth kill of the player, small clones for bosses that
// have the clone skill, and bots hidden in grass. It chooses each bot's hero, glove,
// level record, AI profile, name and country.
//
// One per match scene, published through `Instance` (set in Awake, cleared in
// OnDestroy). Bots come from the shared pool "bot" (kBotPool); when the pool does not
// exist yet and `BotTemplate` is set, the manager creates it at Awake. Bot ids start
// at 100 (the player is 0).
//
// `CurBot` is the count the spawning decisions use: +1 for the opening bot, every
// line-up bot and every respawn; −1 for every death of any bot, bosses and clones
// included (bosses and clones never raise it). A bot that cannot be created (no hero
// at all, no pool) gives its count back, so a broken catalogue cannot hang a spawn
// loop.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/config/BotConfigs.h"
#include "game/config/Enums.h"
#include "game/config/RemoteConfigData.h"
#include "game/fish/FishTypes.h"
#include "game/match/MatchBots.h"

namespace gb {

class BotController;
class FishBehavior;
class GamePlayManager;
class UIGamePlay;
class UIMap;

class BotManager : public eng::Copied<BotManager>, public MatchBots {
public:
    /// The live manager; per thread, like GamePlayManager::Instance.
    static inline thread_local BotManager* Instance = nullptr;
    /// Name of the pool bots are taken from.
    static constexpr const char* kBotPool = "bot";
    /// The first bot id.
    static constexpr int kFirstBotId = 100;
    /// A boss comes on every multiple of this many player kills.
    static constexpr int kKillsPerBoss = 6;

    /// The bot count used for spawning decisions (see the file comment).
    int CurBot = 0;
    /// The next bot id.
    int botIndex = kFirstBotId;
    /// The live bots by id.
    std::map<int, eng::Ref<BotController>> botList;
    /// Names not yet in use in this match.
    std::vector<NameInfo> botNameList;
    std::vector<std::string> bossNameList;
    int bossNameIndex = 0;
    /// The player's kill count, as last reported.
    int playerKillCount = 0;
    /// Scene settings: line-up spawning and boss spawning are on.
    bool enableBot = true;
    bool enableBoss = true;
    /// Scene setting: the template of the pool "bot" (an object with a BotController,
    /// its body and renderer). Null: the pool must exist already.
    eng::GameObject* BotTemplate = nullptr;
    /// How many bots the pool makes up front when the manager creates it.
    int botPoolInitialSize = 12;
    /// Handed in by the composition root: the HUD that plays the boss's arrival, and
    /// the minimap the bots show on (set once the HUD has taken it; null before).
    eng::Ref<UIGamePlay> Hud;
    eng::Ref<gb::UIMap> Minimap;
    /// The match's random source (levels, heroes, gloves, names and profiles of the
    /// bots it makes), handed in by the scene's builder with the match controller's;
    /// it must outlive the manager. Null: a source of the manager's own.
    eng::Random* random = nullptr;

    /// The damage share of this match's line-up (MapConfig::botDamagePercent), taken
    /// when the match becomes ready so that every bot of the match, respawns
    /// included, deals the same share whatever the profile learns meanwhile.
    int lineupDamagePercent = 100;

    /// The bosses of this match (not their clones): ids of those that came, and how
    /// many of them the player brought down. Read by the simulator's statistics.
    std::vector<int> bossIds;
    int bossesBeaten = 0;
    /// Diagnostic counters of the calls the match controller makes.
    int visibilityUpdates = 0, movedAway = 0, cleared = 0;

    BotManager() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&BotManager::enableBot, &BotManager::enableBoss, &BotManager::BotTemplate,
                               &BotManager::botPoolInitialSize);
    }

    /// Spawns bots with the first AI profile until `CurBot` reaches `numberStartBot`
    /// (only with `enableBot`).
    void InitBotWithRandomStar(int numberStartBot);
    /// Creates bot `id` with `aiProfile` at `position` (the zero vector: a random point
    /// outside the camera's view and clear of the fire, RandomFishSpawnPoint), registers it in `botList` and with the match
    /// controller. Null when no bot could be made (logged).
    BotController* CreateBot(int id, const AIProfile& aiProfile, eng::Vec3 position);
    /// A coaching target: CreateBot with the first AI profile at `at`, its AI stopped,
    /// 1 of 1 hit points and no start shield, turned to `facing` when given, marked a tutorial bot when
    /// asked. It takes the next bot id rather than the player's id 0 (two fish of one
    /// id would share a ranking entry, and the target's death would remove the player
    /// from the field) and counts in CurBot as an ordinary bot. Null when no bot could
    /// be made.
    BotController* SpawnTutorialTarget(eng::Vec3 at, std::optional<eng::Vec2> facing, bool isTutorialBot);
    /// A small clone of `bossFish` at its position; refused (null) unless it is a boss.
    /// The id counter advances even when refused.
    BotController* CreateCloneBoss(FishBehavior& bossFish);
    /// CreateCloneBoss for the match (a boss's rush skill).
    void AddCloneOf(FishBehavior& boss) override { CreateCloneBoss(boss); }
    /// Called by a dying bot: the count, its name back to the pool, the field, and an
    /// immediate replacement while the field is below the respawn threshold.
    void BotDead(int botID);
    /// Called by a dying bot that the player's hit killed (before BotDead).
    void BotBeatenByPlayer(int botID);
    /// Applies the grass rule to every live bot (every frame of play).
    void UpdateBotVisibility(FishBehavior& player) override;
    /// Bots closer to the player than the camera view's width go to their own random
    /// points outside the view and clear of the fire (the player was revived).
    void MoveBotAwayfromPlayer() override;
    void ClearBot() override;
    int BotsLeft() const override { return CurBot; }

    /// The level record of a new bot: upper = clamp(player kills + ⌊player level × 0.5⌋,
    /// 3, U) with U the number of BotLevels after the scripted first matches and 3
    /// during them; the record at an index drawn from [max(0, upper − 4), upper − 1]
    /// (kept inside the list). Null when there are no level records.
    const BotLevelBase* PickBotLevel() const;
    /// The map configuration for the player's wins: of `mapConfigs.records`, from the
    /// last, the first with winRequired ≤ the profile's WinMatch; else the first
    /// (error "Some thing wrong"); then moved along the list by the player's run of
    /// wins or losses (the form rule, game/config/LineupForm.h). Null when there is
    /// none at all.
    const MapConfig* GetCurrentMapConfig() const;
    /// The respawn record for the elapsed match time: the first whose `time` is greater;
    /// else the first (error "Some thing wrong"); null when there is none.
    const RespawnData* GetCurrentRespawnData() const;
    /// The first AI profile with this id, else the first profile, else a default one.
    AIProfile FindProfile(const std::string& id) const;
    /// A name not in use in this match (the rolled names, refilled when all are used).
    NameInfo GetBotName();
    /// The next boss name, in turn.
    std::string GetBossName();
    /// The developer panel's bot-debug switch, read once per frame.
    bool IsBotDebugOn() const { return botDebugOn; }
    /// The live bots as fish (for the play zone and the minimap).
    std::vector<FishBehavior*> LiveBots() const;

    /// The line-up spawner (started when the match becomes ready).
    eng::Routine ICheckSpawnBots();
    /// The boss sequence of a multiple-of-six kill count.
    eng::Routine IShowBoss();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnPlayerKill(int kill);
    void OnGameStateChanged(GameState state);
    /// Takes a bot object from the pool and initialises it; null when the pool has none.
    BotController* InstanceBot(const BotLevelBase& level, FishBase fishBase, eng::Vec3 position,
                               const AIProfile& profile);
    void Register(int id, BotController& bot);
    void EnsurePool();

    eng::Random& Source() const { return random ? *random : ownRandom; }
    mutable eng::Random ownRandom;
    eng::Ref<GamePlayManager> subscribedTo;  // the match controller we listen to
    eng::ConnectionId killConnection = 0, stateConnection = 0;
    bool botDebugOn = false;
};

}  // namespace gb
