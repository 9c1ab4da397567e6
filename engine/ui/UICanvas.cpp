/*
 * Lays out a tree of UI objects into screen pixels, then reads the stored rectangles to draw, to
 * hit-test the pointer and to move the keyboard focus. LayoutNode works down from the root and
 * writes its results into the RectTransform and UIElement components; BuildDrawList and Raycast
 * walk the tree again through Traverse, so a Layout must come first. UISystem goes through the
 * shown canvases forwards to draw and backwards to find the topmost hit. Its Update lays out,
 * routes pointer events and then applies navigation input, keeping pressed controls and the focus
 * between frames.
 */
#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Color Tinted(Color c, Color tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Signed degrees in (-180, 180] of an angle given in [0, 360).
float Signed(float deg) { return deg > 180 ? deg - 360 : deg; }

}  // namespace

/// What the canvas groups above an object allow.
struct UICanvas::Walk {
    // Product of the enabled groups' alphas from the root down to this object: 0.5 inside 0.5
    // gives 0.25.
    float alpha = 1;
    // Once a group clears this it stays false for the whole subtree; a group further down cannot
    // turn it back on.
    bool blocksRaycasts = true;
};

// Visits a parent before its children and siblings in order, which is the back-to-front order that
// drawing and Raycast rely on. The Walk is passed by value, so what one child's groups change does
// not leak into its siblings. An inactive object ends the walk for its subtree.
template <typename Visit>
void UICanvas::Traverse(GameObject& o, Walk w, Visit&& visit) const {
    if (!o.activeInHierarchy()) return;
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        w.alpha *= Clamp01(g->alpha);
        w.blocksRaycasts = w.blocksRaycasts && g->blocksRaycasts;
    }
    visit(o, w);
    for (const auto& child : o.children()) {
        if (child->GetComponent<UICanvas>()) continue;  // its own root
        Traverse(*child, w, visit);
    }
}

float UICanvas::Layout(Vec2 screenSizePx) { return Layout(screenSizePx, Rect{}); }

namespace {

/// An element that covers its whole parent: anchors 0 to 1 on both axes, no margins.
bool CoversParent(const RectTransform& rt) {
    return rt.anchorMin.x == 0 && rt.anchorMin.y == 0 && rt.anchorMax.x == 1 && rt.anchorMax.y == 1 &&
           rt.sizeDelta.x == 0 && rt.sizeDelta.y == 0 && rt.AnchoredPosition().x == 0 && rt.AnchoredPosition().y == 0;
}

}  // namespace

float UICanvas::Layout(Vec2 screenSizePx, const Rect& safePx) {
    // Written as a negated test so that a NaN size also falls back to the reference resolution.
    if (!(screenSizePx.x > 0 && screenSizePx.y > 0)) screenSizePx = referenceResolution;
    screen_ = screenSizePx;
    // Keeps the divisors below at 1 or more, so a zero reference size cannot divide by zero.
    Vec2 ref{std::max(referenceResolution.x, 1.0f), std::max(referenceResolution.y, 1.0f)};
    float match = Clamp01(matchWidthOrHeight);
    float logW = std::log2(screen_.x / ref.x), logH = std::log2(screen_.y / ref.y);
    // Blending the logarithms makes doubling one axis and halving the other cancel out at match
    // 0.5. With a 1920×1080 reference and a 3840×1080 screen, logW is 1 and logH is 0, so the
    // scale is 2^0.5, about 1.41, and the canvas is about 2715×764 units.
    scale_ = std::exp2(Lerp(logW, logH, match));
    Rect whole{0, 0, screen_.x / scale_, screen_.y / scale_};
    // The safe area in units (y up), cut to the screen; an empty one is the screen.
    Rect safe = whole;
    if (safePx.w > 0 && safePx.h > 0) {
        const float left = std::clamp(safePx.x, 0.0f, screen_.x), top = std::clamp(safePx.y, 0.0f, screen_.y);
        // Using left and top as the lower bounds keeps the width and height from going negative,
        // even for an area that lies off the screen.
        const float right = std::clamp(safePx.x + safePx.w, left, screen_.x);
        const float bottom = std::clamp(safePx.y + safePx.h, top, screen_.y);
        // The pixel bottom becomes the lower edge in y-up units: on a screen 1000 high at scale 1,
        // a top of 50 and a bottom of 980 give y 20 and height 930.
        safe = {left / scale_, (screen_.y - bottom) / scale_, (right - left) / scale_, (bottom - top) / scale_};
    }
    LayoutNode(*gameObject(), whole, safe, {1, 1}, 0);
    return scale_;
}

// Places one object and recurses with its rectangle as the parent of its children. Inactive
// objects are laid out too, since there is no activity check here.
void UICanvas::LayoutNode(GameObject& o, const Rect& parentUnits, const Rect& safeUnits, Vec2 parentScale,
                          float parentTurn) {
    // Runs before the RectTransform is read, so a change that PreLayout makes to it counts in this
    // same pass.
    for (auto& c : o.components())
        if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->enabled()) e->PreLayout();

    // Units here: reference units, y up, origin at the canvas's bottom-left.
    Rect r = parentUnits;
    Rect safeBelow = safeUnits;  // what the children see as the safe area
    Vec2 scale = parentScale;
    float turn = parentTurn;
    Vec2 pivotUnits = r.Center();
    RectTransform* rt = o.GetComponent<RectTransform>();
    // The canvas's own object skips placement and keeps the whole screen, whatever its anchors
    // say.
    if (rt && &o != gameObject()) {
        // A cover takes the whole parent; anything else is placed within the safe area.
        const bool covers = CoversParent(*rt);
        const Rect within = covers ? parentUnits : safeUnits;
        // For one axis at parent scale 1: in a parent 1000 wide starting at 0, both anchors at
        // 0.5, a sizeDelta of 200, pivot 0.5 and anchored x 30 give aMin and aMax 500, a size of
        // 200, a pivot at 530 and a left edge at 430.
        Vec2 aMin = within.Min() + Mul(rt->anchorMin, within.Size());
        Vec2 aMax = within.Min() + Mul(rt->anchorMax, within.Size());
        Vec2 size = (aMax - aMin) + Mul(rt->sizeDelta, parentScale);
        pivotUnits = aMin + Mul(aMax - aMin, rt->pivot) + Mul(rt->AnchoredPosition(), parentScale);
        Vec3 e = o.transform().LocalEulerAngles();
        Vec3 ls = o.transform().LocalScale();
        // A turn about y narrows the width and a turn about x the height: at 60 degrees the cosine
        // is 0.5, so that side is halved.
        Vec2 own{ls.x * std::fabs(std::cos(e.y * kDeg2Rad)), ls.y * std::fabs(std::cos(e.x * kDeg2Rad))};
        scale = Mul(parentScale, own);
        size = Mul(size, own);
        // A negative sizeDelta larger than the anchor box, or a negative local scale, collapses
        // the rectangle to zero instead of turning it inside out.
        size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
        // The edges are measured from the pivot after scaling, which is what keeps the pivot still
        // while the object grows or shrinks.
        r = {pivotUnits.x - size.x * rt->pivot.x, pivotUnits.y - size.y * rt->pivot.y, size.x, size.y};
        turn = Signed(e.z);
        if (!covers) safeBelow = r;  // inside the safe area, all of it is safe
    }

    // Flips y, so the top edge in units becomes the pixel y: on a 1080 high screen at scale 1, a
    // rectangle at y 100 with height 50 lands at pixel y 930.
    Rect px{r.x * scale_, screen_.y - (r.y + r.h) * scale_, r.w * scale_, r.h * scale_};
    Vec2 pivotPx{pivotUnits.x * scale_, screen_.y - pivotUnits.y * scale_};
    Vec2 pixelScale = scale * scale_;
    if (rt) {
        rt->screenRect_ = px;
        rt->screenPivot_ = pivotPx;
        rt->pixelScale_ = pixelScale;
    }
    for (auto& c : o.components()) {
        // Disabled elements get the results as well, so their rectangles match the last layout
        // when they are enabled.
        if (auto* e = dynamic_cast<UIElement*>(c.get())) {
            e->screenRect_ = px;
            e->screenPivot_ = pivotPx;
            e->pixelScale_ = pixelScale;
            e->rotationDeg_ = turn;
        }
    }
    for (const auto& child : o.children()) {
        // A nested canvas is left out here and gets its own Layout call as a root.
        if (child->GetComponent<UICanvas>()) continue;
        // A turn is drawn around each element's own pivot; children keep no turn.
        LayoutNode(*child, r, safeBelow, scale, 0);
    }
}

void UICanvas::BuildDrawList(std::vector<UIDrawCommand>& out) const {
    if (!IsShown()) return;
    // Controls tint the graphic they target, wherever it is in the tree.
    std::unordered_map<const Graphic*, Color> tints;
    // The tints are collected in a pass of their own because a control may come later in the tree
    // than the graphic it targets. If two controls target the same graphic, the one visited last
    // wins.
    Traverse(*gameObject(), {}, [&](GameObject& o, const Walk&) {
        for (auto* s : o.GetComponents<Selectable>())
            if (s->enabled())
                if (Graphic* g = s->ResolvedTarget()) tints[g] = s->CurrentTint();
    });
    Traverse(*gameObject(), {}, [&](GameObject& o, const Walk& w) {
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            auto it = tints.find(g);
            UIDrawCommand cmd;
            cmd.rect = g->ScreenRect();
            cmd.color = Tinted(g->color, it == tints.end() ? Color{} : it->second, w.alpha);
            cmd.rotationDeg = g->rotationDeg_;
            cmd.pivot = g->screenPivot_;
            if (auto* img = dynamic_cast<Image*>(g)) {
                cmd.kind = UIDrawCommand::Kind::Shape;
                cmd.shape = img->shape;
                // The smaller axis scale is used, so a radius of 10 at pixel scale (2, 1) stays 10
                // pixels.
                cmd.cornerRadius = img->cornerRadius * std::min(g->PixelScale().x, g->PixelScale().y);
                cmd.fillMethod = img->fillMethod;
                cmd.fillOrigin = img->fillOrigin;
                cmd.fillClockwise = img->fillClockwise;
                // NaN and infinity are drawn as completely filled; other values are clamped to
                // 0..1.
                cmd.fillAmount = std::isfinite(img->fillAmount) ? Clamp01(img->fillAmount) : 1.0f;
                cmd.picture = img->picture;
                cmd.pictureDetail = std::isfinite(img->pictureDetail) ? std::clamp(img->pictureDetail, 0.05f, 1.0f)
                                                                      : 1.0f;
            } else if (auto* txt = dynamic_cast<Text*>(g)) {
                cmd.kind = UIDrawCommand::Kind::Text;
                cmd.text = txt->text;
                cmd.fontSize = txt->fontSize * g->PixelScale().y;
                cmd.align = txt->alignment;
            } else if (auto* painting = dynamic_cast<Painting*>(g)) {
                // A Painting with no callback set has nothing to call, so no command is made for
                // it.
                if (!painting->paint) continue;
                cmd.kind = UIDrawCommand::Kind::Paint;
                cmd.paint = painting->paint;
            } else {
                continue;  // a graphic kind this canvas does not know how to draw
            }
            // Tested after tint and group alphas are multiplied in. Raycast makes no such test, so
            // a fully transparent graphic can still catch the pointer.
            if (cmd.color.a <= 0) continue;
            out.push_back(std::move(cmd));
        }
    });
}

Graphic* UICanvas::Raycast(Vec2 px) const {
    if (!IsShown()) return nullptr;
    Graphic* top = nullptr;
    Traverse(*gameObject(), {}, [&](GameObject& o, const Walk& w) {
        if (!w.blocksRaycasts) return;
        // Each hit overwrites the one before, and the walk runs back to front, so the last one
        // left is the topmost.
        for (auto* g : o.GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget && g->ScreenRect().Contains(px)) top = g;
    });
    return top;
}

Selectable* UICanvas::HitTest(Vec2 px) const {
    Graphic* g = Raycast(px);
    if (!g) return nullptr;
    // Climbs from the graphic that was hit to the nearest object with an enabled control, so a
    // press on a button's label reaches the button. A control that is not interactable ends the
    // search with nullptr rather than passing the press to a control above it.
    for (GameObject* o = g->gameObject(); o; o = o->parent()) {
        for (auto* s : o->GetComponents<Selectable>())
            if (s->enabled()) return s->IsInteractable() ? s : nullptr;
        // Stops at this canvas's root, so a nested canvas never hands a press to a control of the
        // canvas around it.
        if (o == gameObject()) break;
    }
    return nullptr;
}

// --- UISystem -----------------------------------------------------------------

UISystem& UISystem::Of(Engine& engine) {
    auto* s = engine.GetSystem<UISystem>();
    if (!s) s = engine.AddSystem<UISystem>(engine);
    return *s;
}

std::vector<UICanvas*> UISystem::Canvases() const {
    auto all = engine_.FindObjectsOfType<UICanvas>();
    std::erase_if(all, [](UICanvas* c) { return !c->IsShown(); });
    // The stable sort keeps canvases of equal sortingOrder in the order in which the engine
    // returned them.
    std::stable_sort(all.begin(), all.end(),
                     [](UICanvas* a, UICanvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

Rect UISystem::SafeAreaFor(Vec2 screenSizePx) const {
    const Input& input = engine_.input();
    // The input's safe area belongs to its screen size; laid out at another size (a
    // draw list for a resized window before the input has heard of it), none is used.
    if (input.ScreenSize() != screenSizePx) return {};
    const Vec2 origin = input.SafeAreaOrigin(), size = input.SafeAreaSize();
    return {origin.x, origin.y, size.x, size.y};
}

void UISystem::Layout(Vec2 screenSizePx) {
    const Rect safe = SafeAreaFor(screenSizePx);
    for (UICanvas* c : Canvases()) c->Layout(screenSizePx, safe);
}

void UISystem::Update(Engine& engine) {
    const auto& events = engine.input().PointerEvents();
    UICanvas* nav = NavigationCanvas();
    // With no canvas left to own the focus, it is dropped here, before the early return below.
    if (!nav && focused_) SetFocus(nullptr);
    if (events.empty() && pressed_.empty() && !nav) return;
    // Hit tests and directional moves read the stored rectangles, so the layout has to come before
    // the events.
    Layout(engine.input().ScreenSize());
    for (const PointerEvent& e : events) HandlePointer(e);
    // A click may have closed the panel that had the focus.
    if (nav && nav->IsShown()) Navigate(engine.input(), *nav);
}

// --- focus --------------------------------------------------------------------

std::vector<Selectable*> UISystem::FocusCandidates(UICanvas& canvas) const {
    // The canvas() comparison leaves out controls that belong to another canvas, such as one
    // nested in this tree.
    std::vector<Selectable*> out;
    for (Selectable* s : canvas.gameObject()->GetComponentsInChildren<Selectable>())
        if (s->IsActiveAndEnabled() && s->IsInteractable() && s->canvas() == &canvas) out.push_back(s);
    // Reading order: rows from the top (rects overlapping vertically share a row by
    // their top edge within a few pixels), then left to right.
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const Rect &ra = a->ScreenRect(), &rb = b->ScreenRect();
        if (std::fabs(ra.y - rb.y) > 4) return ra.y < rb.y;
        return ra.x < rb.x;
    });
    return out;
}

UICanvas* UISystem::NavigationCanvas() const {
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->navigation && !FocusCandidates(**it).empty()) return *it;
    return nullptr;
}

void UISystem::SetFocus(Selectable* s) {
    Selectable* old = focused_.get();
    if (old == s) return;
    // Assigned before the hooks run, so a hook that calls SetFocus sees the new state, and asking
    // again for the same control returns at once.
    focused_ = s;
    if (old) {
        old->focused_ = false;
        old->OnFocusChanged(false);
    }
    // The old control's hook may have moved the focus on again; only a control that
    // still holds it hears that it arrived.
    if (s && focused_.get() == s) {
        s->focused_ = true;
        s->OnFocusChanged(true);
    }
}

void UISystem::EndEditing() {
    if (auto* field = dynamic_cast<InputField*>(focused_.get())) field->EndEdit();
}

bool UISystem::FocusNext(bool backwards) {
    UICanvas* nav = NavigationCanvas();
    if (!nav) return false;
    auto list = FocusCandidates(*nav);
    auto it = std::find(list.begin(), list.end(), focused_.get());
    long n = static_cast<long>(list.size());
    // When the focus is not in the list, forwards starts at -1 and steps to 0, while backwards
    // starts at 0 and wraps to the last control. The list has at least one entry, because
    // NavigationCanvas passes over canvases without candidates.
    long i = it == list.end() ? (backwards ? 0 : -1) : it - list.begin();
    // Adding n before the second modulo handles the negative remainder: with 3 controls, going
    // back from 0 gives (-1 % 3 + 3) % 3 = 2.
    i = ((i + (backwards ? -1 : 1)) % n + n) % n;
    SetFocus(list[static_cast<size_t>(i)]);
    return true;
}

bool UISystem::MoveFocus(Vec2 direction) {
    UICanvas* nav = NavigationCanvas();
    Selectable* from = focused_.get();
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!nav || !from || len <= 0) return false;
    Vec2 dir{direction.x / len, direction.y / len};
    Vec2 at = from->ScreenRect().Center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : FocusCandidates(*nav)) {
        if (s == from) continue;
        Vec2 d = s->ScreenRect().Center() - at;
        float along = d.x * dir.x + d.y * dir.y;
        // Skips controls that lie behind or level with the current one, with a pixel of slack.
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // The lowest score wins: a control 100 pixels straight ahead scores 100, while one 60
        // ahead and 30 to the side scores 120 and loses.
        float score = along + 2 * across;  // prefer what lies straight ahead
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

bool UISystem::SubmitFocused() {
    Selectable* s = focused_.get();
    if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable()) return false;
    s->OnSubmit();
    return true;
}

void UISystem::Navigate(const Input& input, UICanvas& canvas) {
    UICanvas* nav = &canvas;
    Selectable* f = focused_.get();
    // Moves the focus back into this canvas when it is empty, has become unusable or sits on
    // another canvas. firstSelected is taken only if it is among the candidates; otherwise the
    // first in reading order is.
    if (!f || !f->IsActiveAndEnabled() || !f->IsInteractable() || f->canvas() != nav) {
        Selectable* first = nav->firstSelected.get();
        auto list = FocusCandidates(*nav);
        if (list.empty()) return;
        bool firstOk = first && std::find(list.begin(), list.end(), first) != list.end();
        SetFocus(firstOk ? first : list.front());
    }
    auto* field = dynamic_cast<InputField*>(focused_.get());
    if (field && field->IsEditing()) {
        field->Append(input.TextEntered());
        if (input.GetKeyDown(Key::Backspace)) field->Backspace();
        // Enter ends the edit; the field keeps the focus without its caret.
        if (input.GetKeyDown(Key::Enter)) {
            // Returning here keeps the same Enter press from reaching SubmitFocused at the end of
            // this function.
            field->EndEdit();
            return;
        }
    }
    if (input.GetKeyDown(Key::Tab)) FocusNext();
    Vec2 stick = input.PadStick();
    // Fires only on the frame that crosses half way: 0.3 to 0.7 counts as a push, 0.7 to 0.9 does
    // not.
    auto pushed = [&](float now, float before) { return std::fabs(now) > 0.5f && std::fabs(before) <= 0.5f; };
    Vec2 dir;
    // Later assignments override earlier ones, so a frame with both Left and Up moves up, and a
    // stick push beats the keys.
    if (input.GetKeyDown(Key::Left) || input.GetPadButtonDown(PadButton::DpadLeft)) dir = {-1, 0};
    if (input.GetKeyDown(Key::Right) || input.GetPadButtonDown(PadButton::DpadRight)) dir = {1, 0};
    if (input.GetKeyDown(Key::Up) || input.GetPadButtonDown(PadButton::DpadUp)) dir = {0, -1};
    if (input.GetKeyDown(Key::Down) || input.GetPadButtonDown(PadButton::DpadDown)) dir = {0, 1};
    if (pushed(stick.x, lastStick_.x)) dir = {stick.x > 0 ? 1.0f : -1.0f, 0};
    if (pushed(stick.y, lastStick_.y)) dir = {0, stick.y > 0 ? -1.0f : 1.0f};  // stick y is up
    lastStick_ = stick;
    // The focused control is offered the move first; the focus travels only if OnMove returns
    // false.
    if ((dir.x != 0 || dir.y != 0) && !(focused_ && focused_->OnMove(dir))) MoveFocus(dir);
    if (input.GetKeyDown(Key::Enter) || input.GetPadButtonDown(PadButton::South)) SubmitFocused();
}

Graphic* UISystem::Raycast(Vec2 px) const {
    auto canvases = Canvases();
    // Goes from the frontmost canvas to the back and stops at the first hit.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = (*it)->Raycast(px)) return g;
    return nullptr;
}

Selectable* UISystem::HitTest(Vec2 px) const {
    // The topmost canvas with a target under the pointer decides, even when that
    // target is not a control: an upper panel shields the ones below it.
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->Raycast(px)) return (*it)->HitTest(px);
    return nullptr;
}

void UISystem::HandlePointer(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down: {
            if (auto old = pressed_.find(e.id); old != pressed_.end()) {
                // A press without its release (a lost event): forget the old one.
                if (Selectable* s = old->second.get()) s->pressed_ = false;
                pressed_.erase(old);
            }
            Selectable* s = HitTest(e.position);
            // A press anywhere but on the field being edited ends its edit.
            if (auto* field = dynamic_cast<InputField*>(focused_.get()); field && s != field) field->EndEdit();
            if (!s) return;
            // Only canvases with navigation take the focus from a press, so pressing a control
            // elsewhere leaves it where it was.
            if (UICanvas* c = s->canvas(); c && c->navigation) SetFocus(s);
            s->pressed_ = true;
            // Keyed by pointer id, so several fingers can each hold a control of their own.
            pressed_[e.id] = s;
            s->OnPointerDown(e.position);
            break;
        }
        case PointerPhase::Move: {
            auto it = pressed_.find(e.id);
            if (it == pressed_.end()) return;
            // The drag goes to the control that was pressed, even after the pointer has left its
            // rectangle.
            if (Selectable* s = it->second.get(); s && s->IsInteractable()) s->OnPointerDrag(e.position);
            break;
        }
        case PointerPhase::Up: {
            auto it = pressed_.find(e.id);
            if (it == pressed_.end()) return;
            Selectable* s = it->second.get();
            // Erased before the checks below, so the entry goes even if its control was destroyed,
            // and the pointer is no longer recorded as held when OnClick runs.
            pressed_.erase(it);
            if (!s) return;  // destroyed while held
            s->pressed_ = false;
            // HitTest yields nullptr for a control that is not interactable, so one disabled while
            // held gets no click.
            if (HitTest(e.position) == s) s->OnClick();
            break;
        }
    }
}

std::vector<UIDrawCommand> UISystem::BuildDrawList(Vec2 screenSizePx) {
    std::vector<UIDrawCommand> out;
    const Rect safe = SafeAreaFor(screenSizePx);
    for (UICanvas* c : Canvases()) {
        // Laying out here also replaces the rectangles that hit tests read, so until the next
        // Layout they refer to this screen size.
        c->Layout(screenSizePx, safe);
        c->BuildDrawList(out);
    }
    return out;
}

}  // namespace eng
