// The hero popup of the match: one hero either as a free trial for the coming match
// (Try) or as an offer to unlock it for good by a rewarded video (Offer). The match
// decides when and with which hero, and hands over what each answer does.
//
//   TryAndOffer::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_TryAndOfferHandler, {TryAndOffer::Data{Type::Try, fishId, onClose, onTry, onUnlock}});
//
// The popup previews the hero and shows its shop description as the passive skill
// text. Try closes after OnTry, No thanks after OnClose; Unlock only calls OnUnlock,
// since the caller closes the popup once its video has paid (a failed video leaves
// the popup open for another answer). The banner advert shows once the popup is in
// and hides as it starts to leave.
//
// Reachable without a mouse: the focus starts on the main button (Try or Unlock);
// Tab, the arrows or the d-pad move it, Enter or the pad's A press it. The back key
// (Escape, the pad's Back or B) is No thanks.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class FishRenderTexture;

class TryAndOffer : public GUIBase {
public:
    enum class PopupType : int { Try = 0, Offer = 1 };
    struct Data {
        TryAndOffer::PopupType PopupType = TryAndOffer::PopupType::Try;
        std::string FishId;
        std::function<void()> OnClose;
        std::function<void()> OnTry;
        std::function<void()> OnUnlock;
    };

    eng::Ref<FishRenderTexture> preview;
    eng::Ref<eng::Text> txtTitle;
    eng::Ref<eng::Text> txtPassiveSkill;
    eng::GameObject* tryGo = nullptr;
    eng::GameObject* offerGo = nullptr;
    eng::Ref<eng::Button> btnTry;
    eng::Ref<eng::Button> btnUnlock;
    eng::Ref<eng::Button> btnClose;
    Data data;

    /// The title over the hero for each kind of popup.
    static std::string TitleOf(TryAndOffer::PopupType type);

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override { OnCloseClicked(); }

    void OnTryClicked();
    void OnUnlockClicked();
    void OnCloseClicked();
    /// Hides GUI_TryAndOfferHandler.
    void Close();

    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template and the handler's settings for GUI_TryAndOfferHandler.
    static GUIHandlerBase* Register(GUIManagerBase& gui);
};

}  // namespace gb
