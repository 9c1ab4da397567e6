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
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/audio/AudioController.h"
#include "game/arena/ArenaLoader.h"
#include "game/camera/CameraController.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "game/boot/GameService.h"
#include "game/screens/PointFloating.h"
#include "game/boot/SharedPool.h"
#include "game/screens/UIGamePlay.h"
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

GUIManagerBase* Gui() { return GUIManagerBase::Instance(); }
AudioController* Audio() { return AudioController::Instance(); }
UserDataService* Profile() { return UserDataService::Instance(); }
int TutorialSession() { return GameService::Instance() ? GameService::Instance()->TutorialSession() : -1; }

void BattleEvent(const char* what) { GameAnalytics::Log(GameAnalytics::Battle(MatchStartedCount(), what)); }

}  // namespace

void GamePlayManager::Awake() {
    if (!detail::Registry<GameService>::FindInScenes(true)) {
        eng::log::Error("GamePlayManager: no GameService, loading {}", SceneName::Initial);
        engine().LoadScene(SceneName::Initial);
        return;
    }
    Instance = this;
    energyConnection = Collectable::EnergyRemoved().Connect([this] { EngergyDestroy(); });
}

void GamePlayManager::OnDestroy() {
    EndRefs();  // the fish's contexts and the bots' view of this match end with it
    if (Instance != this) return;
    Collectable::EnergyRemoved().Disconnect(energyConnection);
    Instance = nullptr;
}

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
    if (auto* a = Audio()) a->PlayBgMusic(std::string(SoundName::BattleMusicPrefix) + std::to_string(Source().Range(1, 6)));
    tryFishId.clear();
    PlayerList.clear();
    ranking.Clear();
    const auto& cfg = Tuning();
    const float matchTime = static_cast<float>(TutorialSession() < 0 ? cfg.TimeMatch : cfg.TimeMatchTuutorial);
    timeGamePlay = totalTimeGamePlay = matchTime;
    totalRevive = 0;
    eslapsedGameTime = 0;
    playerDeath.reset();
    ending = EndGameV2::Ending::Death;
    boardFrozen = false;
    boardHeldAfter.reset();
    BuildEnvironment();
    CollectTexts(HPLostTextsParent, HPLostTexts);
    CollectTexts(HPAddTextsParent, HPAddTexts);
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
    if (!EnvironmentManager::Instance) eng::log::Warn("GamePlayManager: the match has no arena");
}

void GamePlayManager::CollectTexts(eng::GameObject* parent, std::vector<PointFloating*>& ring) {
    if (!parent) return;
    ring.clear();
    for (const auto& child : parent->children()) {
        if (auto* t = child->GetComponent<PointFloating>()) ring.push_back(t);
        child->SetActive(false);
    }
}

eng::Routine GamePlayManager::IStartGame() {
    if (BlurBG) BlurBG->SetActive(false);
    CreatePlayer();
    if (Player) {
        Player->SetActive(true);
        Player->SetFishState(FishState::Idle);
    }
    if (auto* g = Gui()) g->CloseAll();
    co_await eng::EndOfFrame();

    if (UIGame) {
        UIGame->SetUpTutorial();
        auto* hud = UIGame;
        co_await eng::WaitUntil([hud] { return hud->IsTutorialDone(); });
    }
    CurState(GameState::ReadyToPlay);
    while (curState != GameState::ReadyToPlay) co_await eng::EndOfFrame();
    ShowUIWithState(GameState::ReadyToPlay);

    if (IsShowTry()) {
        if (std::optional<std::string> id = PickTryHero()) {
            if (auto* p = Profile()) p->AddFishOffer(*id);
            eng::Completion answered;
            OpenOffer(TryAndOffer::PopupType::Try, *id, answered);
            co_await answered;
        }
    }
    if (auto* ads = AdsMediationManager::Instance()) ads->StartCount = true;
    if (auto* a = Audio()) a->PlaySFX(SoundName::BgStartGame);
    if (UIGame) {
        UIGame->onStrikeAction = [this](StrikeData d, std::function<void()> ok) { OnStrikeAction(d, std::move(ok)); };
        UIGame->onChannelingAction = [this](bool on) { OnChannelingAction(on); };
    }
    if (auto* p = Profile()) p->UserData.MatchStarted += 1;
    BattleEvent("start");
    // The score starts with the match: the coaching's targets could not fight back.
    if (Player && Player->Data.Point != 0) {
        Player->Data.Point = 0;
        NotifyPointChanged(Player->Data.Id, 0);
    }
    CurState(GameState::Playing);
}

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

std::optional<std::string> GamePlayManager::PickTryHero() const {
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
    return candidates[static_cast<size_t>(Source().Range(0, static_cast<int>(candidates.size())))];
}

void GamePlayManager::OpenOffer(TryAndOffer::PopupType kind, const std::string& fishId, eng::Completion answered) {
    auto* gui = Gui();
    if (!gui) {
        answered.Complete();
        return;
    }
    eng::Ref<GamePlayManager> self(this);
    TryAndOffer::Data data;
    data.PopupType = kind;
    data.FishId = fishId;
    data.OnClose = [answered] { answered.Complete(); };
    if (kind == TryAndOffer::PopupType::Try)
        data.OnTry = [self, fishId, answered] {
            if (auto* gm = self.get()) {
                gm->ContinuePlayerWithNewSkin(fishId);
                gm->tryFishId = fishId;
            }
            answered.Complete();
        };
    data.OnUnlock = [self, kind, fishId, answered] {
        auto* ads = AdsMediationManager::Instance();
        if (!ads) {
            answered.Complete();
            return;
        }
        ads->ShowRewardVideoAds("Unlock_Hero", [self, kind, fishId, answered](bool ok) {
            if (ok) {
                if (auto* p = Profile()) {
                    p->UnlockFish(fishId);
                    p->UserData.FishIdSelected = fishId;
                    p->Save(true);
                }
                ChoseFish::lastSelectFishId = fishId;
                if (auto* gm = self.get(); gm && kind == TryAndOffer::PopupType::Try) gm->ContinuePlayerWithNewSkin(fishId);
                if (auto* g = Gui()) g->HideGUI(GUIName::GUI_TryAndOfferHandler);
            }
            answered.Complete();
        });
    };
    gui->ShowGUI(GUIName::GUI_TryAndOfferHandler, {data});
}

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
        if (step < UIGamePlay::CoachedSteps)
            start = env->tutorialPoint ? env->tutorialPoint->transform().Position() : eng::Vec3{};
        else start = env->RandomFishSpawnPoint(false);
    }
    FishBase identity;
    identity.Id = 0;
    identity.Name = ChoseFish::PlayerNameOf(session.PlayerName);
    identity.CountryCode = country;
    identity.FishData = std::move(*hero);
    identity.BladeData = glove.value_or(BladeData{});
    Player->Manager = this;
    Player->Hud = UIGame;
    Player->Init(std::move(identity), start, this);
    Player->SetActive(false);
    if (auto* cam = CameraController::Instance) cam->FollowPlayer();
    AddPlayer(0, *Player);
    Player->UpdateEnergy(Player->MaxEnergy);
}

void GamePlayManager::ContinuePlayerWithNewSkin(const std::string& fishId) {
    std::optional<FishData> hero = HeroForMatch(fishId);
    if (Player && hero) Player->Continue(std::move(*hero));
}

// --- per frame --------------------------------------------------------------------

void GamePlayManager::Update() {
    if (curState != GameState::Playing && curState != GameState::End) return;
    if (!Player) return;
    if (curState == GameState::Playing) {
        const bool joystickShown = UIGame && UIGame->UIJoystick && UIGame->UIJoystick->activeInHierarchy();
        if (joystickShown && UIGame->Joystick) Player->SetMove(UIGame->Joystick->Direction(), UIGame->Joystick->IsHeld());
        else Player->Stop();
        CreateEnergy();
    }
    if (curState == GameState::End) return;
    const float dt = engine().time().deltaTime;
    timeGamePlay -= dt;
    eslapsedGameTime += dt;
    if (UIMap) UIMap->UpdatePlayerLocaltion(*Player);
    if (MatchBots* bots = Bots.get()) bots->UpdateBotVisibility(*Player);

    if (enableTimeCoolDown) {
        if (UIGame) UIGame->UpdateTimeSurvive(std::max(0.0f, timeGamePlay));
        if (timeGamePlay <= 0) {
            timeGamePlay = 0;
            ending = EndGameV2::Ending::ClockEnded;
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
        ending = EndGameV2::Ending::LastStanding;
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

// --- HUD hand-offs ------------------------------------------------------------------

PointFloating* GamePlayManager::GetHPLostPointFloating() {
    if (HPLostTexts.empty()) return nullptr;
    currentHPLostIndex = (currentHPLostIndex + 1) % static_cast<int>(HPLostTexts.size());
    return HPLostTexts[static_cast<size_t>(currentHPLostIndex)];
}

PointFloating* GamePlayManager::GetHPAddPointFloating() {
    if (HPAddTexts.empty()) return nullptr;
    currentHPAddIndex = (currentHPAddIndex + 1) % static_cast<int>(HPAddTexts.size());
    return HPAddTexts[static_cast<size_t>(currentHPAddIndex)];
}

void GamePlayManager::UpdatePlayerEnergy(float current, float max) {
    if (UIGame) UIGame->UpdateEnergy(current, max);
}

void GamePlayManager::UpdatePlayerKill(int kill) {
    if (UIGame) UIGame->UpdateKill(kill);
    PlayerUpdateSkillAction.Emit(kill);
}

void GamePlayManager::PlayMultiKillEffect(int streak) {
    const int n = static_cast<int>(MultiKillEffects.size());
    if (n == 0) return;
    const int index = std::min(n + 1, streak) - 2;
    for (int i = 0; i < n; ++i)
        if (MultiKillEffects[static_cast<size_t>(i)]) MultiKillEffects[static_cast<size_t>(i)]->SetActive(i == index);
}

void GamePlayManager::OnStrikeAction(StrikeData strikeData, std::function<void()> successAction) {
    // Only a running match takes strikes (not one whose clock has just ended).
    if (curState != GameState::Playing) return;
    if (!Player || !Player->IsAbleToStrike(strikeData.strikeType)) return;
    Player->Strike(strikeData);
    if (successAction) successAction();
}

void GamePlayManager::OnChannelingAction(bool enable) {
    if (Player) Player->Channeling(enable);
}

void GamePlayManager::ShowUIWithState(GameState state) {
    (void)state;
    if (UIGame) {
        UIGame->gameObject()->SetActive(true);
        UIGame->ShowInputBtn(true);
    }
    if (UIRanking) UIRanking->gameObject()->SetActive(true);
    if (UITutorial) UITutorial->SetActive(false);
    if (auto* g = Gui()) {
        g->ShowGUI(GUIName::GUI_UIMapHandler);
        if (auto* map = dynamic_cast<gb::UIMap*>(g->GetGUI(GUIName::GUI_UIMapHandler))) UIMap = map;
    }
    ToggleUIInput(DevSwitch("GameConfig_EnableUI", 1));
}

void GamePlayManager::ToggleUIInput(bool isOn) {
    const float alpha = isOn ? 1.0f : 0.0f;
    if (UIGame) UIGame->SetAlphaInputBtn(alpha);
    if (UIRanking) UIRanking->SetAlphaInputBtn(alpha);
    if (UIMap) UIMap->SetAlpha(alpha);
}

// --- the field and its ranking --------------------------------------------------------

void GamePlayManager::AddPlayer(int id, FishBehavior& fish) {
    if (!PlayerList.count(id)) PlayerList[id] = &fish;
    NotifyPointChanged(id, fish.Data.Point);
}

void GamePlayManager::RemovePlayer(int id) {
    PlayerList.erase(id);
    FinishRanking(ranking.Remove(id));
}

std::vector<FishPoint> GamePlayManager::Ranking(size_t count) const { return ranking.Top(count); }

std::vector<FishPoint> GamePlayManager::PointTableOrder() const { return ranking.TableOrder(); }

void GamePlayManager::NotifyPointChanged(int id, int point) {
    gb::Ranking::Span places{0, ranking.Size()};  // an unknown id only re-tells the board
    if (ranking.Contains(id)) {
        places = ranking.Update(id, point);
    } else if (auto fish = PlayerList.find(id); fish != PlayerList.end() && fish->second) {
        places = ranking.Add(id, point, fish->second->Data.Name);
    }
    FinishRanking(places);
}

void GamePlayManager::FinishRanking(gb::Ranking::Span places) {
    if (boardFrozen) return;  // the field is being cleared: the board keeps the match's end
    // The killing blow's points arrive just after the death: the frame's last word counts.
    if (boardHeldAfter && engine().time().frameCount > *boardHeldAfter) return;
    const int playerId = Player ? Player->Data.Id : 0;
    for (size_t i = places.first; i < places.last && i < ranking.Size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        const int id = ranking.At(i).fID;
        if (auto fish = PlayerList.find(id); fish != PlayerList.end())
            if (FishBehavior* f = fish->second.get()) f->SetCrown(place);
        if (id == playerId) PlayerRanking = place;
    }
    constexpr size_t kBoardRows = 5;
    if (UIRanking && places.first < kBoardRows) UIRanking->UpdateRanking(Ranking(kBoardRows));
    if (UIRanking && ranking.Contains(playerId) && PlayerRanking > 0 &&
        static_cast<size_t>(PlayerRanking) <= ranking.Size())
        UIRanking->UpdatePlayerRow(PlayerRanking, ranking.At(static_cast<size_t>(PlayerRanking) - 1));
    if (UIGame) UIGame->UpdateRank(PlayerRanking);
    if (Player) Player->UpdateRanking(PlayerRanking);
}

void GamePlayManager::HoldBoard() {
    if (!boardHeldAfter) boardHeldAfter = engine().time().frameCount;
}

void GamePlayManager::SetPlayerOut(bool out) {
    const int playerId = Player ? Player->Data.Id : 0;
    if (!out) boardHeldAfter.reset();
    if (!ranking.Contains(playerId)) return;
    const gb::Ranking::Span moved = ranking.SetOut(playerId, out);
    // Back in play: everything that moved while the board was held is told again.
    FinishRanking(out ? moved : gb::Ranking::Span{0, ranking.Size()});
}

void GamePlayManager::OnPlayerKilled(const FishBehavior* killer) {
    PlayerDeath death;
    death.frame = engine().time().frameCount;
    death.cause = DeathCauseText(killer == nullptr, killer ? killer->Data.Name : std::string());
    playerDeath = death;
    SetPlayerOut(true);
    HoldBoard();
}

bool GamePlayManager::PanelOverMatch() const {
    GUIManagerBase* g = Gui();
    if (!g) return false;
    for (size_t id = 0; id < g->listHandler.size(); ++id) {
        if (static_cast<int>(id) == GUIName::GUI_UIMapHandler) continue;  // part of the HUD
        GUIHandlerBase* h = g->listHandler[id].get();
        const GUIStatus st = h ? h->Status() : GUIStatus::Invalid;
        if (st == GUIStatus::Showing || st == GUIStatus::Showed || st == GUIStatus::Hiding) return true;
    }
    return false;
}

// --- the match context ------------------------------------------------------------------

FishBehavior* GamePlayManager::PlayerFish() const { return Player; }

void GamePlayManager::ShowFloatingText(PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow) {
    PointFloating* ring = type == PointType::Heal ? GetHPAddPointFloating() : GetHPLostPointFloating();
    if (ring) ring->Init(text, at, follow);
}

// --- the end --------------------------------------------------------------------------

void GamePlayManager::Lose(bool isDead) {
    if (curState != GameState::Playing) return;
    curState = GameState::End;
    if (isDead) ending = EndGameV2::Ending::Death;
    eng::log::Info("Lose {}", TrueFalse(isDead));
    StopMatch(isDead);
}

void GamePlayManager::StopMatch(bool isDead) {
    HoldBoard();
    if (auto* ads = AdsMediationManager::Instance()) ads->StartCount = false;
    if (auto* a = Audio()) a->StopSFX();
    if (auto* cam = CameraController::Instance) cam->UnFollowPlayer();
    if (UIGame) {
        UIGame->StopAllEffect();
        UIGame->ShowInputBtn(false);
    }
    if (isDead && BlurBG) {
        BlurBG->SetActive(true);
        eng::GameObject* blur = BlurBG;
        eng::TweenSystem::Of(engine()).DelayedCall(Tuning().TimeDeadAnim, [blur] { blur->SetActive(false); }, true,
                                                   this, blur->Weak());
    }
    // The HUD stays under what follows, dimmed, its minimap with it.
    const float dimmed = DevSwitch("GameConfig_EnableUI", 1) ? kDimmedHud : 0.0f;
    if (UIGame) UIGame->SetAlphaInputBtn(dimmed);
    if (UIRanking) UIRanking->SetAlphaInputBtn(dimmed);
    if (UIMap) UIMap->SetAlpha(dimmed);
    if (auto* g = Gui()) g->CloseAll(GUIName::GUI_UIMapHandler);
    StartRoutine(ILoseProcess(isDead));
}

bool GamePlayManager::IsShowRevive() const {
    const auto& cfg = Tuning();
    return Remote().AB_Revive && (totalTimeGamePlay - timeGamePlay) > cfg.TimeplayToRevive &&
           totalRevive < cfg.TotalRevivePerMap;
}

eng::Routine GamePlayManager::ILoseProcess(bool isDead) {
    eng::log::Info("ILoseProcess {}", TrueFalse(isDead));
    const auto& cfg = Tuning();
    if (isDead) {
        co_await eng::WaitSeconds(cfg.TimeDeadAnim);
        if (IsShowRevive()) {
            eng::Completion answered;
            auto accepted = std::make_shared<bool>(false);
            RevivePopup::Data data;
            data.OnRevive = [answered, accepted] {
                *accepted = true;
                answered.Complete();
            };
            data.OnSkip = [answered] { answered.Complete(); };
            if (playerDeath) data.Cause = playerDeath->cause;
            if (auto* g = Gui()) g->ShowGUI(GUIName::GUI_ReviveHandler, {data});
            else answered.Complete();
            co_await answered;
            if (*accepted) {
                // The video pays before its panel closes: the match comes back only once
                // nothing covers it any more.
                while (PanelOverMatch()) co_await eng::NextFrame();
                RevivePlayer();
                co_return;
            }
        }
    }
    // Lying dead on a revive skill when the match ended counts as the death it is.
    const bool playerDead = isDead || (Player && Player->isDead);
    if (playerDead && !isDead) eng::log::Info("ILoseProcess: the player was dead when the match ended");
    const int heads = DevSwitchIsOne("GameConfig_EnableHead100") ? 100
                                                            : (Player ? static_cast<int>(Player->listHeadInOrder.size()) : 0);
    const bool afterTutorial = TutorialSession() < 0;
    auto* profile = Profile();
    if (afterTutorial) {
        if (profile) profile->AddFragmentToProgress(heads);
    } else {
        eng::log::Info("Skip for tutorial");
    }
    const bool isWin = !playerDead && PlayerRanking == 1;
    if (afterTutorial && profile) profile->AddLevel(1, heads >= Remote().GamePlayKillIncreaseSpeed);
    if (auto* a = AnalyticService::Instance()) a->LogEventGameResult(isWin);
    if (profile) profile->Save(true);

    if (isWin) {
        eng::log::Info("ILoseProcess isWin ");
        curState = GameState::Win;
        if (profile) profile->UserData.WinMatch += 1;
        co_await eng::WaitSeconds(0.5f);
        if (UIGame) UIGame->StarWinEffect();
        if (auto* a = Audio()) {
            a->StopBgMusic();
            a->PlaySFX(SoundName::Win);
        }
        BattleEvent("win");
        co_await eng::WaitSeconds(2.5f);
    } else {
        BattleEvent("lose");
    }

    eng::Completion adClosed;
    ShowFullAds([adClosed] { adClosed.Complete(); });

    if (!tryFishId.empty()) {
        eng::Completion answered;
        OpenOffer(TryAndOffer::PopupType::Offer, tryFishId, answered);
        co_await answered;
    }
    co_await adClosed;

    ShowEndGame(isWin);
    CurState(GameState::Pausing);
    ClearAll();
}

void GamePlayManager::ShowFullAds(std::function<void()> onClose) {
    auto* ads = AdsMediationManager::Instance();
    const int played = Profile() ? Profile()->UserPlayedCount() : 0;
    const auto& rc = Remote();
    if (ads && rc.IsInterstitialDue(ads->CooldownIntervalAds, played)) {
        ads->ShowInterstitialAds([onClose](bool) { onClose(); });
    } else {
        onClose();
    }
}

void GamePlayManager::RevivePlayer() {
    if (MatchBots* bots = Bots.get()) bots->MoveBotAwayfromPlayer();
    if (Player) Player->Revive(Tuning().ReviveShieldTimeout);
    if (UIGame) UIGame->ResetJoystick();
    totalRevive += 1;
    playerDeath.reset();
    SetPlayerOut(false);
    CurState(GameState::Playing);
    ShowUIWithState(GameState::Playing);
    if (auto* cam = CameraController::Instance) cam->FollowPlayer();
    if (auto* a = Audio()) a->PlaySFX(SoundName::BgStartGame);
}

void GamePlayManager::ReviveFromPassiveSkill() {
    if (Player) Player->Revive(0);
    playerDeath.reset();
    SetPlayerOut(false);
    CurState(GameState::Playing);
    ShowUIWithState(GameState::Playing);
    if (auto* a = Audio()) a->PlaySFX(SoundName::BgStartGame);
}

eng::GameObject* GamePlayManager::EffectParent() {
    if (EnvironmentManager* env = EnvironmentManager::Instance) return env->gameObject();
    return gameObject();
}

void GamePlayManager::CreateCloneBoss(FishBehavior& boss) {
    if (MatchBots* bots = Bots.get()) bots->AddCloneOf(boss);
}

void GamePlayManager::ShowEndGame(bool isWin) {
    eng::log::Info("ShowEndGame {}", TrueFalse(isWin));
    if (auto* s = GameService::Instance()) s->MatchEnded(isWin);
    if (isWin && Player) Player->CloneFish();
    eng::Ref<GamePlayManager> self(this);
    EndGameV2::Data data;
    data.IsWin = isWin;
    data.HowEnded = ending;
    // A fish dead at the end shows where it died and what killed it.
    const bool deadAtEnd = Player && Player->isDead && playerDeath;
    if (deadAtEnd) data.Cause = playerDeath->cause;
    if (Player) {
        ProgressionPlayer p;
        p.Heads = Player->listHeadInOrder;
        p.Kills = Player->CurKill;
        p.Ranking = PlayerRanking;  // the board's place: held since the death or the end
        if (auto* s = GameService::Instance()) {
            p.FishId = s->CurrentSession.FishId;
            p.BladeId = s->CurrentSession.BladeId;
        }
        if (Player->fishRenderer && Player->fishRenderer->blade) p.HeadLimit = Player->fishRenderer->blade->bladeMaxHead;
        data.Player = std::move(p);
    }
    data.OnHome = [self] {
        if (auto* gm = self.get()) gm->ClearAll();
        if (auto* s = GameService::Instance()) s->Home();
    };
    data.OnRetry = [self] {
        if (auto* gm = self.get()) gm->ClearAll();
        if (auto* s = GameService::Instance()) {
            if (s->TutorialSession() <= 0) s->Replay();
            else s->RestartGamePlayWithNewSkin();
        }
    };
    data.OnShop = [self] {
        if (auto* gm = self.get()) gm->ClearAll();
        if (auto* s = GameService::Instance()) s->Shop();
    };
    if (auto* g = Gui()) {
        g->HideGUI(GUIName::GUI_UIMapHandler);  // kept under the revive offer; the match is over now
        g->ShowGUI(GUIName::GUI_EndGameV2Handler, {data});
    }
}

void GamePlayManager::ClearAll() {
    boardFrozen = true;
    if (UIGame) UIGame->ResetAllEvent();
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
