// Player input as the game sees it, whatever the device. A backend (the SDL window,
// or a test) feeds events; game code reads this frame's state.
//
// Screen positions are pixels of the window's drawable area, origin top-left.
//
// A key or button pressed and released between two frames is not lost: the frame
// sees it pressed (down, held), and its release arrives at the start of the next
// frame (up, no longer held). A quick tap reads as a press followed by a release.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key { Left, Right, Up, Down, A, S, P, Escape, Space, Enter, F11, F12, Tab, Backspace, Plus, Minus, Count };

enum class PointerPhase { Down, Move, Up };

/// One pointer (mouse button 1 or one finger) event. Mouse uses id 0, fingers 1 and up.
struct PointerEvent {
    int id = 0;
    Vec2 position;
    PointerPhase phase = PointerPhase::Down;
};

/// South is the bottom face button (A on most pads); Back the select/view button.
enum class PadButton {
    South,
    East,
    West,
    North,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftShoulder,
    RightShoulder,
    Count
};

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
        CarryReleases(held_, released_, lateRelease_);
        CarryReleases(padHeld_, padReleased_, padLateRelease_);
    }

    void SetKey(Key k, bool down) { SetEdge(static_cast<size_t>(k), down, held_, pressed_, released_, lateRelease_); }
    void AddPointerEvent(const PointerEvent& e) { pointerEvents_.push_back(e); }
    /// Characters typed this frame (UTF-8, as the platform composed them); a text
    /// field that has the focus takes them.
    void AddText(const std::string& utf8) { text_ += utf8; }
    void SetPadStick(Vec2 v) { padStick_ = v; }
    void SetPadButton(PadButton b, bool down) {
        SetEdge(static_cast<size_t>(b), down, padHeld_, padPressed_, padReleased_, padLateRelease_);
    }
    void SetScreenSize(Vec2 s) { screenSize_ = s; }
    /// The part of the drawable area that no notch, rounded corner, dock or system bar
    /// covers, as the platform reports it: its top-left corner and size, in pixels. A
    /// size of zero (what a headless run keeps) means the whole screen.
    void SetSafeArea(Vec2 origin, Vec2 size) {
        safeOrigin_ = origin;
        safeSize_ = size;
    }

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
    /// The player plays on a touch screen: the platform says the device's main pointer
    /// is a finger (a phone's or tablet's browser), or a finger has touched the screen.
    /// Hints then show touch only: no keys in the coaching, no focus ring on panels.
    bool TouchScreen() const { return touchScreen_; }
    void SetTouchScreen(bool on) { touchScreen_ = on; }
    /// The safe area (see SetSafeArea); the whole screen when the platform gave none.
    Vec2 SafeAreaOrigin() const { return HasSafeArea() ? safeOrigin_ : Vec2{}; }
    Vec2 SafeAreaSize() const { return HasSafeArea() ? safeSize_ : screenSize_; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kPad = static_cast<size_t>(PadButton::Count);

    /// One key's change. A release in the frame of its own press waits for the next
    /// frame; a new press before then cancels the wait (the key is simply held).
    template <size_t N>
    static void SetEdge(size_t i, bool down, std::array<bool, N>& held, std::array<bool, N>& pressed,
                        std::array<bool, N>& released, std::array<bool, N>& late) {
        if (down) {
            if (!held[i]) pressed[i] = true;
            late[i] = false;
            held[i] = true;
        } else if (held[i]) {
            if (pressed[i]) {
                late[i] = true;
            } else {
                released[i] = true;
                held[i] = false;
            }
        }
    }
    template <size_t N>
    static void CarryReleases(std::array<bool, N>& held, std::array<bool, N>& released, std::array<bool, N>& late) {
        for (size_t i = 0; i < N; ++i) {
            if (!late[i]) continue;
            late[i] = false;
            released[i] = true;
            held[i] = false;
        }
    }

    std::array<bool, kKeys> held_{}, pressed_{}, released_{}, lateRelease_{};
    std::array<bool, kPad> padHeld_{}, padPressed_{}, padReleased_{}, padLateRelease_{};
    std::vector<PointerEvent> pointerEvents_;
    std::string text_;
    bool HasSafeArea() const { return safeSize_.x > 0 && safeSize_.y > 0; }

    Vec2 padStick_;
    Vec2 screenSize_;
    Vec2 safeOrigin_, safeSize_;
    bool touchScreen_ = false;
};

}  // namespace eng
