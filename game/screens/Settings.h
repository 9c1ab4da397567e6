// The settings panel (GUI_SettingsHandler), opened from the home screen, and the
// credits panel it opens (GUI_UICreditsHandler).
//
//   Settings::Register(*gui);  UICredits::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_SettingsHandler);
//
// Settings: the four switches (SwitchesPanel), Credits and Close, and "Load replay"
// where the platform lets the player pick a file (the browser page): it asks the
// driver's loader, whose answer ("Replay loaded", "Replay not loaded: ...") shows on
// a line above the buttons. Each flip sends
// "setting_music_on" / "_off", "setting_sfx_on" / "_off", "setting_haptic_on" /
// "_off" or "setting_reduced_motion_on" / "_off"; showing sends "screen_setting". The banner: after showing it shows when
// banner_ads_settings.home_settings is on (hidden otherwise); when hiding starts it
// shows when banner_ads_settings.home is on (hidden otherwise). The back key closes.
#pragma once

#include <functional>
#include <string>

#include "game/screens/SwitchesPanel.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

class Settings : public SwitchesPanel {
public:
    /// Picks a recording and plays it; the answer is told back through `tell` (which
    /// outlives the panel safely: it only writes the line while the panel is there).
    using ReplayLoader = std::function<void(std::function<void(const std::string&)> tell)>;

    eng::Ref<eng::Button> closeButton, creditsButton, loadReplayButton;
    eng::Ref<eng::Text> replayNote;
    ReplayLoader loadReplay;

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override { OnClose(); }
    void OnClose() { Hide({}); }
    void OnCreditsButton();
    void OnLoadReplayButton();

    /// `offersLoad`: the row holds "Load replay" between Credits and Close.
    static eng::GameObject* Build(eng::GameObject& parent, bool offersLoad = false);
    /// `openDeveloperPanel`: what the hidden control's fifth tap runs (see SwitchesPanel);
    /// `loadReplay`: the "Load replay" button's loader (unset: no such button).
    static GUIHandlerBase* Register(GUIManagerBase& gui, std::function<void()> openDeveloperPanel = {},
                                    ReplayLoader loadReplay = {});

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
