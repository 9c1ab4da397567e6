// The content of a panel: the script on the built panel that fills it from its Data
// record, reacts to its buttons and answers the back key while its panel is on top.
//
// Reading the Data record: the show parameters arrive in Show(parameters); element 0
// is the panel's own record. Override Show, read it with DataOf<Data>(parameters) and
// call the base (which hands the show on to the handler):
//
//   bool RevivePopup::Show(GUIParameters p) {
//       if (const Data* d = DataOf<Data>(p)) data = *d;
//       ...  // fill the panel from data
//       return GUIBase::Show(std::move(p));
//   }
//
// Back key: Escape on a keyboard (and a phone's back key, which arrives as Escape)
// or the gamepad's Back or B (east) button. Each frame every shown content checks it; the one
// whose panel is on top (GUIManagerBase::IsGUIOnTop) runs onBackKeyAndroid, which
// holds its own OnBackKeyAndroid while it is shown. One press reaches one panel: a
// panel that closes on the back key does not pass the same press to the one below.
#pragma once

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/panels/GUIAnimation.h"
#include "game/panels/GUIHandlerBase.h"

namespace gb {

class GUIBase : public eng::Component {
public:
    /// Its handler (set when the panel is built or adopted).
    eng::Ref<GUIHandlerBase> handler;
    /// Clips for panels animated by clip ("showAnimClip", "hideAnimClip").
    GUIAnimPlayer animController;
    /// The content itself asked to hide (so the handler does not ask it again).
    bool selfHide = false;
    /// Run by the back key while the panel is on top.
    eng::Signal<> onBackKeyAndroid;

    // In slot order; panels override what they need.
    /// Showing starts: resets selfHide, listens to the back key, asks the handler to show.
    virtual bool Show(GUIParameters parameters);
    /// The content asks to hide: sets selfHide, stops listening to the back key, asks
    /// the handler to hide.
    virtual void Hide(GUIParameters parameters);
    virtual void OnBeginShowing() {}
    virtual void OnEndShowing() {}
    virtual void OnBeginHidding() {}
    virtual void OnEndHidding() {}
    virtual void OnBackKeyAndroid() {}

    /// The record at element 0 of the parameters as T, or nullptr (absent, or of
    /// another type: logged, as a caller handing the wrong record is a bug).
    template <typename T>
    static const T* DataOf(const GUIParameters& parameters) {
        if (parameters.empty() || !parameters[0].has_value()) return nullptr;
        if (const T* d = std::any_cast<T>(&parameters[0])) return d;
        LogWrongData(parameters[0].type().name());
        return nullptr;
    }

protected:
    /// The per-frame back-key check. Panels with per-frame work call the base first.
    void Update() override;
    /// Whether this frame's input pressed the back key (Escape, the pad's Back).
    bool BackKeyDown() const;

private:
    static void LogWrongData(const char* typeName);
    eng::ConnectionId backConnection = 0;
};

}  // namespace gb
