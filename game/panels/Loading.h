// The loading screen: a bar filled by the boot's progress and its percentage.
//
//   Loading::Register(*gui);   // the template and the handler's settings
//   gui->ShowGUI(GUIName::GUI_LoadingHandler, {Loading::Data{[&] { return progress; }}});
//
// It is the topmost panel (GUISorting::Overlay) and shows and hides at once, so the
// boot can put it up and take it down within a frame. It takes the back key and does
// nothing with it: there is nothing to go back to while the game loads, and the
// panels under the cover must not answer it either.
#pragma once

#include <functional>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

class Loading : public GUIBase {
public:
    struct Data {
        /// The progress, 0..1 (clamped when shown).
        std::function<float()> GetProgress;
    };

    eng::Ref<eng::Slider> progressSlider;
    eng::Ref<eng::Text> percentText;
    Data data;

    /// Progress 0 at once, keeps the Data record, sends "loading_start", then shows.
    bool Show(GUIParameters parameters) override;
    /// Sends "loading_finish", then hides.
    void Hide(GUIParameters parameters) override;
    /// The bar takes v and the text reads "{0}%" with v × 100 truncated.
    void SetProgress(float v);

    /// The panel's template (see GUIHandlerBase.h).
    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template and the handler's settings for GUI_LoadingHandler.
    static GUIHandlerBase* Register(GUIManagerBase& gui);

protected:
    void Update() override;
};

}  // namespace gb
