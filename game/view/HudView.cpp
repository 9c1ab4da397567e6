/*
 * Draws the match HUD afresh on each call, reading the state of the panels and managers and
 * placing everything by one HudLayout. Draw finds the active gameplay panel, computes the layout,
 * hands the clear frame to the camera, and then paints back to front: effects, zone warnings,
 * counters, ranking, minimap, controls and, last, the coaching overlay. Sizes are multiplied by
 * the layout's unit, and opacity comes down from Draw as a factor. Helpers that set a clip
 * rectangle clear it again, because the canvas is shared by all that follow.
 */
#include "game/view/HudView.h"

#include "game/view/MatchFeel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "game/match/GamePlayManager.h"
#include "game/camera/CameraController.h"
#include "game/match/PlayerController.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "game/screens/Flags.h"
#include "game/screens/UIGamePlay.h"
#include "game/screens/UIMap.h"
#include "game/screens/UIRanking.h"
#include "game/panels/GUIManagerBase.h"

namespace gb {
namespace {

constexpr eng::Color kPanel{0.03f, 0.09f, 0.17f, 0.62f};
constexpr eng::Color kText{0.96f, 0.95f, 0.91f, 1};
constexpr eng::Color kMuted{0.62f, 0.71f, 0.80f, 1};
constexpr eng::Color kRed{1.0f, 0.32f, 0.28f, 1};
constexpr eng::Color kYellow{1.0f, 0.86f, 0.30f, 1};
constexpr eng::Color kEnergy{0.35f, 0.95f, 1.0f, 1};
constexpr eng::Color kPlayerRow{0.30f, 1.0f, 0.40f, 1};

using eng::Faded;

constexpr eng::TextAlign kLeft{eng::HAlign::Left, eng::VAlign::Middle};
constexpr eng::TextAlign kRight{eng::HAlign::Right, eng::VAlign::Middle};

// A null object counts as shown, so an element with no object behind it is still drawn. Elements
// that must not appear by default test the pointer as well.
bool Shown(const eng::GameObject* go) { return !go || go->activeInHierarchy(); }

/// The minimap panel's content while the panel is up (the match flow opens it with the HUD).
const UIMap* ShownMap() {
    if (!GamePlayManager::Instance || !GUIManagerBase::IsInstanceValid()) return nullptr;
    const UIMap* map = GUIManagerBase::Instance()->GetGUI<UIMap>(GUIName::GUI_UIMapHandler);
    if (!map) return nullptr;
    const GUIHandlerBase* h = map->handler.get();
    return h && h->IsVisible() ? map : nullptr;
}

}  // namespace

// Without a minimap on view the arena is taken as square, aspect 1.
HudLayout HudView::LayoutFor(eng::Vec2 size) {
    const UIMap* map = ShownMap();
    return HudLayout::For(size, map ? map->ArenaAspect() : 1.0f);
}

void HudView::Draw(eng::Canvas2D& c) {
    auto huds = engine_.FindObjectsOfType<UIGamePlay>();
    if (huds.empty()) return;
    const UIGamePlay& hud = *huds.front();
    if (!hud.gameObject()->activeInHierarchy()) return;
    // The insets below are fractions of the canvas: a clearLeft of 192 on a width of 1920 gives
    // 0.1. The size tests there keep an empty canvas from dividing by zero.
    const HudLayout l = LayoutFor(c.Size());
    // The camera keeps the player's fish inside the clear frame from the next frame on.
    if (CameraController* cam = CameraController::Instance; cam && l.size.x > 0 && l.size.y > 0)
        cam->hudInsets = {l.clearLeft / l.size.x, l.clearRight / l.size.x, l.clearTop / l.size.y,
                          l.clearBottom / l.size.y};
    // The coaching freezes the whole HUD by its group's opacity.
    const float group = hud.UIGameCanvas ? hud.UIGameCanvas->alpha : 1.0f;
    // The two opacities multiply: 0.5 and 0.4 give 0.2. The ranking and minimap use their own
    // alpha in place of the HUD's, but are still skipped when `a` is 0. Effects take no opacity
    // and the coaching takes the group's, so a HUD alpha of 0 hides neither.
    const float a = hud.alpha * group;
    DrawEffects(c, hud, l);
    if (a > 0) {
        DrawZoneAndDanger(c, l, a);
        DrawCounters(c, hud, l, a);
        if (const auto boards = engine_.FindObjectsOfType<UIRanking>(); GamePlayManager::Instance && !boards.empty()) {
            const UIRanking& board = *boards.front();
            if (board.gameObject()->activeInHierarchy()) DrawBoard(c, board, l, board.alpha * group);
        }
        if (const UIMap* map = ShownMap()) DrawMinimap(c, *map, l, map->alpha * group);
        DrawControls(c, hud, l, a);
    }
    DrawTutorial(c, hud, l, group);
}

void HudView::DrawCounters(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l, float a) {
    const float u = l.unit;
    if (!hud.TimeSurviveText.empty()) {  // the clock shows once the match counts down
        c.FillRoundedRect(l.clock, 20 * u, Faded(kPanel, a));
        c.DrawText(hud.TimeSurviveText, l.clock, 52 * u, Faded(hud.timeTextRed ? kRed : kYellow, a));
    }
    if (Shown(hud.KilledGo)) {
        c.FillRoundedRect(l.kills, 18 * u, Faded(kPanel, a));
        const eng::Rect in{l.kills.x + 20 * u, l.kills.y, l.kills.w - 40 * u, l.kills.h};
        c.DrawText("Kills", in, 34 * u, Faded(kMuted, a), kLeft);
        c.DrawText(hud.KillText.empty() ? std::string("0") : hud.KillText, in, 44 * u, Faded(kText, a), kRight);
    }
    if (Shown(hud.RankGo)) {
        c.FillRoundedRect(l.rank, 18 * u, Faded(kPanel, a));
        const eng::Rect in{l.rank.x + 20 * u, l.rank.y, l.rank.w - 40 * u, l.rank.h};
        c.DrawText("Rank", in, 34 * u, Faded(kMuted, a), kLeft);
        c.DrawText("#" + (hud.RankText.empty() ? std::string("-") : hud.RankText), in, 44 * u, Faded(kText, a), kRight);
    }
    // The pause button, while the match takes input.
    if (hud.IsInputShown() && !hud.IsPausedByPanel()) {
        c.FillRoundedRect(l.pause, 18 * u, Faded(kPanel, a));
        // The bars mirror each other around the centre: for a button 100 wide they are 14 wide and
        // cover -22.4 to -8.4 and 8.4 to 22.4.
        const float bw = l.pause.w * 0.14f, bh = l.pause.h * 0.44f;
        const float cx = l.pause.x + l.pause.w / 2, cy = l.pause.y + l.pause.h / 2;
        c.FillRect({cx - bw * 1.6f, cy - bh / 2, bw, bh}, Faded(kText, a));
        c.FillRect({cx + bw * 0.6f, cy - bh / 2, bw, bh}, Faded(kText, a));
    }
}

void HudView::DrawZoneAndDanger(eng::Canvas2D& c, const HudLayout& l, float a) {
    const EnvironmentManager* env = EnvironmentManager::Instance;
    const PlayZone* zone = env ? env->playZone : nullptr;
    if (!zone || !zone->gameObject()->activeInHierarchy()) return;
    const float u = l.unit;
    // When the zone closes in next.
    const float next = zone->SecondsToNextShrink();
    // A negative `next` leaves the line empty and draws no box. The seconds are rounded up, so 2.1
    // reads as "3 s" and 0 does not show while time remains; from 3 s down the text is red.
    std::string line;
    if (zone->IsShrinking()) line = "The zone is closing in!";
    else if (next >= 0) line = "Zone shrinks in " + std::to_string(static_cast<int>(std::ceil(next))) + " s";
    if (!line.empty()) {
        c.FillRoundedRect(l.zoneTimer, 14 * u, Faded(kPanel, a));
        c.DrawText(line, l.zoneTimer, 30 * u, Faded(zone->IsShrinking() || next <= 3 ? kRed : kMuted, a));
    }
    // The player burning outside: the screen's edges glow red and a warning shows.
    const GamePlayManager* gm = GamePlayManager::Instance;
    const FishBehavior* player = gm ? gm->Player : nullptr;
    // The timer above needs no player; the warning needs a living one, a match in play and a
    // position outside the zone.
    if (!player || player->isDead || gm->CurState() != GameState::Playing) return;
    if (!zone->IsOutside(player->transform().Position())) return;
    const eng::Vec2 size = c.Size();
    // Unscaled time keeps the pulse going at any time scale. It swings between 0.5 and 1 about
    // once a second.
    const double t = engine_.time().unscaledTime;
    const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(t * 6.0));
    const float edge = 90 * u;
    // Four frames of shrinking width, 90, 67.5, 45 and 22.5 units, lie on top of each other, so
    // the glow is strongest at the rim where all four overlap. The side strips leave out the
    // height of the top and bottom ones, or the corners would be painted twice per layer.
    for (int i = 0; i < 4; ++i) {
        const float k = static_cast<float>(i) / 4.0f, w = edge * (1 - k);
        const eng::Color glow{0.95f, 0.15f, 0.05f, 0.16f * pulse * a};
        c.FillRect({0, 0, size.x, w}, glow);
        c.FillRect({0, size.y - w, size.x, w}, glow);
        c.FillRect({0, w, w, size.y - 2 * w}, glow);
        c.FillRect({size.x - w, w, w, size.y - 2 * w}, glow);
    }
    c.FillRoundedRect(l.danger, 16 * u, Faded({0.45f, 0.04f, 0.02f, 0.85f}, a));
    c.DrawText("Burning! Swim back into the zone", l.danger, 34 * u, Faded({1, 0.9f, 0.8f, pulse}, a));
}

void HudView::DrawBoard(eng::Canvas2D& c, const UIRanking& board, const HudLayout& l, float a) {
    if (a <= 0) return;
    const float u = l.unit, row = l.boardRow;
    c.FillRoundedRect(l.board, 18 * u, Faded(kPanel, a));
    const float x = l.board.x + 16 * u, w = l.board.w - 32 * u;
    c.DrawText("Top 5", {x, l.board.y + 6 * u, w, row}, 30 * u, Faded(kMuted, a), kLeft);
    // Draws one row, or nothing for an unfilled one; the caller moves y on regardless, so such a
    // row leaves a gap. Places 1 to 3 get a crown when the row has one. The player's extra row
    // passes crownRank 0, which forces the place to be written as text.
    auto drawRow = [&](const UIPlayerRanking& r, const std::string& place, float y, int crownRank) {
        if (!r.filled) return;
        const bool mine = board.IsPlayerRow(r);
        if (mine)
            c.FillRoundedRect({l.board.x + 6 * u, y + 2 * u, l.board.w - 12 * u, row - 4 * u}, 10 * u,
                              Faded({0.30f, 1.0f, 0.40f, 0.18f}, a));
        const eng::Color ink = Faded(mine ? kPlayerRow : kText, a);
        if (r.Crown && crownRank >= 1 && crownRank <= 3)
            DrawCrown(c, {x, y + row * 0.22f, row * 0.72f, row * 0.56f}, crownRank, a);
        else c.DrawText(place, {x, y, row * 0.8f, row}, 26 * u, ink, kLeft);
        const eng::Rect nameBox{x + row, y, w - row - 90 * u, row};
        // Cuts a long name off before the 90 units kept for the points. The clip has to go before
        // the points are drawn, as they lie outside it.
        c.SetClipRect(nameBox);
        c.DrawText(r.UI_Name, nameBox, 28 * u, ink, kLeft);
        c.SetClipRect(std::nullopt);
        c.DrawText(r.UI_Point, {x, y, w, row}, 28 * u, ink, kRight);
    };
    float y = l.board.y + 6 * u + row;
    for (size_t i = 0; i < board.listRanking.size(); ++i, y += row)
        drawRow(board.listRanking[i], std::to_string(i + 1), y, static_cast<int>(i) + 1);
    if (board.playerRank > 0) drawRow(board.playerRow, "#" + std::to_string(board.playerRank), y, 0);
}

void HudView::DrawMinimap(eng::Canvas2D& c, const UIMap& map, const HudLayout& l, float a) {
    if (a <= 0 || map.mapWidth <= 0 || map.mapHeight <= 0) return;
    const float u = l.unit;
    const eng::Rect r = l.minimap;
    c.FillRoundedRect({r.x - 6 * u, r.y - 6 * u, r.w + 12 * u, r.h + 12 * u}, 14 * u, Faded(kPanel, a));
    c.FillRect(r, Faded({0.07f, 0.34f, 0.52f, 0.85f}, a));
    // Holder units to the box: the anchor is the bottom-left corner, y up.
    auto toBox = [&](eng::Vec2 p) {
        // With a map of 200 by 100 and a box at (10, 20) sized 100 by 50, the point (50, 25) lands
        // at (35, 57.5).
        return eng::Vec2{r.x + p.x / map.mapWidth * r.w, r.y + r.h - p.y / map.mapHeight * r.h};
    };
    c.SetClipRect(r);
    if (map.playZoneMask.x > 0 && map.playZoneMask.y > 0) {
        // The mask holds full widths, hence the half: a mask 100 wide on a map 200 wide and a box
        // of 100 gives a radius of 25.
        const eng::Vec2 radii{map.playZoneMask.x / map.mapWidth * r.w / 2,
                              map.playZoneMask.y / map.mapHeight * r.h / 2};
        c.StrokeEllipse(toBox(map.playZoneCenter), radii, std::max(1.5f, 3 * u), Faded({1.0f, 0.55f, 0.25f, 0.95f}, a));
    }
    // The arrow's tip is `size` from its centre and its back corners about 0.88 of that, so an
    // inset of `size` holds it at any heading. The max(0) below keeps a tiny box from giving
    // std::clamp a low bound above the high one.
    const float size = std::max(5.0f, 16 * u);
    // An arrow stays whole inside the map, however close to its edge the fish is.
    const eng::Rect inner{r.x + size, r.y + size, std::max(0.0f, r.w - 2 * size), std::max(0.0f, r.h - 2 * size)};
    auto drawIcon = [&](const MapPlayerIcon& icon) {
        if (!icon.shown) return;
        const eng::Vec2 p = toBox(icon.anchoredPosition);
        const eng::Vec2 at{std::clamp(p.x, inner.x, inner.x + inner.w), std::clamp(p.y, inner.y, inner.y + inner.h)};
        // The angle is in degrees, counter-clockwise from the right: 0 gives f = (1, 0) and 90
        // gives (0, -1), which is up on screen. `s` is f turned a quarter, for the arrow's width.
        const float rad = icon.rotation * eng::kDeg2Rad;
        const eng::Vec2 f{std::cos(rad), -std::sin(rad)}, s{-f.y, f.x};  // screen y is down
        // The order is tip, back corner, notch, other back corner; another order would cross the
        // outline. At size 20 and rotation 0 the tip is 20 ahead, the corners 12 behind and 13 to
        // each side, and the notch 5 behind.
        const eng::Vec2 arrow[4] = {at + f * size, at - f * (size * 0.6f) + s * (size * 0.65f), at - f * (size * 0.25f),
                                    at - f * (size * 0.6f) - s * (size * 0.65f)};
        c.FillPolygon(arrow, Faded(icon.color, a));
    };
    for (const auto& [fish, icon] : map.playerIcons)
        if (!icon.isPlayer) drawIcon(icon);
    for (const auto& [fish, icon] : map.playerIcons)  // the player's on top
        if (icon.isPlayer) drawIcon(icon);
    // Without this the controls drawn next would be cut to the minimap.
    c.SetClipRect(std::nullopt);
}

void HudView::DrawControls(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l, float a) {
    const float u = l.unit;
    if (Shown(hud.UISpeedUp)) {
        // The energy bar, then the power button with its indicator ring.
        const float frac = std::clamp(hud.EnergySlider, 0.0f, 1.0f);
        c.FillRoundedRect(l.energy, l.energy.h / 2, Faded({0, 0, 0, 0.55f}, a));
        c.FillRoundedRect({l.energy.x, l.energy.y, l.energy.w * frac, l.energy.h}, l.energy.h / 2, Faded(kEnergy, a));
        const float power = std::clamp(hud.powerBG.fillAmount, 0.0f, 1.0f);
        const bool ready = power >= 1;
        c.FillCircle(l.powerCenter, l.powerRadius,
                     ready ? Faded({1, 0.8f, 0.3f, 0.5f}, a) : Faded({1, 1, 1, 0.14f}, a));
        // The indicator: an arc growing clockwise from the top.
        const int steps = std::max(1, static_cast<int>(48 * power));
        for (int i = 0; i < steps; ++i) {
            const float t0 = static_cast<float>(i) / 48.0f * 6.2831853f,
                        t1 = static_cast<float>(i + 1) / 48.0f * 6.2831853f;
            const float rr = l.powerRadius - 5 * u;
            c.DrawLine(l.powerCenter + eng::Vec2{std::sin(t0), -std::cos(t0)} * rr,
                       l.powerCenter + eng::Vec2{std::sin(t1), -std::cos(t1)} * rr, 8 * u,
                       Faded({1, 0.85f, 0.4f, 0.95f}, a));
        }
        c.DrawText("S", HudLayout::Square(l.powerCenter, l.powerRadius), 52 * u, Faded(kText, a));
    }
    if (Shown(hud.UIStrike)) {
        c.FillCircle(l.strikeCenter, l.strikeRadius, Faded({1, 1, 1, 0.22f}, a));
        c.StrokeCircle(l.strikeCenter, l.strikeRadius, 5 * u, Faded({1, 1, 1, 0.85f}, a));
        c.DrawText("A", HudLayout::Square(l.strikeCenter, l.strikeRadius), 64 * u, Faded(kText, a));
    }
    if (hud.Joystick && Shown(hud.UIJoystick)) {
        const FadingJoystick& j = *hud.Joystick;
        // While held, the stick is drawn where the finger put it down; otherwise at its resting
        // place in the layout.
        const eng::Vec2 base = j.IsHeldByPointer() ? j.areaOrigin + j.Anchor() : l.joystickCenter;
        // The floor of 0.35 keeps a faded stick faintly visible, so the player can still find it.
        const float alpha = std::max(0.35f, j.BackgroundAlpha()) * a;
        c.FillCircle(base, l.joystickRadius, {1, 1, 1, 0.16f * alpha});
        c.StrokeCircle(base, l.joystickRadius, 3 * u, {1, 1, 1, 0.5f * alpha});
        // The handle's offset has y up and the screen has y down, hence the sign change.
        c.FillCircle(base + eng::Vec2{j.HandleOffset().x, -j.HandleOffset().y}, l.joystickRadius * 0.4f,
                     {1, 1, 1, 0.6f * alpha});
    }
}

void HudView::DrawEffects(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l) {
    const eng::Vec2 size = c.Size();
    const float u = l.unit;
    if (Shown(hud.InkOnCamera) && hud.InkOnCamera) {
        // Ink on the lens: a few dark blots that leave the middle readable.
        const eng::Color ink{0.06f, 0.03f, 0.10f, 0.78f};
        const eng::Vec2 blots[] = {{0.12f, 0.30f}, {0.85f, 0.22f}, {0.25f, 0.80f}, {0.78f, 0.75f}, {0.50f, 0.12f}};
        const float radii[] = {260, 220, 240, 280, 180};
        // Positions scale with the canvas and radii with the unit. Each blot gets a smaller circle
        // off to one side: for 260 it sits (156, 78) away with radius 117 and bulges past the rim,
        // which breaks the round outline.
        for (size_t i = 0; i < std::size(blots); ++i) {
            const eng::Vec2 at{blots[i].x * size.x, blots[i].y * size.y};
            c.FillCircle(at, radii[i] * u, ink);
            c.FillCircle(at + eng::Vec2{radii[i] * 0.6f, radii[i] * 0.3f} * u, radii[i] * 0.45f * u, ink);
        }
    }
    // Both banners use the same box, so if both are up, the victory one is drawn over the boss
    // one.
    auto banner = [&](const char* text, eng::Color tint) {
        const eng::Rect box{size.x / 2 - 520 * u, size.y * kAnnouncementTop, 1040 * u, 150 * u};
        c.FillRoundedRect(box, 30 * u, {0.03f, 0.09f, 0.17f, 0.85f});
        c.DrawText(text, box, 84 * u, tint);
    };
    if (Shown(hud.BossAppear) && hud.BossAppear) banner("A boss is coming!", {1.0f, 0.45f, 0.30f, 1});
    if (Shown(hud.WinGo) && hud.WinGo) banner("Victory!", {1.0f, 0.85f, 0.30f, 1});
}

void HudView::DrawTutorial(eng::Canvas2D& c, const UIGamePlay& hud, const HudLayout& l, float alpha) {
    struct Overlay {
        const eng::GameObject* object;
        const char* caption;
        const char* keys;
        const char* letter;  ///< the ringed button's own letter (the buttons are hidden meanwhile)
    };
    const Overlay overlays[] = {
        {hud.tutorialStrike, "Tap to strike!", "tap  \xC2\xB7  Enter  \xC2\xB7  A  \xC2\xB7  pad A", "A"},
        {hud.tutorialRun, "Tap to swim to the food", "tap  \xC2\xB7  Enter  \xC2\xB7  arrows  \xC2\xB7  pad A", ""},
        {hud.tutorialDash, "Tap to dash!", "tap  \xC2\xB7  Enter  \xC2\xB7  S  \xC2\xB7  pad A", "S"},
    };
    const Overlay* shown = nullptr;
    // There is no break, so with several overlays active the last in the table wins. A null object
    // means no overlay here, unlike in Shown.
    for (const Overlay& o : overlays)
        if (o.object && o.object->activeInHierarchy()) shown = &o;
    if (!shown || alpha <= 0) return;
    const eng::Vec2 size = c.Size();
    const float unit = l.unit;
    c.FillRect({0, 0, size.x, size.y}, {0, 0, 0, 0.35f * alpha});
    // The control the step teaches, ringed.
    eng::Vec2 focus = l.joystickCenter;
    // The joystick is the default and serves the swimming step; the strike and dash steps replace
    // it below.
    float radius = l.joystickRadius * 1.15f;
    if (shown->object == hud.tutorialStrike) {
        focus = l.strikeCenter;
        radius = l.strikeRadius * 1.25f;
    } else if (shown->object == hud.tutorialDash) {
        focus = l.powerCenter;
        radius = l.powerRadius * 1.25f;
    }
    c.FillCircle(focus, radius, {1.0f, 0.478f, 0.349f, 0.35f * alpha});
    c.StrokeCircle(focus, radius, 6 * unit, {1, 1, 1, 0.95f * alpha});
    if (*shown->letter) c.DrawText(shown->letter, HudLayout::Square(focus, radius), 64 * unit, {1, 1, 1, alpha});
    const eng::Rect card = l.coachingCard;
    c.FillRoundedRect(card, 36 * unit, {0.047f, 0.157f, 0.282f, 0.92f * alpha});
    // The caption takes 20 to 120 units of the card and the key hints 125 to 175, so the two lines
    // do not overlap.
    c.DrawText(shown->caption, {card.x, card.y + 20 * unit, card.w, 100 * unit}, 70 * unit,
               {0.957f, 0.945f, 0.910f, alpha});
    // The other ways to pass the step, for keyboards and pads; a touch screen's player
    // is told to tap, which is all they have.
    if (!hud.engine().input().TouchScreen())
        c.DrawText(shown->keys, {card.x, card.y + 125 * unit, card.w, 50 * unit}, 34 * unit,
                   {0.624f, 0.714f, 0.800f, alpha});
}

}  // namespace gb
