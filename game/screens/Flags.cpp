/*
 * Paints a row of the flag table, or a rank's crown, as filled shapes on a canvas. The DrawFlag
 * that takes a code finds its row through FlagFor and hands it to the DrawFlag that paints. Order
 * matters: the frame goes down first, the bands over it and the emblem last, as each fill covers
 * what lies below. Sizes are fractions of the given box, so one drawing serves a small tag and a
 * large panel.
 */
#include "game/screens/Flags.h"

#include <algorithm>
#include <cmath>

namespace gb {
namespace {

constexpr eng::Color kGrey{0.55f, 0.58f, 0.62f, 1};

using eng::Faded;

/// A five-pointed star around `centre`, point up, as a fan from the centre.
void FillStar(eng::Canvas2D& c, eng::Vec2 centre, float radius, eng::Color color) {
    constexpr float kPi = 3.14159265f;
    // The centre and eleven rim points: i = 10 lands a full turn after i = 0, which closes the
    // outline.
    eng::Vec2 points[12];
    points[0] = centre;
    for (int i = 0; i <= 10; ++i) {
        const float r = (i % 2 == 0) ? radius : radius * 0.4f;
        // y grows downward, so -pi/2 points up. Each step is 36 degrees: i = 1 lies at -54 degrees
        // on the inner radius, i = 2 at -18 on the outer.
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / 5;
        points[i + 1] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    }
    c.FillPolygon(points, color);
}

void DrawEmblem(eng::Canvas2D& c, const eng::Rect& box, FlagEmblem emblem, eng::Color color) {
    const eng::Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
    switch (emblem) {
        case FlagEmblem::Disc: c.FillCircle(centre, box.h * 0.3f, color); break;
        case FlagEmblem::Star: FillStar(c, centre, box.h * 0.36f, color); break;
        case FlagEmblem::Cross: {
            const float t = box.h * 0.2f;
            c.FillRect({box.x, box.y + (box.h - t) / 2, box.w, t}, color);
            // The upright stands left of the middle: in a 30 by 20 box t is 4 and it spans x 8.8
            // to 12.8.
            c.FillRect({box.x + box.w * 0.36f - t / 2, box.y, t, box.h}, color);
            break;
        }
        case FlagEmblem::Canton: c.FillRect({box.x, box.y, box.w * 0.42f, box.h * 0.54f}, color); break;
        case FlagEmblem::None: break;
        default: break;  // a number the table should not hold: bands only
    }
}

}  // namespace

const FlagSprite* FlagFor(const FlagAssetConfig& flags, std::string_view code) {
    return flags.GetSpriteByCountryCode(code, kFallbackCountry);
}

bool HasFlag(const FlagAssetConfig& flags, std::string_view code) {
    const FlagSprite* f = flags.GetSpriteByCountryCode(code, {});
    // The name must match too, so a sprite found under another name does not count.
    return f && f->Name == code;
}

eng::Color FlagColor(std::string_view hex) { return ParseFlagColor(hex).value_or(kGrey); }

void DrawFlag(eng::Canvas2D& c, const eng::Rect& box, const FlagSprite* flag, float alpha) {
    // The frame lies outside the box and is at least 1 thick: 1.2 for a height of 20, 1 for a
    // height of 10.
    const float frame = std::max(1.0f, box.h * 0.06f);
    c.FillRect({box.x - frame, box.y - frame, box.w + 2 * frame, box.h + 2 * frame}, {0, 0, 0, 0.6f * alpha});
    // Returning here also keeps n above zero for the divisions below.
    if (!flag || flag->Bands.empty()) {
        c.FillRect(box, Faded(kGrey, alpha));
        return;
    }
    const size_t n = flag->Bands.size();
    for (size_t i = 0; i < n; ++i) {
        const eng::Color band = Faded(FlagColor(flag->Bands[i]), alpha);
        // Where band i starts, as a fraction of the box: the second of three starts at 1/3, so at
        // x + 10 in a box 30 wide.
        const float share = static_cast<float>(i) / static_cast<float>(n);
        if (flag->Layout == FlagLayout::Vertical) {
            const float w = box.w / static_cast<float>(n);
            c.FillRect({box.x + box.w * share, box.y, w, box.h}, band);
        } else {
            const float h = box.h / static_cast<float>(n);
            c.FillRect({box.x, box.y + box.h * share, box.w, h}, band);
        }
    }
    DrawEmblem(c, box, flag->Emblem, Faded(FlagColor(flag->EmblemColor), alpha));
}

void DrawFlag(eng::Canvas2D& c, const eng::Rect& box, const FlagAssetConfig& flags, std::string_view code,
              float alpha) {
    DrawFlag(c, box, FlagFor(flags, code), alpha);
}

eng::Color CrownColor(int rank) {
    switch (rank) {
        case 1: return {1.0f, 0.80f, 0.15f, 1};
        case 2: return {0.80f, 0.84f, 0.90f, 1};
        case 3: return {0.82f, 0.50f, 0.25f, 1};
        default: return {0, 0, 0, 0};
    }
}

void DrawCrown(eng::Canvas2D& c, const eng::Rect& box, int rank, float alpha) {
    if (rank < 1 || rank > 3) return;
    const eng::Color gold = Faded(CrownColor(rank), alpha);
    // Mixed with opaque black before fading, so the shade has the same opacity as the rest of the
    // crown.
    const eng::Color dark = Faded(eng::Color::Lerp(CrownColor(rank), {0, 0, 0, 1}, 0.45f), alpha);
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    // The band, then three points, each with a jewel.
    c.FillRect({x, y + h * 0.55f, w, h * 0.45f}, gold);
    const float tips[3] = {0.0f, 0.5f, 1.0f};
    for (float t : tips) {
        // Centres fall at 0.12, 0.5 and 0.88 of the width. With a half width of 0.2, the outer
        // spikes reach 0.08 of the width past the box. Their bases at 0.6 sit below the band's top
        // at 0.55, leaving no gap.
        const float cx = x + w * (0.12f + 0.76f * t);
        const eng::Vec2 spike[3] = {{cx - w * 0.2f, y + h * 0.6f}, {cx + w * 0.2f, y + h * 0.6f}, {cx, y}};
        c.FillPolygon(spike, gold);
        c.FillCircle({cx, y + h * 0.05f}, h * 0.09f, gold);
    }
    c.FillRect({x, y + h * 0.86f, w, h * 0.14f}, dark);
    c.FillCircle({x + w / 2, y + h * 0.72f}, h * 0.1f, Faded({0.85f, 0.15f, 0.25f, 1}, alpha));
}

}  // namespace gb
