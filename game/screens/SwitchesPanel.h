// What the settings panel and the match's pause panel share: the four switches of
// the player (music, sound effects, vibration, reduced motion) and the hidden way into
// the developer panel. Reduced motion sits with the others so it can be found in a
// match too, where a shake that bothers a player is felt.
//
// Flipping a switch negates the panel's copy, sets its toggle (state 0 the "on" look,
// 1 the "off" look), writes the profile's field and marks the profile dirty; it is
// saved when the panel hides (or by the autosave). Then: music on force-plays
// "bgMusic" and off force-stops the music; sound on plays "fishSlash"; vibration on
// plays the kill vibration; reduced motion takes effect on the next frame drawn. Hiding also flushes the store (a decision of ours): the
// player saw the switch change, so it must survive the app being killed right after.
//
// The hidden control (the small version line at the bottom) counts taps; the fifth
// tap resets the count and opens the developer panel through the opener the panel was
// registered with (it brings the access code and, in a match, the match's hooks; a
// bare GUI_GameConfigHandler would know neither). No opener (the panel is off): the
// taps do nothing. The count lives as long as the panel.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class SwitchesPanel : public GUIBase {
public:
    enum class Switch : int { Music = 0, Sound = 1, Haptic = 2, Motion = 3 };

    eng::Ref<eng::Button> MusicState, SoundState, HapticState, MotionState;
    bool enableMusic = true, enableSound = true, enableHaptic = true;
    /// The reduced-motion switch: on means the effects are calmed.
    bool reducedMotion = false;
    /// Taps on the hidden control since the last opening of the developer panel.
    int count = 0;
    eng::Ref<eng::Button> configButton;
    /// Opens the developer panel (set at Register); unset: the hidden control is inert.
    std::function<void()> openDeveloperPanel;

    void OnMusicClicked() { Flip(Switch::Music); }
    void OnSoundClicked() { Flip(Switch::Sound); }
    void OnHapticClicked() { Flip(Switch::Haptic); }
    void OnMotionClicked() { Flip(Switch::Motion); }
    void OnShowConfigClicked();
    /// The toggle's state: 0 on, 1 off.
    int ToggleState(Switch s) const;

    /// Base hide, then the profile is saved without force and the store flushed.
    void Hide(GUIParameters parameters) override;

protected:
    /// The four switches from the profile onto the copies and toggles.
    void ReadSwitches();
    /// After a flip (the settings panel reports it).
    virtual void OnSwitchFlipped(Switch s, bool on) {
        (void)s;
        (void)on;
    }
    /// Just before the developer panel opens (the pause panel resumes the match).
    virtual void BeforeOpenConfig() {}
    /// The four toggles and the hidden control, in a column under `parent` from `top`,
    /// `pitch` apart.
    void BuildSwitches(eng::GameObject& parent, float top, float pitch = 124);

private:
    void Flip(Switch s);
    void Paint(Switch s);
    bool& Copy(Switch s);
    eng::Button* ToggleOf(Switch s) const;
};

}  // namespace gb
