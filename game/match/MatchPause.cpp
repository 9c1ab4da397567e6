#include "game/match/MatchPause.h"

#include "engine/core/Engine.h"
#include "game/core/TimeManager.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/panels/GUIManagerBase.h"

namespace gb {

namespace {

/// A panel that asks the player something over the match (and so owns the keys).
bool QuestionShowing(const GUIManagerBase& gui) {
    for (int id : {GUIName::GUI_LoadingHandler, GUIName::GUI_GameConfigHandler, GUIName::GUI_EndGameHandler,
                   GUIName::GUI_PauseGameHandler, GUIName::GUI_RandomNationalityHandler,
                   GUIName::GUI_TryAndOfferHandler, GUIName::GUI_ReviveHandler, GUIName::GUI_EndGameV2Handler,
                   GUIName::GUI_LoadingAdsHandler, GUIName::GUI_OfferProgressionHandler})
        if (gui.IsShowing(id)) return true;
    return false;
}

}  // namespace

void MatchPause::Update() {
    GamePlayManager* gm = GamePlayManager::Instance;
    GUIManagerBase* gui = GUIManagerBase::IsInstanceValid() ? GUIManagerBase::Instance() : nullptr;
    const bool playing = gm && gm->CurState() == GameState::Playing;
    if (!playing || paused) return;
    const eng::Input& in = engine().input();
    if (!in.GetKeyDown(eng::Key::Escape) && !in.GetPadButtonDown(eng::PadButton::Start) &&
        !in.GetPadButtonDown(eng::PadButton::Back))
        return;
    if (gui && QuestionShowing(*gui)) return;  // that panel has the key
    if (gui) gui->ClaimBackKey();              // this press opens the panel; it does not close it
    Pause();
}

void MatchPause::Pause() {
    if (paused) return;
    if (AskPause) AskPause();
}

void MatchPause::Freeze(bool on) {
    if (on == paused) return;
    paused = on;
    if (OnFreeze) OnFreeze(on);
    GamePlayManager* gm = GamePlayManager::Instance;
    if (auto* time = TimeManager::Instance()) time->SetPaused(on);
    if (on) {
        if (gm && gm->CurState() == GameState::Playing) gm->CurState(GameState::Pausing);
    } else {
        if (gm && gm->CurState() == GameState::Pausing) gm->CurState(GameState::Playing);
    }
}

void MatchPause::LeaveMatch() {
    if (paused)
        if (auto* time = TimeManager::Instance()) time->SetPaused(false);
    paused = false;
    GamePlayManager* gm = GamePlayManager::Instance;
    if (!gm) return;
    // Stopped first, as the end of a match does, so nothing plays on a cleared field.
    if (gm->CurState() == GameState::Playing) gm->CurState(GameState::Pausing);
    if (gm->Player) gm->Player->StopAll();
    gm->ClearAll();
}

void MatchPause::OnDestroy() {
    // Only an existing time manager: none is made while the scene goes.
    if (paused)
        if (auto* time = detail::Registry<TimeManager>::FindInScenes(true)) time->SetPaused(false);
}

}  // namespace gb
