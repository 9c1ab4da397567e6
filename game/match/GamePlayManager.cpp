/*
 * Runs one match from the building of its arena to the clearing of the field. Start resets the
 * match's state and launches IStartGame, which places the player, waits on the holds listeners
 * have filled and sets Playing; Update runs the clock, food and zone only from that state. Lose or
 * the clock's end leads to StopMatch, after which DecideResult and EndMatch close the match, or a
 * revive returns it to Playing. Score changes go through the ranking to FinishRanking, which
 * decides whether the board hears of them.
 */
#include "game/match/GamePlayManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/fish/FishBehavior.h"
#include "game/boot/MatchConfig.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "game/match/PlayerController.h"
#include "game/fish/FishRenderer.h"
#include "game/fish/Blade.h"
#include "game/services/AnalyticService.h"
#include "game/audio/AudioController.h"
#include "game/arena/ArenaLoader.h"
#include "game/camera/CameraController.h"
#include "game/boot/GameService.h"
#include "game/boot/SharedPool.h"
#include "game/profile/DevSwitches.h"
#include "game/profile/UserDataService.h"

namespace gb {

namespace {

const char* StateName(GameState s) {
    switch (s) {
        case GameState::Ready: return "Ready";
        case GameState::Tututorial: return "Tututorial";
        case GameState::ReadyToPlay: return "ReadyToPlay";
        case GameState::Playing: return "Playing";
        case GameState::Pausing: return "Pausing";
        case GameState::End: return "End";
        case GameState::Win: return "Win";
    }
    return "?";
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

AudioController* Audio() { return AudioController::Instance(); }
UserDataService* Profile() { return UserDataService::Instance(); }
int TutorialSession() { return GameService::Instance() ? GameService::Instance()->TutorialSession() : -1; }

void BattleEvent(const char* what) { GameAnalytics::Log(GameAnalytics::Battle(MatchStartedCount(), what)); }

}  // namespace

// Claims Instance only when a GameService exists. Without one it loads the initial scene and
// leaves Instance alone. Start and OnDestroy compare Instance with this, so a manager that never
// took over starts no match and disconnects nothing.
void GamePlayManager::Awake() {
    if (!detail::Registry<GameService>::FindInScenes(true)) {
        eng::log::Error("GamePlayManager: no GameService, loading {}", SceneName::Initial);
        engine().LoadScene(SceneName::Initial);
        return;
    }
    Instance = this;
    energyConnection = Collectable::EnergyRemoved(engine()).Connect([this] { EngergyDestroy(); });
}

void GamePlayManager::OnDestroy() {
    EndRefs();  // the fish's contexts and the bots' view of this match end with it
    if (Instance != this) return;
    Collectable::EnergyRemoved(engine()).Disconnect(energyConnection);
    Instance = nullptr;
}

// Stores the new state before telling listeners, so a handler that reads the state, or changes it
// again, works from the new value. Setting the state already held tells nobody.
void GamePlayManager::CurState(GameState value) {
    if (value == curState) return;
    eng::log::Info("CurState:: {}", StateName(curState));
    curState = value;
    OnGameStateChanged.Emit(value);
}

// --- start ------------------------------------------------------------------------

void GamePlayManager::Start() {
    if (Instance != this) return;
    curState = GameState::Ready;
    if (auto* a = Audio())
        a->PlayBgMusic(std::string(SoundName::BattleMusicPrefix) + std::to_string(Source().Range(1, 6)));
    tryFishId.clear();
    PlayerList.clear();
    ranking.Clear();
    const auto& cfg = Tuning();
    const float matchTime = static_cast<float>(TutorialSession() < 0 ? cfg.TimeMatch : cfg.TimeMatchTuutorial);
    // Both start equal and timeGamePlay runs down, so their difference is the time played, which
    // IsShowRevive uses: 180 at the start and 150 left means 30 seconds played.
    timeGamePlay = totalTimeGamePlay = matchTime;
    totalRevive = 0;
    eslapsedGameTime = 0;
    playerDeath.reset();
    ending = MatchEnding::Death;
    boardFrozen = false;
    boardHeldAfter.reset();
    // The arena must exist before IStartGame runs, because CreatePlayer asks
    // EnvironmentManager::Instance for the starting point.
    BuildEnvironment();
    MatchOpening.Emit();
    GameAnalytics::Log("gameplay_show");
    StartRoutine(IStartGame());
}

void GamePlayManager::BuildEnvironment() {
    if (GameService::Instance() && GameConfigManager::Instance()) {
        EnvironmentManager* arena = BuildArena(engine(), Arena ? *Arena : DefaultArenaData(), gameObject());
        arena->random = &Source();
        eng::GameObject* env = arena->gameObject();
        env->SetParent(gameObject(), false);
        env->transform().SetLocalPosition({});
        env->transform().SetLocalScale({1, 1, 1});
    }
    if (EnvironmentManager::Instance && CameraController::Instance)
        EnvironmentManager::Instance->GPCamera = CameraController::Instance->mCamera.get();
    // The match still goes on: CreatePlayer keeps its default start, and Update skips the food and
    // the play zone.
    if (!EnvironmentManager::Instance) eng::log::Warn("GamePlayManager: the match has no arena");
}

// Each hold is filled while its event is emitted, so a listener must add its waits before its
// handler returns. With none added the loop is skipped and the start goes on. The holds live in
// separate blocks, so the second event begins without the first one's waits.
eng::Routine GamePlayManager::IStartGame() {
    if (BlurBG) BlurBG->SetActive(false);
    CreatePlayer();
    if (Player) {
        Player->SetActive(true);
        Player->SetFishState(FishState::Idle);
    }
    PlayerPlaced.Emit();
    co_await eng::EndOfFrame();

    // Each hold's waits run in this routine, one after the other, so the start keeps
    // the frames it took when it waited on the screens itself.
    {
        MatchHold hold;
        Coaching.Emit(hold);
        for (const MatchHold::Wait& w : hold.Waits()) {
            if (w.condition) co_await eng::WaitUntil(w.condition);
            else co_await w.answered;
        }
    }
    CurState(GameState::ReadyToPlay);
    while (curState != GameState::ReadyToPlay) co_await eng::EndOfFrame();
    {
        MatchHold hold;
        ReadyForPlay.Emit(hold);
        for (const MatchHold::Wait& w : hold.Waits()) {
            if (w.condition) co_await eng::WaitUntil(w.condition);
            else co_await w.answered;
        }
    }
    PlayBeginning.Emit();
    if (auto* a = Audio()) a->PlaySFX(SoundName::BgStartGame);
    if (auto* p = Profile()) p->UserData.MatchStarted += 1;
    BattleEvent("start");
    // The score starts with the match: the coaching's targets could not fight back.
    if (Player && Player->Data.Point != 0) {
        // The fish and the ranking each keep the score. Clearing Data.Point alone would leave the
        // coaching's points in the ranking, so it is told of the 0 as well.
        Player->Data.Point = 0;
        NotifyPointChanged(Player->Data.Id, 0);
    }
    // Comes last because Update does nothing before this state, so the clock can't run while the
    // holds above are waiting.
    CurState(GameState::Playing);
}

// Offers on the listed sessions, then at a fixed step past the last one. With sessions 2 and 5 and
// a step of 3, counts 2, 5, 8 and 11 get an offer and 6 doesn't. The last entry is taken as the
// largest, so the list must be ascending. A step of 0 or less ends the offers with the list.
bool GamePlayManager::IsShowTry() const {
    const auto& rc = Remote();
    if (!rc.AB_Offer) return false;
    const auto& sessions = rc.offerInfo.sessions;
    if (sessions.empty()) return false;  // nothing scheduled: no offer
    const int played = Profile() ? Profile()->UserPlayedCount() : 0;
    if (std::find(sessions.begin(), sessions.end(), played) != sessions.end()) return true;
    const int last = sessions.back();
    const int step = rc.offerInfo.stepOutSession;
    return played > last && step > 0 && (played - last) % step == 0;
}

// Prefers a hero not offered before, in catalogue order and without touching the random source.
// Only when all candidates have been offered is one drawn, and drewAmong then reports how many it
// was drawn from; 0 means no draw. A stored unlock status of -1 leaves a hero out, while a missing
// one reads as 0 and keeps it in.
std::optional<std::string> GamePlayManager::PickTryHero(int* drewAmong) const {
    if (drewAmong) *drewAmong = 0;
    auto* configs = GameConfigManager::Instance();
    if (!configs) return std::nullopt;
    std::vector<std::string> candidates;
    for (const FishData& f : configs->FishDataConfig.FishDatas)
        if (f.UnlockBy == UnlockType::VideoReward && GameStore().GetInt(f.Id + "_UnlockStatus", 0) != -1)
            candidates.push_back(f.Id);
    if (candidates.empty()) return std::nullopt;
    const auto* offered = Profile() ? &Profile()->FishOffered() : nullptr;
    for (const auto& id : candidates)
        if (!offered || std::find(offered->begin(), offered->end(), id) == offered->end()) return id;
    if (drewAmong) *drewAmong = static_cast<int>(candidates.size());
    return candidates[static_cast<size_t>(Source().Range(0, static_cast<int>(candidates.size())))];
}

// Repeats the draw PickTryHero made, with the same bound, and throws the result away, so the
// random source moves on as it did when the hero was picked. Pass the drewAmong reported then; 0
// draws nothing.
std::string GamePlayManager::RecordedTryHero(const std::string& id, int drewAmong) const {
    if (drewAmong > 0) (void)Source().Range(0, drewAmong);
    return id;
}

// Returns the hero by value, so the skill added below belongs to this match's copy. The result is
// empty when there are no configs, or when neither the requested hero nor the catalogue's first
// can be had, and callers must check for that.
std::optional<FishData> GamePlayManager::HeroForMatch(const std::string& fishId) const {
    auto* configs = GameConfigManager::Instance();
    if (!configs) return std::nullopt;
    const auto& catalogue = configs->FishDataConfig;
    const auto& rc = Remote();
    std::optional<FishData> hero = rc.hero_datas ? rc.hero_datas->GetFishByID(fishId, catalogue) : std::nullopt;
    if (!hero && !catalogue.FishDatas.empty()) {
        // An unknown hero would leave the match without a player: take the first one.
        const std::string& first = catalogue.FishDatas.front().Id;
        eng::log::Error("CreatePlayer: hero {} unavailable, playing {}", fishId, first);
        hero = rc.hero_datas ? rc.hero_datas->GetFishByID(first, catalogue) : std::nullopt;
        if (!hero) hero = catalogue.GetFishById(first);
    }
    if (hero && std::find(hero->Skills.begin(), hero->Skills.end(), SkillEnum::Immortal10s) == hero->Skills.end())
        hero->Skills.push_back(SkillEnum::FirstPlayImmortal5s);
    return hero;
}

void GamePlayManager::CreatePlayer() {
    auto* service = GameService::Instance();
    auto* configs = GameConfigManager::Instance();
    if (!Player || !service || !configs) {
        eng::log::Error("CreatePlayer: no player fish or services");
        return;
    }
    const SessionData& session = service->CurrentSession;
    eng::log::Info("fish ID {}", session.FishId);
    std::optional<FishData> hero = HeroForMatch(session.FishId);
    if (!hero) {
        eng::log::Error("CreatePlayer: the catalogue has no hero");
        return;
    }
    std::optional<BladeData> glove = configs->FishDataConfig.GetBladeById(session.BladeId);
    if (!glove && !configs->FishDataConfig.BladeDatas.empty()) {
        eng::log::Error("CreatePlayer: glove {} unavailable", session.BladeId);
        glove = configs->FishDataConfig.BladeDatas.front().Clone();
    }
    std::string country;
    if (service->GameplayMode == GameMode::Online)
        if (auto* loc = LocationService::Instance()) country = loc->GetCountryCode();
    eng::Vec3 start{};
    auto* env = EnvironmentManager::Instance;
    const int step = Profile() ? Profile()->UserData.TutorialStep : 0;
    if (env) {
        // Coaching still to play (a first match, or one left during its coaching) starts
        // at the tutorial point: its scripted targets and food are laid out ahead of the
        // fish and need the room the point leaves before the wall.
        if (step < kCoachingMoves)
            start = env->tutorialPoint ? env->tutorialPoint->transform().Position() : eng::Vec3{};
        else start = env->RandomFishSpawnPoint(false);
    }
    FishBase identity;
    identity.Id = 0;
    identity.Name = MatchPlayerName(session.PlayerName);
    identity.CountryCode = country;
    identity.FishData = std::move(*hero);
    identity.BladeData = glove.value_or(BladeData{});
    if (UserDataService* p = Profile()) {
        identity.BodyVariant = p->WornVariant(ShopItemType::Fish, identity.FishData.Id);
        identity.GloveVariant = p->WornVariant(ShopItemType::Blade, identity.BladeData.Id);
    }
    Player->Manager = this;
    Player->Init(std::move(identity), start, this);
    Player->SetActive(false);
    if (auto* cam = CameraController::Instance) cam->FollowPlayer();
    // Must follow Init, because the new ranking row is made from the fish's points and name. The
    // id has to equal identity.Id, as FinishRanking looks for the player by Data.Id.
    AddPlayer(0, *Player);
    Player->UpdateEnergy(Player->MaxEnergy);
}

// Changes the hero of the existing player fish. The worn variant is looked up before Continue,
// since hero is moved into that call and its Id can't be relied on afterwards.
void GamePlayManager::ContinuePlayerWithNewSkin(const std::string& fishId) {
    std::optional<FishData> hero = HeroForMatch(fishId);
    if (!Player || !hero) return;
    UserDataService* p = Profile();
    Player->Data.BodyVariant = p ? p->WornVariant(ShopItemType::Fish, hero->Id) : std::string();
    Player->Continue(std::move(*hero));
}

// --- per frame --------------------------------------------------------------------

void GamePlayManager::Update() {
    if (curState != GameState::Playing && curState != GameState::End) return;
    if (!Player) return;
    // The player's fish has taken its command in its own Update, just before this.
    if (curState == GameState::Playing) CreateEnergy();
    if (curState == GameState::End) return;
    const float dt = engine().time().deltaTime;
    timeGamePlay -= dt;
    eslapsedGameTime += dt;
    ClockTicked.Emit(timeGamePlay);
    if (MatchBots* bots = Bots.get()) bots->UpdateBotVisibility(*Player);

    // The countdown above runs either way; this flag decides whether reaching zero ends the match.
    // With it off, the match ends when no bot is left, a test that isn't made while it is on.
    if (enableTimeCoolDown) {
        if (timeGamePlay <= 0) {
            timeGamePlay = 0;
            ending = MatchEnding::ClockEnded;
            // Leaving Playing makes later frames return at the top of Update, so the end is
            // handled once. EndMatch sets Pausing again, which tells nobody unless DecideResult
            // has made the state Win in between.
            CurState(GameState::Pausing);
            Player->CloneFish();
            Player->StopAll();
            // The clock's end stops the match as a death does: no input, no ad
            // counting, no camera, no HUD effects, no panels.
            StopMatch(false);
            return;
        }
    } else if (MatchBots* bots = Bots.get(); bots && bots->BotsLeft() <= 0) {
        eng::log::Info("BotManager.Instance.CurBot <= 0");
        timeGamePlay = 0;
        ending = MatchEnding::LastStanding;
        Lose(false);
        Player->StopAll();
    }
    if (auto* env = EnvironmentManager::Instance; env && env->playZone) {
        env->playZone->UpdatePlayZone();
        env->playZone->CheckPlayZone(Player);
    }
}

SharedPool* GamePlayManager::Pools() { return SharedPool::Instance(); }
void GamePlayManager::PlaySFX(const std::string& name, float volume) {
    if (auto* a = Audio()) a->PlaySFX(name, volume);
}
void GamePlayManager::HapticHit() {
    if (auto* a = Audio()) a->HapticHit();
}
const GamePlayConfig& GamePlayManager::Tuning() const { return gb::Tuning(); }
const RemoteConfigData& GamePlayManager::Remote() const { return gb::Remote(); }
int GamePlayManager::MatchStartedCount() const { return gb::MatchStartedCount(); }
float GamePlayManager::RushRatio() const {
    const auto* u = UserDataService::Instance();
    return u ? u->GetRushRation() : 1.0f;
}

void GamePlayManager::CreateEnergy() {
    auto* env = EnvironmentManager::Instance;
    auto* shared = SharedPool::Instance();
    if (!env || !shared || !shared->Manager()) return;
    gb::CreateEnergy(*shared->Manager(), Remote(), *env, gameObject(), EnergyCount);
}

// --- what the player's fish reports ----------------------------------------------------

void GamePlayManager::UpdatePlayerEnergy(float current, float max) { PlayerEnergyChanged.Emit(current, max); }

void GamePlayManager::UpdatePlayerKill(int kill) { PlayerUpdateSkillAction.Emit(kill); }

// Shows one effect by streak length and hides the rest. With 4 effects, a streak of 2 gives index
// 0 and 5 gives 3; 9 is capped at 5 and also gives 3. A streak of 1 gives -1, which matches none
// and hides them all.
void GamePlayManager::PlayMultiKillEffect(int streak) {
    const int n = static_cast<int>(MultiKillEffects.size());
    if (n == 0) return;
    const int index = std::min(n + 1, streak) - 2;
    for (int i = 0; i < n; ++i)
        if (MultiKillEffects[static_cast<size_t>(i)]) MultiKillEffects[static_cast<size_t>(i)]->SetActive(i == index);
}

// --- the field and its ranking --------------------------------------------------------

void GamePlayManager::AddPlayer(int id, FishBehavior& fish) {
    // Listed first, because NotifyPointChanged adds a ranking row only for an id it finds in
    // PlayerList. An id already there keeps its fish.
    if (!PlayerList.count(id)) PlayerList[id] = &fish;
    NotifyPointChanged(id, fish.Data.Point);
}

void GamePlayManager::RemovePlayer(int id) {
    PlayerList.erase(id);
    FinishRanking(ranking.Remove(id));
}

std::vector<FishPoint> GamePlayManager::Ranking(size_t count) const { return ranking.Top(count); }

std::vector<FishPoint> GamePlayManager::PointTableOrder() const { return ranking.TableOrder(); }

// PlayerRanking counts from 1, the ranking from 0. The result is empty when the player isn't
// ranked or the remembered place is out of range, such as place 8 in a field of 7.
std::optional<FishPoint> GamePlayManager::PlayerBoardRow() const {
    const int playerId = Player ? Player->Data.Id : 0;
    if (!ranking.Contains(playerId) || PlayerRanking <= 0 || static_cast<size_t>(PlayerRanking) > ranking.Size())
        return std::nullopt;
    return ranking.At(static_cast<size_t>(PlayerRanking) - 1);
}

void GamePlayManager::NotifyPointChanged(int id, int point) {
    gb::Ranking::Span places{0, ranking.Size()};  // an unknown id only re-tells the board
    if (ranking.Contains(id)) {
        places = ranking.Update(id, point);
    } else if (auto fish = PlayerList.find(id); fish != PlayerList.end() && fish->second) {
        places = ranking.Add(id, point, fish->second->Data.Name);
    }
    FinishRanking(places);
}

// Looks for the player only among the places that changed; otherwise PlayerRanking stands. The
// span's end is exclusive: 2 to 5 checks indexes 2, 3 and 4, which are places 3, 4 and 5. The
// event's flag says whether the change begins within the top five rows.
void GamePlayManager::FinishRanking(gb::Ranking::Span places) {
    if (boardFrozen) return;  // the field is being cleared: the board keeps the match's end
    // The killing blow's points arrive just after the death: the frame's last word counts.
    if (boardHeldAfter && engine().time().frameCount > *boardHeldAfter) return;
    const int playerId = Player ? Player->Data.Id : 0;
    for (size_t i = places.first; i < places.last && i < ranking.Size(); ++i)
        if (ranking.At(i).fID == playerId) PlayerRanking = static_cast<int>(i) + 1;
    constexpr size_t kBoardRows = 5;
    BoardChanged.Emit(places.first < kBoardRows);
    if (Player) Player->UpdateRanking(PlayerRanking);
}

// Keeps the first frame it was called in, so StopMatch after OnPlayerKilled doesn't move it. Held
// in frame 100, the board still takes that frame's changes and drops those from 101 on, while the
// ranking underneath keeps changing.
void GamePlayManager::HoldBoard() {
    if (!boardHeldAfter) boardHeldAfter = engine().time().frameCount;
}

void GamePlayManager::SetPlayerOut(bool out) {
    const int playerId = Player ? Player->Data.Id : 0;
    // Lifted before FinishRanking is called below, which would otherwise return early and leave
    // the board as it was at the death.
    if (!out) boardHeldAfter.reset();
    if (!ranking.Contains(playerId)) return;
    const gb::Ranking::Span moved = ranking.SetOut(playerId, out);
    // Back in play: everything that moved while the board was held is told again.
    FinishRanking(out ? moved : gb::Ranking::Span{0, ranking.Size()});
}

// A null killer stands for the zone. The stored death supplies the cause for DecideResult until a
// revive clears it.
void GamePlayManager::OnPlayerKilled(const FishBehavior* killer) {
    PlayerDeath death;
    death.frame = engine().time().frameCount;
    death.cause = DeathCauseText(killer == nullptr, killer ? killer->Data.Name : std::string());
    playerDeath = death;
    SetPlayerOut(true);
    HoldBoard();
    PlayerDied.Emit(death);
}

// --- the match context ------------------------------------------------------------------

FishBehavior* GamePlayManager::PlayerFish() const { return Player; }

void GamePlayManager::ShowFloatingText(PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow) {
    FloatingText.Emit(type, text, at, follow);
}

// --- the end --------------------------------------------------------------------------

void GamePlayManager::Lose(bool isDead) {
    // Only a running match can be lost, so a second report, such as a death just after the last
    // bot fell, changes neither the ending nor the state.
    if (curState != GameState::Playing) return;
    // Written to the field directly, so OnGameStateChanged isn't emitted for End; the news goes
    // out through MatchStopped.
    curState = GameState::End;
    if (isDead) ending = MatchEnding::Death;
    eng::log::Info("Lose {}", TrueFalse(isDead));
    StopMatch(isDead);
}

void GamePlayManager::StopMatch(bool isDead) {
    HoldBoard();
    if (auto* a = Audio()) a->StopSFX();
    if (auto* cam = CameraController::Instance) cam->UnFollowPlayer();
    if (isDead && BlurBG) {
        BlurBG->SetActive(true);
        eng::GameObject* blur = BlurBG;
        eng::TweenSystem::Of(engine()).DelayedCall(
            Tuning().TimeDeadAnim, [blur] { blur->SetActive(false); }, true, this, blur->Weak());
    }
    MatchStopped.Emit(isDead);
    // With flowRunsTheEnd set, nothing here decides the result or clears the field, so
    // DecideResult and EndMatch have to be called from elsewhere. Without it IFinishAlone does
    // both on the next frame.
    if (!flowRunsTheEnd) StartRoutine(IFinishAlone(isDead));
}

bool GamePlayManager::IsShowRevive() const {
    const auto& cfg = Tuning();
    // The revive is a help for a player on a losing run, not a second life for one
    // who is winning: with ReviveAfterLosses set it is offered only once the profile
    // has lost that many ordinary matches in a row (a won match ends the run). A
    // profile with no ordinary match behind it (no run either way) is offered it, so
    // a newcomer meets the offer in its first ordinary match.
    const UserDataService* profile = UserDataService::IsInstanceValid() ? UserDataService::Instance() : nullptr;
    const MatchForm form = profile ? profile->Form() : MatchForm{};
    const bool noRunYet = form.lossStreak <= 0 && form.winStreak <= 0;
    const bool onLosingRun = cfg.ReviveAfterLosses <= 0 || noRunYet || form.lossStreak >= cfg.ReviveAfterLosses;
    // The time test is strict: with TimeplayToRevive at 30, exactly 30 seconds played isn't
    // enough. With ReviveAfterLosses at 2, a run of one loss is refused and two are accepted; 0
    // turns that test off.
    return Remote().AB_Revive && (totalTimeGamePlay - timeGamePlay) > cfg.TimeplayToRevive &&
           totalRevive < cfg.TotalRevivePerMap && onLosingRun;
}

// Call it before EndMatch: it reads the heads and isDead from the player's fish, which ClearAll
// sends back to its pool. The place comes from PlayerRanking, and first place counts as a win only
// for a living player.
MatchOutcome GamePlayManager::DecideResult(bool isDead) {
    // Lying dead on a revive skill when the match ended counts as the death it is.
    const bool playerDead = isDead || (Player && Player->isDead);
    if (playerDead && !isDead) eng::log::Info("ILoseProcess: the player was dead when the match ended");
    MatchOutcome outcome;
    outcome.playerDead = playerDead;
    outcome.heads = DevSwitchIsOne("GameConfig_EnableHead100")
                        ? 100
                        : (Player ? static_cast<int>(Player->listHeadInOrder.size()) : 0);
    outcome.isWin = !playerDead && PlayerRanking == 1;
    outcome.place = PlayerRanking;
    outcome.ending = ending;
    if (Player && Player->isDead && playerDeath) outcome.cause = playerDeath->cause;
    if (outcome.isWin) {
        eng::log::Info("ILoseProcess isWin ");
        curState = GameState::Win;
    }
    MatchEnded.Emit(outcome);
    return outcome;
}

void GamePlayManager::EndMatch() {
    CurState(GameState::Pausing);
    ClearAll();
}

eng::Routine GamePlayManager::IFinishAlone(bool isDead) {
    co_await eng::NextFrame();
    DecideResult(isDead);
    EndMatch();
}

// The order matters: SetPlayerOut releases the held board and refreshes the player's place before
// CurState and PlayerRevived reach their listeners. playerDeath is cleared so that a later result
// can't carry the old cause.
void GamePlayManager::RevivePlayer() {
    if (MatchBots* bots = Bots.get()) bots->MoveBotAwayfromPlayer();
    if (Player) Player->Revive(Tuning().ReviveShieldTimeout);
    totalRevive += 1;
    playerDeath.reset();
    SetPlayerOut(false);
    CurState(GameState::Playing);
    PlayerRevived.Emit(true);
    if (auto* cam = CameraController::Instance) cam->FollowPlayer();
    if (auto* a = Audio()) a->PlaySFX(SoundName::BgStartGame);
}

// Unlike RevivePlayer, this doesn't add to totalRevive, leaves the bots where they are and doesn't
// touch the camera. PlayerRevived carries false to tell the two routes apart.
void GamePlayManager::ReviveFromPassiveSkill() {
    if (Player) Player->Revive(0);
    playerDeath.reset();
    SetPlayerOut(false);
    CurState(GameState::Playing);
    PlayerRevived.Emit(false);
    if (auto* a = Audio()) a->PlaySFX(SoundName::BgStartGame);
}

eng::GameObject* GamePlayManager::EffectParent() {
    if (EnvironmentManager* env = EnvironmentManager::Instance) return env->gameObject();
    return gameObject();
}

void GamePlayManager::CreateCloneBoss(FishBehavior& boss) {
    if (MatchBots* bots = Bots.get()) bots->AddCloneOf(boss);
}

void GamePlayManager::ClearAll() {
    // Set before the fish leave, because RemovePlayer would otherwise change the board and the
    // player's place as the field empties. Start clears it for the next match.
    boardFrozen = true;
    auto field = PlayerList;  // ReturnToPool may change the list
    for (auto& [id, fish] : field)
        if (FishBehavior* f = fish.get()) f->ReturnToPool();
    if (MatchBots* bots = Bots.get()) bots->ClearBot();
    if (Player) {
        RemovePlayer(Player->Data.Id);
        Player->ReturnToPool2();
    }
    if (auto* shared = SharedPool::Instance()) shared->ReturnAll();
}

}  // namespace gb

namespace gb {

// The zone wins over a name. A killer with an empty name gets the general text, so the sentence
// never breaks off after "Killed by".
std::string DeathCauseText(bool byZone, const std::string& killerName) {
    if (byZone) return "Burned in the zone";
    return killerName.empty() ? std::string("Struck down") : "Killed by " + killerName;
}

}  // namespace gb
