// What a fish is told to do in one frame: the one input of a fish. The player's input
// (touch, mouse, keys, pad, collected by the HUD), a bot's brain and the autopilot
// each fill one per fish per frame, and the fish reads nothing else to decide where to
// swim and when to strike. A match is its seed and the commands its fish were given,
// which is what a recording stores (MatchRecording).
//
// The command holds intents, not outcomes: a strike asked for while the blade is still
// cooling down is dropped by the fish's own rules, exactly as a button pressed too early.
// Buttons are edges (pressed this frame), the stick and the channel are levels.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace gb {

struct FishCommand {
    /// Steering: the direction to swim in (any length; only its direction counts) while
    /// `steering` is set; otherwise the fish stops.
    eng::Vec2 steer{};
    bool steering = false;
    /// A normal strike asked for this frame.
    bool strike = false;
    /// A power strike (the dash) asked for this frame.
    bool powerStrike = false;
    /// The power strike is held charging (the glow before the dash).
    bool channel = false;

    friend bool operator==(const FishCommand&, const FishCommand&) = default;
};

}  // namespace gb
