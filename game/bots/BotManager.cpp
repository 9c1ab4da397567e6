/*
 * Decides which opponents enter a match and when, acting on two signals of the match controller: a
 * change to ReadyToPlay starts the opening bot and the line-up routine, and a kill report may
 * start the boss routine. Ordinary spawns go through CreateBot, which picks level, hero, glove and
 * name, while bosses and clones fill in their own record; all of them end in InstanceBot, which
 * takes the object from the pool. A dying bot reports to BotDead, which may call CreateBot again.
 * Callers of CreateBot raise CurBot first and lower it again on null.
 */
#include "game/bots/BotManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/bots/BotController.h"
#include "game/config/GameConfigManager.h"
#include "game/config/LineupForm.h"
#include "game/core/Constants.h"
#include "game/boot/MatchConfig.h"
#include "game/arena/EnvironmentManager.h"
#include "game/match/GamePlayManager.h"
#include "game/arena/PlayZone.h"
#include "game/match/PlayerController.h"
#include "game/audio/AudioController.h"
#include "game/boot/GameService.h"
#include "game/boot/SharedPool.h"
#include "game/profile/UserDataService.h"
#include "game/screens/UIGamePlay.h"

namespace gb {

namespace {

GameConfigManager* Configs() { return GameConfigManager::Instance(); }

// With no match controller the state reads as Ready, so the checks for play below do not pass.
GameState MatchState() { return GamePlayManager::Instance ? GamePlayManager::Instance->CurState() : GameState::Ready; }

// Also the condition the line-up routine waits on. End counts like Playing, so spawning and the
// per-frame work go on in that state.
bool IsPlayingOrEnd() {
    const GameState s = MatchState();
    return s == GameState::Playing || s == GameState::End;
}

// Without a service this gives -1; PickBotLevel takes a negative value to mean that the whole
// level list is open.
int TutorialSession() { return GameService::Instance() ? GameService::Instance()->TutorialSession() : -1; }

bool IsOnline() { return GameService::Instance() && GameService::Instance()->GameplayMode == GameMode::Online; }

}  // namespace

// --- life ---------------------------------------------------------------------------

void BotManager::Awake() {
    Instance = this;
    EnsurePool();
}

void BotManager::OnDestroy() {
    EndRefs();
    Unsubscribe();
    // Another manager may have published itself in the meantime, so the pointer is cleared only
    // while it still names this one.
    if (Instance == this) Instance = nullptr;
}

void BotManager::OnEnable() { Subscribe(); }
void BotManager::OnDisable() { Unsubscribe(); }
// The match controller may be created after this manager: try again once all exist.
void BotManager::Start() { Subscribe(); }

// Runs at Awake and again before each take from the pool, so a shared pool that was not there at
// Awake can still be set up later. The HasPool check makes repeated calls do nothing.
void BotManager::EnsurePool() {
    auto* shared = SharedPool::Instance();
    if (!shared || shared->HasPool(kBotPool) || !BotTemplate) return;
    shared->CreatePool(kBotPool, *BotTemplate, {botPoolInitialSize, 4, 0});
}

// Called from both OnEnable and Start; without a match controller it leaves everything as it was,
// so the later call can succeed. The connected lambdas hold a bare `this`, which is why OnDisable
// and OnDestroy must both disconnect.
void BotManager::Subscribe() {
    GamePlayManager* gm = GamePlayManager::Instance;
    if (!gm) return;
    Unsubscribe();  // never two subscriptions of our own
    killConnection = gm->PlayerUpdateSkillAction.Connect([this](int kill) { OnPlayerKill(kill); });
    stateConnection = gm->OnGameStateChanged.Connect([this](GameState s) { OnGameStateChanged(s); });
    subscribedTo = gm;
    gm->Bots = this;
}

void BotManager::Unsubscribe() {
    // The reference gives null once the controller is gone, and then there is nothing to
    // disconnect from. The ids are reset either way, so a second call has no effect.
    if (GamePlayManager* gm = subscribedTo.get()) {
        gm->PlayerUpdateSkillAction.Disconnect(killConnection);
        gm->OnGameStateChanged.Disconnect(stateConnection);
    }
    subscribedTo = {};
    killConnection = stateConnection = 0;
}

// The damage share must be fixed before InitBotWithRandomStar, because CreateBot scales the hero's
// strikes with it. The opening bot is made at once, while the routine started last holds its bots
// back until play begins.
void BotManager::OnGameStateChanged(GameState state) {
    if (state != GameState::ReadyToPlay) return;
    bossIds.clear();  // a retry is a new match
    bossesBeaten = 0;
    const MapConfig* lineup = GetCurrentMapConfig();
    lineupDamagePercent = lineup ? LineupDamagePercent(*lineup) : 100;
    InitBotWithRandomStar(1);
    StartRoutine(ICheckSpawnBots());
}

void BotManager::OnPlayerKill(int kill) {
    playerKillCount = kill;
    // Zero is a multiple of six as well, so a report of no kills has to be ruled out. Kills 6, 12
    // and 18 each start a boss routine of their own.
    if (kill > 0 && kill % kKillsPerBoss == 0 && enableBoss) StartRoutine(IShowBoss());
}

void BotManager::Update() {
    // Read ahead of the state check, so the switch is also followed outside play.
    botDebugOn = DevSwitch("GameConfig_EnableBotDebug");
    if (!IsPlayingOrEnd()) return;
    auto* env = EnvironmentManager::Instance;
    if (env && env->playZone) env->playZone->CheckPlayZone(LiveBots());
    if (gb::UIMap* map = Minimap.get()) map->UpdatePlayerLocaltion(LiveBots());
}

// References whose bot no longer exists are left out, so the result may be shorter than botList.
// The pointers are bare: use them at once and do not keep them across frames.
std::vector<FishBehavior*> BotManager::LiveBots() const {
    std::vector<FishBehavior*> out;
    out.reserve(botList.size());
    for (const auto& [id, ref] : botList)
        if (BotController* b = ref.get()) out.push_back(b);
    return out;
}

// --- records ------------------------------------------------------------------------

const MapConfig* BotManager::GetCurrentMapConfig() const {
    const auto& rc = Remote();
    if (!rc.mapConfigs || rc.mapConfigs->records.empty()) {
        eng::log::Error("Some thing wrong");
        return nullptr;
    }
    const auto& records = rc.mapConfigs->records;
    const UserDataService* profile = UserDataService::Instance();
    const int wins = profile ? profile->UserData.WinMatch : 0;
    if (LineupByWins(records, wins) < 0) eng::log::Error("Some thing wrong");
    const auto& cfg = Tuning();
    const FormRule rule{cfg.FormLossesBeforeEasing, cfg.FormRungsPerLoss, cfg.FormWinsBeforeTightening};
    // Without a profile the choice is made for zero wins and an empty form. The pointer returned
    // below leads into the remote records, so a caller that waits must copy the record first.
    const int index = LineupIndex(records, wins, profile ? profile->Form() : MatchForm{}, rule);
    return &records[static_cast<size_t>(index)];
}

const RespawnData* BotManager::GetCurrentRespawnData() const {
    const auto& rc = Remote();
    if (!rc.respawn_datas || rc.respawn_datas->records.empty()) {
        eng::log::Error("Some thing wrong");
        return nullptr;
    }
    const float elapsed = GamePlayManager::Instance ? GamePlayManager::Instance->GetEslapsedGameTime() : 0;
    // The comparison is strict. With records at 60 and 120, an elapsed time of 59 gives the first
    // and exactly 60 gives the second; at 120 or later none fits and the first one is used again.
    for (const RespawnData& r : rc.respawn_datas->records)
        if (r.time > elapsed) return &r;
    eng::log::Error("Some thing wrong");
    return &rc.respawn_datas->records.front();
}

// Returned by value, so a bot's profile does not depend on the remote records staying loaded.
AIProfile BotManager::FindProfile(const std::string& id) const {
    const auto& rc = Remote();
    if (!rc.aiProfiles || rc.aiProfiles->records.empty()) {
        eng::log::Error("BotManager: no AI profiles, bots use a default one");
        return AIProfile{};
    }
    for (const AIProfile& p : rc.aiProfiles->records)
        if (p.id == id) return p;
    return rc.aiProfiles->records.front();
}

// The range slides up with kills and player level. With 20 records, player level 7 and 4 kills,
// wanted is 4 + 3 = 7, so upper is 7, lower is 3 and the index is drawn from 3 to 6. The pointer
// leads into the configuration, and CreateBot copies the record.
const BotLevelBase* BotManager::PickBotLevel() const {
    auto* configs = Configs();
    if (!configs || configs->BotLevelConfig.BotLevels.empty()) return nullptr;
    const auto& levels = configs->BotLevelConfig.BotLevels;
    const int count = static_cast<int>(levels.size());
    const int cap = TutorialSession() < 0 ? count : 3;
    const int playerLevel = UserDataService::Instance() ? UserDataService::Instance()->UserData.Level : 1;
    const int wanted = playerKillCount + static_cast<int>(playerLevel * 0.5f);
    // clamp(wanted, 3, cap), read the way the level designers tuned it: 3 is the floor
    // unless the list itself is shorter.
    const int upper = std::max(1, std::min(std::max(wanted, 3), std::max(cap, 1)));
    const int lower = std::max(0, upper - 4);
    // Range leaves out its upper end. The min matters when the list is shorter than the floor of
    // 3: with two records the draw can reach 2, which is brought back to 1.
    const int index = std::min(Source().Range(lower, upper), count - 1);
    return &levels[static_cast<size_t>(index)];
}

// The picked name leaves the list, so its taker owns it until it is pushed back: CreateBot does so
// when no bot results, BotDead when the bot dies. Countries are filled in only for online play;
// otherwise they stay empty.
NameInfo BotManager::GetBotName() {
    if (botNameList.empty()) {
        const bool online = IsOnline();
        if (auto* configs = Configs())
            for (const NameInfo& n : configs->BotNameConfig.botNameList)
                botNameList.push_back({n.Name, online ? n.Country : std::string()});
    }
    if (botNameList.empty()) {
        eng::log::Warn("BotManager: no bot names were rolled for this match");
        return {"Bot", ""};
    }
    const int i = Source().Range(0, static_cast<int>(botNameList.size()));
    NameInfo picked = botNameList[static_cast<size_t>(i)];
    botNameList.erase(botNameList.begin() + i);
    return picked;
}

std::string BotManager::GetBossName() {
    if (bossNameList.empty())
        if (auto* configs = Configs()) bossNameList = configs->BotNameConfig.BossNameList;
    if (bossNameList.empty()) return "Boss";
    // The index is a public field and may not fit the list, so it is checked before use. With
    // three names the turn goes 0, 1, 2 and back to 0.
    if (bossNameIndex < 0 || bossNameIndex >= static_cast<int>(bossNameList.size())) bossNameIndex = 0;
    std::string name = bossNameList[static_cast<size_t>(bossNameIndex)];
    bossNameIndex = (bossNameIndex + 1) % static_cast<int>(bossNameList.size());
    return name;
}

// --- spawning -----------------------------------------------------------------------

void BotManager::InitBotWithRandomStar(int numberStartBot) {
    if (!enableBot) return;
    const AIProfile profile = FindProfile({});
    // The count is raised before the attempt and given back on failure. The break is needed:
    // CurBot would otherwise stay below the target and the loop would never end.
    while (CurBot < numberStartBot) {
        ++CurBot;
        if (!CreateBot(botIndex++, profile, {})) {
            --CurBot;
            break;
        }
    }
}

// Every return of null before the name is drawn leaves no trace; only a failure of InstanceBot has
// a name to give back. CurBot is left to the caller, and the id is used up even on failure.
BotController* BotManager::CreateBot(int id, const AIProfile& aiProfile, eng::Vec3 position) {
    auto* configs = Configs();
    if (!configs) {
        eng::log::Error("BotManager: no data records, no bot {}", id);
        return nullptr;
    }
    const BotLevelBase* levelRecord = PickBotLevel();
    // With no level record at all the bot plays a default one rather than being refused.
    const BotLevelBase level = levelRecord ? *levelRecord : BotLevelBase{};
    const FishDataConfig& catalogue = configs->FishDataConfig;

    std::string heroId = configs->BotLevelConfig.RandomBotId(Source()).value_or(std::string());
    if (DevSwitch("GameConfig_EnablePoppy")) heroId = "Dozir";
    const auto& rc = Remote();
    std::optional<FishData> hero;
    // The remote hero table is asked first when it is loaded, with the catalogue passed along;
    // without it the catalogue answers alone.
    if (!heroId.empty())
        hero = rc.hero_datas ? rc.hero_datas->GetFishByID(heroId, catalogue) : catalogue.GetFishById(heroId);
    if (!hero && !catalogue.FishDatas.empty()) {
        // A bot without a hero would leave a hole in the line-up: play the first hero.
        heroId = catalogue.FishDatas.front().Id;
        eng::log::Error("BotManager: bot hero unavailable, bot {} plays {}", id, heroId);
        hero = rc.hero_datas ? rc.hero_datas->GetFishByID(heroId, catalogue) : std::nullopt;
        if (!hero) hero = catalogue.GetFishById(heroId);
    }
    if (!hero) {
        eng::log::Error("BotManager: the catalogue has no hero, no bot {}", id);
        return nullptr;
    }
    // The glove is looked up under the hero's own id; a hero without one gets a random glove, and
    // an empty catalogue ends in a default record further down.
    std::optional<BladeData> glove = catalogue.GetBladeById(heroId);
    if (!glove) glove = catalogue.RandomBlade(Source());
    // `hero` is this bot's own copy, so scaling it does not add up from bot to bot. At 80 percent
    // a strike of 50 becomes 40, and 100 changes nothing.
    hero->StrikeDamage = hero->StrikeDamage * static_cast<float>(lineupDamagePercent) / 100.0f;
    hero->PowerStrikeDamage = hero->PowerStrikeDamage * static_cast<float>(lineupDamagePercent) / 100.0f;

    const NameInfo name = GetBotName();
    FishBase fish;
    fish.Id = id;
    fish.Name = Tuning().IsDebug ? name.Name + " " + level.Level : name.Name;
    fish.FishData = std::move(*hero);
    fish.BladeData = glove.value_or(BladeData{});
    fish.CountryCode = name.Country;
    BotController* bot = InstanceBot(level, std::move(fish), position, aiProfile);
    if (!bot) {
        botNameList.push_back(name);  // not used after all
        return nullptr;
    }
    Register(id, *bot);
    return bot;
}

// Counted before CreateBot and uncounted on null, like the other spawns. Everything after that
// call adjusts a bot that InitBot has already set up and Register has already announced.
BotController* BotManager::SpawnTutorialTarget(eng::Vec3 at, std::optional<eng::Vec2> facing, bool isTutorialBot) {
    const auto& rc = Remote();
    const AIProfile profile = rc.aiProfiles && !rc.aiProfiles->records.empty() ? rc.aiProfiles->records.front()
                                                                               : AIProfile{};
    ++CurBot;
    BotController* bot = CreateBot(botIndex++, profile, at);
    if (!bot) {
        --CurBot;
        return nullptr;
    }
    bot->StopAI();
    bot->SetHP(1, 1);
    // A target the coaching promises to fall to one strike carries no start shield
    // (a hero's immortality skill would otherwise absorb it).
    bot->importalTimeout = 0;
    bot->RunPassiveSkill(SkillEnum::Immortal10s, false);
    if (facing) bot->SetAngle(*facing);
    bot->isTutorialBot = isTutorialBot;
    return bot;
}

// The common last step for ordinary bots, bosses and clones. It neither registers the bot nor
// touches CurBot; that is the caller's part.
BotController* BotManager::InstanceBot(const BotLevelBase& level, FishBase fishBase, eng::Vec3 position,
                                       const AIProfile& profile) {
    EnsurePool();
    auto* shared = SharedPool::Instance();
    eng::GameObject* go = shared ? shared->Get(kBotPool, true) : nullptr;
    BotController* bot = go ? go->GetComponent<BotController>() : nullptr;
    if (!bot) {
        eng::log::Error("BotManager: the pool \"{}\" gave no bot", kBotPool);
        // An object without a BotController goes back to the pool, so a wrong template does not
        // drain it.
        if (go) shared->Return(go);
        return nullptr;
    }
    go->SetParent(gameObject(), true);
    go->name = fishBase.Name;
    // The zero vector means "no place given", so a bot cannot be put exactly at the origin while
    // an environment manager exists.
    if (position == eng::Vec3{}) {
        if (auto* env = EnvironmentManager::Instance) position = env->RandomFishSpawnPoint(true);
    }
    bot->Manager = this;
    bot->InitBot(level, std::move(fishBase), position, profile, GamePlayManager::Instance);
    return bot;
}

void BotManager::Register(int id, BotController& bot) {
    bot.BotID = id;
    botList[id] = &bot;
    if (auto* gm = GamePlayManager::Instance) gm->AddPlayer(id, bot);
}

void BotManager::BotBeatenByPlayer(int botID) {
    // Only ids recorded by IShowBoss are found here, so beating a clone does not count although
    // its record says IsBoss.
    if (std::find(bossIds.begin(), bossIds.end(), botID) != bossIds.end()) ++bossesBeaten;
}

// The order matters: the profile and name are read from the bot before its entry is erased, and
// the replacement is considered only once the dead bot is off the list, the minimap and the match
// controller. The replacement inherits the dead bot's profile but gets a new id.
void BotManager::BotDead(int botID) {
    --CurBot;
    // The count above drops even for an id that is no longer listed, for example after ClearBot,
    // but such a death brings no replacement.
    auto it = botList.find(botID);
    if (it == botList.end()) return;
    BotController* bot = it->second.get();
    AIProfile profile = bot ? bot->aiProfile : FindProfile({});
    if (bot && !bot->Data.IsBoss) {
        std::string name = bot->CachedName();
        if (Tuning().IsDebug) name = name.substr(0, name.find(' '));
        botNameList.push_back({name, bot->Data.CountryCode});
    }
    botList.erase(it);
    if (gb::UIMap* map = Minimap.get(); map && bot) map->RemovePlayerIcon(*bot);
    if (auto* gm = GamePlayManager::Instance) gm->RemovePlayer(botID);

    const MapConfig* map = GetCurrentMapConfig();
    const RespawnData* respawn = GetCurrentRespawnData();
    if (!map || !respawn) return;
    int64_t total = 0;  // counts come from the server: their sum may pass INT_MAX
    for (const MapAiConfig& e : map->mapAiConfig) total += e.count;
    // The threshold is a percentage of the whole line-up. With a threshold of 50 and a line-up of
    // 20 the limit is 10: a death that leaves 9 bots brings a new one, a death that leaves 10 does
    // not.
    if (respawn->respawn_threshold * static_cast<float>(total) / 100.0f > static_cast<float>(CurBot)) {
        ++CurBot;
        if (!CreateBot(botIndex++, profile, {})) --CurBot;
    }
}

eng::Routine BotManager::ICheckSpawnBots() {
    if (!enableBot) co_return;
    eng::log::Info("Create bot start");
    const MapConfig* found = GetCurrentMapConfig();
    if (!found) co_return;
    const MapConfig map = *found;  // the remote record may be replaced while we wait
    const int maxBot = Tuning().MaxBot;
    for (const MapAiConfig& entry : map.mapAiConfig) {
        int toSpawn = entry.count;
        // A MaxBot of -1 leaves each entry its own count; another value replaces that count and
        // skips entries reached when the field already holds that many.
        if (maxBot != -1) {
            toSpawn = maxBot;
            if (CurBot >= maxBot) continue;
        }
        const AIProfile profile = FindProfile(entry.id);
        eng::log::Info("Profile {}", profile.id);
        for (int i = 0; i < toSpawn; ++i) {
            // Waited for before each bot, not just the first, so the line-up pauses whenever the
            // match leaves play.
            co_await eng::WaitUntil(IsPlayingOrEnd);
            ++CurBot;
            if (!CreateBot(botIndex++, profile, {})) --CurBot;
            co_await eng::WaitSeconds(Tuning().SpawnBotInterval);
        }
    }
}

// The state is tested once, before the siren; the effect and the spawn follow about 3.5 seconds
// later without another test. The configuration and session are fetched after the last wait, so no
// pointer into them is held across one.
eng::Routine BotManager::IShowBoss() {
    if (MatchState() != GameState::Playing) co_return;
    if (auto* audio = AudioController::Instance()) audio->PlaySFX(SoundName::Siren);
    co_await eng::WaitSeconds(0.5f);
    if (UIGamePlay* hud = Hud.get()) hud->StartBossAppearEffect();
    co_await eng::WaitSeconds(3.0f);

    auto* configs = Configs();
    auto* service = GameService::Instance();
    if (!configs || !service) co_return;
    const auto& bossLevels = configs->BotLevelConfig.BossLevels;
    BotLevelBase level;
    if (!bossLevels.empty()) {
        // The kill count is read after the waits, so kills made meanwhile count too. 12 kills give
        // 2 and therefore the record at index 1; counts beyond the list keep the last record.
        const int a = std::clamp(playerKillCount / kKillsPerBoss, 1, static_cast<int>(bossLevels.size()));
        level = bossLevels[static_cast<size_t>(a - 1)];
    }
    const MapData* map = configs->FishDataConfig.GetMapById(service->CurrentSession.MapId);
    if (!map) co_return;
    const std::string bossId = map->BossId;
    std::optional<FishData> hero = configs->FishDataConfig.GetBossById(bossId);
    if (!hero) {
        eng::log::Error("BotManager: no boss record {}", bossId);
        co_return;
    }
    std::optional<BladeData> glove = configs->FishDataConfig.GetBladeById(bossId);
    eng::log::Info("boss ID {}", bossId);

    FishBase fish;
    fish.Id = botIndex++;
    fish.Name = "Boss " + GetBossName();
    if (Tuning().IsDebug) fish.Name += " " + level.Level;
    fish.IsBoss = true;
    fish.CountryCode = "";
    fish.FishData = std::move(*hero);
    fish.BladeData = glove.value_or(BladeData{});
    const int id = fish.Id;
    eng::Vec3 at{};
    if (auto* env = EnvironmentManager::Instance) at = env->RandomFishSpawnPoint(true);
    BotController* boss = InstanceBot(level, std::move(fish), at, FindProfile({}));
    if (!boss) co_return;
    // Does by hand what Register does, because the heads and the scale are to be set before the
    // match controller is told of the boss.
    boss->BotID = id;
    botList[id] = boss;
    bossIds.push_back(id);
    boss->AddFishHeadByGenerate(playerKillCount);
    auto* gm = GamePlayManager::Instance;
    if (gm && gm->Player) boss->AddScale(gm->Player->CurScale * 2);
    if (gm) gm->AddPlayer(id, *boss);
}

BotController* BotManager::CreateCloneBoss(FishBehavior& bossFish) {
    const int id = botIndex++;
    if (!bossFish.Data.IsBoss) return nullptr;
    auto* configs = Configs();
    if (!configs) return nullptr;
    const auto& levels = configs->BotLevelConfig.BotLevels;
    BotLevelBase level;
    if (!levels.empty()) {
        // The max keeps the range from being empty: a setting of 0 draws index 0, and 5 draws 0 to
        // 4, cut to the last record of a shorter list.
        const int drawn = Source().Range(0, std::max(1, Tuning().CloneRushSpawnAILevel));
        level = levels[static_cast<size_t>(std::min(drawn, static_cast<int>(levels.size()) - 1))];
    }
    // A reference into the configuration, so the added skill stays there for later clones. The
    // search keeps it from being added again with each clone.
    FishData& shared = configs->FishDataConfig.CloneSmallBoss;
    if (std::find(shared.Skills.begin(), shared.Skills.end(), SkillEnum::FishClonePassive) == shared.Skills.end())
        shared.Skills.push_back(SkillEnum::FishClonePassive);
    FishBase fish;
    fish.Id = id;
    fish.IsBoss = true;
    fish.Name = bossFish.Data.Name + " Clone";
    fish.CountryCode = bossFish.Data.CountryCode;
    fish.FishData = shared;
    fish.BladeData = configs->FishDataConfig.RandomBlade(Source()).value_or(BladeData{});
    AIProfile profile = FindProfile({});
    const auto& rc = Remote();
    if (rc.aiProfiles && !rc.aiProfiles->records.empty()) {
        const auto& all = rc.aiProfiles->records;
        // Unlike a boss, which takes FindProfile's answer, a clone draws its profile from all the
        // loaded ones.
        profile = all[static_cast<size_t>(Source().Range(0, static_cast<int>(all.size())))];
    }
    BotController* clone = InstanceBot(level, std::move(fish), bossFish.transform().Position(), profile);
    if (!clone) return nullptr;
    Register(id, *clone);
    return clone;
}

// --- the field ------------------------------------------------------------------------

void BotManager::UpdateBotVisibility(FishBehavior& player) {
    ++visibilityUpdates;
    gb::UIMap* map = Minimap.get();
    // Each bot decides whether it is shown, and the minimap icon follows that answer; without a
    // minimap the bots are still updated.
    for (const auto& [id, ref] : botList)
        if (BotController* b = ref.get()) {
            const bool shown = b->UpdateBotVisibility(player);
            if (map) map->UpdateIconVisibility(*b, shown);
        }
}

void BotManager::MoveBotAwayfromPlayer() {
    ++movedAway;
    auto* gm = GamePlayManager::Instance;
    auto* env = EnvironmentManager::Instance;
    if (!gm || !gm->Player || !env) return;
    const eng::Vec3 player = gm->Player->transform().Position();
    const float width = env->CameraBound().width;
    for (const auto& [id, ref] : botList) {
        BotController* b = ref.get();
        if (!b) continue;
        // Measured on the ground plane, so height plays no part. A bot exactly one view width away
        // stays where it is.
        if (eng::Vec2::Distance(b->transform().Position().XZ(), player.XZ()) < width)
            b->TeleportFishToPos(env->RandomFishSpawnPoint(true));
    }
}

void BotManager::ClearBot() {
    ++cleared;
    // Only the references are dropped; the bots are not returned to the pool here, and CurBot
    // keeps its value.
    botList.clear();
}

}  // namespace gb
