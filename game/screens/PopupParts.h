// The pieces the offer, revive and end panels share, so that each has one look and one
// behaviour: the pulse ring behind a prize, the pair of answers at a popup's foot (its
// own coral answer and "No thanks"), a button's click bound to the panel's content, and
// the popups' registration with their show and hide motion. (The progress bar is
// panel::MakeProgressBar: the loading cover below the screens draws one too.)
//
// Positions are from the parent's centre, y up, in the panels' reference units (see
// PanelStyle.h).
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"
#include "game/panels/GUIHandlerBase.h"

namespace gb {

class GUIManagerBase;

namespace popup {

/// A ring behind a prize: a Lagoon disc of `size` at `pos`, see-through until a pulse
/// plays and never hit by the pointer.
eng::Image* MakePulseRing(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos);

/// One swell of a pulse ring, on real time (it plays while the match behind is slowed
/// or paused) with an ease out: over `seconds` the scale grows from `fromScale` to
/// `fromScale + growth` and the alpha falls from `peakAlpha` to 0.
struct Pulse {
    float seconds = 0.8f;
    float fromScale = 0.7f;
    float growth = 0.6f;
    float peakAlpha = 0.6f;
};
/// Plays `pulse` on `ring`; a swell still running on it stops first, and one whose
/// ring is destroyed meanwhile ends quietly.
void PlayPulse(const eng::Ref<eng::Image>& ring, Pulse pulse);

/// A popup's own answer: a large coral button with a dark label.
eng::Button* MakeAnswerButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                              eng::Vec2 size, eng::Vec2 pos, float fontSize);
/// "No thanks" under a popup's answer: the small reef button that turns it down.
eng::Button* MakeNoThanksButton(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                                float fontSize);

/// Runs `click` on `content` at each click of `button`, for as long as the content
/// lives (a click that outlives it does nothing).
template <typename T>
void BindClick(eng::Button& button, T& content, void (T::*click)()) {
    eng::Ref<T> self = &content;
    button.onClick.Connect([self, click] {
        if (T* s = self.get()) (s->*click)();
    });
}

/// Registers a popup's template under `id`, animated as the game's popups are (see
/// GUIHandlerBase::AnimateAsPopup); nullptr when the id takes no panel.
GUIHandlerBase* RegisterPopup(GUIManagerBase& gui, int id, GUITemplate build);

}  // namespace popup
}  // namespace gb
