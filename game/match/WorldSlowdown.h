// The match world's slow motion as the player's controller asks for it at the fish's
// death: handed in by whoever builds the match scene (game/session), so the controller
// does not reach for the time service. A controller given none does not slow the world.
#pragma once

#include "engine/core/InterfaceRef.h"

namespace gb {

class WorldSlowdown : public eng::RefTarget {
public:
    /// Game time drops to `factor` of its speed and ramps back to full over `seconds`
    /// of real time.
    virtual void SlowDownWorld(float seconds, float factor) = 0;

protected:
    ~WorldSlowdown() = default;
};

}  // namespace gb
