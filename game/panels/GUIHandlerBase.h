// The life cycle of one panel: built from its template on first use, shown and hidden
// with an animation, and told to its content (GUIBase) phase by phase.
//
// States: Invalid → (built) Ready → Showing → Showed → Hiding → Hidden → Showing …
// A hide during showing and a show during hiding stop the running animation and
// start the opposite one from the beginning of its curve. With hideAction = Destroy
// the hidden panel is destroyed 0.2 s after hiding and the status goes back to
// Invalid, so the next show builds it again from its template.
//
// Templates. A panel's template is a function that builds the panel's object tree
// under the parent it is given ("GUIRoot") and returns the panel's root object. The
// tree holds one GUIBase (the content) and normally one eng::UICanvas; its sorting
// order decides which panel is drawn on top and which one the back key reaches (see
// GUISorting). Building by function rather than by copying a prototype keeps the
// content's references to its own widgets valid without any remapping.
//
// Animations (guiAnimType):
//  - None: shown at once, within the Show call (OnBeginShowing, then OnEndShowing).
//  - Scripting: every direct child of the canvas that has a RectTransform moves by the
//    motion's offset times the curve: MoveHorizontal by the canvas's width,
//    MoveVertical by its height (local position, reference units), RotateX/Y/Z by 90°
//    about that axis (local Euler angles), Zoom scales the captured scale by the curve.
//    The places captured when the panel was built are the rest positions: when an
//    animation ends (or is skipped for a mismatched child list) every child is set
//    back to them, so a show curve runs from 1 to 0 (off-screen to in place) and a
//    hide curve from 0 to 1. Direct moves nothing.
//  - AnimationClip: the content's animController plays "showAnimClip" /
//    "hideAnimClip" and the handler waits the clip's length.
// The curves are sampled once per frame on real time (not every 0.02 s on the game
// clock): the motion stays smooth at any frame rate and still runs while a match is
// paused by a time scale of 0.
//
// Canvases always draw in screen space over the world; there is no camera to set.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/tween/Curve.h"
#include "engine/ui/UICanvas.h"
#include "game/panels/GUIAnimation.h"

namespace gb {

class GUIBase;

/// The parameters of a show or hide; by convention element 0 is the panel's own
/// `Data` record (a class nested in its content class).
using GUIParameters = std::vector<std::any>;

/// Builds a panel's object tree under `parent` and returns its root (nullptr, or an
/// exception, when it cannot).
using GUITemplate = std::function<eng::GameObject*(eng::GameObject& parent)>;

enum class GUIStatus : int { Invalid = 0, Ready = 1, Showing = 2, Showed = 3, Hiding = 4, Hidden = 5 };
enum class GUIAnimationType : int { None = 0, AnimationClip = 1, Scripting = 2 };
enum class GUIAnimShowHide : int {
    Direct = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    RotateX = 3,
    RotateY = 4,
    RotateZ = 5,
    Zoom = 6
};
enum class GUIHideAction : int { Disable = 0, Destroy = 1 };

const char* ToString(GUIStatus s);

/// Canvas sorting orders of the game's panels: a higher order draws on top and takes
/// the back key first. Full screens sit under their popups; the loading cover is
/// above everything.
struct GUISorting {
    static constexpr int Screen = 10;
    static constexpr int Popup = 20;
    static constexpr int Overlay = 100;
};

class GUIHandlerBase : public eng::Component {
public:
    // --- set per panel when it is authored --------------------------------------
    GUITemplate guiTemplateObj;
    /// The panel takes part in the back-key on-top test.
    bool processBackKey = true;
    /// The name the back-key test matches; an empty name is never on top.
    std::string guiName;
    GUIAnimationType guiAnimType = GUIAnimationType::None;
    GUIAnimShowHide showAnim = GUIAnimShowHide::Direct;
    GUIAnimShowHide hideAnim = GUIAnimShowHide::Direct;
    eng::tween::Curve showCurve;
    eng::tween::Curve hideCurve;
    std::optional<GUIAnimClip> showAnimClip;
    std::optional<GUIAnimClip> hideAnimClip;
    GUIHideAction hideAction = GUIHideAction::Disable;

    /// Authors the game's popup animation: a quick zoom in and out on scripted
    /// tweens (real time, so it plays while the match behind is slowed or paused),
    /// hidden by disabling.
    void AnimateAsPopup() {
        guiAnimType = GUIAnimationType::Scripting;
        showAnim = GUIAnimShowHide::Zoom;
        hideAnim = GUIAnimShowHide::Zoom;
        showCurve = eng::tween::Curve::Eased(0.6f, 1, 0.2f, eng::tween::Ease::OutBack);
        hideCurve = eng::tween::Curve::Eased(1, 0.6f, 0.15f, eng::tween::Ease::InCubic);
        hideAction = GUIHideAction::Disable;
    }

    /// Seconds between the end of a Destroy hide and the panel's destruction.
    static constexpr float kDestroyDelay = 0.2f;

    // --- phase notifications ---------------------------------------------------
    // The content hears each phase first (its OnBeginShowing … hooks), then these
    // listeners. Listeners outlive rebuilds of the panel.
    eng::Signal<> onBeginShowing;
    eng::Signal<> onEndShowing;
    eng::Signal<> onBeginHidding;
    eng::Signal<> onEndHidding;

    /// Builds the panel if needed. False when the template failed.
    bool Init();
    /// The building step proper: the built root, or nullptr after logging "Error:".
    virtual eng::GameObject* InitExc();
    /// Starts showing. False when the panel cannot be built or the status forbids it.
    virtual bool Show(GUIParameters parameters = {});
    virtual void Hide(GUIParameters parameters = {});

    /// Wires a content that already lives in a scene (not built from a template), as
    /// a build would. The panel's object is the content's object.
    void Adopt(GUIBase& content);

    GUIStatus Status() const;
    bool IsShowed() const { return Status() == GUIStatus::Showed; }
    /// Showing or Showed: on screen, or coming.
    bool IsVisible() const { return Status() == GUIStatus::Showing || Status() == GUIStatus::Showed; }
    GUIBase* Content() const;
    template <typename T>
    T* GetGUI() const {
        return dynamic_cast<T*>(Content());
    }
    eng::GameObject* GuiObject() const;
    eng::UICanvas* GuiCanvas() const;
    /// The parameters of the last Show that was accepted (kept after hiding, so a
    /// caller can still reach the callbacks it handed over).
    const GUIParameters& LastParameters() const { return lastParameters; }
    GUIParameters& LastParameters() { return lastParameters; }
    /// The rest places of the canvas's direct layout children, captured at build.
    const std::vector<eng::Vec3>& CapturedPositions() const { return oPosition; }

protected:
    /// The class name used in logs ("HomeHandler").
    virtual std::string HandlerName() const { return "GUIHandlerBase"; }

private:
    eng::Routine IAnimate(bool showing, GUIParameters parameters);
    void StartAnimation(bool showing, GUIParameters parameters);
    void StopAnimations();
    void Capture();
    void RestoreChildren();
    std::vector<eng::Transform*> LayoutChildren() const;
    void Wire(GUIBase& content, eng::GameObject& object);
    /// Notices a panel destroyed behind the handler's back (its scene unloaded).
    void ForgetIfGone();
    void EndShowing();

    GUIStatus status = GUIStatus::Invalid;
    std::weak_ptr<eng::GameObject> guiObject;
    eng::Ref<GUIBase> gui;
    eng::Ref<eng::UICanvas> guiCanvas;
    std::weak_ptr<eng::GameObject> rootGUI;
    eng::RoutineHandle showRoutine = 0;
    eng::RoutineHandle hideRoutine = 0;
    std::vector<eng::Vec3> oPosition, oEulerAngles, oScale;
    GUIParameters lastParameters;
    bool adopted = false;
    uint64_t animRun = 0;  // which animation run is the current one
};

}  // namespace gb
