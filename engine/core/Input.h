// Player input as the game sees it, whatever the device. A backend (the SDL window,
// or a test) feeds events; game code reads this frame's state.
//
// Screen positions are pixels of the window's drawable area, origin top-left.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key { Left, Right, Up, Down, A, S, Escape, Space, Enter, F11, F12, Tab, Backspace, Count };

enum class PointerPhase { Down, Move, Up };

/// One pointer (mouse button 1 or one finger) event. Mouse uses id 0, fingers 1 and up.
struct PointerEvent {
    int id = 0;
    Vec2 position;
    PointerPhase phase = PointerPhase::Down;
};

/// South is the bottom face button (A on most pads); Back the select/view button.
enum class PadButton { South, East, West, North, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

class Input {
public:
    /// Called by the backend before feeding a frame's events: clears the per-frame edges.
    void BeginFrame() {
        pressed_.fill(false);
        released_.fill(false);
        padPressed_.fill(false);
        padReleased_.fill(false);
        pointerEvents_.clear();
        text_.clear();
    }

    void SetKey(Key k, bool down) {
        auto i = static_cast<size_t>(k);
        if (down && !held_[i]) pressed_[i] = true;
        if (!down && held_[i]) released_[i] = true;
        held_[i] = down;
    }
    void AddPointerEvent(const PointerEvent& e) { pointerEvents_.push_back(e); }
    /// Characters typed this frame (UTF-8, as the platform composed them); a text
    /// field that has the focus takes them.
    void AddText(const std::string& utf8) { text_ += utf8; }
    void SetPadStick(Vec2 v) { padStick_ = v; }
    void SetPadButton(PadButton b, bool down) {
        auto i = static_cast<size_t>(b);
        if (down && !padHeld_[i]) padPressed_[i] = true;
        if (!down && padHeld_[i]) padReleased_[i] = true;
        padHeld_[i] = down;
    }
    void SetScreenSize(Vec2 s) { screenSize_ = s; }

    bool GetKey(Key k) const { return held_[static_cast<size_t>(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[static_cast<size_t>(k)]; }
    bool GetKeyUp(Key k) const { return released_[static_cast<size_t>(k)]; }
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    /// The text typed this frame, "" when none.
    const std::string& TextEntered() const { return text_; }
    /// Left stick, each axis -1..1, y up; zero inside the dead zone.
    Vec2 PadStick() const { return padStick_; }
    bool GetPadButton(PadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
    bool GetPadButtonDown(PadButton b) const { return padPressed_[static_cast<size_t>(b)]; }
    bool GetPadButtonUp(PadButton b) const { return padReleased_[static_cast<size_t>(b)]; }
    /// Size of the drawable area in pixels (0,0 headless).
    Vec2 ScreenSize() const { return screenSize_; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kPad = static_cast<size_t>(PadButton::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    std::array<bool, kPad> padHeld_{}, padPressed_{}, padReleased_{};
    std::vector<PointerEvent> pointerEvents_;
    std::string text_;
    Vec2 padStick_;
    Vec2 screenSize_;
};

}  // namespace eng
