/*
 * Behaviour of the UI controls: how they decide whether they respond, take input, keep their value
 * and show it. Input handlers and setters change private state and raise signals. PreLayout, which
 * the canvas calls before each layout, then pushes that state into other components: enabled
 * flags, anchors and shown text. Overrides of PreLayout and OnCloned call the Selectable version
 * first, since it looks after the focus ring and the shared references. InputField keeps its caret
 * as a byte offset, so each edit moves it by whole UTF-8 sequences.
 */
#include "engine/ui/UIElements.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/ui/UICanvas.h"

namespace eng {

RectTransform& UIElement::rect() {
    if (auto* r = gameObject()->GetComponent<RectTransform>()) return *r;
    return *gameObject()->AddComponent<RectTransform>();
}

UICanvas* UIElement::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<UICanvas>()) return c;
    return nullptr;
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (GameObject* o = gameObject(); o; o = o->parent()) {
        // Groups on the canvas object itself still count, because they are tested before the break
        // below; groups above the nearest canvas do not. A disabled group has no say.
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
        if (o->GetComponent<UICanvas>()) break;
    }
    return true;
}

Color Selectable::CurrentTint() const {
    // Disabled outranks pressed, so a control switched off while held down shows the disabled
    // colour at once.
    if (!IsInteractable()) return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
}

Graphic* Selectable::ResolvedTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    // State and check mark change before the signal, so a handler that reads IsOn() sees the new
    // value.
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
    if (notify) onValueChanged.Emit(isOn_);
}

void Selectable::OnCloned(const CloneMap& map) {
    // The copied references are mapped from the template's components to their counterparts in the
    // clone; otherwise the clone would tint and toggle the template's graphics.
    targetGraphic = map.MapComponent(targetGraphic.get());
    focusGraphic = map.MapComponent(focusGraphic.get());
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.MapComponent(graphic.get());
}

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    fillRect = map.MapComponent(fillRect.get());
    handleRect = map.MapComponent(handleRect.get());
}

bool Slider::OnMove(Vec2 direction) {
    // A mostly vertical direction is refused, which lets the focus move; an exact diagonal counts
    // as horizontal. A step against the end of the range still returns true, so the focus stays
    // here.
    if (direction.x == 0 || std::fabs(direction.y) > std::fabs(direction.x)) return false;
    float step = wholeNumbers ? 1.0f : (max_ - min_) / 10;
    SetValue(value_ + (direction.x > 0 ? step : -step));
    return true;
}

void Selectable::PreLayout() {
    // The ring shows where Enter and the pad go: no hint for a finger.
    const bool ring = focused_ && !engine().input().TouchScreen();
    if (Graphic* g = focusGraphic.get(); g && g->enabled() != ring) g->SetEnabled(ring);
}

void Toggle::PreLayout() {
    Selectable::PreLayout();
    // The check mark follows the state even when it was wired after the state was set.
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

void Slider::SetValue(float v, bool notify) {
    // NaN would pass through the clamp and never equal value_, so it is replaced first. Either
    // infinity also becomes the minimum.
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Emit(value_);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (maxValue < minValue) std::swap(minValue, maxValue);
    min_ = minValue;
    max_ = maxValue;
    // Runs after both limits are stored because it clamps against them. It notifies if the value
    // moves: 5 under a new range 0..3 emits 3.
    SetValue(value_);
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::PreLayout() {
    Selectable::PreLayout();
    // Only the x anchors are driven. Value 3 in 0..4 gives t = 0.75: the fill spans 0..0.75 and
    // the handle sits at 0.75.
    float t = NormalizedValue();
    if (RectTransform* f = fillRect.get()) f->SetAnchors({0, f->anchorMin.y}, {t, f->anchorMax.y});
    if (RectTransform* h = handleRect.get()) h->SetAnchors({t, h->anchorMin.y}, {t, h->anchorMax.y});
}

void Slider::SetFromPointer(Vec2 px) {
    const Rect& r = ScreenRect();
    if (r.w <= 0) return;
    // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, or 2.5 in a range
    // 0..10. A drag past either edge stays at that end.
    float t = Clamp01((px.x - r.x) / r.w);
    SetValue(Lerp(min_, max_, t));
}

size_t InputField::Length() const { return Utf8Length(text_); }

void InputField::SetText(const std::string& value, bool notify) {
    std::string v;
    size_t n = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        auto c = static_cast<unsigned char>(value[i]);
        // The limit is tested only where a character starts, so a sequence is never split. With
        // limit 2, "aéb" keeps "aé", three bytes.
        if (!IsUtf8Continuation(c) && characterLimit > 0 && n++ >= characterLimit) break;
        v += value[i];
    }
    // The caret goes to the end even when the value turns out unchanged, and its offset is read
    // before v is moved away.
    caret_ = v.size();
    if (v == text_) return;
    text_ = std::move(v);
    if (notify) onValueChanged.Emit(text_);
}

void InputField::Append(const std::string& utf8) {
    if (utf8.empty()) return;
    // Room is counted in characters, not bytes: "abc" under a limit of 5 leaves 2. With no limit
    // it stays 0 and the loop never consults it.
    size_t room = characterLimit > 0 && Length() < characterLimit ? characterLimit - Length() : 0;
    std::string in;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (!IsUtf8Continuation(c) && characterLimit > 0 && room-- == 0) break;
        in += utf8[i];
    }
    if (in.empty()) return;
    text_.insert(caret_, in);
    caret_ += in.size();
    onValueChanged.Emit(text_);
}

void InputField::Backspace() {
    if (caret_ == 0) return;
    // Steps back over continuation bytes to the lead byte. In "aé" with the caret at 3, from goes
    // 2, then 1, and two bytes are erased.
    size_t from = caret_ - 1;
    while (from > 0 && IsUtf8Continuation(static_cast<unsigned char>(text_[from]))) --from;
    text_.erase(from, caret_ - from);
    caret_ = from;
    onValueChanged.Emit(text_);
}

void InputField::MoveCaret(int characters) {
    // At most one of the two loops runs, depending on the sign; each stops early at its end of the
    // text.
    for (; characters < 0 && caret_ > 0; ++characters) {
        --caret_;
        while (caret_ > 0 && IsUtf8Continuation(static_cast<unsigned char>(text_[caret_]))) --caret_;
    }
    for (; characters > 0 && caret_ < text_.size(); --characters) {
        ++caret_;
        while (caret_ < text_.size() && IsUtf8Continuation(static_cast<unsigned char>(text_[caret_]))) ++caret_;
    }
}

size_t InputField::CaretPosition() const { return Utf8Length(text_.substr(0, caret_)); }

void InputField::BeginEdit() {
    // A click on a field already being edited must not throw the caret to the end.
    if (editing_) return;
    editing_ = true;
    caret_ = text_.size();
}

void InputField::EndEdit() {
    if (!editing_) return;
    // Cleared before the signal, so a handler that calls EndEdit again does not raise it twice.
    editing_ = false;
    onEndEdit.Emit(text_);
}

void InputField::OnFocusChanged(bool focused) {
    if (focused) BeginEdit();
    else EndEdit();
}

void InputField::OnClick() {
    BeginEdit();
    onSelect.Emit();
}

bool InputField::OnMove(Vec2 direction) {
    if (!editing_ || direction.x == 0) return false;
    MoveCaret(direction.x < 0 ? -1 : 1);
    return true;
}

void InputField::PreLayout() {
    Selectable::PreLayout();
    if (Text* t = textComponent.get()) {
        std::string shown;
        size_t caretAt = 0;  // byte offset of the caret in `shown`
        if (masked) {
            for (size_t i = 0, n = Length(); i < n; ++i) shown += "\xE2\x80\xA2";  // a bullet per character
            // The bullet is three bytes in UTF-8, so the offset is characters times 3: a caret
            // after "aé" lands at 6, not at its own byte offset 3.
            caretAt = CaretPosition() * 3;
        } else {
            shown = text_;
            caretAt = caret_;
        }
        // The caret mark goes into the local copy only; text_ never contains it.
        if (editing_) shown.insert(caretAt, "|");
        t->text = std::move(shown);
        t->SetEnabled(!text_.empty() || editing_);
    }
    if (Text* p = placeholder.get()) p->SetEnabled(text_.empty() && !editing_);
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    textComponent = map.MapComponent(textComponent.get());
    placeholder = map.MapComponent(placeholder.get());
}

}  // namespace eng
