// A plain home screen: the player's name, level and played count, a Play button, a
// Map button (the ocean map) and a Quit button. The game itself has no such screen (the
// hero selection is the home of every way back); this panel is the panel framework's
// worked example, kept beside the tests that build on it.
//
//   HomeScreen::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_HomeHandler, {HomeScreen::Data{name, level, played, onPlay, onQuit}});
//
// Reachable without a mouse: the focus starts on Play; Tab, the arrows, the d-pad or
// the stick move it; Enter or the pad's A press it. The back key (Escape, the pad's
// Back) asks to quit through OnQuit, as the Quit button does.
//
// The title is the hidden control of the developer panel: five presses (click, tap,
// or Enter / the pad's A while the focus is on it, one step up from Play) run
// OnOpenDeveloperPanel; four do nothing, and the count is kept while the panel is
// hidden.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UIElements.h"
#include "game/devpanel/GameConfig.h"
#include "game/panels/GUIBase.h"

namespace gb {
class GUIManagerBase;
class GUIHandlerBase;
}  // namespace gb

namespace gbtest {

class HomeScreen : public gb::GUIBase {
public:
    struct Data {
        std::string PlayerName;
        int Level = 1;
        int PlayedCount = 0;
        std::function<void()> OnPlay;
        std::function<void()> OnQuit;
        /// The fifth press on the title. Unset: the title does nothing.
        std::function<void()> OnOpenDeveloperPanel;
        /// The ocean map button; unset, the button is hidden.
        std::function<void()> OnMap;
    };

    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Text> statsText;
    eng::Ref<eng::Button> playButton;
    eng::Ref<eng::Button> quitButton;
    /// The developer panel's hidden control.
    eng::Ref<eng::Button> titleButton;
    gb::HiddenPressCounter developerPresses;
    eng::Ref<eng::Button> mapButton;
    Data data;

    /// Keeps the Data record, fills the texts, then shows.
    bool Show(gb::GUIParameters parameters) override;
    void OnBackKeyAndroid() override;

    /// "Level 3  ·  12 matches played" (singular for one match).
    static std::string StatsLine(int level, int playedCount);

    /// The panel's template (see GUIHandlerBase.h).
    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template and the handler's settings for GUI_HomeHandler.
    static gb::GUIHandlerBase* Register(gb::GUIManagerBase& gui);

private:
    void Refresh();
};

}  // namespace gbtest
