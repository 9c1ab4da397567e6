/*
 * Runs a timed offer that ends in exactly one of two callbacks, OnSkip or OnRevive. Show resets
 * the state and starts the count-down, Update advances it, and Skip or the video's answer closes
 * it. Two flags are kept apart: tCountdown says the clock is running, open says no answer has been
 * given yet. While a video is pending the clock is stopped but the offer is still open.
 */
#include "game/screens/RevivePopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "game/boot/MatchConfig.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/screens/PopupParts.h"
#include "game/services/AdsMediationManager.h"

namespace gb {

using panel::Palette;

// The cast drops the fraction, so 4.9 seconds still reads 1 and 7.2 seconds reads -2.
int RevivePopup::CountdownNumber(float elapsed) { return 5 - static_cast<int>(elapsed); }

bool RevivePopup::Show(GUIParameters parameters) {
    // Parameters without a Data record leave the previous callbacks and cause in place.
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    ++showSerial;
    open = true;
    if (eng::Button* b = btnRevive.get()) b->gameObject()->SetActive(true);
    if (eng::Text* t = txtCause.get()) t->text = data.Cause;
    // Must come before StartCountdown, whose first step may decide to show the button.
    SetSkipShown(false);
    const GamePlayConfig& cfg = Tuning();
    Countdown = cfg.TimeoutRevive;
    CountdownSkip = cfg.TimetoSkipRevive;
    StartCountdown();
    return GUIBase::Show(std::move(parameters));
}

void RevivePopup::StartCountdown() {
    curCountdown = 0;
    if (eng::Slider* s = sliderCountdown.get()) s->SetValue(1, false);
    tCountdown = true;  // an earlier count-down is replaced by this one
    StepCountdown();
}

void RevivePopup::StepCountdown() {
    // A length of zero shows an empty bar instead of dividing by zero.
    if (eng::Slider* s = sliderCountdown.get()) s->SetValue(Countdown > 0 ? 1 - curCountdown / Countdown : 0, false);
    if (eng::Text* t = txtCountdown.get()) t->text = std::to_string(CountdownNumber(curCountdown));
    if (curCountdown > CountdownSkip) SetSkipShown(true);
}

void RevivePopup::Update() {
    GUIBase::Update();
    if (!tCountdown) return;
    const eng::Input& in = engine().input();
    // The pad's B is a back key on this panel, as Escape and Back are.
    if (in.GetPadButtonDown(eng::PadButton::East) && handler && handler->IsShowed()) {
        GUIManagerBase* gui = GUIManagerBase::Instance();
        // The claim comes last in the chain, so the press is taken only when this panel is on top.
        // It is then used up even if the skip button is still hidden and nothing happens.
        if (gui && gui->IsGUIOnTop(handler->guiName) && gui->ClaimBackKey()) OnBackKeyAndroid();
        // The back key may just have ended the offer through Skip, and the clock must not run on
        // after that.
        if (!tCountdown) return;
    }
    // Capped at Countdown, so a long frame cannot push the slider below 0.
    curCountdown = std::min(Countdown, curCountdown + engine().time().deltaTime);
    StepCountdown();
    if (curCountdown >= Countdown) {
        if (eng::Slider* s = sliderCountdown.get()) s->SetValue(0, false);
        Skip();
    }
}

void RevivePopup::SetSkipShown(bool shown) {
    if (eng::Button* b = btnSkip.get()) b->gameObject()->SetActive(shown);
}

void RevivePopup::OnBackKeyAndroid() {
    if (eng::Button* b = btnSkip.get(); b && b->gameObject()->activeSelf()) Skip();
}

// Reached from the button, the back key, the end of the clock and a failed video. Clearing open
// before the callback makes a second call return early, so OnSkip runs once per showing.
void RevivePopup::Skip() {
    tCountdown = false;
    if (!open) return;
    open = false;
    const std::function<void()> onSkip = data.OnSkip;  // hiding may replace the record
    if (onSkip) onSkip();
    Hide({});
}

void RevivePopup::Revive() {
    if (!open) return;
    // Lets the player give up while the video is pending, even if the skip delay has not passed.
    SetSkipShown(true);
    tCountdown = false;  // paused for good: the video's answer closes the offer
    if (eng::Button* b = btnRevive.get()) b->gameObject()->SetActive(false);
    auto* ads = AdsMediationManager::Instance();
    if (!ads) {
        Skip();
        return;
    }
    eng::Ref<RevivePopup> self(this);
    // Remembers which showing asked. If showing 1 is skipped and showing 2 opens, an answer
    // carrying 1 no longer matches and cannot revive in the later offer.
    const int serial = showSerial;
    ads->ShowRewardVideoAds(kPlacement, [self, serial](bool success) {
        RevivePopup* p = self.get();
        if (!p || !p->open || p->showSerial != serial) return;  // the offer already ended
        if (!success) {
            p->Skip();
            return;
        }
        // Closed before the callback runs, so a Skip triggered from inside it does nothing.
        p->open = false;
        // A copy, for the same reason as in Skip: data may be replaced while the callback runs.
        const std::function<void()> onRevive = p->data.OnRevive;
        if (onRevive) onRevive();
        p->Hide({});
    });
}

eng::GameObject* RevivePopup::Build(eng::GameObject& parent) {
    // Over the match, which stays visible (and slowed) behind the offer.
    eng::GameObject* root = panel::MakeCanvas(parent, "RevivePopup", GUISorting::Popup, true, {0, 0, 0, 0.55f});
    auto* content = root->AddComponent<RevivePopup>();

    // Every piece is placed from the card's centre (y up).
    eng::GameObject* card = panel::MakeBox(*root, "Card", {980, 900}, {0, 0});
    panel::AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, 44);
    panel::MakeLabel(*card, "Title", "REVIVE?", 104, Palette::Foam, {900, 130}, {0, 360});
    content->txtCause = panel::MakeLabel(*card, "Cause", "", 44, Palette::Coral, {900, 60}, {0, 268});
    panel::MakeLabel(*card, "Hint", "Watch a video to come back with a shield", 38, Palette::Mist, {900, 50}, {0, 205});

    // The seconds left, in a ring.
    eng::GameObject* dial = panel::MakeBox(*card, "Dial", {190, 190}, {0, 85});
    panel::AddImage(*dial, Palette::Reef, eng::UIShape::Circle);
    content->txtCountdown = panel::MakeLabel(*dial, "Countdown", "5", 110, Palette::Foam, {190, 190});

    // The time left as a draining bar (shown, never focused).
    eng::Slider* slider = panel::MakeProgressBar(*card, "SliderCountdown", {760, 26}, {0, -45}, 13).slider;
    // StepCountdown writes the remaining share of the time, so the range has to be 0 to 1 whatever
    // the length in seconds.
    slider->SetRange(0, 1);
    slider->SetValue(1, false);
    content->sliderCountdown = slider;

    content->btnRevive = popup::MakeAnswerButton(*card, "BtnRevive", "REVIVE", {560, 140}, {0, -165}, 64);
    content->btnSkip = popup::MakeNoThanksButton(*card, "BtnSkip", {320, 90}, {0, -310}, 40);
    root->GetComponent<eng::UICanvas>()->firstSelected = content->btnRevive.get();

    popup::BindClick(*content->btnRevive.get(), *content, &RevivePopup::Revive);
    popup::BindClick(*content->btnSkip.get(), *content, &RevivePopup::Skip);
    return root;
}

GUIHandlerBase* RevivePopup::Register(GUIManagerBase& gui) {
    return popup::RegisterPopup(gui, GUIName::GUI_ReviveHandler, &RevivePopup::Build);
}

}  // namespace gb
