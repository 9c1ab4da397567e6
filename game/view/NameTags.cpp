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
using eng::Faded;

enum class NumberKind { Heal, Points, PlayerDealt, PlayerTaken, Others };

/// Whose number it is: a heal, the player's kill points (they follow nothing), damage
/// over the player, damage the player dealt, or damage between bots.
NumberKind KindOf(const PointFloating& text) {
    if (text.mPoint[0] == '+') return text.shownFor.expired() ? NumberKind::Points : NumberKind::Heal;
    const std::shared_ptr<eng::GameObject> source = text.shownFor.lock();
    const FishBehavior* fish = source ? source->GetComponent<FishBehavior>() : nullptr;
    if (!fish) return NumberKind::Others;
    if (fish->isPlayer) return NumberKind::PlayerTaken;
    return fish->lastHitByPlayer ? NumberKind::PlayerDealt : NumberKind::Others;
}

void DrawEnergySlots(eng::Canvas2D& c, const CharacterEnergyBar& bar, eng::Vec2 centre, float ppu, float scale,
                     double now, float alpha) {
    if (!bar.shown) return;
    const float h = std::max(4.0f, 0.16f * ppu * scale);
    for (const CharacterEnergyBarSlot& s : bar.slots) {
        if (!s.active) continue;
        const float w = s.width * ppu * scale;
        const float x = centre.x + s.x * ppu * scale - w / 2;
        const eng::Rect slot{x + 1, centre.y, w - 2, h};
        c.FillRect(slot, Faded(kBarBack, alpha));
        c.FillRect({slot.x, slot.y, slot.w * s.fill, slot.h}, Faded(kTagEnergy, alpha));
        // The flash of a slot that has just filled up.
        const double since = now - s.celebratedAt;
        if (s.celebratedAt >= 0 && since >= 0 && since < 0.4)
            c.FillRect(slot, {1, 1, 1, static_cast<float>(0.8 * (1 - since / 0.4)) * alpha});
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

namespace {

/// Where the parts of a fish's tag go (unlifted).
struct TagGeometry {
    NameTagPlacement place;
    eng::Rect bar;
    bool energy = false;
    eng::Rect energyRow;
    bool tag = false;
    float font = 0, tagY = 0;
    eng::Vec2 textSize;
    bool crown = false, flag = false;
    float badgeW = 0, badgeH = 0, gap = 0, left = 0, total = 0;
};

TagGeometry Measure(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float ppu) {
    TagGeometry g;
    const FishRenderer* r = fish.fishRenderer;
    const float s = std::fabs(fish.transform().LocalScale().x);
    g.place = NameTagPlacement::For(fish.Data.IsBoss, s > 0 ? s : 1);
    const float barW = 1.8f * ppu * g.place.scale, barH = std::max(4.0f, 0.18f * ppu * g.place.scale);
    g.bar = {at.x - barW / 2, at.y - g.place.barHeight * ppu - barH / 2, barW, barH};
    if (const auto* player = dynamic_cast<const PlayerController*>(&fish); player && player->EnergyBar.shown) {
        float lo = 0, hi = 0;
        for (const CharacterEnergyBarSlot& slot : player->EnergyBar.slots) {
            if (!slot.active) continue;
            lo = std::min(lo, (slot.x - slot.width / 2) * ppu * g.place.scale);
            hi = std::max(hi, (slot.x + slot.width / 2) * ppu * g.place.scale);
        }
        g.energy = hi > lo;
        g.energyRow = {at.x + lo, g.bar.y + g.bar.h + 3, hi - lo, std::max(4.0f, 0.16f * ppu * g.place.scale)};
    }
    const CharacterNameUI& tag = r->UserName;
    g.tag = tag.active;
    g.font = std::max(12.0f, 0.55f * ppu) * g.place.scale;
    g.tagY = at.y - g.place.tagHeight * ppu - g.font * 0.6f;
    g.textSize = tag.active ? c.MeasureText(tag.NameText, g.font) : eng::Vec2{};
    g.crown = tag.rank >= 1 && tag.rank <= 3;
    g.flag = !g.crown && !tag.CountryCode.empty();
    g.badgeH = g.font * 0.8f;
    g.badgeW = g.crown ? g.badgeH * 1.3f : g.badgeH * 1.5f;
    g.gap = (g.crown || g.flag) ? g.font * 0.3f : 0;
    g.total = g.textSize.x + ((g.crown || g.flag) ? g.badgeW + g.gap : 0);
    g.left = at.x - g.total / 2;
    return g;
}

eng::Rect Union(const eng::Rect& a, const eng::Rect& b) {
    return eng::Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::max(a.x + a.w, b.x + b.w), std::max(a.y + a.h, b.y + b.h)});
}

/// How far two blocks overlap: the smaller side of their common rectangle (0: apart).
float Overlap(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? std::min(w, h) : 0;
}

}  // namespace

eng::Rect TagBlockOf(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float ppu) {
    if (!fish.fishRenderer) return {at.x, at.y, 0, 0};
    const TagGeometry g = Measure(c, fish, at, ppu);
    eng::Rect block = g.bar;
    if (g.energy) block = Union(block, g.energyRow);
    if (g.tag) block = Union(block, {g.left, g.tagY, g.total, g.font * 1.2f});
    return block;
}

std::vector<TagSlot> StackTags(const std::vector<eng::Rect>& blocks) {
    std::vector<TagSlot> slots(blocks.size());
    std::vector<eng::Rect> placed;
    placed.reserve(blocks.size());
    auto clash = [&](const eng::Rect& r) -> const eng::Rect* {
        for (const eng::Rect& p : placed)
            if (Overlap(r, p) > kTagOverlapTolerance) return &p;
        return nullptr;
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        eng::Rect r = blocks[i];
        if (r.w <= 0 || r.h <= 0) {
            slots[i].shown = false;
            continue;
        }
        // Lift above whatever it lands on, two rows' worth at most: further up, a tag
        // no longer reads as its fish's.
        const float maxLift = 2.2f * r.h;
        // Moving up only, each placed block is cleared at most once; the half pixel
        // keeps rounding from leaving a block a hair over the tolerance.
        float lift = 0;
        size_t tries = 0;
        while (const eng::Rect* hit = clash(r)) {
            const float up = (r.y + r.h) - (hit->y + kTagOverlapTolerance) + 0.5f;
            lift += up;
            r.y -= up;
            if (lift > maxLift || ++tries > placed.size()) break;
        }
        if (lift > maxLift || clash(r)) {
            slots[i].shown = false;
            continue;
        }
        slots[i].lift = lift;
        placed.push_back(r);
    }
    return slots;
}

void DrawNameTag(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float ppu, const FlagAssetConfig& flags,
                 float lift, float alpha) {
    const FishRenderer* r = fish.fishRenderer;
    if (!r || alpha <= 0) return;
    const TagGeometry g = Measure(c, fish, {at.x, at.y - lift}, ppu);

    // The health bar.
    c.FillRect(g.bar, Faded(kBarBack, alpha));
    c.FillRect({g.bar.x, g.bar.y, g.bar.w * HealthBarFill(r->HealthBar), g.bar.h},
               Faded(fish.isPlayer ? kPlayerHealth : kOtherHealth, alpha));
    if (const auto* player = dynamic_cast<const PlayerController*>(&fish))
        DrawEnergySlots(c, player->EnergyBar, {at.x, g.bar.y + g.bar.h + 3}, ppu, g.place.scale,
                        fish.engine().time().time, alpha);

    // The tag: flag or crown, then the text, centred together over the fish.
    const CharacterNameUI& tag = r->UserName;
    if (!g.tag) return;
    const eng::Rect badge{g.left, g.tagY + (g.font * 1.2f - g.badgeH) / 2, g.badgeW, g.badgeH};
    if (g.crown) DrawCrown(c, badge, tag.rank, alpha);
    if (g.flag) DrawFlag(c, badge, flags, tag.CountryCode, alpha);
    const float textX = g.left + ((g.crown || g.flag) ? g.badgeW + g.gap : 0);
    const eng::Color ink = fish.Data.IsBoss ? eng::Color{1, 0.8f, 0.3f, 1} : eng::Color{1, 1, 1, 1};
    // A dark copy under the text keeps it readable over bright water.
    c.DrawText(tag.NameText, {textX + 1.5f, g.tagY + 1.5f, g.textSize.x, g.font * 1.2f}, g.font,
               {0, 0, 0, 0.7f * alpha}, {eng::HAlign::Left, eng::VAlign::Middle});
    c.DrawText(tag.NameText, {textX, g.tagY, g.textSize.x, g.font * 1.2f}, g.font, Faded(ink, alpha),
               {eng::HAlign::Left, eng::VAlign::Middle});
}

void FloatingTextLook::Draw(eng::Canvas2D& c, eng::Engine& engine,
                            const std::function<eng::Vec2(eng::Vec3)>& toScreen, double now, bool reduced) {
    const float font = std::max(16.0f, c.Size().y / 1080.0f * 40.0f);
    std::unordered_map<const void*, Seen> seen;
    for (auto* text : engine.FindObjectsOfType<PointFloating>()) {
        if (text->mPoint.empty() || !text->gameObject()->activeInHierarchy() || text->textAlpha <= 0) continue;
        if (!ShowsItsFish(*text, c.Size(), toScreen)) continue;
        // A number keeps the look it was first shown with, whoever hits its fish after.
        auto found = seen_.find(text);
        Seen mark = found != seen_.end() && found->second.showing == text->showing
                        ? found->second
                        : Seen{text->showing, now, static_cast<int>(KindOf(*text))};
        seen[text] = mark;
        // Seen from above, height does not move a point on screen; the text's height
        // over the water is shown as a lift up the screen, half a unit per unit.
        const eng::Vec3 w = text->transform().Position();
        const eng::Vec2 ground = toScreen({w.x, 0, w.z});
        const float ppu = (toScreen({w.x, 0, w.z + 1}) - ground).Magnitude();
        const eng::Vec2 at{ground.x, ground.y - 0.5f * w.y * ppu};
        const auto kind = static_cast<NumberKind>(mark.kind);
        float size = font;
        eng::Color col{1, 0.4f, 0.35f, 1};
        switch (kind) {
            case NumberKind::Heal: col = {0.4f, 1, 0.5f, 1}; break;
            case NumberKind::Points: col = {1.0f, 0.86f, 0.32f, 1}, size = font * 1.15f; break;
            case NumberKind::PlayerDealt: col = {1.0f, 0.88f, 0.35f, 1}, size = font * 1.1f; break;
            case NumberKind::PlayerTaken: col = {1.0f, 0.28f, 0.22f, 1}, size = font * 1.3f; break;
            case NumberKind::Others: col = {0.95f, 0.78f, 0.74f, 0.75f}, size = font * 0.8f; break;
        }
        // A new number pops: it lands big and settles in a fifth of a second.
        const double since = now - mark.start;
        if (!reduced && kind != NumberKind::Others && since < 0.2)
            size *= 1 + 0.7f * static_cast<float>((1 - since / 0.2) * (1 - since / 0.2));
        col = Faded(col, text->textAlpha);
        c.DrawText(text->mPoint, {at.x - 2 * size + 2, at.y - size / 2 + 2, 4 * size, size}, size,
                   {0, 0, 0, 0.6f * text->textAlpha});
        c.DrawText(text->mPoint, {at.x - 2 * size, at.y - size / 2, 4 * size, size}, size, col);
    }
    seen_ = std::move(seen);
}

}  // namespace gb
