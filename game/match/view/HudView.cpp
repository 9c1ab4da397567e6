/*
 * Paints the match HUD from the state held by the first UIGamePlay found, reading it and changing
 * nothing there. Draw lays down the tutorial first, then the timer, kills and rank, and last the
 * input controls, so later shapes cover earlier ones. Sizes mostly scale from a screen 1080 units
 * high, and button positions come from MatchControlsLayout, which keeps the drawing in step with
 * the hit areas.
 */
#include "game/match/view/HudView.h"

#include <algorithm>
#include <string>

#include "game/match/input/MatchControls.h"
#include "game/screens/UIGamePlay.h"

namespace gb {

void HudView::DrawTutorial(eng::Canvas2D& c, const UIGamePlay& hud, float alpha) {
    struct Overlay {
        const eng::GameObject* object;
        const char* caption;
        const char* keys;
    };
    const Overlay overlays[] = {
        {hud.tutorialStrike, "Tap to strike!", "tap  \xC2\xB7  Enter  \xC2\xB7  A  \xC2\xB7  pad A"},
        {hud.tutorialRun, "Tap to swim to the food", "tap  \xC2\xB7  Enter  \xC2\xB7  arrows  \xC2\xB7  pad A"},
        {hud.tutorialDash, "Tap to dash!", "tap  \xC2\xB7  Enter  \xC2\xB7  S  \xC2\xB7  pad A"},
    };
    const Overlay* shown = nullptr;
    // There is no break, so if several overlays are active the last in the table wins: dash over
    // run, run over strike.
    for (const Overlay& o : overlays)
        if (o.object && o.object->activeInHierarchy()) shown = &o;
    if (!shown || alpha <= 0) return;
    const eng::Vec2 size = c.Size();
    const float unit = size.y / 1080.0f;
    const MatchControlsLayout l = MatchControlsLayout::For(size);
    // The dimming covers the whole canvas and is painted before the HUD, so the timer and buttons
    // drawn afterwards are not darkened by it.
    c.FillRect({0, 0, size.x, size.y}, {0, 0, 0, 0.35f * alpha});
    // The control the step teaches, ringed.
    eng::Vec2 focus{l.joystickArea.x + 220 * unit, size.y - 220 * unit};
    // The defaults serve the swim step: the ring sits where Draw puts the joystick while no
    // pointer holds it. Keep the two 220-unit offsets equal, or the ring will miss the stick.
    float radius = 150 * unit;
    if (shown->object == hud.tutorialStrike) {
        focus = l.strikeCenter;
        radius = l.buttonRadius * 1.25f;
    } else if (shown->object == hud.tutorialDash) {
        focus = l.powerCenter;
        // The power button is drawn at 0.8 of this radius, so the ring is again 1.25 times the
        // button, as for the strike.
        radius = l.buttonRadius;
    }
    c.FillCircle(focus, radius, {1.0f, 0.478f, 0.349f, 0.35f * alpha});
    c.StrokeCircle(focus, radius, 6 * unit, {1, 1, 1, 0.95f * alpha});
    const eng::Rect card{size.x / 2 - 480 * unit, size.y * 0.22f, 960 * unit, 200 * unit};
    c.FillRoundedRect(card, 36 * unit, {0.047f, 0.157f, 0.282f, 0.92f * alpha});
    c.DrawText(shown->caption, {card.x, card.y + 20 * unit, card.w, 100 * unit}, 70 * unit,
               {0.957f, 0.945f, 0.910f, alpha});
    c.DrawText(shown->keys, {card.x, card.y + 125 * unit, card.w, 50 * unit}, 34 * unit,
               {0.624f, 0.714f, 0.800f, alpha});
}

void HudView::Draw(eng::Canvas2D& c) {
    auto huds = engine_.FindObjectsOfType<UIGamePlay>();
    if (huds.empty()) return;
    const UIGamePlay& hud = *huds.front();
    eng::Vec2 size = c.Size();
    float unit = size.y / 1080.0f;
    // The coaching freezes the whole HUD by its group's opacity.
    const float group = hud.UIGameCanvas ? hud.UIGameCanvas->alpha : 1.0f;
    // The two opacities multiply: 0.5 and 0.5 draw at 0.25. The tutorial is given only the
    // group's, so fading hud.alpha alone leaves it fully visible.
    float a = hud.alpha * group;
    DrawTutorial(c, hud, group);
    c.FillRoundedRect({size.x / 2 - 110 * unit, 20 * unit, 220 * unit, 64 * unit}, 18 * unit, {0, 0, 0, 0.45f * a});
    c.DrawText(hud.TimeSurviveText, {size.x / 2 - 110 * unit, 20 * unit, 220 * unit, 64 * unit}, 44 * unit,
               hud.timeTextRed ? eng::Color{1, 0.3f, 0.3f, a} : eng::Color{1, 1, 1, a});
    c.DrawText("Kills " + (hud.KillText.empty() ? std::string("0") : hud.KillText),
               {30 * unit, 24 * unit, 300 * unit, 56 * unit}, 40 * unit, {1, 1, 1, a},
               {eng::HAlign::Left, eng::VAlign::Middle});
    c.DrawText("Rank #" + (hud.RankText.empty() ? std::string("-") : hud.RankText),
               {size.x - 330 * unit, 24 * unit, 300 * unit, 56 * unit}, 40 * unit, {1, 1, 1, a},
               {eng::HAlign::Right, eng::VAlign::Middle});
    // Hidden input drops the energy bar, buttons and joystick together, while the timer, kills and
    // rank above are already drawn.
    if (!hud.inputShown) return;
    // Energy bar above the buttons.
    float frac = hud.energyMax > 0 ? std::clamp(hud.energyCurrent / hud.energyMax, 0.0f, 1.0f) : 0;
    eng::Rect bar{size.x / 2 - 300 * unit, size.y - 70 * unit, 600 * unit, 26 * unit};
    c.FillRoundedRect(bar, 13 * unit, {0, 0, 0, 0.5f * a});
    c.FillRoundedRect({bar.x, bar.y, bar.w * frac, bar.h}, 13 * unit, {0.35f, 0.95f, 1.0f, a});
    MatchControlsLayout l = MatchControlsLayout::For(size);
    c.FillCircle(l.strikeCenter, l.buttonRadius, {1, 1, 1, 0.25f * a});
    c.StrokeCircle(l.strikeCenter, l.buttonRadius, 4 * unit, {1, 1, 1, 0.8f * a});
    c.DrawText("A", {l.strikeCenter.x - 50, l.strikeCenter.y - 30, 100, 60}, 48 * unit, {1, 1, 1, a});
    // This affects only the button's fill colour: 30 energy of 50 gives 0.6 and the warm tint, 29
    // gives the faint white.
    bool powerReady = frac >= 0.6f;
    c.FillCircle(l.powerCenter, l.buttonRadius * 0.8f,
                 powerReady ? eng::Color{1, 0.8f, 0.3f, 0.45f * a} : eng::Color{1, 1, 1, 0.12f * a});
    c.StrokeCircle(l.powerCenter, l.buttonRadius * 0.8f, 4 * unit, {1, 0.85f, 0.4f, 0.8f * a});
    c.DrawText("S", {l.powerCenter.x - 50, l.powerCenter.y - 30, 100, 60}, 40 * unit, {1, 1, 1, a});
    // The joystick where it is anchored.
    if (hud.Joystick) {
        const FadingJoystick& j = *hud.Joystick;
        // While held, the base follows the anchor, which is relative to the touch area's origin
        // and must have it added to become a canvas position.
        eng::Vec2 base = j.IsHeldByPointer() ? j.areaOrigin + j.Anchor()
                                    : eng::Vec2{l.joystickArea.x + 220 * unit, size.y - 220 * unit};
        float alpha = j.BackgroundAlpha() * a;
        c.FillCircle(base, j.HandleRange, {1, 1, 1, 0.18f * alpha});
        c.StrokeCircle(base, j.HandleRange, 3, {1, 1, 1, 0.5f * alpha});
        // Canvas y grows downward, so the handle's y is negated: an offset of (10, 20) draws the
        // knob 10 to the right and 20 above the base.
        c.FillCircle(base + eng::Vec2{j.HandleOffset().x, -j.HandleOffset().y}, j.HandleRange * 0.42f,
                     {1, 1, 1, 0.6f * alpha});
    }
}

}  // namespace gb
