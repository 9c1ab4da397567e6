// The match's pause panel (GUI_PauseGameHandler).
//
//   PauseGame::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_PauseGameHandler, {PauseGame::Data{onHome, onResume}});
//
// Resume, the three switches (SwitchesPanel) and Home, which shows only once the
// scripted first matches are over (GameService::TutorialSession() <= 0): a scripted
// match is not left half way. The back key resumes. The banner shows after showing
// when banner_ads_settings.gameplay_settings is on and hides when hiding starts. The
// hidden way into the developer panel resumes the match first.
#pragma once

#include <functional>

#include "game/screens/SwitchesPanel.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

class PauseGame : public SwitchesPanel {
public:
    struct Data {
        std::function<void()> OnHomeClicked;
        std::function<void()> OnResumClicked;
    };

    eng::GameObject* HomeGo = nullptr;
    eng::Ref<eng::Button> resumeButton, homeButton;
    Data data;

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override { OnResumeClicked(); }
    void OnHomeClicked();
    void OnResumeClicked();

    static eng::GameObject* Build(eng::GameObject& parent);
    /// `openDeveloperPanel`: what the hidden control's fifth tap runs (see SwitchesPanel).
    static GUIHandlerBase* Register(GUIManagerBase& gui, std::function<void()> openDeveloperPanel = {});

protected:
    void BeforeOpenConfig() override;
};

}  // namespace gb
