/*
 * Runs a simulated advert as a timed panel and puts a plain cover up while one loads. Register
 * gives the panel manager a Build function for each panel; Presenter packs an AdPresentation into
 * the show parameters, and Show keeps it in data, from where the later steps take their callbacks.
 * Update counts down and reports completion, then uncovers the close button, which leads to Close.
 * The completed and closed flags keep onCompleted and onClosed to one call per showing.
 */
#include "game/screens/AdPanels.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/screens/framework/GUIManagerBase.h"
#include "game/screens/framework/PanelStyle.h"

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

std::string AdvertPanel::CountdownText(AdKind kind, double seconds) {
    // Rounding up keeps 0 for the real end: 11.2 s left reads "Reward in 12" and 0.1 s still reads
    // 1. The last frame usually overshoots below zero, hence the clamp.
    const int s = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    if (s == 0) return kind == AdKind::Rewarded ? "Reward earned" : "";
    return kind == AdKind::Rewarded ? fmt::format("Reward in {}", s) : fmt::format("Closes in {}", s);
}

bool AdvertPanel::Show(GUIParameters parameters) {
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    // The same panel object can be shown again, so the clock, both flags and the button go back to
    // their starting state here.
    remaining = data.presentation.seconds;
    completed = false;
    closed = false;
    if (auto* t = titleText.get()) t->text = FormatTitle(data.presentation.kind);
    if (auto* t = countdownText.get()) t->text = CountdownText(data.presentation.kind, remaining);
    if (auto* b = closeButton.get()) b->gameObject()->SetActive(false);
    return GUIBase::Show(std::move(parameters));
}

void AdvertPanel::Update() {
    GUIBase::Update();
    if (closed || completed) return;
    remaining -= engine().time().unscaledDeltaTime;
    if (auto* t = countdownText.get()) t->text = CountdownText(data.presentation.kind, remaining);
    if (remaining > 0) return;
    // Set for each kind of advert, not just the rewarded one. Later frames then return early, so
    // onCompleted is not repeated.
    completed = true;
    if (auto* b = closeButton.get()) b->gameObject()->SetActive(true);
    if (data.presentation.onCompleted) data.presentation.onCompleted();
}

void AdvertPanel::Close() {
    if (closed) return;
    // Marked before Hide, so if hiding destroys the panel, OnDestroy does not report a second
    // time.
    closed = true;
    Hide({});
    // Calls a copy: the callback may show the next advert on this panel, and Show would then
    // overwrite the stored function while it runs.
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
    // The cover sits at Overlay + 10, so an advert opened before the cover is taken away lies
    // above it.
    eng::GameObject* root = panel::MakeCanvas(parent, "Advert", GUISorting::Overlay + 20, true, Palette::Reef);
    auto* content = root->AddComponent<AdvertPanel>();
    eng::GameObject* card = panel::MakeBox(*root, "Card", {1300, 640});
    panel::AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, 40);
    content->titleText = panel::MakeLabel(*card, "Format", "ADVERTISEMENT", 64, Palette::Mist, {1200, 90},
                                          {0, -40}, {0.5f, 1});
    panel::MakeLabel(*card, "Pitch", "GILLBLADE PRO LEAGUE", 110, Palette::Foam, {1200, 150}, {0, -160}, {0.5f, 1});
    panel::MakeLabel(*card, "Line", "Sharper gloves. Deeper seas.", 52, Palette::Lagoon, {1200, 80}, {0, -320},
                     {0.5f, 1});
    content->countdownText =
        panel::MakeLabel(*root, "Countdown", "", 56, Palette::Foam, {600, 90}, {-60, -50}, {1, 1});
    content->learnMoreButton = panel::MakeButton(*card, "LearnMore", "Learn more", {420, 110}, {0, 50},
                                                 {0.5f, 0}, Palette::Coral, Palette::Abyss, 48);
    content->closeButton = panel::MakeButton(*root, "Close", "X  Close", {300, 110}, {-60, -160}, {1, 1},
                                             Palette::Foam, Palette::Abyss, 48);
    eng::Ref<AdvertPanel> self = content;
    content->closeButton->onClick.Connect([self] {
        if (auto* p = self.get()) p->Close();
    });
    content->learnMoreButton->onClick.Connect([self] {
        if (auto* p = self.get(); p && !p->closed && p->data.presentation.onClicked) p->data.presentation.onClicked();
    });
    return root;
}

eng::GameObject* LoadingAdsPanel::Build(eng::GameObject& parent) {
    eng::GameObject* root =
        panel::MakeCanvas(parent, "LoadingAds", GUISorting::Overlay + 10, false, eng::Color{0.027f, 0.086f, 0.169f, 0.85f});
    root->AddComponent<LoadingAdsPanel>();
    panel::MakeLabel(*root, "Label", "Loading the advert...", 64, Palette::Foam, {1200, 100});
    return root;
}

void AdPanels::Register(GUIManagerBase& gui) {
    if (GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_AdvertHandler, &AdvertPanel::Build)) {
        h->guiAnimType = GUIAnimationType::None;
        h->processBackKey = true;  // an advert is not skipped with the back key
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
        // Looked up at each call, so the presenter can be made before the manager exists and kept
        // after it is gone.
        GUIManagerBase* gui = GUIManagerBase::Instance();
        if (!gui) return false;
        return gui->ShowGUI(GUIName::GUI_AdvertHandler, {AdvertPanel::Data{std::move(p)}});
    };
}

void AdPanels::Cover(bool show) {
    GUIManagerBase* gui = GUIManagerBase::Instance();
    if (!gui) return;
    if (show) gui->ShowGUI(GUIName::GUI_LoadingAdsHandler);
    else gui->HideGUI(GUIName::GUI_LoadingAdsHandler);
}

}  // namespace gb
