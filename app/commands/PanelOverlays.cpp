#include "app/commands/PanelOverlays.h"

#include <string>
#include <vector>

#include "game/screens/framework/GUIManagerBase.h"

namespace gb::app {
namespace {

constexpr eng::Color kInk{1, 1, 1, 1};
constexpr eng::Color kGold{1, 0.9f, 0.5f, 1};
constexpr eng::Color kButton{0.95f, 0.55f, 0.2f, 1};

float Unit(const eng::Canvas2D& c) { return c.Size().y / 1080.0f; }

bool BackPressed(const eng::Input& in) {
    return in.GetKeyDown(eng::Key::Escape) || in.GetPadButtonDown(eng::PadButton::Back);
}

bool ConfirmPressed(const eng::Input& in) {
    return in.GetKeyDown(eng::Key::Enter) || in.GetPadButtonDown(eng::PadButton::South);
}

/// One answer of a stopgap question: its button's label and hint, and whether its key
/// (or the autopilot) picked it this frame.
struct Choice {
    std::string label;
    std::string keys;
    bool picked = false;
};

/// Draws the question with a row of buttons; the first choice picked by its key, or
/// clicked or tapped, wins. Returns its index, or -1.
int Ask(eng::Canvas2D& c, const eng::Input& in, const std::string& title, const std::vector<Choice>& choices) {
    const eng::Vec2 s = c.Size();
    const float u = Unit(c);
    c.FillRect({0, 0, s.x, s.y}, {0, 0, 0, 0.45f});
    c.DrawText(title, {0, s.y * 0.3f, s.x, 120 * u}, 110 * u, kGold);
    const float w = 420 * u, h = 120 * u, gap = 60 * u;
    const float rowWidth = static_cast<float>(choices.size()) * (w + gap) - gap;
    int picked = -1;
    for (size_t i = 0; i < choices.size(); ++i) {
        const eng::Rect r{(s.x - rowWidth) / 2 + static_cast<float>(i) * (w + gap), s.y * 0.52f, w, h};
        c.FillRoundedRect(r, 30 * u, kButton);
        c.DrawText(choices[i].label, r, 52 * u, kInk);
        c.DrawText(choices[i].keys, {r.x, r.y + h + 16 * u, w, 44 * u}, 32 * u, {1, 1, 1, 0.7f});
        bool clicked = false;
        for (const eng::PointerEvent& e : in.PointerEvents())
            clicked = clicked || (e.phase == eng::PointerPhase::Up && r.Contains(e.position));
        if (picked < 0 && (choices[i].picked || clicked)) picked = static_cast<int>(i);
    }
    return picked;
}

}  // namespace

// STOPGAP, all of it: it goes when the hero trial's screen is registered.
void DrawStopgapPanels(eng::Canvas2D& canvas, const eng::Input& in, bool autoplay) {
    auto* gui = GUIManagerBase::Instance();
    if (!gui) return;
    // A real panel above the match (the loading cover while the next match loads)
    // hides these and takes the keys.
    if (gui->IsShowing(GUIName::GUI_LoadingHandler)) return;
    if (gui->IsShowing(GUIName::GUI_TryAndOfferHandler)) {
        auto* d = gui->LastData<TryAndOffer::Data>(GUIName::GUI_TryAndOfferHandler);
        const bool trial = d && d->PopupType == TryAndOffer::PopupType::Try;
        const bool close = autoplay || ConfirmPressed(in) || BackPressed(in);
        std::vector<Choice> choices{{"No thanks", "Enter / Esc", close}};
        if (trial) choices.push_back({"Try it", "Space", !close && in.GetKeyDown(eng::Key::Space)});
        const int answer =
            Ask(canvas, in, (trial ? "Try " : "Unlock ") + (d ? d->FishId : std::string()) + "?", choices);
        if (d && answer >= 0) {
            TryAndOffer::Data data = *d;
            gui->HideGUI(GUIName::GUI_TryAndOfferHandler);
            if (answer == 1 && data.OnTry) data.OnTry();
            if (answer == 0 && data.OnClose) data.OnClose();
        }
    }
}

}  // namespace gb::app
