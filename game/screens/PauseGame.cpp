/*
 * Shows the pause card over a match and hands the player's choice back through the callbacks in
 * data. Resume and Home do nothing but call those callbacks; closing the panel or leaving the
 * match is up to whoever opened it. The switches come from SwitchesPanel, and the banner is turned
 * on once the card has finished showing and off as soon as it starts to hide.
 */
#include "game/screens/PauseGame.h"

#include "engine/core/Engine.h"
#include "game/boot/GameService.h"
#include "game/screens/Banner.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"

namespace gb {

using panel::Palette;

bool PauseGame::Show(GUIParameters parameters) {
    // A show without a record keeps the callbacks of the show before.
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    ReadSwitches();
    auto* service = GameService::Instance();
    // Home is hidden while a tutorial session is running (a value above 0); with no service it
    // stays available.
    if (HomeGo) HomeGo->SetActive(!service || service->TutorialSession() <= 0);
    return SwitchesPanel::Show(std::move(parameters));
}

void PauseGame::OnEndShowing() {
    const BannerAdsSettings* b = BannerSettings();
    if (b && b->gameplay_settings) SetBanner(true);
}

// Needs no look at the settings: it turns the banner off whether or not OnEndShowing turned it on.
void PauseGame::OnBeginHidding() { SetBanner(false); }

void PauseGame::OnHomeClicked() {
    if (data.OnHomeClicked) data.OnHomeClicked();
}

void PauseGame::OnResumeClicked() {
    if (data.OnResumClicked) data.OnResumClicked();
}

// Opening the config counts as a tap on Resume, so the opener's resume callback runs first.
void PauseGame::BeforeOpenConfig() { OnResumeClicked(); }

eng::GameObject* PauseGame::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "PauseGame", GUISorting::Popup, true, Palette::Dim);
    auto* p = root->AddComponent<PauseGame>();
    // Four switches between Resume and Home, packed a little closer than the settings'
    // so the card stays clear of the banner at the bottom of a wide window.
    eng::GameObject* card = panel::MakePopupCard(*root, {760, 900});
    panel::MakeLabel(*card, "Title", "Paused", 64, Palette::Foam, {700, 90}, {0, -30}, {0.5f, 1});
    p->resumeButton = panel::MakeButton(*card, "Resume", "Resume", {520, 104}, {0, -128}, {0.5f, 1}, Palette::Coral,
                                        Palette::Abyss, 52);
    p->BuildSwitches(*card, -252, 114);
    // The button gets a box of its own so that Show can switch it off as a whole through HomeGo.
    eng::GameObject* home = panel::MakeBox(*card, "HomeGo", {520, 100}, {0, 86}, {0.5f, 0});
    p->homeButton = panel::MakeButton(*home, "Home", "Home", {520, 100}, {0, 0}, {0.5f, 0.5f}, Palette::Reef,
                                      Palette::Foam, 44);
    p->HomeGo = home;
    // The handlers hold a reference that is tested at each click, not a bare pointer to the panel.
    eng::Ref<PauseGame> self = p;
    p->resumeButton->onClick.Connect([self] {
        if (PauseGame* g = self.get()) g->OnResumeClicked();
    });
    p->homeButton->onClick.Connect([self] {
        if (PauseGame* g = self.get()) g->OnHomeClicked();
    });
    root->GetComponent<eng::UICanvas>()->firstSelected = p->resumeButton.get();
    return root;
}

GUIHandlerBase* PauseGame::Register(GUIManagerBase& gui, std::function<void()> openDeveloperPanel) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_PauseGameHandler,
                                          [open = std::move(openDeveloperPanel)](eng::GameObject& parent) {
                                              // Build has no parameter for the developer panel's
                                              // callback, so this wrapper puts a copy on each
                                              // panel right after building it.
                                              eng::GameObject* root = PauseGame::Build(parent);
                                              if (auto* p = root->GetComponent<PauseGame>())
                                                  p->openDeveloperPanel = open;
                                              return root;
                                          });
    if (h) h->guiAnimType = GUIAnimationType::None;  // at once: the match is frozen
    return h;
}

}  // namespace gb
