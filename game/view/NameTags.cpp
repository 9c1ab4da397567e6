#include "game/view/NameTags.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/fish/FishBehavior.h"
#include "game/fish/FishRenderer.h"
#include "game/match/PlayerController.h"
#include "game/view/FishVisibility.h"
#include "game/screens/Flags.h"
#include "game/screens/PointFloating.h"

namespace gb {

NameTagPlacement NameTagPlacement::For(bool isBoss, float s) {
    NameTagPlacement p;
    p.tagHeight = (isBoss ? 1.7f : 1.4f) + (s - 1);
    p.barHeight = (isBoss ? 1.5f : 1.1f) + (s - 1);
    p.scale = 1 + (s - 1) * 0.5f;
    return p;
}

float HealthBarFill(float percent) { return (6 + 94 * std::clamp(percent, 0.0f, 1.0f)) / 100.0f; }

namespace {

constexpr eng::Color kBarBack{0, 0, 0, 0.6f};
constexpr eng::Color kPlayerHealth{0.30f, 1.0f, 0.40f, 1};
constexpr eng::Color kOtherHealth{1.0f, 0.35f, 0.30f, 1};
constexpr eng::Color kTagEnergy{0.35f, 0.95f, 1.0f, 1};

void DrawEnergySlots(eng::Canvas2D& c, const CharacterEnergyBar& bar, eng::Vec2 centre, float ppu, float scale,
                     double now) {
    if (!bar.shown) return;
    const float h = std::max(4.0f, 0.16f * ppu * scale);
    for (const CharacterEnergyBarSlot& s : bar.slots) {
        if (!s.active) continue;
        const float w = s.width * ppu * scale;
        const float x = centre.x + s.x * ppu * scale - w / 2;
        const eng::Rect slot{x + 1, centre.y, w - 2, h};
        c.FillRect(slot, kBarBack);
        c.FillRect({slot.x, slot.y, slot.w * s.fill, slot.h}, kTagEnergy);
        // The flash of a slot that has just filled up.
        const double since = now - s.celebratedAt;
        if (s.celebratedAt >= 0 && since >= 0 && since < 0.4)
            c.FillRect(slot, {1, 1, 1, static_cast<float>(0.8 * (1 - since / 0.4))});
    }
}

/// False for a text shown for a fish that is not drawn: one hidden in grass, or one
/// whose centre is off the picture (its numbers would peek in from the edge).
bool ShowsItsFish(const PointFloating& text, eng::Vec2 size, const std::function<eng::Vec2(eng::Vec3)>& toScreen) {
    const std::shared_ptr<eng::GameObject> source = text.shownFor.lock();
    if (!source || source->IsDestroyed()) return true;
    const FishBehavior* fish = source->GetComponent<FishBehavior>();
    if (!fish) return true;
    if (!IsFishShown(*fish)) return false;
    const eng::Vec2 at = toScreen(fish->transform().Position());
    return at.x >= 0 && at.y >= 0 && at.x <= size.x && at.y <= size.y;
}

}  // namespace

void DrawNameTag(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float ppu, const FlagAssetConfig& flags) {
    const FishRenderer* r = fish.fishRenderer;
    if (!r) return;
    const float s = std::fabs(fish.transform().LocalScale().x);
    const NameTagPlacement place = NameTagPlacement::For(fish.Data.IsBoss, s > 0 ? s : 1);

    // The health bar.
    const float barW = 1.8f * ppu * place.scale, barH = std::max(4.0f, 0.18f * ppu * place.scale);
    const eng::Rect bar{at.x - barW / 2, at.y - place.barHeight * ppu - barH / 2, barW, barH};
    c.FillRect(bar, kBarBack);
    c.FillRect({bar.x, bar.y, bar.w * HealthBarFill(r->HealthBar), bar.h},
               fish.isPlayer ? kPlayerHealth : kOtherHealth);
    if (const auto* player = dynamic_cast<const PlayerController*>(&fish))
        DrawEnergySlots(c, player->EnergyBar, {at.x, bar.y + bar.h + 3}, ppu, place.scale, fish.engine().time().time);

    // The tag: flag or crown, then the text, centred together over the fish.
    const CharacterNameUI& tag = r->UserName;
    if (!tag.active) return;
    const float font = std::max(12.0f, 0.55f * ppu) * place.scale;
    const float tagY = at.y - place.tagHeight * ppu - font * 0.6f;
    const eng::Vec2 textSize = c.MeasureText(tag.NameText, font);
    const bool crown = tag.rank >= 1 && tag.rank <= 3;
    const bool flag = !crown && !tag.CountryCode.empty();
    const float badgeH = font * 0.8f, badgeW = crown ? badgeH * 1.3f : badgeH * 1.5f;
    const float gap = (crown || flag) ? font * 0.3f : 0;
    const float total = textSize.x + ((crown || flag) ? badgeW + gap : 0);
    const float left = at.x - total / 2;
    const eng::Rect badge{left, tagY + (font * 1.2f - badgeH) / 2, badgeW, badgeH};
    if (crown) DrawCrown(c, badge, tag.rank);
    if (flag) DrawFlag(c, badge, flags, tag.CountryCode);
    const float textX = left + ((crown || flag) ? badgeW + gap : 0);
    const eng::Color ink = fish.Data.IsBoss ? eng::Color{1, 0.8f, 0.3f, 1} : eng::Color{1, 1, 1, 1};
    // A dark copy under the text keeps it readable over bright water.
    c.DrawText(tag.NameText, {textX + 1.5f, tagY + 1.5f, textSize.x, font * 1.2f}, font, {0, 0, 0, 0.7f},
               {eng::HAlign::Left, eng::VAlign::Middle});
    c.DrawText(tag.NameText, {textX, tagY, textSize.x, font * 1.2f}, font, ink,
               {eng::HAlign::Left, eng::VAlign::Middle});
}

void DrawFloatingTexts(eng::Canvas2D& c, eng::Engine& engine, const std::function<eng::Vec2(eng::Vec3)>& toScreen) {
    const float font = std::max(16.0f, c.Size().y / 1080.0f * 40.0f);
    for (auto* text : engine.FindObjectsOfType<PointFloating>()) {
        if (text->mPoint.empty() || !text->gameObject()->activeInHierarchy() || text->textAlpha <= 0) continue;
        if (!ShowsItsFish(*text, c.Size(), toScreen)) continue;
        // Seen from above, height does not move a point on screen; the text's height
        // over the water is shown as a lift up the screen, half a unit per unit.
        const eng::Vec3 w = text->transform().Position();
        const eng::Vec2 ground = toScreen({w.x, 0, w.z});
        const float ppu = (toScreen({w.x, 0, w.z + 1}) - ground).Magnitude();
        const eng::Vec2 at{ground.x, ground.y - 0.5f * w.y * ppu};
        eng::Color col = text->mPoint[0] == '+' ? eng::Color{0.4f, 1, 0.5f, text->textAlpha}
                                                : eng::Color{1, 0.4f, 0.35f, text->textAlpha};
        c.DrawText(text->mPoint, {at.x - 2 * font + 2, at.y - font / 2 + 2, 4 * font, font}, font,
                   {0, 0, 0, 0.6f * text->textAlpha});
        c.DrawText(text->mPoint, {at.x - 2 * font, at.y - font / 2, 4 * font, font}, font, col);
    }
}

}  // namespace gb
