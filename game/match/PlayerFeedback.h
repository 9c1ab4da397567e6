// What the player hears and feels of their own fish and of the match HUD: effect sounds
// and the pad's rumble. The player's controller and the HUD are handed one by whoever
// builds the match scene (game/session), so neither reaches for the audio service; a
// HUD or fish given none is silent.
#pragma once

#include "engine/core/InterfaceRef.h"

namespace gb {

class PlayerFeedback : public eng::RefTarget {
public:
    /// The three rumbles of the player's fish: struck, a kill, its death.
    enum class Rumble { Hit, Kill, Dead };

    /// Plays the effect sound `name` (SoundName) once.
    virtual void PlaySound(const char* name) = 0;
    /// Stops every effect sound playing (the player's death cuts them short).
    virtual void StopSounds() = 0;
    virtual void PlayRumble(Rumble rumble) = 0;

protected:
    ~PlayerFeedback() = default;
};

}  // namespace gb
