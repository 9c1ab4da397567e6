/*
 * Builds the loading cover and keeps its bar and percentage in step with a progress callback.
 * Register gives the manager a template that calls Build, which makes the tree and stores the
 * slider and the text in the Loading component. Show keeps the caller's Data record, and from then
 * on Update polls its GetProgress and passes the value to SetProgress, the one place that writes
 * both widgets.
 */
#include "game/panels/Loading.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/Backdrop.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AnalyticService.h"

namespace gb {

using panel::Palette;


bool Loading::Show(GUIParameters parameters) {
    // Clears what the last load left, so the cover does not open on an old value before the next
    // Update.
    SetProgress(0);
    // Read before the parameters are moved into GUIBase::Show. A show without a Data record keeps
    // the earlier one, callback included, so whatever that callback captured must still be alive.
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    if (auto* a = AnalyticService::Instance()) a->LogEvent("loading_start");
    return GUIBase::Show(std::move(parameters));
}

void Loading::Hide(GUIParameters parameters) {
    if (auto* a = AnalyticService::Instance()) a->LogEvent("loading_finish");
    GUIBase::Hide(std::move(parameters));
}

void Loading::Update() {
    GUIBase::Update();
    if (data.GetProgress) SetProgress(data.GetProgress());
}

void Loading::SetProgress(float v) {
    // NaN would pass through clamp and make the int cast below undefined, so non-finite values
    // become 0. Truncation means 0.756 reads 75% and 0.999 still reads 99%.
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (eng::Slider* s = progressSlider.get()) s->SetValue(v, false);
    if (eng::Text* t = percentText.get()) t->text = fmt::format("{0}%", static_cast<int>(v * 100));
}

eng::GameObject* Loading::Build(eng::GameObject& parent, const Art& art) {
    eng::GameObject* root = panel::MakeCanvas(parent, "Loading", GUISorting::Overlay, false);
    auto* content = root->AddComponent<Loading>();
    if (art.backdrop) panel::AddBackdrop(*root, art.backdrop, {1, 1, 1, 1}, Palette::Abyss);

    // The emblem over the title, the bar under them: one block in the middle.
    eng::GameObject* middle = panel::MakeBox(*root, "Middle", {1100, 720}, {0, -20});
    if (art.emblem) {
        eng::GameObject* emblem = panel::MakeBox(*middle, "Emblem", {300, 300}, {0, 0}, {0.5f, 1});
        eng::Image* img = panel::AddImage(*emblem, {1, 1, 1, 1}, eng::UIShape::Rect);
        img->picture = art.emblem;
        img->raycastTarget = false;
    }
    // Offsets run down from the top of the 720-unit block. With an emblem the title starts at 300,
    // right under the picture, and the subtitle at 485; without one they move up to 0 and 185. The
    // bar and the percentage hang from the bottom edge, so they stay put either way.
    const float titleY = art.emblem ? -300 : 0;
    panel::MakeLabel(*middle, "Title", "GILLBLADE", 140, Palette::Foam, {1100, 180}, {0, titleY}, {0.5f, 1});
    panel::MakeLabel(*middle, "Subtitle", "Sharpening the blades", 44, Palette::Mist, {1100, 70}, {0, titleY - 185},
                     {0.5f, 1});

    // The bar: a rounded track, the fill stretched over it up to the value.
    eng::Slider* slider =
        panel::MakeProgressBar(*middle, "ProgressBar", {1000, 44}, {0, 110}, 22, Palette::Deep, {0.5f, 0}).slider;
    // MakeProgressBar leaves the slider non-interactable, so its disabled colour is the one that
    // matters here.
    slider->colors.disabledColor = {1, 1, 1, 1};
    slider->SetRange(0, 1);

    content->percentText = panel::MakeLabel(*middle, "Percent", "0%", 48, Palette::Foam, {400, 70}, {0, 20}, {0.5f, 0});
    content->progressSlider = slider;
    return root;
}

GUIHandlerBase* Loading::Register(GUIManagerBase& gui, Art art) {
    // The template runs after Register has returned, so it owns the art and shares the pictures
    // with each tree it builds.
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_LoadingHandler, [art = std::move(art)](eng::GameObject& parent) {
        return Build(parent, art);
    });
    if (!h) return nullptr;
    h->guiAnimType = GUIAnimationType::None;
    h->processBackKey = true;  // takes the back key, so nothing under the cover answers it
    h->hideAction = GUIHideAction::Disable;
    return h;
}

}  // namespace gb
