// The root of a UI tree, its screen scaling, its draw list and pointer routing.
//
// Scaling (scale with screen size): the canvas is laid out at its reference
// resolution and scaled by
//     scale = 2 ^ lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), matchWidthOrHeight)
// so 0 keeps the reference width across the window, 1 the reference height, and
// values between blend the two (on a screen of the reference aspect every value
// gives the same scale). A canvas always covers the whole screen; a canvas placed
// inside another canvas's tree is laid out and sorted on its own.
//
// Safe area (a phone's notch, rounded corners, system bars): given one, what is
// placed on the screen keeps inside it, while what covers the screen still covers
// all of it. An element that stretches over its whole parent (anchors 0 to 1 on both
// axes, no margins) is a cover (a background, a dimmer, a panel's frame): it takes the
// whole screen, and its children see the safe area as the parent's rectangle. Any
// other element is laid out within the safe area and, below it, as usual. With no
// safe area (desktop windows, headless runs) both are the screen.
//
// Several canvases draw in ascending sortingOrder (ties: creation order); the
// pointer goes to the topmost one that has a target under it.
//
// Keyboard and gamepad: a canvas with `navigation` set offers its controls to the
// focus. The topmost shown canvas that has navigation and at least one interactable
// control owns the focus; while it does, the focus always rests on one of its
// controls (its firstSelected when the focus arrives). Tab moves to the next control
// in reading order (top to bottom, then left to right, wrapping), the arrow keys, the
// d-pad and the left stick to the nearest control in that direction, Enter and the
// pad's south button submit the focused control (a focused slider takes left and
// right for its value, a text field being edited takes its text, Backspace, left and
// right for its caret, and Enter to end the edit), and a press of the pointer on a
// control focuses it. Canvases without navigation (a
// match's HUD) never take the focus, so the arrow keys keep steering the game there.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UIElements.h"

namespace eng {

/// One thing to draw, in screen pixels, produced by a canvas for a backend.
struct UIDrawCommand {
    enum class Kind { Shape, Text, Paint };
    Kind kind = Kind::Shape;
    /// The element's rectangle (unrotated).
    Rect rect;
    /// Final colour: the graphic's colour × its control's tint, alpha × the
    /// canvas groups' alphas.
    Color color;
    /// Turn about the screen normal around `pivot`, degrees, counter-clockwise on
    /// screen (the way a y-up editor turns a positive z angle).
    float rotationDeg = 0;
    Vec2 pivot;

    // Shape
    UIShape shape = UIShape::Rect;
    float cornerRadius = 0;  // pixels
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1
    /// Drawn instead of the shape when set (see Image::picture).
    std::shared_ptr<const VectorPicture> picture;
    float pictureDetail = 1;  // see Image::pictureDetail

    // Text
    std::string text;
    float fontSize = 0;  // pixels
    TextAlign align;

    // Paint (see Painting)
    std::function<void(Canvas2D&, const Rect&, float alpha)> paint;
};

class UICanvas : public Cloneable<UICanvas> {
public:
    Vec2 referenceResolution{1920, 1080};
    /// 0: match the width, 1: match the height (see the top of this file).
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw later and catch the pointer first.
    int sortingOrder = 0;
    /// Its controls take the keyboard/gamepad focus (see the top of this file).
    bool navigation = false;
    /// Where the focus lands when it arrives in this canvas; empty: the first
    /// control in reading order.
    Ref<Selectable> firstSelected;

    void OnCloned(const CloneMap& map) override { firstSelected = map.MapComponent(firstSelected.get()); }

    /// Lays out every rectangle of this tree for a screen of that many pixels and
    /// returns the scale factor. A zero or negative size lays out at the reference
    /// resolution.
    float Layout(Vec2 screenSizePx);
    /// The same within a safe area (`safePx`, pixels, y down; see the top of this file).
    /// An empty safe area is the whole screen.
    float Layout(Vec2 screenSizePx, const Rect& safePx);
    float ScaleFactor() const { return scale_; }
    Vec2 ScreenSize() const { return screen_; }

    /// Appends what this tree draws, back to front, from the last layout.
    void BuildDrawList(std::vector<UIDrawCommand>& out) const;
    /// The topmost graphic under the pixel that catches the pointer, or nullptr.
    Graphic* Raycast(Vec2 px) const;
    /// The interactable control that a pointer at this pixel would reach, or nullptr
    /// (nothing there, no control, or a control that is not interactable).
    Selectable* HitTest(Vec2 px) const;
    /// Whether the canvas draws at all (active object, enabled component).
    bool IsShown() const { return IsActiveAndEnabled(); }

private:
    struct Walk;
    template <typename Visit>
    void Traverse(GameObject& o, Walk w, Visit&& visit) const;
    void LayoutNode(GameObject& o, const Rect& parentUnits, const Rect& safeUnits, Vec2 parentScale, float parentTurn);

    Vec2 screen_{1920, 1080};
    float scale_ = 1;
};

/// Routes the frame's pointer events to the canvases and builds the combined draw
/// list. Added to an engine with UISystem::Of(engine).
class UISystem final : public EngineSystem {
public:
    explicit UISystem(Engine& engine) : engine_(engine) {}

    /// The engine's UI system, adding it on first use.
    static UISystem& Of(Engine& engine);

    /// Each frame (after the components' Update): lays out at the input's screen
    /// size (the reference size headless) and routes the input's pointer events.
    void Update(Engine& engine) override;

    /// Shown canvases, back to front.
    std::vector<UICanvas*> Canvases() const;
    void Layout(Vec2 screenSizePx);
    /// Press, drag and release of one pointer. A press goes to the control under it;
    /// a release over that same control (still interactable and on top) is a click;
    /// a release anywhere else is not. Uses the last layout.
    void HandlePointer(const PointerEvent& e);
    Selectable* HitTest(Vec2 px) const;
    /// The topmost graphic that catches the pointer at that pixel, across canvases.
    Graphic* Raycast(Vec2 px) const;
    /// True when a pointer there would hit the UI rather than the world under it.
    bool IsPointerOverUI(Vec2 px) const { return Raycast(px) != nullptr; }
    /// Lays out at that size and returns every canvas's commands, back to front.
    std::vector<UIDrawCommand> BuildDrawList(Vec2 screenSizePx);

    // --- focus (keyboard and gamepad) ---------------------------------------------
    /// The topmost shown canvas with navigation and an interactable control, or null.
    UICanvas* NavigationCanvas() const;
    /// The focused control, or nullptr.
    Selectable* Focused() const { return focused_.get(); }
    /// Puts the focus on a control (nullptr: nowhere). The control that loses it and
    /// the one that gains it are told (Selectable::OnFocusChanged).
    void SetFocus(Selectable* s);
    /// Ends the edit of the focused text field, if one is under way; the focus stays.
    /// For the moments the player leaves without moving the focus (the window goes to
    /// the background or closes), so what they typed is kept like any ended edit.
    void EndEditing();
    /// Next (or previous) control of the navigation canvas in reading order, wrapping.
    /// False when there is no navigation canvas.
    bool FocusNext(bool backwards = false);
    /// To the nearest control whose centre lies in that screen direction (x right, y
    /// down). False when there is none (the focus stays).
    bool MoveFocus(Vec2 direction);
    /// Submits the focused control (a click for a button). False when nothing is
    /// focused or it is not interactable.
    bool SubmitFocused();

private:
    /// The navigation canvas's interactable controls in reading order, from the last
    /// layout.
    std::vector<Selectable*> FocusCandidates(UICanvas& canvas) const;
    /// Keeps the focus inside the navigation canvas and applies this frame's keys.
    void Navigate(const Input& input, UICanvas& canvas);

    /// The input's safe area when it is that of this screen size, else none.
    Rect SafeAreaFor(Vec2 screenSizePx) const;

    Engine& engine_;
    std::unordered_map<int, Ref<Selectable>> pressed_;  // by pointer id
    Ref<Selectable> focused_;
    Vec2 lastStick_;  // the pad stick moves the focus once per push past half way
};

}  // namespace eng
