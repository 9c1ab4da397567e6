/*
 * Connects a panel's content to its handler and to the back key. Show and Hide update the
 * content's own state and pass the request on; the handler calls both back during its animation,
 * and its status check ends that loop.
 */
#include "game/panels/GUIBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/panels/GUIManagerBase.h"

namespace gb {

bool GUIBase::Show(GUIParameters parameters) {
    selfHide = false;
    // Show can run again without a Hide between, and a second connection would answer one press
    // twice.
    if (!backConnection) backConnection = onBackKeyAndroid.Connect([this] { OnBackKeyAndroid(); });
    GUIHandlerBase* h = handler.get();
    return h && h->Show(std::move(parameters));
}

void GUIBase::Hide(GUIParameters parameters) {
    selfHide = true;
    if (backConnection) onBackKeyAndroid.Disconnect(backConnection);
    backConnection = 0;
    if (GUIHandlerBase* h = handler.get()) h->Hide(std::move(parameters));
}

bool GUIBase::BackKeyDown() const {
    const eng::Input& in = engine().input();
    return in.GetKeyDown(eng::Key::Escape) || in.GetPadButtonDown(eng::PadButton::Back) ||
           in.GetPadButtonDown(eng::PadButton::East);
}

void GUIBase::Update() {
    if (!BackKeyDown()) return;
    GUIHandlerBase* h = handler.get();
    // Only a fully shown panel answers: one still sliding in or out lets the press
    // pass to the panel that is really on top.
    if (!h || !h->IsShowed() || !h->processBackKey) return;
    GUIManagerBase* gui = GUIManagerBase::Instance();
    // The claim is made last, so a panel that is not on top does not use up the press.
    if (gui && gui->IsGUIOnTop(h->guiName) && gui->ClaimBackKey()) onBackKeyAndroid.Emit();
}

void GUIBase::LogWrongData(const char* typeName) {
    eng::log::Error("GUIBase: the panel was shown with a record of another type ({})", typeName);
}

}  // namespace gb
