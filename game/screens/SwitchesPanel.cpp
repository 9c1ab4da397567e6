/*
 * Keeps four player switches in step across three places: the panel's own bool, the look of its
 * toggle and the field in the user profile. ReadSwitches carries the profile's values to the
 * copies and toggles, while Flip goes the other way, from the copy to the toggle, the profile and
 * then the audio. BuildSwitches and ReadSwitches work in either order, since building paints from
 * the copies and reading skips toggles that do not exist yet. A tap counter on the version line
 * leads to the developer panel.
 */
#include "game/screens/SwitchesPanel.h"

#include "game/audio/AudioController.h"
#include "game/core/Constants.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/UserDataService.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"

namespace gb {

using panel::Palette;

namespace {

// Indexed by the numeric value of Switch, so the order must follow the enum. BuildSwitches also
// makes the object names from these texts ("MusicState", "VibrationState"), so rewording a label
// renames its object.
constexpr const char* kNames[4] = {"Music", "Sound", "Vibration", "Reduced motion"};
constexpr SwitchesPanel::Switch kAll[4] = {SwitchesPanel::Switch::Music, SwitchesPanel::Switch::Sound,
                                           SwitchesPanel::Switch::Haptic, SwitchesPanel::Switch::Motion};
constexpr int kTapsToConfig = 5;

// Returns a reference so that Flip can assign straight into the profile. Haptic leaves the switch
// and is served by the last return, which gives the function a result on every path.
bool& ProfileField(gb::UserData& u, SwitchesPanel::Switch s) {
    switch (s) {
        case SwitchesPanel::Switch::Music: return u.EnableMusic;
        case SwitchesPanel::Switch::Sound: return u.EnableSound;
        case SwitchesPanel::Switch::Motion: return u.ReducedMotion;
        case SwitchesPanel::Switch::Haptic: break;
    }
    return u.EnableHaptic;
}

}  // namespace

bool& SwitchesPanel::Copy(Switch s) {
    switch (s) {
        case Switch::Music: return enableMusic;
        case Switch::Sound: return enableSound;
        case Switch::Motion: return reducedMotion;
        case Switch::Haptic: break;
    }
    return enableHaptic;
}

// Null until BuildSwitches has filled the matching Ref; Paint checks for that.
eng::Button* SwitchesPanel::ToggleOf(Switch s) const {
    switch (s) {
        case Switch::Music: return MusicState.get();
        case Switch::Sound: return SoundState.get();
        case Switch::Motion: return MotionState.get();
        case Switch::Haptic: break;
    }
    return HapticState.get();
}

// Haptic is the starting value and the other cases replace it. The result is a look index, not a
// truth value: a switch that is on gives 0.
int SwitchesPanel::ToggleState(Switch s) const {
    bool on = enableHaptic;
    switch (s) {
        case Switch::Music: on = enableMusic; break;
        case Switch::Sound: on = enableSound; break;
        case Switch::Motion: on = reducedMotion; break;
        case Switch::Haptic: break;
    }
    return on ? 0 : 1;
}

// The user data service must exist by now, because its instance is dereferenced directly.
void SwitchesPanel::ReadSwitches() {
    const gb::UserData& u = UserDataService::Instance()->UserData;
    enableMusic = u.EnableMusic;
    enableSound = u.EnableSound;
    enableHaptic = u.EnableHaptic;
    reducedMotion = u.ReducedMotion;
    for (Switch s : kAll) Paint(s);
}

// Derives colour and text from the panel's copy, not from the profile, so the copy has to be
// updated first. A button whose target is not an Image keeps its colour but still gets its text.
void SwitchesPanel::Paint(Switch s) {
    eng::Button* b = ToggleOf(s);
    if (!b) return;
    const bool on = ToggleState(s) == 0;
    if (auto* face = dynamic_cast<eng::Image*>(b->ResolvedTarget())) face->color = on ? Palette::Lagoon : Palette::Reef;
    if (eng::Text* label = panel::ButtonLabel(*b))
        label->text = std::string(kNames[static_cast<int>(s)]) + (on ? ": On" : ": Off");
}

void SwitchesPanel::Flip(Switch s) {
    // A reference to the member itself: negating it changes the panel's state, and the lines below
    // read the new value through it.
    bool& copy = Copy(s);
    copy = !copy;
    Paint(s);
    auto* profile = UserDataService::Instance();
    ProfileField(profile->UserData, s) = copy;
    profile->SetDirty();
    // By this point the profile already holds the new value. Without an audio controller the flip
    // still counts and the hook below still runs.
    if (auto* audio = AudioController::Instance()) {
        switch (s) {
            case Switch::Music:
                if (copy) audio->ForcePlayBgMusic(SoundName::BgMusic);
                else audio->ForceStopBgMusic();
                break;
            case Switch::Sound:
                // Turning sound on is confirmed with a sample; turning it off makes no call.
                if (copy) audio->PlaySFX(SoundName::FishSlash);
                break;
            case Switch::Haptic:
                if (copy) audio->HapticKill();
                break;
            case Switch::Motion: break;
        }
    }
    OnSwitchFlipped(s, copy);
}

void SwitchesPanel::OnShowConfigClicked() {
    // The opener is tested first, so taps without one leave the count alone. With one, the fourth
    // tap gives 4 < 5 and returns, and the fifth gives 5 and goes on.
    if (!openDeveloperPanel || ++count < kTapsToConfig) return;
    count = 0;
    // The hook runs before the opener, so a subclass can leave its own state first.
    BeforeOpenConfig();
    openDeveloperPanel();
}

void SwitchesPanel::Hide(GUIParameters parameters) {
    GUIBase::Hide(std::move(parameters));
    // Written and flushed: a switch the player saw change must survive the app being
    // killed right after the panel closes.
    if (auto* profile = UserDataService::Instance()) profile->Save(false);
    PrefsHelper::Save();
}

void SwitchesPanel::BuildSwitches(eng::GameObject& parent, float top, float pitch) {
    eng::Ref<SwitchesPanel> self = this;
    for (Switch s : kAll) {
        const int i = static_cast<int>(s);
        // The enum value picks the row: with the default pitch of 124, Music sits at top, Sound at
        // top - 124, Haptic at top - 248 and Motion at top - 372.
        eng::Button* b = panel::MakeButton(parent, std::string(kNames[i]) + "State", "", {520, 100},
                                           {0, top - pitch * static_cast<float>(i)}, {0.5f, 1}, Palette::Lagoon,
                                           Palette::Foam, 44);
        b->onClick.Connect([self, s] {
            if (SwitchesPanel* p = self.get()) p->Flip(s);
        });
        (s == Switch::Music ? MusicState : s == Switch::Sound ? SoundState : s == Switch::Haptic ? HapticState : MotionState) = b;
        // Has to follow the assignment above, because Paint finds the button through that Ref. The
        // button was made with an empty label, which this fills.
        Paint(s);
    }
    // The version line doubles as the hidden way into the developer panel. It sits in
    // the card's top corner: the bottom of the screen is the banner's.
    eng::GameObject* area = panel::MakeBox(parent, "Version", {200, 48}, {24, -20}, {0, 1});
    eng::Image* face = panel::AddImage(*area, {0, 0, 0, 0});
    panel::MakeLabel(*area, "Label", "Gillblade 1.0", 26, Palette::Mist, {200, 48});
    configButton = area->AddComponent<eng::Button>();
    configButton->targetGraphic = face;
    configButton->onClick.Connect([self] {
        if (SwitchesPanel* p = self.get()) p->OnShowConfigClicked();
    });
}

}  // namespace gb
