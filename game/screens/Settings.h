// The settings panel (GUI_SettingsHandler), opened from the home screen, and the
// credits panel it opens (GUI_UICreditsHandler).
//
//   Settings::Register(*gui);  UICredits::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_SettingsHandler);
//
// Settings: the four switches (SwitchesPanel), Credits and Close. Each flip sends
// "setting_music_on" / "_off", "setting_sfx_on" / "_off", "setting_haptic_on" /
// "_off" or "setting_reduced_motion_on" / "_off"; showing sends "screen_setting". The banner: after showing it shows when
// banner_ads_settings.home_settings is on (hidden otherwise); when hiding starts it
// shows when banner_ads_settings.home is on (hidden otherwise). The back key closes.
#pragma once

#include <functional>

#include "game/screens/SwitchesPanel.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

class Settings : public SwitchesPanel {
public:
    eng::Ref<eng::Button> closeButton, creditsButton;

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override { OnClose(); }
    void OnClose() { Hide({}); }
    void OnCreditsButton();

    static eng::GameObject* Build(eng::GameObject& parent);
    /// `openDeveloperPanel`: what the hidden control's fifth tap runs (see SwitchesPanel).
    static GUIHandlerBase* Register(GUIManagerBase& gui, std::function<void()> openDeveloperPanel = {});

protected:
    void OnSwitchFlipped(Switch s, bool on) override;
};

class UICredits : public GUIBase {
public:
    eng::Ref<eng::Button> closeButton;
    void OnCloseBtn() { Hide({}); }
    void OnBackKeyAndroid() override { OnCloseBtn(); }

    static eng::GameObject* Build(eng::GameObject& parent);
    static GUIHandlerBase* Register(GUIManagerBase& gui);
};

}  // namespace gb
