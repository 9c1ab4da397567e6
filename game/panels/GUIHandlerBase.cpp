/*
 * Drives a panel from build to hide as a state machine whose animations are coroutines. Show
 * builds the panel if there is none, then either finishes at once or goes to StartAnimation, which
 * ends the current run, sets the new status and starts IAnimate; Hide takes the same path. Content
 * hooks and signals run in the middle of these steps and may call back into the handler, so the
 * status is set before them and animRun is compared after them. The panel object is held weakly,
 * as other code may destroy it.
 */
#include "game/panels/GUIHandlerBase.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/GUIBase.h"

namespace gb {

const char* ToString(GUIStatus s) {
    switch (s) {
        case GUIStatus::Invalid: return "Invalid";
        case GUIStatus::Ready: return "Ready";
        case GUIStatus::Showing: return "Showing";
        case GUIStatus::Showed: return "Showed";
        case GUIStatus::Hiding: return "Hiding";
        case GUIStatus::Hidden: return "Hidden";
    }
    return "?";
}

namespace {

bool InRange(GUIStatus s) { return s >= GUIStatus::Ready && s <= GUIStatus::Hidden; }

// A destroyed object can still be held by a shared pointer elsewhere, so a successful lock is not
// enough. The raw pointer returned keeps nothing alive and is for immediate use.
eng::GameObject* Alive(const std::weak_ptr<eng::GameObject>& w) {
    auto o = w.lock();
    return o && !o->IsDestroyed() ? o.get() : nullptr;
}

}  // namespace

GUIStatus GUIHandlerBase::Status() const {
    if (status != GUIStatus::Invalid && (!Alive(guiObject) || !gui)) return GUIStatus::Invalid;
    return status;
}

GUIBase* GUIHandlerBase::Content() const { return Alive(guiObject) ? gui.get() : nullptr; }
eng::GameObject* GUIHandlerBase::GuiObject() const { return Alive(guiObject); }
eng::UICanvas* GUIHandlerBase::GuiCanvas() const { return Alive(guiObject) ? guiCanvas.get() : nullptr; }

void GUIHandlerBase::ForgetIfGone() {
    // Acts only when the stored status and the checked one disagree, which means the panel was
    // lost after it was built. It must run before code that reads the status field directly.
    if (status == GUIStatus::Invalid || Status() != GUIStatus::Invalid) return;
    StopAnimations();
    status = GUIStatus::Invalid;
    guiObject.reset();
    gui = nullptr;
    guiCanvas = nullptr;
}

bool GUIHandlerBase::Init() {
    ForgetIfGone();
    if (status > GUIStatus::Invalid && Content()) return true;
    status = GUIStatus::Invalid;
    try {
        eng::GameObject* built = InitExc();
        if (built) {
            status = GUIStatus::Ready;
            Capture();
        }
        if (guiAnimType == GUIAnimationType::AnimationClip && Content()) {
            if (showAnimClip) Content()->animController.AddClip("showAnimClip", *showAnimClip);
            if (hideAnimClip) Content()->animController.AddClip("hideAnimClip", *hideAnimClip);
        }
        return true;
    } catch (const std::exception& e) {
        eng::log::Error("Init GUI panel - Init {}Exception - {}", HandlerName(), e.what());
    } catch (...) {
        eng::log::Error("Init GUI panel - Init {}Exception - unknown", HandlerName());
    }
    return false;
}

eng::GameObject* GUIHandlerBase::InitExc() {
    eng::Engine& e = engine();
    eng::GameObject* root = Alive(rootGUI);
    if (!root) root = e.FindObject("GUIRoot");
    if (!root) {
        root = e.CreateObject("GUIRoot");
        e.DontDestroyOnLoad(root);
    }
    rootGUI = root->Weak();

    eng::GameObject* built = nullptr;
    try {
        if (guiTemplateObj) {
            built = guiTemplateObj(*root);
            if (!built) throw std::runtime_error(HandlerName() + ": the template built nothing");
        } else {
            // No screen for this panel yet: an empty stand-in, so that opening it still
            // works for the flows that open it.
            eng::log::Info("{} has no screen yet: an empty panel stands in", HandlerName());
            built = e.CreateObject(HandlerName() + "Panel", root);
            built->AddComponent<GUIBase>();
        }
        GUIBase* content = built->GetComponentInChildren<GUIBase>(true);
        // Thrown to reach the catch below, which destroys the tree already built.
        if (!content) throw std::runtime_error(HandlerName() + ": the panel has no GUIBase");
        Wire(*content, *built);
        return built;
    } catch (const std::exception& ex) {
        eng::log::Error("Error:{}", ex.what());
        if (built) e.Destroy(built);
        guiObject.reset();
        gui = nullptr;
        guiCanvas = nullptr;
        return nullptr;
    }
}

void GUIHandlerBase::Wire(GUIBase& content, eng::GameObject& object) {
    content.handler = this;
    guiObject = object.Weak();
    gui = &content;
    guiCanvas = object.GetComponentInChildren<eng::UICanvas>(true);
}

void GUIHandlerBase::Adopt(GUIBase& content) {
    StopAnimations();
    adopted = true;
    Wire(content, *content.gameObject());
    // An object that is inactive in its scene counts as Hidden, so Hide leaves it alone until it
    // has been shown.
    status = content.gameObject()->activeSelf() ? GUIStatus::Ready : GUIStatus::Hidden;
    Capture();
}

// Gives the children in canvas order, which Capture and RestoreChildren rely on to match them with
// the saved values by index.
std::vector<eng::Transform*> GUIHandlerBase::LayoutChildren() const {
    std::vector<eng::Transform*> out;
    eng::UICanvas* canvas = GuiCanvas();
    if (!canvas) return out;
    for (const auto& child : canvas->gameObject()->children())
        if (child->GetComponent<eng::RectTransform>()) out.push_back(&child->transform());
    return out;
}

// Must run while the children are at rest, as it does right after Wire; during a motion it would
// save a displaced place as the rest place.
void GUIHandlerBase::Capture() {
    oPosition.clear();
    oEulerAngles.clear();
    oScale.clear();
    for (eng::Transform* t : LayoutChildren()) {
        oPosition.push_back(t->LocalPosition());
        oEulerAngles.push_back(t->LocalEulerAngles());
        oScale.push_back(t->LocalScale());
    }
}

void GUIHandlerBase::RestoreChildren() {
    auto children = LayoutChildren();
    if (children.size() != oPosition.size()) return;
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->SetLocalPosition(oPosition[i]);
        children[i]->SetLocalEulerAngles(oEulerAngles[i]);
        children[i]->SetLocalScale(oScale[i]);
    }
}

void GUIHandlerBase::StopAnimations() {
    ++animRun;  // a routine that is running right now (in a callback) sees it and ends
    if (showRoutine) StopRoutine(showRoutine);
    if (hideRoutine) StopRoutine(hideRoutine);
    showRoutine = hideRoutine = 0;
    if (GUIBase* c = gui.get()) c->animController.Stop(engine());
}

void GUIHandlerBase::StartAnimation(bool showing, GUIParameters parameters) {
    StopAnimations();
    // Set before the routine starts, because the routine calls the content's Show, which calls the
    // handler's Show again and must find Showing there to return early.
    status = showing ? GUIStatus::Showing : GUIStatus::Hiding;
    // The routine runs to its first wait inside StartRoutine, and may finish there;
    // its handle is only worth keeping while it still runs.
    eng::RoutineHandle h = StartRoutine(IAnimate(showing, std::move(parameters)));
    if (!engine().routines().IsRunning(h)) h = 0;
    (showing ? showRoutine : hideRoutine) = h;
}

bool GUIHandlerBase::Show(GUIParameters parameters) {
    ForgetIfGone();
    if (status == GUIStatus::Invalid || !Content()) Init();
    if (!InRange(status)) {
        eng::log::Error("Invalid status!");
        return false;
    }
    if (status == GUIStatus::Showing || status == GUIStatus::Showed) return true;
    // Saved only past the checks above, so a Show on a panel already showing does not replace the
    // earlier parameters.
    lastParameters = parameters;
    if (status == GUIStatus::Hiding) {
        StartAnimation(true, std::move(parameters));
        return true;
    }
    // Ready or Hidden. A Destroy hide may still be waiting to destroy the panel: the
    // new show keeps it.
    StopAnimations();
    if (guiAnimType == GUIAnimationType::None) {
        // Set before the content's Show, which calls this method again; Showed makes that inner
        // call return at once instead of recursing.
        status = GUIStatus::Showed;
        GuiObject()->SetActive(true);
        if (GUIBase* c = Content()) c->Show(parameters);
        if (GUIBase* c = Content()) c->OnBeginShowing();
        onBeginShowing.Emit();
        EndShowing();
        return true;
    }
    StartAnimation(true, std::move(parameters));
    return true;
}

void GUIHandlerBase::Hide(GUIParameters parameters) {
    ForgetIfGone();
    if (!GuiObject()) return;
    if (!InRange(status)) {
        eng::log::Error("Invalid status!");
        return;
    }
    switch (status) {
        case GUIStatus::Ready:
        case GUIStatus::Showed:
        // With animation type None there is no motion to wait for, so a hide that only disables
        // the panel is complete before this call returns.
        case GUIStatus::Showing: StartAnimation(false, std::move(parameters)); break;
        default: break;  // Hiding or Hidden
    }
}

void GUIHandlerBase::EndShowing() {
    if (GUIBase* c = Content()) c->OnEndShowing();
    onEndShowing.Emit();
}

eng::Routine GUIHandlerBase::IAnimate(bool showing, GUIParameters parameters) {
    // Callbacks below may show, hide or rebuild this very panel; this run ends as soon
    // as another one has taken over (or the panel is gone).
    const uint64_t run = animRun;
    // The first show of a panel built from its template runs as 2, since Show and StartAnimation
    // each raise the count. A listener that hides the panel makes animRun 3, and the show, still
    // holding 2, ends at its next check.
    auto superseded = [this, run] { return run != animRun || !GuiObject(); };
    if (superseded()) co_return;
    if (showing) {
        GuiObject()->SetActive(true);
        if (GUIBase* c = Content()) c->Show(parameters);
        if (GUIBase* c = Content()) c->OnBeginShowing();
        onBeginShowing.Emit();
        if (eng::GameObject* o = GuiObject())
            for (GUIAnimation* a : o->GetComponentsInChildren<GUIAnimation>())
                if (a->autoPlay) a->Play();
    } else {
        if (GUIBase* c = Content()) c->OnBeginHidding();
        onBeginHidding.Emit();
    }
    if (superseded()) co_return;

    if (guiAnimType == GUIAnimationType::Scripting) {
        GUIAnimShowHide motion = showing ? showAnim : hideAnim;
        const eng::tween::Curve& curve = showing ? showCurve : hideCurve;
        auto children = LayoutChildren();
        bool matches = children.size() == oPosition.size() && children.size() == oScale.size();
        // A motion needs a saved place for each child and at least two curve keys; otherwise the
        // loop is skipped and only RestoreChildren runs.
        if (motion != GUIAnimShowHide::Direct && curve.Keys().size() >= 2 && matches) {
            eng::Vec3 offset;
            eng::UICanvas* canvas = GuiCanvas();
            eng::Vec2 size = canvas->referenceResolution;
            // Child positions are in canvas units, so screen pixels are divided by the scale
            // factor: a 960 by 540 screen at 0.5 gives 1920 by 1080.
            if (canvas->ScaleFactor() > 0) size = canvas->ScreenSize() * (1.0f / canvas->ScaleFactor());
            switch (motion) {
                case GUIAnimShowHide::MoveHorizontal: offset = {size.x, 0, 0}; break;
                case GUIAnimShowHide::MoveVertical: offset = {0, size.y, 0}; break;
                case GUIAnimShowHide::RotateX: offset = {90, 0, 0}; break;
                case GUIAnimShowHide::RotateY: offset = {0, 90, 0}; break;
                case GUIAnimShowHide::RotateZ: offset = {0, 0, 90}; break;
                default: break;
            }
            const double start = engine().time().unscaledTime;
            const float duration = curve.Duration();
            for (;;) {
                float t = static_cast<float>(engine().time().unscaledTime - start);
                if (t >= duration) break;
                // Elapsed time is added to the curve's first key, so a curve whose keys start at 1
                // is read from 1 onward, not from 0.
                float v = curve.Evaluate(curve.StartTime() + t);
                children = LayoutChildren();
                if (children.size() != oPosition.size()) break;
                for (size_t i = 0; i < children.size(); ++i) {
                    switch (motion) {
                        case GUIAnimShowHide::MoveHorizontal:
                        case GUIAnimShowHide::MoveVertical:
                            // Worked out from the saved place, not the current one, so frames do
                            // not add up. With a width of 1920 and v at 0.25, a child saved at x
                            // 100 stands at 580.
                            children[i]->SetLocalPosition(oPosition[i] + offset * v);
                            break;
                        case GUIAnimShowHide::Zoom: children[i]->SetLocalScale(oScale[i] * v); break;
                        default: children[i]->SetLocalEulerAngles(oEulerAngles[i] + offset * v); break;
                    }
                }
                co_await eng::NextFrame();
                if (superseded()) co_return;
            }
        }
        // The loop leaves without applying the curve's last value, so this sets the exact end.
        // After a hide it puts the children back in place, and no wait lies between this and the
        // disabling below.
        RestoreChildren();
    } else if (guiAnimType == GUIAnimationType::AnimationClip) {
        const char* name = showing ? "showAnimClip" : "hideAnimClip";
        GUIBase* c = Content();
        const GUIAnimClip* clip = c ? c->animController.Find(name) : nullptr;
        if (clip && c->animController.Play(name, *GuiObject())) {
            // The wait goes by the clip's stated length, so a length shorter than the tweens ends
            // the phase before they do.
            co_await eng::WaitRealSeconds(clip->length);
            if (superseded()) co_return;
        }
    }

    if (showing) {
        // Cleared before the callbacks, so that one which hides the panel does not stop the very
        // routine it is called from.
        showRoutine = 0;
        status = GUIStatus::Showed;  // before the callbacks: one may hide the panel at once
        EndShowing();
        co_return;
    }
    if (GUIBase* c = Content()) c->OnEndHidding();
    onEndHidding.Emit();
    if (superseded()) co_return;
    if (eng::GameObject* o = GuiObject())
        for (GUIAnimation* a : o->GetComponentsInChildren<GUIAnimation>(true)) a->ForceEnd();
    // When the handler started the hide, the content still has to drop its back-key connection.
    // Its Hide calls the handler's Hide again, which does nothing while the status is Hiding.
    if (GUIBase* c = Content(); c && !c->selfHide) c->Hide(parameters);
    if (superseded()) co_return;
    if (eng::GameObject* o = GuiObject()) o->SetActive(false);
    status = GUIStatus::Hidden;
    // An adopted panel came from a scene and not from the template, so it is only disabled, even
    // with Destroy set.
    if (hideAction != GUIHideAction::Destroy || adopted) {
        hideRoutine = 0;
        co_return;
    }
    co_await eng::WaitRealSeconds(kDestroyDelay);
    if (superseded()) co_return;
    hideRoutine = 0;
    if (eng::GameObject* o = GuiObject()) engine().Destroy(o);
    // Only the references to the built panel are cleared; rootGUI, the listeners and
    // lastParameters stay for the next build.
    guiObject.reset();
    gui = nullptr;
    guiCanvas = nullptr;
    status = GUIStatus::Invalid;
}

}  // namespace gb
