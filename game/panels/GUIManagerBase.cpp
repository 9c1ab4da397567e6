/*
 * Turns integer panel ids into calls on the panels' handlers. Awake fills listHandler once, and
 * lookups by id go through Handler, which checks the range and logs a miss, so its callers only
 * test for nullptr. Showing, hiding and registering are passed on to the handler found, while
 * questions about several panels at once walk the list itself. The list must be filled before a
 * panel can be registered or shown.
 */
#include "game/panels/GUIManagerBase.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gb {

template <typename H>
void GUIManagerBase::AddHandler() {
    eng::GameObject* o = engine().CreateObject(SimpleTypeName<H>(), gameObject());
    listHandler.push_back(o->AddComponent<H>());
}

void GUIManagerBase::Awake() {
    // A second pass would append another set of handlers behind the first, so a filled list is
    // left as it is.
    if (!listHandler.empty()) return;
    // In GUIName order: the position is the id.
    AddHandler<LoadingHandler>();
    // The constants in GUIName are written out separately, so adding, moving or dropping a call
    // shifts the ids after it: without this line, id 1 would reach EndGameHandler.
    AddHandler<GameConfigHandler>();
    AddHandler<EndGameHandler>();
    AddHandler<ChoseFishHandler>();
    AddHandler<PauseGameHandler>();
    AddHandler<RandomNationalityHandler>();
    AddHandler<RatingHandler>();
    AddHandler<TryAndOfferHandler>();
    AddHandler<ReviveHandler>();
    AddHandler<EndGameV2Handler>();
    AddHandler<LoadingAdsHandler>();
    AddHandler<ShopHandler>();
    AddHandler<HomeHandler>();
    AddHandler<OfferProgressionHandler>();
    AddHandler<MapOceanHandler>();
    AddHandler<SettingsHandler>();
    AddHandler<UIMapHandler>();
    AddHandler<UICreditsHandler>();
    AddHandler<AdvertHandler>();
}

GUIHandlerBase* GUIManagerBase::Handler(int id) const {
    // Refusing negative ids here keeps the cast below from turning -1 into a huge index. With
    // nineteen handlers, 18 is the last valid id and 19 is refused.
    if (id < 0 || id >= static_cast<int>(listHandler.size())) {
        eng::log::Warn("GUIManager: no panel with id {}", id);
        return nullptr;
    }
    GUIHandlerBase* h = listHandler[static_cast<size_t>(id)].get();
    if (!h) eng::log::Warn("GUIManager: panel {} has no handler", id);
    return h;
}

bool GUIManagerBase::ShowGUI(int id, Parameters parameters) {
    GUIHandlerBase* h = Handler(id);
    if (!h) return false;
    bool shown = h->Show(std::move(parameters));
    // Recorded after Show returns, so a panel opened through ShowGUI from within another's Show is
    // listed before it. A panel accepted twice is listed twice.
    if (shown) shownOrder.push_back(id);
    return shown;
}

void GUIManagerBase::HideGUI(int id, Parameters parameters) {
    if (GUIHandlerBase* h = Handler(id)) h->Hide(std::move(parameters));
}

// No list index equals -1, so no panel is spared.
void GUIManagerBase::CloseAll() { CloseAll(-1); }

void GUIManagerBase::CloseAll(int exceptIndex) {
    for (size_t i = 0; i < listHandler.size(); ++i) {
        GUIHandlerBase* h = listHandler[i].get();
        if (!h || static_cast<int>(i) == exceptIndex) continue;
        if (h->IsVisible()) h->Hide();
    }
}

bool GUIManagerBase::IsShowed(int id) const {
    GUIHandlerBase* h = Handler(id);
    return h && h->IsShowed();
}

bool GUIManagerBase::IsShowing(int id) const {
    GUIHandlerBase* h = Handler(id);
    return h && h->IsVisible();
}

bool GUIManagerBase::HasGUIShowed() const {
    // Asks IsShowed rather than IsVisible, so a panel still on its way in does not count.
    for (const auto& r : listHandler)
        if (GUIHandlerBase* h = r.get(); h && h->IsShowed()) return true;
    return false;
}

bool GUIManagerBase::IsGUI(int id, const GUIBase* content) const {
    GUIHandlerBase* h = Handler(id);
    return h && content && content->handler.get() == h;
}

bool GUIManagerBase::IsGUIOnTop(const std::string& guiName) const {
    if (guiName.empty()) return false;
    std::optional<int> a;
    int b = 0;
    bool any = false;
    for (const auto& r : listHandler) {
        GUIHandlerBase* h = r.get();
        if (!h) continue;
        eng::UICanvas* canvas = h->GuiCanvas();
        if (h->guiName == guiName) a = canvas ? std::optional<int>(canvas->sortingOrder) : std::nullopt;
        if (h->IsShowed() && canvas && h->processBackKey) {
            // The first panel counted seeds the maximum, so negative sorting orders compare
            // correctly too. Shown panels at 10 and 20 give 20, and a named panel at 10 is then
            // not on top.
            b = any ? std::max(b, canvas->sortingOrder) : canvas->sortingOrder;
            any = true;
        }
    }
    if (!a || *a != b) return false;
    eng::log::Info("--layer gui on top : {}", b);
    return true;
}

bool GUIManagerBase::ClaimBackKey() {
    int64_t frame = engine().time().frameCount;
    // Asking uses up the frame's claim, so call this only when ready to answer the key. In frame
    // 120 the first caller stores 120 and gets true, a second one gets false, and frame 121 starts
    // afresh. The initial -1 lets a claim in frame 0 succeed.
    if (backKeyFrame == frame) return false;
    backKeyFrame = frame;
    return true;
}

GUIHandlerBase* GUIManagerBase::RegisterPanel(int id, GUITemplate build) {
    GUIHandlerBase* h = Handler(id);
    // Only stores the function; no tree is built here. Registering again replaces the earlier
    // template.
    if (h) h->guiTemplateObj = std::move(build);
    return h;
}

GUIHandlerBase* GUIManagerBase::RegisterPanel(int id, GUIBase* content) {
    GUIHandlerBase* h = Handler(id);
    if (!h) return nullptr;
    // The handler is still returned, so the caller can go on to set its animation or back-key
    // settings.
    if (!content) {
        eng::log::Warn("GUIManager: panel {} registered without a content", id);
        return h;
    }
    h->Adopt(*content);
    return h;
}

}  // namespace gb
