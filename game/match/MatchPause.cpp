#include "game/match/MatchPause.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/match/GamePlayManager.h"
#include "game/screens/PauseGame.h"
#include "game/screens/framework/GUIManagerBase.h"
#include "game/screens/framework/PanelStyle.h"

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

void MatchPause::Awake() {
    // A canvas of its own without navigation: the arrows keep steering the fish.
    eng::GameObject* canvasGo = engine().CreateObject("PauseButtonCanvas", gameObject());
    auto* canvas = canvasGo->AddComponent<eng::UICanvas>();
    canvas->sortingOrder = GUISorting::Screen - 1;
    pauseButton = panel::MakeButton(*canvasGo, "PauseButton", "II", {110, 110}, {30, -110}, {0, 1},
                                    panel::Palette::Reef, panel::Palette::Foam, 50);
    eng::Ref<MatchPause> self = this;
    pauseButton->onClick.Connect([self] {
        if (MatchPause* m = self.get()) m->Pause();
    });
}

void MatchPause::Update() {
    GamePlayManager* gm = GamePlayManager::Instance;
    const bool playing = gm && gm->CurState() == GameState::Playing;
    if (pauseButton) pauseButton->gameObject()->SetActive(playing && !paused);
    if (!playing || paused) return;
    const eng::Input& in = engine().input();
    if (!in.GetKeyDown(eng::Key::Escape) && !in.GetPadButtonDown(eng::PadButton::Start) &&
        !in.GetPadButtonDown(eng::PadButton::Back))
        return;
    GUIManagerBase* gui = GUIManagerBase::Instance();
    if (gui && QuestionShowing(*gui)) return;  // that panel has the key
    if (gui) gui->ClaimBackKey();            // this press opens the panel; it does not close it
    Pause();
}

void MatchPause::Pause() {
    if (paused) return;
    paused = true;
    savedScale = engine().time().timeScale;
    engine().SetTimeScale(0);
    PauseGame::Data data;
    eng::Ref<MatchPause> self = this;
    data.OnResumClicked = [self] {
        if (MatchPause* m = self.get()) m->Resume();
    };
    data.OnHomeClicked = [self] {
        if (MatchPause* m = self.get()) m->Resume();
        if (auto* s = GameService::Instance()) s->Home();
    };
    GUIManagerBase::Instance()->ShowGUI(GUIName::GUI_PauseGameHandler, {std::any(std::move(data))});
}

void MatchPause::Resume() {
    if (!paused) return;
    paused = false;
    engine().SetTimeScale(savedScale);
    if (auto* gui = GUIManagerBase::Instance()) gui->HideGUI(GUIName::GUI_PauseGameHandler);
}

void MatchPause::OnDestroy() {
    if (paused) engine().SetTimeScale(savedScale);
}

}  // namespace gb
