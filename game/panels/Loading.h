// The loading screen: the game's art and title over a bar filled by the boot's
// progress and its percentage.
//
//   Loading::Register(*gui, {sea, emblem});   // the template and the handler's settings
//
// The pictures are handed in (this floor reads no art files): the composition root
// passes the ocean map's sea as the backdrop and the application's icon as the
// emblem over the title. Without them the screen is its title and bar on the plain
// backdrop.
//   gui->ShowGUI(GUIName::GUI_LoadingHandler, {Loading::Data{[&] { return progress; }}});
//
// It is the topmost panel (GUISorting::Overlay) and shows and hides at once, so the
// boot can put it up and take it down within a frame. It takes the back key and does
// nothing with it: there is nothing to go back to while the game loads, and the
// panels under the cover must not answer it either.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

class Loading : public GUIBase {
public:
    /// The screen's pictures (either may be none).
    struct Art {
        std::shared_ptr<const eng::VectorPicture> backdrop;
        std::shared_ptr<const eng::VectorPicture> emblem;
    };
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

    /// The panel's template (see GUIHandlerBase.h), with `art` on it.
    static eng::GameObject* Build(eng::GameObject& parent, const Art& art);
    /// Registers the template and the handler's settings for GUI_LoadingHandler.
    static GUIHandlerBase* Register(GUIManagerBase& gui, Art art = {});

protected:
    void Update() override;
};

}  // namespace gb
