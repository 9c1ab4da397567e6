// Reading what the game's window shows, as a player would: the labels of the shown
// panels (the UI tree) and the texts the match HUD draws, and where a control with a
// given label sits and whether a press there would reach it. What a scripted run of
// the game (play --script) and the walkthrough test wait for and press.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UICanvas.h"

namespace gb::app {

/// Where the control with a label sits, and whether a press there would reach it.
struct Found {
    eng::Selectable* control = nullptr;
    eng::Rect rect;
    bool reachable = false;  ///< interactable, and the topmost control at its centre
    eng::Vec2 Centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};

class ScreenReader {
public:
    /// `size`: the drawable's pixels (the HUD is laid out for them).
    ScreenReader(eng::Engine& engine, eng::Vec2 size) : engine_(engine), size_(size) {}

    /// Every visible label: shown canvases, active objects, not faded out.
    std::vector<std::string> PanelTexts() const;
    /// The texts the match HUD draws this frame (the coaching overlays among them).
    std::vector<std::string> HudTexts() const;
    /// Both of the above.
    std::vector<std::string> All() const;
    bool Shows(const std::string& text) const;
    /// The first visible text starting with `prefix` ("" when none).
    std::string StartingWith(const std::string& prefix) const;
    /// Every visible text, quoted, for a message.
    std::string Describe() const;

    /// The control labelled `label` (a label inside it, or its object's name), on the
    /// topmost shown canvas that has one.
    Found Control(const std::string& label) const;
    /// Visible objects whose name starts with `prefix` (cells of a grid, planets).
    int CountNamed(const std::string& prefix) const;
    /// The value of the text field named `name` ("" when there is none).
    std::string FieldValue(const std::string& name) const;

private:
    eng::Engine& engine_;
    eng::Vec2 size_;
};

}  // namespace gb::app
