// The panel manager: every full-screen page and popup is a panel opened and closed by
// its GUIName id.
//
//   GUIManagerBase::Instance()->ShowGUI(GUIName::GUI_ReviveHandler, {RevivePopup::Data{...}});
//
// The manager holds one handler per id (listHandler, in id order), each a
// GUIHandlerBase subclass on its own child object named after the class
// ("LoadingHandler" …). Ids outside the list, or a slot without a handler, make every
// operation log a warning and do nothing (answering false or nullptr).
//
// For the boot (registration). A panel is given its look by registering its template,
// a function that builds the panel's tree (see GUIHandlerBase.h) once it is needed:
//
//   auto* h = gui->RegisterPanel(GUIName::GUI_ReviveHandler, &RevivePopup::Build);
//   h->guiAnimType = GUIAnimationType::Scripting;   // per-panel settings, optional
//
// Loading::Build is a ready-made template (with its art), and Loading::Register also sets its
// handler's animation; every screen of game/screens has a Register of its own. A content
// that already lives in a scene (the match's minimap) is adopted with
// RegisterPanel(id, content). A panel whose screen does not exist yet (no template
// registered) still opens: an empty stand-in panel with a bare GUIBase is built, so
// the match's flow and a headless driver see it as shown and can reach its Data
// record through LastData; the first time, it is logged.
//
// Built panels are children of the object "GUIRoot", which, like the manager, survives
// scene loads: a panel stays up across a scene change until it is hidden (the loading
// cover relies on it). Canvas sorting: each template sets its canvas's sortingOrder
// from GUISorting (screens 10, popups 20, loading cover 100).
//
// GUIManager, the game's manager, adds nothing. The boot places one before anything
// asks for the manager, so that GUIManagerBase::Instance() finds it:
//
//   eng::GameObject* o = engine.CreateObject("GUIManager");
//   engine.DontDestroyOnLoad(o);
//   auto* gui = o->AddComponent<GUIManager>();   // its Awake makes the 18 handlers
//   Loading::Register(*gui);
//   RevivePopup::Register(*gui);
//
// When no manager was placed, Instance() makes a plain GUIManagerBase (the match's
// tests do), which works the same. Panels are drawn by the engine's UISystem
// (eng::UISystem::Of(engine)), which also routes the pointer and the focus to them.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/panels/GUIBase.h"
#include "game/panels/GUIHandlerBase.h"
#include "game/panels/GUIHandlers.h"
#include "game/panels/GUIName.h"

namespace gb {

class GUIManagerBase : public SingletonMonoDontDestroy<GUIManagerBase> {
public:
    using Parameters = GUIParameters;

    /// The handlers in id order (made in Awake, one per GUIName id).
    std::vector<eng::Ref<GUIHandlerBase>> listHandler;
    /// Every id whose ShowGUI was accepted, in call order (flows are checked by it).
    std::vector<int> shownOrder;

    /// The handler's Show; false for an unknown id or a refused show.
    bool ShowGUI(int id, Parameters parameters = {});
    void HideGUI(int id, Parameters parameters = {});
    /// Hide, without parameters, of every panel that is Showing or Showed.
    virtual void CloseAll();
    /// The same, leaving `exceptIndex` alone.
    virtual void CloseAll(int exceptIndex);

    bool IsShowed(int id) const;
    /// Showing or Showed: the panel is on screen or on its way.
    bool IsShowing(int id) const;
    bool HasGUIShowed() const;
    /// The handler at id is that content's handler.
    bool IsGUI(int id, const GUIBase* content) const;
    /// The content of the panel at id as T (nullptr when not built or not a T).
    template <typename T>
    T* GetGUI(int id) const {
        GUIHandlerBase* h = Handler(id);
        return h ? h->GetGUI<T>() : nullptr;
    }
    /// The content of the panel at id, whatever its type.
    GUIBase* GetGUI(int id) const { return GetGUI<GUIBase>(id); }
    template <typename T>
    T* GetHandler(int id) const {
        return dynamic_cast<T*>(Handler(id));
    }
    /// Whether the panel named guiName sorts highest among the shown panels that take
    /// the back key. An empty name is never on top.
    bool IsGUIOnTop(const std::string& guiName) const;
    /// One back-key press reaches one panel: the first caller in a frame gets true.
    bool ClaimBackKey();

    /// The Data record (element 0 of the parameters) panel id was last shown with, or
    /// nullptr (never shown, no record, or another type). It stays after the panel
    /// hides and is valid until the panel is shown again.
    template <typename T>
    T* LastData(int id) {
        GUIHandlerBase* h = Handler(id);
        if (!h || h->LastParameters().empty()) return nullptr;
        return std::any_cast<T>(&h->LastParameters()[0]);
    }

    /// Gives panel id its template (see the top of this file). Returns its handler, or
    /// nullptr for an unknown id. A panel already built keeps its tree until it is
    /// rebuilt.
    GUIHandlerBase* RegisterPanel(int id, GUITemplate build);
    /// Makes a content already in a scene the panel at id.
    GUIHandlerBase* RegisterPanel(int id, GUIBase* content);

protected:
    void Awake() override;

private:
    GUIHandlerBase* Handler(int id) const;
    template <typename H>
    void AddHandler();
    int64_t backKeyFrame = -1;
};

/// The game's manager.
class GUIManager : public GUIManagerBase {};

}  // namespace gb
