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
// Several canvases draw in ascending sortingOrder (ties: creation order); the
// pointer goes to the topmost one that has a target under it.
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
    enum class Kind { Shape, Text };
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

    // Text
    std::string text;
    float fontSize = 0;  // pixels
    TextAlign align;
};

class UICanvas : public Cloneable<UICanvas> {
public:
    Vec2 referenceResolution{1920, 1080};
    /// 0: match the width, 1: match the height (see the top of this file).
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw later and catch the pointer first.
    int sortingOrder = 0;

    /// Lays out every rectangle of this tree for a screen of that many pixels and
    /// returns the scale factor. A zero or negative size lays out at the reference
    /// resolution.
    float Layout(Vec2 screenSizePx);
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
    void LayoutNode(GameObject& o, const Rect& parentUnits, Vec2 parentScale, float parentTurn);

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

private:
    Engine& engine_;
    std::unordered_map<int, Ref<Selectable>> pressed_;  // by pointer id
};

}  // namespace eng
