/*
 * Builds and animates the small pieces that several popups have in common. The makers fix the look
 * and leave name, size and place to the caller, while PlayPulse drives a ring made by
 * MakePulseRing through the tween system.
 */
#include "game/screens/PopupParts.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"

namespace gb::popup {

using panel::Palette;

eng::Image* MakePulseRing(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos) {
    eng::GameObject* o = panel::MakeBox(parent, name, size, pos);
    eng::Image* ring = panel::AddImage(*o, Palette::Lagoon, eng::UIShape::Circle);
    ring->raycastTarget = false;
    ring->color.a = 0;
    return ring;
}

// The tween runs t from 0 to 1 and both values follow the eased t. With the default pulse, an
// eased t of 0.5 gives scale 0.7 + 0.6 * 0.5 = 1.0 and alpha 0.6 * 0.5 = 0.3.
void PlayPulse(const eng::Ref<eng::Image>& ring, Pulse pulse) {
    eng::Image* r = ring.get();
    if (!r) return;
    auto& tweens = eng::TweenSystem::Of(r->engine());
    tweens.KillTarget(r);
    eng::tween::TweenOptions o;
    o.realTime = true;
    // Tags the tween with its ring, which is what lets KillTarget find it when the next pulse
    // starts.
    o.target = r;
    o.ease = eng::tween::Ease::OutCubic;
    tweens.FromTo(
        0.0f, 1.0f, pulse.seconds,
        [ring, pulse](float t) {
            // Looked up again at each step, since the ring may be gone before the tween ends.
            if (eng::Image* i = ring.get()) {
                const float scale = pulse.fromScale + pulse.growth * t;
                i->transform().SetLocalScale({scale, scale, 1});
                i->color.a = pulse.peakAlpha * (1 - t);
            }
        },
        o);
}

eng::Button* MakeAnswerButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                              eng::Vec2 size, eng::Vec2 pos, float fontSize) {
    return panel::MakeButton(parent, name, label, size, pos, {0.5f, 0.5f}, panel::ButtonStyle::Primary, fontSize);
}

eng::Button* MakeNoThanksButton(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                                float fontSize) {
    return panel::MakeButton(parent, name, "No thanks", size, pos, {0.5f, 0.5f}, panel::ButtonStyle::Secondary,
                             fontSize);
}

GUIHandlerBase* RegisterPopup(GUIManagerBase& gui, int id, GUITemplate build) {
    GUIHandlerBase* h = gui.RegisterPanel(id, std::move(build));
    if (!h) return nullptr;
    h->AnimateAsPopup();
    return h;
}

}  // namespace gb::popup
