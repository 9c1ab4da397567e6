/*
 * Decides when to ask the player for a rating and runs the prompt that asks. The schedule lives in
 * two stored preferences behind static accessors, so it can be consulted without a panel. In the
 * panel, a star click sets curStar, which enables the rate button, and OnRateClicked then reports
 * it and closes the schedule for good. Build must have filled StarGroup before stars can be lit.
 */
#include "game/screens/Rating.h"

#include "engine/core/Engine.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/UserDataService.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AnalyticService.h"
#include "game/services/RatingService.h"

namespace gb {

using panel::Palette;

bool Rating::IsRated() { return PrefsHelper::GetInt(PrefsKeys::IS_RATED, 0) == 1; }

// Saves at once, so the answer is kept even if the game is closed right after.
void Rating::IsRated(bool value) {
    PrefsHelper::SetInt(PrefsKeys::IS_RATED, value ? 1 : 0);
    PrefsHelper::Save();
}

int Rating::CurRateStep() { return PrefsHelper::GetInt(PrefsKeys::CUR_RATE_STEP, 0); }

void Rating::CurRateStep(int value) {
    PrefsHelper::SetInt(PrefsKeys::CUR_RATE_STEP, value);
    PrefsHelper::Save();
}

// Asking changes the answer: each true result stores the next step first, whether or not a prompt
// is then shown. Call it once per occasion. For a new player at level 6, three calls in a row
// return true (steps 0, 1 and 2), and the fourth returns false until level 8.
bool Rating::IsShowRate() {
    if (IsRated() || CurRateStep() > 3) return false;
    auto* profile = UserDataService::Instance();
    // Without a profile the level counts as 1, so only step 0 can be due.
    const int level = profile ? profile->UserData.Level : 1;
    switch (CurRateStep()) {
        case 0: CurRateStep(1); return true;
        case 1:
            if (level < 4) return false;
            CurRateStep(2);
            return true;
        case 2:
            if (level < 6) return false;
            CurRateStep(3);
            return true;
        case 3:
            if (level < 8) return false;
            CurRateStep(4);
            // Step 4 already ends the schedule; the flag also makes IsRated() true for other
            // callers.
            IsRated(true);
            return true;
        default: return false;  // a negative step stored by hand
    }
}

// Clears the previous choice before the panel appears, because the same panel object may be shown
// again.
bool Rating::Show(GUIParameters parameters) {
    curStar = 0;
    // No index is <= -1, so every star gets its inactive look.
    LightStars(-1);
    if (rateButton) rateButton->interactable = false;
    return GUIBase::Show(std::move(parameters));
}

// Sets both looks of each star, so the result does not depend on what was lit before. For example,
// upTo = 2 lights indices 0, 1 and 2 and turns 3 and 4 off. Children are found by name, so the
// names here must match those given in Build.
void Rating::LightStars(int upTo) {
    for (int i = 0; i < kStars; ++i) {
        eng::Button* star = StarGroup[static_cast<size_t>(i)].get();
        if (!star) continue;
        eng::GameObject* o = star->gameObject();
        for (size_t c = 0; c < o->ChildCount(); ++c) {
            eng::GameObject* child = o->GetChild(c);
            if (child->name == "active") child->SetActive(i <= upTo);
            if (child->name == "inactive") child->SetActive(i > upTo);
        }
    }
}

// Returns false for an index out of range, an empty slot or a star without an "active" child.
bool Rating::IsStarLit(int index) const {
    if (index < 0 || index >= kStars || !StarGroup[static_cast<size_t>(index)]) return false;
    eng::GameObject* o = StarGroup[static_cast<size_t>(index)]->gameObject();
    for (size_t c = 0; c < o->ChildCount(); ++c)
        if (o->GetChild(c)->name == "active") return o->GetChild(c)->activeSelf();
    return false;
}

void Rating::OnStarClicked(int index) {
    if (index < 0 || index >= kStars) return;
    // Indices start at 0 but the rating starts at 1: clicking index 3 stores 4 and lights indices
    // 0 to 3.
    curStar = index + 1;
    if (rateButton) rateButton->interactable = true;
    LightStars(index);
}

void Rating::OnRateClicked() {
    if (curStar == kStars) {
        if (auto* review = RatingService::Instance()) review->RequestReview();
    }
    if (auto* a = AnalyticService::Instance()) a->LogEvent("rating", {{"star", curStar}});
    // Any number of stars counts as rated, so a low rating also stops further prompts.
    IsRated(true);
    Hide({});
}

eng::GameObject* Rating::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "Rating", GUISorting::Popup, true, Palette::Dim);
    auto* p = root->AddComponent<Rating>();
    eng::GameObject* card = panel::MakePopupCard(*root, {1000, 620});
    panel::MakeLabel(*card, "Title", "Enjoying Gillblade?", 60, Palette::Foam, {940, 90}, {0, -36}, {0.5f, 1});
    panel::MakeLabel(*card, "Ask", "Tap a star to rate the game", 38, Palette::Mist, {940, 60}, {0, -130}, {0.5f, 1});
    eng::Ref<Rating> self = p;
    for (int i = 0; i < kStars; ++i) {
        // Centres lie 165 apart around the middle star: x = -330, -165, 0, 165 and 330. With boxes
        // 140 wide this leaves gaps of 25.
        eng::GameObject* box = panel::MakeBox(*card, "Star" + std::to_string(i + 1), {140, 140},
                                              {(static_cast<float>(i) - 2) * 165, 10});
        eng::GameObject* ringGo = card->engine().CreateObject("FocusRing", box);
        ringGo->AddComponent<eng::RectTransform>()->Stretch(-8);
        eng::Image* ring = panel::AddImage(*ringGo, Palette::Lagoon, eng::UIShape::Circle);
        ring->raycastTarget = false;
        ring->SetEnabled(false);
        eng::Image* hit = panel::AddImage(*box, Palette::Deep, eng::UIShape::Circle);
        // LightStars and IsStarLit look for exactly these two names.
        for (const char* look : {"inactive", "active"}) {
            eng::GameObject* o = panel::MakeBox(*box, look, {120, 120});
            const bool lit = std::string(look) == "active";
            panel::AddImage(*o, lit ? eng::Color{1.0f, 0.8f, 0.25f, 1} : Palette::Reef, eng::UIShape::Circle)
                ->raycastTarget = false;
            panel::MakeLabel(*o, "Glyph", "\xE2\x98\x85", 84, lit ? Palette::Abyss : Palette::Mist, {120, 120});
        }
        // The ring and both look discs ignore the pointer, leaving the disc in the box to be hit.
        auto* star = box->AddComponent<eng::Button>();
        star->targetGraphic = hit;
        star->focusGraphic = ring;
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        star->onClick.Connect([self, i] {
            if (Rating* r = self.get()) r->OnStarClicked(i);
        });
        p->StarGroup[static_cast<size_t>(i)] = star;
    }
    p->closeButton = panel::MakeButton(*card, "Close", "Not now", {300, 100}, {-180, 50}, {0.5f, 0}, Palette::Reef,
                                       Palette::Foam, 42);
    p->rateButton = panel::MakeButton(*card, "Rate", "Rate", {300, 100}, {180, 50}, {0.5f, 0}, Palette::Coral,
                                      Palette::Abyss, 42);
    p->closeButton->onClick.Connect([self] {
        if (Rating* r = self.get()) r->OnCloseClicked();
    });
    p->rateButton->onClick.Connect([self] {
        if (Rating* r = self.get()) r->OnRateClicked();
    });
    // Focus starts on the fifth star, but this does not choose it: curStar stays 0 until a click.
    root->GetComponent<eng::UICanvas>()->firstSelected = p->StarGroup[4].get();
    return root;
}

GUIHandlerBase* Rating::Register(GUIManagerBase& gui) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_RatingHandler, &Rating::Build);
    if (h) h->guiAnimType = GUIAnimationType::None;
    return h;
}

}  // namespace gb
