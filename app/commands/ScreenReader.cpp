/*
 * Collects what is on screen from two sources: the UI tree of each canvas, walked object by
 * object, and the match HUD, drawn into a recording canvas so its texts can be read back. The text
 * questions are answered from both lists joined; controls, named objects and fields are looked up
 * in the tree alone. Nothing is cached, so each call sees the screen as it is then.
 */
#include "app/commands/ScreenReader.h"

#include <algorithm>

#include "engine/ui/RecordingCanvas2D.h"
#include "game/view/HudView.h"

namespace gb::app {
namespace {

// Parents come before their children, and an inactive object hides its whole subtree from the
// visitor.
template <typename Visit>
void Walk(eng::GameObject& o, Visit&& visit) {
    if (!o.activeInHierarchy()) return;
    visit(o);
    for (const auto& child : o.children()) Walk(*child, visit);
}

// The search starts at the object itself, so a label on the control's own object finds that
// control.
eng::Selectable* SelectableAbove(eng::GameObject& o) {
    for (eng::GameObject* p = &o; p; p = p->parent())
        if (auto* s = p->GetComponent<eng::Selectable>()) return s;
    return nullptr;
}

/// The product of the canvas groups' alphas above an object.
float Alpha(const eng::GameObject& o) {
    float a = 1;
    // Disabled groups are passed over. Two enabled groups at 0.5 give 0.25.
    for (const eng::GameObject* p = &o; p; p = p->parent())
        if (auto* g = p->GetComponent<eng::CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

}  // namespace

std::vector<std::string> ScreenReader::PanelTexts() const {
    std::vector<std::string> out;
    for (auto* canvas : eng::UISystem::Of(engine_).Canvases())
        Walk(*canvas->gameObject(), [&](eng::GameObject& o) {
            auto* t = o.GetComponent<eng::Text>();
            // The text's own alpha and that of the groups above it are tested separately, each
            // against 0.01.
            if (t && t->IsActiveAndEnabled() && !t->text.empty() && t->color.a > 0.01f && Alpha(o) > 0.01f)
                out.push_back(t->text);
        });
    return out;
}

std::vector<std::string> ScreenReader::HudTexts() const {
    eng::RecordingCanvas2D recording(size_);
    HudView(engine_).Draw(recording);
    std::vector<std::string> out;
    for (const auto* c : recording.OfKind(eng::RecordingCanvas2D::Kind::Text))
        if (c->color.a > 0.01f) out.push_back(c->text);
    return out;
}

std::vector<std::string> ScreenReader::All() const {
    std::vector<std::string> all = PanelTexts();
    for (auto& t : HudTexts()) all.push_back(std::move(t));
    return all;
}

bool ScreenReader::Shows(const std::string& text) const {
    const auto all = All();
    return std::find(all.begin(), all.end(), text) != all.end();
}

std::string ScreenReader::StartingWith(const std::string& prefix) const {
    // Panel texts come before the HUD's in All, so a panel wins when both match.
    for (const auto& t : All())
        if (t.rfind(prefix, 0) == 0) return t;
    return {};
}

std::string ScreenReader::Describe() const {
    std::string s;
    for (const auto& t : All()) s += (s.empty() ? "\"" : ", \"") + t + "\"";
    return "[" + s + "]";
}

Found ScreenReader::Control(const std::string& label) const {
    auto& ui = eng::UISystem::Of(engine_);
    const auto canvases = ui.Canvases();
    // Goes from the last canvas to the first, to meet the topmost one first. The first canvas with
    // a match decides, even when its control cannot be pressed.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        eng::Selectable* hit = nullptr;
        Walk(*(*it)->gameObject(), [&](eng::GameObject& o) {
            // Walk cannot be stopped early, so once there is a hit the remaining objects are
            // ignored.
            if (hit) return;
            auto* own = o.GetComponent<eng::Selectable>();
            const auto* text = o.GetComponent<eng::Text>();
            const bool named = own && o.name == label;
            const bool labelled = text && text->IsActiveAndEnabled() && text->text == label;
            if (named) hit = own;
            else if (labelled) hit = SelectableAbove(o);
        });
        if (!hit) continue;
        Found f{hit, hit->ScreenRect()};
        // Something lying over the control's centre makes the hit test answer differently, and the
        // control then counts as not reachable.
        f.reachable = hit->IsInteractable() && ui.HitTest(f.Centre()) == hit;
        return f;
    }
    return {};
}

int ScreenReader::CountNamed(const std::string& prefix) const {
    int n = 0;
    for (auto* canvas : eng::UISystem::Of(engine_).Canvases())
        Walk(*canvas->gameObject(), [&](eng::GameObject& o) {
            if (o.name.rfind(prefix, 0) == 0 && Alpha(o) > 0.01f) ++n;
        });
    return n;
}

std::string ScreenReader::FieldValue(const std::string& name) const {
    std::string value;
    for (auto* canvas : eng::UISystem::Of(engine_).Canvases())
        Walk(*canvas->gameObject(), [&](eng::GameObject& o) {
            // When several fields share the name, the last one walked gives the value.
            if (auto* f = o.GetComponent<eng::InputField>(); f && o.name == name) value = f->GetText();
        });
    return value;
}

}  // namespace gb::app
