/*
 * Builds the settings popup and the credits popup it opens, and ties the settings to banner,
 * analytics and replay loading. Register keeps the two outside callbacks in the panel's template,
 * which hands them to each panel it builds. The presence of a replay loader decides the layout as
 * well as the behaviour. SwitchesPanel supplies the switches, and this class adds what happens
 * around them.
 */
#include "game/screens/Settings.h"

#include "engine/core/Engine.h"
#include "game/screens/Banner.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AnalyticService.h"

namespace gb {

using panel::Palette;

namespace {

// Without an analytics service the event is dropped, so callers need no check of their own.
void Event(const std::string& name) {
    if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
}

}  // namespace


bool Settings::Show(GUIParameters parameters) {
    ReadSwitches();
    // The label exists only when the panel was built with a loader, hence the test.
    if (eng::Text* note = replayNote.get()) note->text.clear();  // the last load's answer is old news
    Event("screen_setting");
    return SwitchesPanel::Show(std::move(parameters));
}

// The banner follows the rule for this panel while it is up. Missing banner settings count as off.
void Settings::OnEndShowing() {
    const BannerAdsSettings* b = BannerSettings();
    SetBanner(b && b->home_settings);
}

// Goes back to the home screen's own banner rule as soon as hiding starts, without waiting for its
// end.
void Settings::OnBeginHidding() {
    const BannerAdsSettings* b = BannerSettings();
    SetBanner(b && b->home);
}

void Settings::OnCreditsButton() { GUIManagerBase::Instance()->ShowGUI(GUIName::GUI_UICreditsHandler); }

// The loader reports through a callback that may come late or several times; each line replaces
// the one before.
void Settings::OnLoadReplayButton() {
    if (!loadReplay) return;
    // The callback holds the label and not the panel, so a line that arrives after the label is
    // gone is ignored.
    eng::Ref<eng::Text> note = replayNote;
    loadReplay([note](const std::string& line) {
        if (eng::Text* t = note.get()) t->text = line;
    });
}

// Builds the event name from the switch and its new state: turning Sound off sends
// "setting_sfx_off". A switch that is none of the three tested is reported as "reduced_motion", so
// a new kind of switch needs its own case here.
void Settings::OnSwitchFlipped(Switch s, bool on) {
    const char* what = s == Switch::Music    ? "music"
                       : s == Switch::Sound  ? "sfx"
                       : s == Switch::Haptic ? "haptic"
                                             : "reduced_motion";
    Event(std::string("setting_") + what + (on ? "_on" : "_off"));
}

// offersLoad has to agree with whether loadReplay gets set, or the button would be there with
// nothing to run. Register derives both from the same function object.
eng::GameObject* Settings::Build(eng::GameObject& parent, bool offersLoad) {
    eng::GameObject* root = panel::MakeCanvas(parent, "Settings", GUISorting::Popup, true, panel::Palette::Dim);
    auto* p = root->AddComponent<Settings>();
    eng::GameObject* card = panel::MakePopupCard(*root, {760, 900});
    panel::MakeLabel(*card, "Title", "Settings", 64, Palette::Foam, {700, 90}, {0, -30}, {0.5f, 1});
    p->BuildSwitches(*card, -150);
    // With "Load replay" the row holds three narrower buttons, the loader in the middle.
    const float width = offersLoad ? 220 : 250;
    // Both layouts keep gaps of 30 between buttons. Three buttons of 220 at -250, 0 and 250 span
    // -360 to 360, inside the card's 760. Two buttons of 250 at -140 and 140 have inner edges at
    // -15 and 15.
    const float side = offersLoad ? 250 : 140;
    p->creditsButton = panel::MakeButton(*card, "Credits", "Credits", {width, 96}, {-side, 90}, {0.5f, 0}, Palette::Reef,
                                         Palette::Foam, 40);
    p->closeButton = panel::MakeButton(*card, "Close", "Close", {width, 96}, {side, 90}, {0.5f, 0}, Palette::Coral,
                                       Palette::Abyss, 40);
    // The click handlers hold this reference and test it, so a click does nothing once the panel
    // is gone.
    eng::Ref<Settings> self = p;
    if (offersLoad) {
        p->loadReplayButton = panel::MakeButton(*card, "LoadReplay", "Load replay", {width, 96}, {0, 90}, {0.5f, 0},
                                                Palette::Deep, Palette::Foam, 36);
        p->replayNote = panel::MakeLabel(*card, "ReplayNote", "", 28, Palette::Mist, {720, 70}, {0, 196}, {0.5f, 0});
        p->loadReplayButton->onClick.Connect([self] {
            if (Settings* s = self.get()) s->OnLoadReplayButton();
        });
    }
    p->closeButton->onClick.Connect([self] {
        if (Settings* s = self.get()) s->OnClose();
    });
    p->creditsButton->onClick.Connect([self] {
        if (Settings* s = self.get()) s->OnCreditsButton();
    });
    root->GetComponent<eng::UICanvas>()->firstSelected = p->MusicState.get();
    return root;
}

// Both callbacks may be empty; an empty loadReplay gives a panel without the loader button and its
// note.
GUIHandlerBase* Settings::Register(GUIManagerBase& gui, std::function<void()> openDeveloperPanel,
                                   ReplayLoader loadReplay) {
    GUIHandlerBase* h = gui.RegisterPanel(
        GUIName::GUI_SettingsHandler,
        [open = std::move(openDeveloperPanel), load = std::move(loadReplay)](eng::GameObject& parent) {
            // An empty std::function converts to false, which selects the two-button row.
            eng::GameObject* root = Settings::Build(parent, static_cast<bool>(load));
            if (auto* p = root->GetComponent<Settings>()) {
                // Copied, not moved, so the template still has its callbacks if it builds another
                // panel.
                p->openDeveloperPanel = open;
                p->loadReplay = load;
            }
            return root;
        });
    if (h) h->guiAnimType = GUIAnimationType::None;
    return h;
}

// The panel shows fixed text and has no state to reset between showings.
eng::GameObject* UICredits::Build(eng::GameObject& parent) {
    // Sorted one above the settings popup, which stays open underneath when its Credits button
    // opens this one.
    eng::GameObject* root = panel::MakeCanvas(parent, "UICredits", GUISorting::Popup + 1, true, panel::Palette::Dim);
    auto* p = root->AddComponent<UICredits>();
    eng::GameObject* card = panel::MakePopupCard(*root, {900, 640});
    panel::MakeLabel(*card, "Title", "Credits", 64, Palette::Foam, {840, 90}, {0, -30}, {0.5f, 1});
    panel::MakeLabel(*card, "Lines",
                     "Design, code, art and sound\nby the Gillblade team\n\nMusic and effects are made\nby the "
                     "game's own synthesiser",
                     38, Palette::Mist, {840, 300}, {0, -150}, {0.5f, 1});
    p->closeButton = panel::MakeButton(*card, "Close", "Close", {250, 96}, {0, 50}, {0.5f, 0}, Palette::Coral,
                                       Palette::Abyss, 40);
    eng::Ref<UICredits> self = p;
    p->closeButton->onClick.Connect([self] {
        if (UICredits* c = self.get()) c->OnCloseBtn();
    });
    return root;
}

GUIHandlerBase* UICredits::Register(GUIManagerBase& gui) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_UICreditsHandler, &UICredits::Build);
    // Registration may return null, so the handler is tested before its animation is switched off.
    if (h) h->guiAnimType = GUIAnimationType::None;
    return h;
}

}  // namespace gb
