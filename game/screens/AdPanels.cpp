/*
 * Puts simulated adverts on screen: a full-screen panel with a count-down, a banner strip, and a
 * cover for the time an advert loads. Register hands the two panel builders to the panel manager
 * and makes the banner view; Presenter's function later opens the advert panel with a
 * presentation, which Show copies into data. From there Update runs the count-down and sets
 * completed, which opens the gate RequestClose checks, and Close sets closed and reports back. The
 * banner takes no show call here: its LateUpdate reads the ad services and switches the canvas to
 * match.
 */
#include "game/screens/AdPanels.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/AdsMediationManager.h"

namespace gb {

using panel::Palette;

namespace {
const char* FormatTitle(AdKind k) {
    switch (k) {
        case AdKind::Rewarded: return "REWARDED VIDEO";
        case AdKind::AppOpen: return "WELCOME BACK";
        default: return "ADVERTISEMENT";
    }
}
}  // namespace

// Rounds up, so 11.2 seconds left reads "Reward in 12" and the last fraction of a second still
// reads 1. A frame that overshoots below zero is raised to 0, which gives the finished text:
// "Reward earned" for a rewarded video, nothing for the other kinds.
std::string AdvertPanel::CountdownText(AdKind kind, double seconds) {
    const int s = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    if (s == 0) return kind == AdKind::Rewarded ? "Reward earned" : "";
    return kind == AdKind::Rewarded ? fmt::format("Reward in {}", s) : fmt::format("Closes in {}", s);
}

// Resets the count-down and both flags, since the same panel can be shown again. Without a Data
// among the parameters it runs the presentation already held. The texts are set before the base
// Show, so the panel does not appear with the last advert's words.
bool AdvertPanel::Show(GUIParameters parameters) {
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    remaining = data.presentation.seconds;
    completed = false;
    closed = false;
    if (auto* t = titleText.get()) t->text = FormatTitle(data.presentation.kind);
    if (auto* t = countdownText.get()) t->text = CountdownText(data.presentation.kind, remaining);
    LightCloseButton(false);
    // The focus arrives on the close button whatever had it before.
    if (auto* b = closeButton.get()) eng::UISystem::Of(engine()).SetFocus(b);
    return GUIBase::Show(std::move(parameters));
}

// Changes the look only. A press on the dimmed button still arrives at RequestClose, where
// CanClose turns it down.
void AdvertPanel::LightCloseButton(bool lit) {
    eng::Button* b = closeButton.get();
    if (!b) return;
    const float alpha = lit ? 1.0f : 0.35f;
    b->colors.normalColor.a = alpha;
    if (eng::Text* label = panel::ButtonLabel(*b)) label->color.a = alpha;
}

void AdvertPanel::RequestClose() {
    if (CanClose()) Close();
}

void AdvertPanel::Update() {
    GUIBase::Update();
    // A panel closed by program before the end stops here, so its onCompleted is not called
    // afterwards.
    if (closed || completed) return;
    remaining -= engine().time().unscaledDeltaTime;
    if (auto* t = countdownText.get()) t->text = CountdownText(data.presentation.kind, remaining);
    if (remaining > 0) return;
    // Set before the callback, so the completion is reported once and a RequestClose made from
    // inside onCompleted is already allowed.
    completed = true;
    LightCloseButton(true);
    if (data.presentation.onCompleted) data.presentation.onCompleted();
}

void AdvertPanel::Close() {
    if (closed) return;
    // Set before Hide and the callback, so a second Close reached from either returns at once.
    closed = true;
    Hide({});
    // Called through a copy: onClosed may show the next advert on this same panel, and Show would
    // then overwrite data while its function is still running.
    if (auto cb = data.presentation.onClosed) cb();
}

void AdvertPanel::OnDestroy() {
    if (!closed && data.presentation.onClosed) {
        closed = true;
        data.presentation.onClosed();
    }
    GUIBase::OnDestroy();
}

eng::GameObject* AdvertPanel::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "Advert", GUISorting::Overlay + 20, true, Palette::Reef);
    auto* content = root->AddComponent<AdvertPanel>();
    eng::GameObject* card = panel::MakeBox(*root, "Card", {1300, 640});
    panel::AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, 40);
    content->titleText = panel::MakeLabel(*card, "Format", "ADVERTISEMENT", 64, Palette::Mist, {1200, 90}, {0, -40},
                                          {0.5f, 1});
    panel::MakeLabel(*card, "Pitch", "GILLBLADE PRO LEAGUE", 110, Palette::Foam, {1200, 150}, {0, -160}, {0.5f, 1});
    panel::MakeLabel(*card, "Line", "Sharper gloves. Deeper seas.", 52, Palette::Lagoon, {1200, 80}, {0, -320},
                     {0.5f, 1});
    content->countdownText = panel::MakeLabel(*root, "Countdown", "", 56, Palette::Foam, {600, 90}, {-60, -50}, {1, 1});
    content->learnMoreButton = panel::MakeButton(*card, "LearnMore", "Learn more", {420, 110}, {0, 50}, {0.5f, 0},
                                                 Palette::Coral, Palette::Abyss, 48);
    content->closeButton = panel::MakeButton(*root, "Close", "X  Close", {300, 110}, {-60, -160}, {1, 1}, Palette::Foam,
                                             Palette::Abyss, 48);
    eng::Ref<AdvertPanel> self = content;
    content->closeButton->onClick.Connect([self] {
        if (auto* p = self.get()) p->RequestClose();
    });
    root->GetComponent<eng::UICanvas>()->firstSelected = eng::Ref<eng::Selectable>(content->closeButton.get());
    content->learnMoreButton->onClick.Connect([self] {
        // Works during the count-down as well; only a closed advert ignores it. It neither closes
        // the advert nor touches the time left.
        if (auto* p = self.get(); p && !p->closed && p->data.presentation.onClicked) p->data.presentation.onClicked();
    });
    return root;
}

bool BannerView::IsUp() const { return canvas && canvas->gameObject()->activeSelf(); }

void BannerView::LateUpdate() {
    auto* ads = AdsMediationManager::Instance();
    if (ads && !ads->AdsOn()) ads->HideBannerAds();
    const auto* helper = AdsMediationHelper::Instance();
    // A missing helper means no banner, while a missing ads manager counts as adverts being on.
    const bool up = helper && helper->IsBannerOnScreen() && (!ads || ads->AdsOn());
    if (auto* rt = strip.get())
        rt->sizeDelta = StripSize(helper && helper->bannerWidth > 0 ? helper->bannerWidth : 320);
    if (auto* c = canvas.get(); c && c->gameObject()->activeSelf() != up) c->gameObject()->SetActive(up);
}

BannerView* BannerView::Build(eng::GameObject& parent) {
    // The view sits on its own host and switches only the child canvas. Were it on the canvas
    // object, taking the banner down would also switch off the object whose LateUpdate has to
    // bring it back.
    eng::GameObject* host = parent.engine().CreateObject("BannerHost", &parent);
    auto* view = host->AddComponent<BannerView>();
    // Clear and click-through: only the strip itself catches the pointer.
    eng::GameObject* root = panel::MakeCanvas(*host, "Banner", GUISorting::Popup + 2, false, {0, 0, 0, 0});
    root->GetComponent<eng::Image>()->raycastTarget = false;
    view->canvas = root->GetComponent<eng::UICanvas>();
    eng::GameObject* stripGo = panel::MakeBox(*root, "Strip", StripSize(320), {0, 0}, {0.5f, 0});
    view->strip = stripGo->GetComponent<eng::RectTransform>();
    panel::AddImage(*stripGo, Palette::Foam, eng::UIShape::Rect);
    eng::GameObject* tag = panel::MakeBox(*stripGo, "Tag", {56, 34}, {6, -6}, {0, 1});
    panel::AddImage(*tag, Palette::Coral, eng::UIShape::RoundedRect, 6)->raycastTarget = false;
    panel::MakeLabel(*tag, "Label", "AD", 22, Palette::Abyss, {56, 34});
    panel::MakeLabel(*stripGo, "Line", "GILLBLADE PRO LEAGUE", 34, Palette::Abyss, {520, 60}, {30, 0});
    root->SetActive(false);
    return view;
}

eng::GameObject* LoadingAdsPanel::Build(eng::GameObject& parent) {
    // Ten below the advert's Overlay + 20, so an advert opening over the cover hides it.
    eng::GameObject* root = panel::MakeCanvas(parent, "LoadingAds", GUISorting::Overlay + 10, false,
                                              eng::Color{0.027f, 0.086f, 0.169f, 0.85f});
    root->AddComponent<LoadingAdsPanel>();
    panel::MakeLabel(*root, "Label", "Loading the advert...", 64, Palette::Foam, {1200, 100});
    return root;
}

void AdPanels::Register(GUIManagerBase& gui) {
    if (!Banner()) BannerView::Build(*gui.gameObject());  // once: a reload of "Initial" keeps the manager
    if (GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_AdvertHandler, &AdvertPanel::Build)) {
        h->guiAnimType = GUIAnimationType::None;
        h->processBackKey = true;  // the back key closes it once allowed, and never reaches below
        h->hideAction = GUIHideAction::Disable;
    }
    if (GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_LoadingAdsHandler, &LoadingAdsPanel::Build)) {
        h->guiAnimType = GUIAnimationType::None;
        h->processBackKey = true;
        h->hideAction = GUIHideAction::Disable;
    }
}

std::function<bool(AdPresentation)> AdPanels::Presenter() {
    return [](AdPresentation p) {
        // Looked up at each call, so the function can be handed out before the manager exists.
        GUIManagerBase* gui = GUIManagerBase::Instance();
        if (!gui) return false;
        return gui->ShowGUI(GUIName::GUI_AdvertHandler, {AdvertPanel::Data{std::move(p)}});
    };
}

BannerView* AdPanels::Banner() {
    GUIManagerBase* gui = GUIManagerBase::Instance();
    return gui ? gui->gameObject()->GetComponentInChildren<BannerView>() : nullptr;
}

void AdPanels::Cover(bool show) {
    GUIManagerBase* gui = GUIManagerBase::Instance();
    if (!gui) return;
    if (show) gui->ShowGUI(GUIName::GUI_LoadingAdsHandler);
    else gui->HideGUI(GUIName::GUI_LoadingAdsHandler);
}

}  // namespace gb
