/*
 * Builds a home panel in code and keeps it in step with one Data record. Register gives Build to
 * the panel manager as a template and sets how the panel slides. Build makes the object tree,
 * stores references to the widgets in the component and connects the clicks. Show then copies the
 * caller's record into `data`, and Refresh writes it to the texts and the Map button. The click
 * handlers look up their callbacks in `data` at the moment of the press, so connections made once
 * in Build serve the record of each later Show.
 */
#include "tests/game/panels/HomeScreen.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"

namespace gbtest {

using namespace gb;
using panel::Palette;

// The record is copied out before the parameters are moved into the base call. Parameters without
// a Data leave the earlier record in place, and Refresh fills the widgets from it again.
bool HomeScreen::Show(GUIParameters parameters) {
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    Refresh();
    return GUIBase::Show(std::move(parameters));
}

void HomeScreen::OnBackKeyAndroid() {
    if (data.OnQuit) data.OnQuit();
}

// The two escaped bytes are the UTF-8 form of the middle dot. Only a count of exactly 1 takes the
// singular, so 0 reads "0 matches played".
std::string HomeScreen::StatsLine(int level, int playedCount) {
    return fmt::format("Level {}  \xC2\xB7  {} {} played", level, playedCount, playedCount == 1 ? "match" : "matches");
}

// Each reference is tested first, so a widget that is gone is skipped. An empty name falls back to
// "Player".
void HomeScreen::Refresh() {
    if (eng::Text* t = nameText.get()) t->text = data.PlayerName.empty() ? "Player" : data.PlayerName;
    if (eng::Text* t = statsText.get()) t->text = StatsLine(data.Level, data.PlayedCount);
    if (eng::Button* b = mapButton.get()) b->gameObject()->SetActive(static_cast<bool>(data.OnMap));
}

eng::GameObject* HomeScreen::Build(eng::GameObject& parent) {
    eng::Engine& e = parent.engine();
    eng::GameObject* root = panel::MakeCanvas(parent, "HomeScreen", GUISorting::Screen, true);
    auto* content = root->AddComponent<HomeScreen>();

    // The title doubles as the developer panel's hidden control: a button with no face
    // of its own, lit only while the keyboard or pad focus is on it.
    eng::GameObject* title = panel::MakeBox(*root, "Title", {1400, 190}, {0, -90}, {0.5f, 1});
    eng::GameObject* titleRing = e.CreateObject("FocusRing", title);
    titleRing->AddComponent<eng::RectTransform>()->Stretch(0);
    eng::Image* ring = panel::AddImage(*titleRing, Palette::Reef, eng::UIShape::RoundedRect, 40);
    // The ring is stretched over the whole title, so it is kept out of raycasts and pointer hits
    // go to the title's own image.
    ring->raycastTarget = false;
    ring->SetEnabled(false);
    // A fully transparent image gives the button an area to hit without showing a face.
    eng::Image* hit = panel::AddImage(*title, {0, 0, 0, 0});
    panel::MakeLabel(*title, "Label", "GILLBLADE", 150, Palette::Foam, {1400, 190});
    content->titleButton = title->AddComponent<eng::Button>();
    content->titleButton->targetGraphic = hit;
    content->titleButton->focusGraphic = ring;
    panel::MakeLabel(*root, "Tagline", "Arena of the deep", 44, Palette::Mist, {1400, 70}, {0, -270}, {0.5f, 1});

    // The player's card.
    eng::GameObject* card = panel::MakeBox(*root, "PlayerCard", {900, 260}, {0, 40});
    panel::AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, 36);
    eng::GameObject* stripe = e.CreateObject("Stripe", card);
    auto* stripeRect = stripe->AddComponent<eng::RectTransform>();
    // Anchored to the card's left edge over its full height: x runs from 26 to 40, so the stripe
    // is 14 wide, and the 48 inset at both ends leaves 164 of the card's 260. The corner radius of
    // 7 is half the width, which rounds the ends fully.
    stripeRect->SetAnchors({0, 0}, {0, 1});
    stripeRect->pivot = {0, 0.5f};
    stripeRect->SetOffsets({26, 48}, {40, -48});
    panel::AddImage(*stripe, Palette::Coral, eng::UIShape::RoundedRect, 7);
    content->nameText = panel::MakeLabel(*card, "PlayerName", "Player", 84, Palette::Foam, {820, 110}, {0, -40},
                                         {0.5f, 1});
    content->statsText = panel::MakeLabel(*card, "Stats", StatsLine(1, 0), 46, Palette::Mist, {820, 70}, {0, 50},
                                          {0.5f, 0});

    content->playButton = panel::MakeButton(*root, "PlayButton", "PLAY", {520, 150}, {0, 170}, {0.5f, 0},
                                            Palette::Coral, Palette::Abyss, 72);
    content->quitButton = panel::MakeButton(*root, "QuitButton", "Quit", {260, 96}, {-60, 60}, {1, 0}, Palette::Reef,
                                            Palette::Foam, 42);
    content->mapButton = panel::MakeButton(*root, "MapButton", "Map", {260, 96}, {60, 60}, {0, 0}, Palette::Reef,
                                           Palette::Foam, 42);
    root->GetComponent<eng::UICanvas>()->firstSelected = content->playButton.get();

    // The handlers hold a Ref and test it on each press instead of keeping a bare pointer. They
    // test the callback too, because calling an empty std::function throws.
    eng::Ref<HomeScreen> self = content;
    content->playButton->onClick.Connect([self] {
        if (HomeScreen* h = self.get(); h && h->data.OnPlay) h->data.OnPlay();
    });
    content->titleButton->onClick.Connect([self] {
        HomeScreen* h = self.get();
        // The order of the tests matters: Press() runs on each click and counts it, even while no
        // callback is set. The callback is looked at only once Press() returns true.
        if (h && h->developerPresses.Press() && h->data.OnOpenDeveloperPanel) h->data.OnOpenDeveloperPanel();
    });
    content->mapButton->onClick.Connect([self] {
        if (HomeScreen* h = self.get(); h && h->data.OnMap) h->data.OnMap();
    });
    content->quitButton->onClick.Connect([self] {
        if (HomeScreen* h = self.get(); h && h->data.OnQuit) h->data.OnQuit();
    });

    // The Play button's face breathes gently while the screen is up (the face, not the
    // button: the button is one of the children the show and hide motions place).
    auto* pulse = content->playButton->ResolvedTarget()->gameObject()->AddComponent<GUIAnimation>();
    pulse->loops = -1;
    pulse->yoyo = true;
    pulse->motion = [](eng::GameObject& o) {
        eng::tween::Sequence s;
        eng::Transform* t = &o.transform();
        // The setter keeps a bare Transform pointer, which is good only as long as its object
        // lives, so the weak handle is checked before each write.
        std::weak_ptr<eng::GameObject> alive = o.Weak();
        s.Append(eng::tween::Tweener::FromTo(
            eng::Vec3{1, 1, 1}, eng::Vec3{1.05f, 1.05f, 1}, 0.9f,
            [t, alive](eng::Vec3 v) {
                if (!alive.expired()) t->SetLocalScale(v);
            },
            eng::tween::Ease::InOutSine));
        return s;
    };
    return root;
}

GUIHandlerBase* HomeScreen::Register(GUIManagerBase& gui) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_HomeHandler, &HomeScreen::Build);
    if (!h) return nullptr;
    // Slides up from below the screen, and drops away when hidden.
    h->guiAnimType = GUIAnimationType::Scripting;
    h->showAnim = GUIAnimShowHide::MoveVertical;
    h->hideAnim = GUIAnimShowHide::MoveVertical;
    // The curve's value is a share of the screen's height: -1 is a full screen below, 0 is the
    // resting place. Showing takes 0.35 s and hiding 0.25 s, and tests that wait for the panel
    // must wait longer than that.
    h->showCurve = eng::tween::Curve::Eased(-1, 0, 0.35f, eng::tween::Ease::OutCubic);
    h->hideCurve = eng::tween::Curve::Eased(0, -1, 0.25f, eng::tween::Ease::InCubic);
    h->hideAction = GUIHideAction::Disable;
    return h;
}

}  // namespace gbtest
