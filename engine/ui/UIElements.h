// Widgets of a UI tree: components placed beside a RectTransform (see RectTransform.h
// for the tree and its units).
//
// Drawing: the canvas draws its tree depth first, a parent before its children,
// siblings in order, and on one object its graphics in the order they were added;
// what is drawn later is on top. Inactive objects and disabled components are not
// drawn and catch no pointer.
//
// Pointer: the topmost graphic under the pointer whose raycastTarget is set (and
// whose canvas groups block raycasts) catches it, even when it is not a control,
// so a panel's background shields what lies under it. The control that handles it is
// the first Selectable on that object or its ancestors; a control that is not
// interactable swallows the pointer and does nothing.
#pragma once

#include <functional>
#include <memory>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/Canvas2D.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UICanvas;
class UISystem;

/// Base of every UI component: knows its laid-out rectangle.
class UIElement : public Component {
public:
    /// The RectTransform of this object, added when missing. An object without one
    /// fills its parent's rectangle.
    RectTransform& rect();
    /// The rectangle in screen pixels from the last layout.
    const Rect& ScreenRect() const { return screenRect_; }
    /// Screen pixels per reference unit (for sizes given in reference units).
    Vec2 PixelScale() const { return pixelScale_; }
    /// The nearest UICanvas on this object or above it; nullptr outside a canvas.
    UICanvas* canvas() const;

protected:
    /// Called by the canvas before each layout; widgets that drive other
    /// rectangles (a slider's fill) place them here.
    virtual void PreLayout() {}

private:
    friend class UICanvas;
    Rect screenRect_;
    Vec2 screenPivot_;
    Vec2 pixelScale_{1, 1};
    float rotationDeg_ = 0;  // accumulated turn about the screen normal
};

/// Something drawn with a colour.
class Graphic : public UIElement {
public:
    Color color{1, 1, 1, 1};
    /// Whether it catches the pointer (and so shields what is under it).
    bool raycastTarget = true;
};

enum class UIShape { Rect, RoundedRect, Circle };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where a fill starts: Left/Right for horizontal fills, Bottom/Top for vertical
/// ones, and any of the four as the starting direction of a radial fill.
enum class FillOrigin { Left, Right, Bottom, Top };

/// A filled shape. Procedural only: the game's art is drawn from shapes.
/// Vector art an Image can show instead of its shape: an SVG document, and the name
/// a failure to draw it is logged under.
struct VectorPicture {
    std::string name;
    std::string svg;
};

class Image : public Cloneable<Image, Graphic> {
public:
    /// When set, the picture is drawn in the rectangle (centred, keeping its aspect,
    /// tinted by the colour) instead of the shape, rasterised for the pixels it covers
    /// by the UIPictureCache the backend hands to DrawUIList. A picture that cannot be
    /// drawn (no cache, unreadable SVG) shows nothing.
    std::shared_ptr<const VectorPicture> picture;
    /// The share of the covered pixels the picture is rasterised at (0..1], then drawn
    /// stretched over them: below 1 for a soft backdrop whose rasterising would cost
    /// more time than its sharpness is worth (0.5: a quarter of the pixels).
    float pictureDetail = 1;
    UIShape shape = UIShape::Rect;
    /// Corner radius of RoundedRect in reference units.
    float cornerRadius = 16;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Radial fills only: the filled part grows clockwise from the origin.
    bool fillClockwise = true;
    /// The shown part, 0..1 (values outside are clamped when drawn). Circle is the
    /// ellipse inscribed in the rectangle.
    float fillAmount = 1;
};

/// A graphic the game paints itself with the canvas's shapes, for small pictures
/// made of rules rather than art files (a country's flag). The painter gets the
/// element's rectangle in pixels and the alpha of its canvas groups; it is not
/// turned with the element.
class Painting : public Cloneable<Painting, Graphic> {
public:
    std::function<void(Canvas2D&, const Rect&, float alpha)> paint;
};

/// A label. Unlike other graphics it does not catch the pointer unless told to
/// (raycastTarget = true): a label must never shield what lies under it, and the
/// label of a button lies inside the button's own image, which catches the click.
class Text : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    /// Font pixel height in reference units.
    float fontSize = 36;
    TextAlign alignment{};
};

/// Colours a control multiplies into its target graphic, by state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Base of controls that react to the pointer, and to the keyboard and gamepad
/// through focus (see UISystem: only canvases with `navigation` set take part).
class Selectable : public UIElement {
public:
    bool interactable = true;
    /// The graphic tinted by state; empty: the first Graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Shown (enabled) only while this control has the focus: its focus ring.
    Ref<Graphic> focusGraphic;

    /// The keyboard/gamepad focus is on it (see UISystem::SetFocus).
    bool HasFocus() const { return focused_; }

    /// Its own flag, and every CanvasGroup above it (up to its canvas) allows it.
    bool IsInteractable() const;
    /// A pointer went down on it and has not been released yet.
    bool IsPressed() const { return pressed_; }
    /// The tint for the current state.
    Color CurrentTint() const;
    /// The graphic that is tinted (see targetGraphic), or nullptr.
    Graphic* ResolvedTarget() const;

protected:
    friend class UISystem;
    /// The focus arrived (true) or left (false); called by UISystem::SetFocus on a change.
    virtual void OnFocusChanged(bool focused) { (void)focused; }
    virtual void OnPointerDown(Vec2 px) { (void)px; }
    virtual void OnPointerDrag(Vec2 px) { (void)px; }
    /// Pressed and released over this same control.
    virtual void OnClick() {}
    /// The submit key (Enter, the pad's south button) while focused: a click.
    virtual void OnSubmit() { OnClick(); }
    /// A direction key while focused (screen direction, x right, y down). True when
    /// the control used it (a slider steps its value); false lets the focus move.
    virtual bool OnMove(Vec2 direction) {
        (void)direction;
        return false;
    }
    /// Re-points targetGraphic and focusGraphic into the copy of a template.
    void OnCloned(const CloneMap& map) override;
    /// Keeps the focus ring in step; controls that override it call the base first.
    void PreLayout() override;

private:
    bool pressed_ = false;
    bool focused_ = false;
};

class Button : public Cloneable<Button, Selectable> {
public:
    /// Raised when pressed and released over the button while interactable.
    Signal<> onClick;
    /// Raises onClick as a click would (for keyboard and gamepad shortcuts).
    void Click() {
        if (IsInteractable()) onClick.Emit();
    }

protected:
    void OnClick() override { onClick.Emit(); }
};

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    /// Raised with the new state whenever it changes through SetIsOn or a click.
    Signal<bool> onValueChanged;
    /// Shown (enabled) only while on: the check mark.
    Ref<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    /// Changes the state; notifies only when it changed and `notify` is set.
    void SetIsOn(bool on, bool notify = true);

protected:
    void OnClick() override { SetIsOn(!isOn_); }
    void PreLayout() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool isOn_ = false;
};

/// A horizontal slider, left = minValue.
class Slider : public Cloneable<Slider, Selectable> {
public:
    /// Raised with the new value whenever it changes through SetValue or a drag.
    Signal<float> onValueChanged;
    /// Stretched from the left edge to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    /// Anchored at the value (its anchors are set).
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;

    float Value() const { return value_; }
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    /// Clamped to the range (rounded with wholeNumbers); notifies when it changed.
    void SetValue(float v, bool notify = true);
    /// A range with max below min is swapped; the value is clamped into it.
    void SetRange(float minValue, float maxValue);
    /// The value as 0..1 of the range (0 for an empty range).
    float NormalizedValue() const;

protected:
    void OnPointerDown(Vec2 px) override { SetFromPointer(px); }
    void OnPointerDrag(Vec2 px) override { SetFromPointer(px); }
    void PreLayout() override;
    /// Left and right step the value by a tenth of the range (one with wholeNumbers).
    bool OnMove(Vec2 direction) override;
    void OnCloned(const CloneMap& map) override;

private:
    void SetFromPointer(Vec2 px);
    float value_ = 0, min_ = 0, max_ = 1;
};

/// A one-line text field with a caret.
///
/// Editing: the field edits while it has the focus, from the moment the focus arrives
/// (Tab, the arrows, a click on it) until Enter, a press of the pointer anywhere but
/// on it, the focus moving on, or UISystem::EndEditing (the window going to the
/// background or closing). Each end raises onEndEdit with the value, so a panel can
/// keep what was typed. A field that keeps the focus after its edit shows no caret and
/// takes no text; Enter (or the pad's south button) or a click on it edits again.
///
/// While editing it takes the frame's typed text (Input::TextEntered) at the caret, up
/// to characterLimit; Backspace removes the character before the caret (a whole UTF-8
/// sequence); Left and Right move the caret by one character. The caret is a "|" in the
/// shown text, at its place. A click or submit also raises onSelect, so a panel can
/// point an on-screen keypad (for pads and touch screens) at the field chosen last.
class InputField : public Cloneable<InputField, Selectable> {
public:
    /// Where the value (or its mask) is shown; shown only while there is a value or the focus.
    Ref<Text> textComponent;
    /// Shown instead while the value is empty and the field is not being edited (optional).
    Ref<Text> placeholder;
    /// Most characters kept (0: no limit).
    size_t characterLimit = 0;
    /// Shows one dot per character instead of the value (codes, passwords).
    bool masked = false;
    /// Raised with the new value whenever it changes.
    Signal<const std::string&> onValueChanged;
    /// Raised when it is clicked or submitted.
    Signal<> onSelect;
    /// Raised with the value when an edit ends (see the top of this class).
    Signal<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    /// Replaces the value (cut to characterLimit) and puts the caret at its end;
    /// notifies when it changed and `notify` is set.
    void SetText(const std::string& value, bool notify = true);
    /// Inserts typed UTF-8 text at the caret, keeping whole characters within
    /// characterLimit; the caret moves past what went in.
    void Append(const std::string& utf8);
    /// Removes the character before the caret (a whole UTF-8 sequence); nothing at the start.
    void Backspace();
    /// Moves the caret by `characters` (negative: left), within the value.
    void MoveCaret(int characters);
    /// The caret's place: characters (code points) before it.
    size_t CaretPosition() const;
    /// Characters (UTF-8 code points) in the value.
    size_t Length() const;

    bool IsEditing() const { return editing_; }
    /// Starts an edit (the caret at the end) unless one is under way.
    void BeginEdit();
    /// Ends the edit under way, raising onEndEdit; nothing when none is.
    void EndEdit();

protected:
    void OnFocusChanged(bool focused) override;
    void OnClick() override;
    /// While editing, Left and Right move the caret (and stay in the field).
    bool OnMove(Vec2 direction) override;
    void PreLayout() override;
    void OnCloned(const CloneMap& map) override;

private:
    std::string text_;
    size_t caret_ = 0;  // byte offset, always at the start of a character
    bool editing_ = false;
};

/// Fades and switches a whole subtree: alpha multiplies into every graphic below,
/// and its flags apply to every control below.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    /// False: nothing below catches the pointer (it falls through to what is under).
    bool blocksRaycasts = true;
};

}  // namespace eng
