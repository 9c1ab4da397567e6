/*
 * Turns the match controller's signals into what the player sees and answers: HUD updates,
 * floating numbers, the hero trial, and the path from a stopped match to a revive or the end
 * screen. Attach comes first, as it sets `match` and connects the handlers through which most of
 * the rest is reached. Handlers given a MatchHold can keep the match waiting for the tutorial or
 * an offer. A stop starts the coroutine ILoseProcess, which waits on popups and adverts through
 * eng::Completion objects that their callbacks complete. Those callbacks reach the flow and the
 * controller through eng::Ref, since either may be gone when a button is pressed.
 */
#include "game/session/MatchFlow.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioController.h"
#include "game/boot/GameService.h"
#include "game/bots/BotManager.h"
#include "game/core/Constants.h"
#include "game/fish/Blade.h"
#include "game/fish/FishRenderer.h"
#include "game/boot/MatchConfig.h"
#include "game/match/GamePlayManager.h"
#include "game/panels/GUIManagerBase.h"
#include "game/profile/DevSwitches.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/PointFloating.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/UIGamePlay.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"

namespace gb {

namespace {

const char* FlowTrueFalse(bool b) { return b ? "True" : "False"; }
GUIManagerBase* FlowGui() { return GUIManagerBase::Instance(); }
UserDataService* FlowProfile() { return UserDataService::Instance(); }
void FlowBattleEvent(const char* what) { GameAnalytics::Log(GameAnalytics::Battle(MatchStartedCount(), what)); }

/// Connects `handler` to `signal` for as long as `self` lives.
template <typename... Args, typename F>
void Listen(eng::Signal<Args...>& signal, MatchFlow* self, F handler) {
    // Nothing disconnects the slot here: once the flow is gone the ref yields null and the slot
    // does nothing. That check is what lets the handlers in Attach capture a raw `this`.
    eng::Ref<MatchFlow> ref(self);
    signal.Connect([ref, handler](Args... args) {
        if (ref.get()) handler(args...);
    });
}

}  // namespace

void MatchFlow::Attach(GamePlayManager& gm) {
    match = &gm;
    // ILoseProcess calls EndMatch itself, once the offers and the advert are over.
    gm.flowRunsTheEnd = true;
    // Needs the controller's Player to be set before Attach; one set later would not get its Hud
    // from here.
    if (gm.Player) gm.Player->Hud = this;
    Listen(gm.MatchOpening, this, [this] {
        CollectTexts(HPLostTextsParent, HPLostTexts);
        CollectTexts(HPAddTextsParent, HPAddTexts);
    });
    Listen(gm.PlayerPlaced, this, [] {
        if (auto* g = FlowGui()) g->CloseAll();
    });
    // The hold polls the HUD until the tutorial is done. Without a HUD no condition is added, so
    // this handler does not delay play.
    Listen(gm.Coaching, this, [this](MatchHold& hold) {
        if (!UIGame) return;
        UIGame->SetUpTutorial();
        UIGamePlay* hud = UIGame;
        hold.UntilTrue([hud] { return hud->IsTutorialDone(); });
    });
    // The HUD comes up first, then the trial popup over it; OfferTrial adds to the hold only if it
    // has a hero to offer.
    Listen(gm.ReadyForPlay, this, [this](MatchHold& hold) {
        ShowUIWithState(GameState::ReadyToPlay);
        OfferTrial(hold);
    });
    Listen(gm.PlayBeginning, this, [] {
        if (auto* ads = AdsMediationManager::Instance()) ads->StartCount = true;
    });
    Listen(gm.ClockTicked, this, [this](float timeLeft) {
        // UIMap is picked up in ShowUIWithState, so ticks before that skip the minimap.
        if (UIMap && match->Player) UIMap->UpdatePlayerLocaltion(*match->Player);
        // The last step can overshoot the end: a time left of -0.01 is shown as 0.
        if (match->enableTimeCoolDown && UIGame) UIGame->UpdateTimeSurvive(std::max(0.0f, timeLeft));
    });
    Listen(gm.PlayerEnergyChanged, this, [this](float current, float max) {
        if (UIGame) UIGame->UpdateEnergy(current, max);
    });
    Listen(gm.PlayerUpdateSkillAction, this, [this](int kill) {
        if (UIGame) UIGame->UpdateKill(kill);
    });
    Listen(gm.BoardChanged, this, [this](bool topChanged) { ShowBoard(topChanged); });
    Listen(gm.FloatingText, this,
           [this](PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow) {
               ShowFloatingText(type, text, at, follow);
           });
    Listen(gm.MatchStopped, this, [this](bool isDead) { OnMatchStopped(isDead); });
    // Brings back the HUD that OnMatchStopped dimmed and whose input buttons it hid. The joystick
    // is reset only for a revive that came from the offer.
    Listen(gm.PlayerRevived, this, [this](bool fromOffer) {
        if (fromOffer && UIGame) UIGame->ResetJoystick();
        ShowUIWithState(GameState::Playing);
    });
}

void MatchFlow::OnDestroy() { EndRefs(); }

void MatchFlow::ShowInk() {
    if (UIGame) UIGame->StartInkEffect();
}

// --- the HUD ----------------------------------------------------------------------------

void MatchFlow::CollectTexts(eng::GameObject* parent, std::vector<PointFloating*>& ring) {
    // A null parent leaves the ring as it was. Otherwise the ring is rebuilt from scratch, so a
    // second call does not list a text twice, and each child is switched off, even one without a
    // PointFloating.
    if (!parent) return;
    ring.clear();
    for (const auto& child : parent->children()) {
        if (auto* t = child->GetComponent<PointFloating>()) ring.push_back(t);
        child->SetActive(false);
    }
}

PointFloating* MatchFlow::GetHPLostPointFloating() {
    if (HPLostTexts.empty()) return nullptr;
    // Steps round the ring before reading: with 4 texts, index 2 gives 3, then (3 + 1) % 4 = 0. A
    // burst longer than the ring takes over the oldest text, even if it is still on show.
    currentHPLostIndex = (currentHPLostIndex + 1) % static_cast<int>(HPLostTexts.size());
    return HPLostTexts[static_cast<size_t>(currentHPLostIndex)];
}

PointFloating* MatchFlow::GetHPAddPointFloating() {
    if (HPAddTexts.empty()) return nullptr;
    currentHPAddIndex = (currentHPAddIndex + 1) % static_cast<int>(HPAddTexts.size());
    return HPAddTexts[static_cast<size_t>(currentHPAddIndex)];
}

void MatchFlow::ShowFloatingText(PointType type, const std::string& text, eng::Vec3 at, eng::Transform* follow) {
    // Score has a single text of its own, so a new score replaces the one before. Types other than
    // Score and Heal share the ring of lost health.
    if (type == PointType::Score) {
        if (PlayerPointWhenKill) PlayerPointWhenKill->Init(text, at, follow);
        return;
    }
    PointFloating* ring = type == PointType::Heal ? GetHPAddPointFloating() : GetHPLostPointFloating();
    if (ring) ring->Init(text, at, follow);
}

void MatchFlow::ShowBoard(bool topChanged) {
    constexpr size_t kBoardRows = 5;
    // The top five rows are rebuilt only when they changed; the player's own row and place are
    // refreshed on each call, as they can move while the top stands still.
    if (UIRanking && topChanged) UIRanking->UpdateRanking(match->Ranking(kBoardRows));
    if (std::optional<FishPoint> row = match->PlayerBoardRow(); UIRanking && row)
        UIRanking->UpdatePlayerRow(match->PlayerRanking, *row);
    if (UIGame) UIGame->UpdateRank(match->PlayerRanking);
}

// The state makes no difference: ReadyToPlay and Playing give the same HUD.
void MatchFlow::ShowUIWithState(GameState state) {
    (void)state;
    if (UIGame) {
        UIGame->gameObject()->SetActive(true);
        UIGame->ShowInputBtn(true);
    }
    if (UIRanking) UIRanking->gameObject()->SetActive(true);
    if (UITutorial) UITutorial->SetActive(false);
    if (auto* g = FlowGui()) {
        g->ShowGUI(GUIName::GUI_UIMapHandler);
        // The member UIMap hides the class name here, hence `gb::UIMap`. If the cast fails, the
        // flow and the bots keep the minimap pointer they had.
        if (auto* map = dynamic_cast<gb::UIMap*>(g->GetGUI(GUIName::GUI_UIMapHandler))) {
            UIMap = map;
            if (BotManager* bots = Bots.get()) bots->Minimap = map;
        }
    }
    // Runs last so that the minimap found just above gets its alpha too. It also undoes the
    // dimming of a stopped match.
    ToggleUIInput(DevSwitch("GameConfig_EnableUI", 1));
}

void MatchFlow::ToggleUIInput(bool isOn) {
    // Hides by alpha alone; the objects stay active.
    const float alpha = isOn ? 1.0f : 0.0f;
    if (UIGame) UIGame->SetAlphaInputBtn(alpha);
    if (UIRanking) UIRanking->SetAlphaInputBtn(alpha);
    if (UIMap) UIMap->SetAlpha(alpha);
}

// --- the hero trial and offer -------------------------------------------------------------

void MatchFlow::OfferTrial(MatchHold& hold) {
    if (!match->IsShowTry()) return;
    int drew = 0;
    std::optional<std::string> id = PickTrial ? PickTrial() : match->PickTryHero(&drew);
    // Reported even when no hero was picked. `drew` stays 0 when PickTrial made the choice.
    if (TrialPicked) TrialPicked(id, drew);
    if (!id) return;
    // The hero is noted as offered before the popup opens, so it counts whatever the answer.
    if (auto* p = FlowProfile()) p->AddFishOffer(*id);
    eng::Completion answered;
    OpenOffer(TryAndOffer::PopupType::Try, *id, answered);
    hold.Until(answered);
}

// Someone waits on `answered`: the match's hold for a trial, ILoseProcess for the closing offer.
// Each way out of the popup therefore has to complete it, or the match would stay stuck; with no
// panel manager it is completed at once.
void MatchFlow::OpenOffer(TryAndOffer::PopupType kind, const std::string& fishId, eng::Completion answered) {
    auto* gui = FlowGui();
    if (!gui) {
        answered.Complete();
        return;
    }
    eng::Ref<GamePlayManager> gmRef(match);
    eng::Ref<MatchFlow> self(this);
    TryAndOffer::Data data;
    data.PopupType = kind;
    data.FishId = fishId;
    data.OnClose = [self, answered] {
        if (auto* f = self.get()) f->Tell(RecordedAnswer::Kind::OfferClosed);
        answered.Complete();
    };
    if (kind == TryAndOffer::PopupType::Try)
        data.OnTry = [self, gmRef, fishId, answered] {
            if (auto* f = self.get()) f->Tell(RecordedAnswer::Kind::TrialTaken);
            if (auto* gm = gmRef.get()) {
                gm->ContinuePlayerWithNewSkin(fishId);
                // Remembered for the end of the match, where ILoseProcess offers this hero to
                // keep. Unlocking in the trial popup leaves it unset, so that path brings no
                // second offer.
                gm->tryFishId = fishId;
            }
            answered.Complete();
        };
    data.OnUnlock = [self, gmRef, kind, fishId, answered] {
        if (auto* f = self.get()) f->TellAdvert("a hero was unlocked with an advert during the match");
        auto* ads = AdsMediationManager::Instance();
        if (!ads) {
            answered.Complete();
            return;
        }
        ads->ShowRewardVideoAds("Unlock_Hero", [gmRef, kind, fishId, answered](bool ok) {
            // Only a paid-out video unlocks and selects the hero. The running fish changes skin
            // just for a trial; in the closing offer the match is already over. A failed video
            // still completes `answered` below.
            if (ok) {
                if (auto* p = FlowProfile()) {
                    p->UnlockFish(fishId);
                    p->UserData.FishIdSelected = fishId;
                    p->Save(true);
                }
                ChoseFish::lastSelectFishId = fishId;
                if (auto* gm = gmRef.get(); gm && kind == TryAndOffer::PopupType::Try)
                    gm->ContinuePlayerWithNewSkin(fishId);
                if (auto* g = FlowGui()) g->HideGUI(GUIName::GUI_TryAndOfferHandler);
            }
            answered.Complete();
        });
    };
    gui->ShowGUI(GUIName::GUI_TryAndOfferHandler, {data});
}

// --- the end ------------------------------------------------------------------------------

void MatchFlow::OnMatchStopped(bool isDead) {
    if (auto* ads = AdsMediationManager::Instance()) ads->StartCount = false;
    if (UIGame) {
        UIGame->StopAllEffect();
        UIGame->ShowInputBtn(false);
    }
    // The HUD stays under what follows, dimmed, its minimap with it.
    const float dimmed = DevSwitch("GameConfig_EnableUI", 1) ? kDimmedHud : 0.0f;
    // With the UI switch off `dimmed` is 0, so a hidden HUD does not reappear when the match
    // stops.
    if (UIGame) UIGame->SetAlphaInputBtn(dimmed);
    if (UIRanking) UIRanking->SetAlphaInputBtn(dimmed);
    if (UIMap) UIMap->SetAlpha(dimmed);
    if (auto* g = FlowGui()) g->CloseAll(GUIName::GUI_UIMapHandler);
    // Started after CloseAll, which would otherwise take down a panel the routine opens.
    StartRoutine(ILoseProcess(isDead));
}

bool MatchFlow::PanelOverMatch() const {
    GUIManagerBase* g = FlowGui();
    if (!g) return false;
    for (size_t id = 0; id < g->listHandler.size(); ++id) {
        if (static_cast<int>(id) == GUIName::GUI_UIMapHandler) continue;  // part of the HUD
        GUIHandlerBase* h = g->listHandler[id].get();
        const GUIStatus st = h ? h->Status() : GUIStatus::Invalid;
        // A panel still hiding counts as covering the match, so a revived player does not return
        // underneath it.
        if (st == GUIStatus::Showing || st == GUIStatus::Showed || st == GUIStatus::Hiding) return true;
    }
    return false;
}

eng::Routine MatchFlow::ILoseProcess(bool isDead) {
    eng::log::Info("ILoseProcess {}", FlowTrueFalse(isDead));
    GamePlayManager* gm = match;
    const auto& cfg = Tuning();
    if (isDead) {
        co_await eng::WaitSeconds(cfg.TimeDeadAnim);
        if (gm->IsShowRevive()) {
            eng::Completion answered;
            // Shared because the popup's data, callbacks included, is copied; a plain local
            // captured by value would change only in the copy.
            auto accepted = std::make_shared<bool>(false);
            RevivePopup::Data data;
            eng::Ref<MatchFlow> self(this);
            data.OnRevive = [self, answered, accepted] {
                if (auto* f = self.get()) f->TellAdvert("the player revived with an advert");
                *accepted = true;
                // Completed after the flag is set, since the waiting routine reads the flag as
                // soon as it resumes.
                answered.Complete();
            };
            data.OnSkip = [self, answered] {
                if (auto* f = self.get()) f->Tell(RecordedAnswer::Kind::ReviveDeclined);
                answered.Complete();
            };
            if (gm->playerDeath) data.Cause = gm->playerDeath->cause;
            // With no panel manager nobody can accept, so the match goes on to its result.
            if (auto* g = FlowGui()) g->ShowGUI(GUIName::GUI_ReviveHandler, {data});
            else answered.Complete();
            co_await answered;
            if (*accepted) {
                // The video pays before its panel closes: the match comes back only once
                // nothing covers it any more.
                while (PanelOverMatch()) co_await eng::NextFrame();
                gm->RevivePlayer();
                // Leaves before a result is decided or progress is added; the next stop starts a
                // fresh ILoseProcess.
                co_return;
            }
        }
    }
    const MatchOutcome outcome = gm->DecideResult(isDead);
    GameService* service = GameService::Instance();
    // A session of 0 or more is a tutorial and earns no fragments, level or form; -1, also used
    // without a service, is a normal match.
    const bool afterTutorial = (service ? service->TutorialSession() : -1) < 0;
    auto* profile = FlowProfile();
    if (afterTutorial) {
        if (profile) profile->AddFragmentToProgress(outcome.heads);
    } else {
        eng::log::Info("Skip for tutorial");
    }
    // The threshold is inclusive: if it were 5, then 5 heads would pass true and 4 false.
    if (afterTutorial && profile) profile->AddLevel(1, outcome.heads >= Remote().GamePlayKillIncreaseSpeed);
    if (afterTutorial && profile) profile->RecordMatchForm(outcome.isWin);
    if (auto* a = AnalyticService::Instance()) a->LogEventGameResult(outcome.isWin);
    if (profile) profile->Save(true);

    if (outcome.isWin) {
        if (profile) profile->UserData.WinMatch += 1;
        co_await eng::WaitSeconds(0.5f);
        if (UIGame) UIGame->StarWinEffect();
        if (auto* a = AudioController::Instance()) {
            a->StopBgMusic();
            a->PlaySFX(SoundName::Win);
        }
        FlowBattleEvent("win");
        // A win holds the screen for 0.5 + 2.5 = 3 seconds before any advert; a loss goes straight
        // on.
        co_await eng::WaitSeconds(2.5f);
    } else {
        FlowBattleEvent("lose");
    }

    eng::Completion adClosed;
    // Not awaited yet: the closing offer may open while the advert is pending, and both must be
    // finished before the end screen. With no advert due, adClosed is already complete when it is
    // awaited.
    ShowFullAds([adClosed] { adClosed.Complete(); });

    if (!gm->tryFishId.empty()) {
        eng::Completion answered;
        OpenOffer(TryAndOffer::PopupType::Offer, gm->tryFishId, answered);
        co_await answered;
    }
    co_await adClosed;

    ShowEndGame(outcome.isWin);
    gm->EndMatch();
}

void MatchFlow::ShowFullAds(std::function<void()> onClose) {
    auto* ads = AdsMediationManager::Instance();
    const int played = FlowProfile() ? FlowProfile()->UserPlayedCount() : 0;
    const auto& rc = Remote();
    if (ads && rc.IsInterstitialDue(ads->CooldownIntervalAds, played)) {
        // The advert's success flag is ignored, so one that fails to show does not block the end
        // screen.
        ads->ShowInterstitialAds([onClose](bool) { onClose(); });
    } else {
        onClose();
    }
}

void MatchFlow::ShowEndGame(bool isWin) {
    eng::log::Info("ShowEndGame {}", FlowTrueFalse(isWin));
    GamePlayManager* gm = match;
    PlayerController* player = gm ? gm->Player : nullptr;
    GameService* service = GameService::Instance();
    if (service) service->MatchEnded(isWin);
    if (isWin && player) player->CloneFish();
    eng::Ref<GamePlayManager> gmRef(gm);
    EndGameV2::Data data;
    data.IsWin = isWin;
    if (gm) data.HowEnded = gm->ending;
    // A fish dead at the end shows where it died and what killed it.
    const bool deadAtEnd = player && player->isDead && gm->playerDeath;
    // `gm` cannot be null here, because `player` was taken from it.
    if (deadAtEnd) data.Cause = gm->playerDeath->cause;
    if (player) {
        ProgressionPlayer p;
        p.Heads = player->listHeadInOrder;
        p.Kills = player->CurKill;
        p.Ranking = gm->PlayerRanking;  // the board's place: held since the death or the end
        if (service) {
            p.FishId = service->CurrentSession.FishId;
            p.BladeId = service->CurrentSession.BladeId;
        }
        // Without a renderer or blade, HeadLimit keeps its default.
        if (player->fishRenderer && player->fishRenderer->blade)
            p.HeadLimit = player->fishRenderer->blade->bladeMaxHead;
        data.Player = std::move(p);
    }
    data.OnHome = [gmRef] {
        // The match is cleared before the service leaves for the next screen; retry and shop keep
        // the same order.
        if (auto* m = gmRef.get()) m->ClearAll();
        if (auto* s = GameService::Instance()) s->Home();
    };
    data.OnRetry = [gmRef] {
        if (auto* m = gmRef.get()) m->ClearAll();
        if (auto* s = GameService::Instance()) {
            // Sessions of -1 and 0 replay the match; 1 and above restart with the new skin.
            if (s->TutorialSession() <= 0) s->Replay();
            else s->RestartGamePlayWithNewSkin();
        }
    };
    // Asked once, as the end screen is built. Both callbacks must be set, as calling an empty
    // std::function throws; SaveReplay may be empty and is passed on as it is.
    if (WatchReplay && ReplayOffered && ReplayOffered()) {
        data.OnWatchReplay = WatchReplay;
        data.OnSaveReplay = SaveReplay;
    }
    data.OnShop = [gmRef] {
        if (auto* m = gmRef.get()) m->ClearAll();
        if (auto* s = GameService::Instance()) s->Shop();
    };
    if (auto* g = FlowGui()) {
        g->HideGUI(GUIName::GUI_UIMapHandler);  // kept under the revive offer; the match is over now
        g->ShowGUI(GUIName::GUI_EndGameV2Handler, {data});
    }
}

}  // namespace gb
