// One handler class per panel, named after its GUIName field. They only name the
// panel (for logs and the back-key test); the behaviour is GUIHandlerBase's.
#pragma once

#include "game/panels/GUIHandlerBase.h"

namespace gb {

// Stamps out one handler class per panel from a single macro. The class's identifier becomes the
// string that its constructor stores in guiName and that HandlerName returns, so the two agree.
// Show and Hide pass their parameters straight on to GUIHandlerBase, and the manager's Awake
// creates one component of each class for its list.
#define GB_GUI_HANDLER(Name)                                                                    \
    class Name : public GUIHandlerBase {                                                        \
    public:                                                                                     \
        Name() { guiName = #Name; }                                                             \
        bool Show(GUIParameters p = {}) override { return GUIHandlerBase::Show(std::move(p)); } \
        void Hide(GUIParameters p = {}) override { GUIHandlerBase::Hide(std::move(p)); }        \
                                                                                                \
    protected:                                                                                  \
        std::string HandlerName() const override { return #Name; }                              \
    };

// The order of these lines sets no id; that comes from the AddHandler calls in
// GUIManagerBase::Awake. A new panel needs a class here, an id in GUIName and a call at the
// matching place there.
GB_GUI_HANDLER(LoadingHandler)
GB_GUI_HANDLER(GameConfigHandler)
GB_GUI_HANDLER(EndGameHandler)
GB_GUI_HANDLER(ChoseFishHandler)
GB_GUI_HANDLER(PauseGameHandler)
GB_GUI_HANDLER(RandomNationalityHandler)
GB_GUI_HANDLER(RatingHandler)
GB_GUI_HANDLER(TryAndOfferHandler)
GB_GUI_HANDLER(ReviveHandler)
GB_GUI_HANDLER(EndGameV2Handler)
GB_GUI_HANDLER(LoadingAdsHandler)
GB_GUI_HANDLER(ShopHandler)
GB_GUI_HANDLER(HomeHandler)
GB_GUI_HANDLER(OfferProgressionHandler)
GB_GUI_HANDLER(MapOceanHandler)
GB_GUI_HANDLER(SettingsHandler)
GB_GUI_HANDLER(UIMapHandler)
GB_GUI_HANDLER(UICreditsHandler)
GB_GUI_HANDLER(AdvertHandler)

#undef GB_GUI_HANDLER

}  // namespace gb
