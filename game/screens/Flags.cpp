/*
 * Turns a country code into a flag, and a rank into a crown, by filling plain rectangles, circles
 * and polygons on a canvas. A code is upper-cased and looked up in a constant table, whose row
 * names a pattern and its colours; DrawFlag then paints that pattern into the caller's box, later
 * shapes covering earlier ones. The crown needs no table and works from the rank alone. Nothing is
 * kept between calls, and the alpha passed in fades every shape drawn.
 */
#include "game/screens/Flags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace gb {
namespace {

enum class Pattern {
    HStripes,   // colours top to bottom
    VStripes,   // colours left to right
    Disc,       // colour 0 field, colour 1 disc in the middle
    Cross,      // colour 0 field, colour 1 Nordic cross
    Canton,     // colour 0/1 horizontal stripes (13), colour 2 canton top left
    Diagonal,   // colour 0 top-left half, colour 1 bottom-right half
};

// One row of the table. Stripe patterns index colors by stripe number, so their count must not
// exceed 3; Canton alternates two colours and may have more. Disc, Cross and Diagonal ignore count
// and leave it 0.
struct Design {
    const char* code;
    Pattern pattern;
    std::array<eng::Color, 3> colors;
    int count;  // stripes used by the stripe patterns
};

constexpr eng::Color kRed{0.80f, 0.10f, 0.15f, 1}, kWhite{0.97f, 0.97f, 0.97f, 1}, kBlue{0.05f, 0.20f, 0.55f, 1},
    kGreen{0.0f, 0.55f, 0.30f, 1}, kYellow{1.0f, 0.80f, 0.0f, 1}, kBlack{0.08f, 0.08f, 0.08f, 1},
    kOrange{1.0f, 0.55f, 0.10f, 1}, kSky{0.35f, 0.65f, 0.90f, 1};

// Codes are stored in upper case, because Find upper-cases only what it is given. A design with
// fewer than three colours usually repeats its last one to fill the array. The "US" row must stay:
// DrawFlag relies on finding it.
constexpr Design kDesigns[] = {
    {"US", Pattern::Canton, {kRed, kWhite, kBlue}, 13},
    {"FR", Pattern::VStripes, {kBlue, kWhite, kRed}, 3},
    {"IT", Pattern::VStripes, {kGreen, kWhite, kRed}, 3},
    {"IE", Pattern::VStripes, {kGreen, kWhite, kOrange}, 3},
    {"BE", Pattern::VStripes, {kBlack, kYellow, kRed}, 3},
    {"DE", Pattern::HStripes, {kBlack, kRed, kYellow}, 3},
    {"RU", Pattern::HStripes, {kWhite, kBlue, kRed}, 3},
    {"NL", Pattern::HStripes, {kRed, kWhite, kBlue}, 3},
    {"AT", Pattern::HStripes, {kRed, kWhite, kRed}, 3},
    {"ID", Pattern::HStripes, {kRed, kWhite, kWhite}, 2},
    {"PL", Pattern::HStripes, {kWhite, kRed, kRed}, 2},
    {"UA", Pattern::HStripes, {kSky, kYellow, kYellow}, 2},
    {"TH", Pattern::HStripes, {kRed, kWhite, kBlue}, 3},
    {"JP", Pattern::Disc, {kWhite, kRed, kRed}, 0},
    {"BD", Pattern::Disc, {kGreen, kRed, kRed}, 0},
    {"SE", Pattern::Cross, {kBlue, kYellow, kYellow}, 0},
    {"DK", Pattern::Cross, {kRed, kWhite, kWhite}, 0},
    {"NO", Pattern::Cross, {kRed, kWhite, kWhite}, 0},
    {"FI", Pattern::Cross, {kWhite, kBlue, kBlue}, 0},
    {"VN", Pattern::Disc, {kRed, kYellow, kYellow}, 0},
    {"CN", Pattern::Disc, {kRed, kYellow, kYellow}, 0},
    {"BR", Pattern::Disc, {kGreen, kYellow, kYellow}, 0},
    {"IN", Pattern::HStripes, {kOrange, kWhite, kGreen}, 3},
    {"ES", Pattern::HStripes, {kRed, kYellow, kRed}, 3},
    {"GB", Pattern::Cross, {kBlue, kRed, kRed}, 0},
    {"CA", Pattern::VStripes, {kRed, kWhite, kRed}, 3},
    {"MX", Pattern::VStripes, {kGreen, kWhite, kRed}, 3},
    {"KR", Pattern::Disc, {kWhite, kRed, kRed}, 0},
    {"TR", Pattern::Disc, {kRed, kWhite, kWhite}, 0},
    {"PH", Pattern::Diagonal, {kBlue, kRed, kWhite}, 0},
    {"AR", Pattern::HStripes, {kSky, kWhite, kSky}, 3},
};

std::string Upper(std::string_view code) {
    std::string out(code);
    // The cast to unsigned char matters: toupper has undefined behaviour for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// Compares the whole code, so "us" finds "US" while "USA" and an empty code give null. The pointer
// refers to the constant table and stays valid for the whole run.
const Design* Find(std::string_view code) {
    const std::string up = Upper(code);
    for (const Design& d : kDesigns)
        if (up == d.code) return &d;
    return nullptr;
}

// Multiplies the alpha instead of replacing it, so a colour that is already translucent keeps its
// proportion.
eng::Color Faded(eng::Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

}  // namespace

bool HasFlag(std::string_view code) { return Find(code) != nullptr; }

void DrawFlag(eng::Canvas2D& c, const eng::Rect& box, std::string_view code, float alpha) {
    const Design* d = Find(code);
    // The result is used below without a null check, which holds only as long as kFallbackCountry
    // has a row in kDesigns.
    if (!d) d = Find(kFallbackCountry);
    const auto col = [&](int i) { return Faded(d->colors[static_cast<size_t>(i)], alpha); };
    // The frame lies outside the box, so a caller must leave room for it: a box 50 high gets a
    // frame of 3 on each side, and boxes lower than about 17 get the minimum of 1.
    const float frame = std::max(1.0f, box.h * 0.06f);
    // Drawn first, as one rectangle behind the whole flag; the pattern then covers all but the
    // rim.
    c.FillRect({box.x - frame, box.y - frame, box.w + 2 * frame, box.h + 2 * frame}, {0, 0, 0, 0.6f * alpha});
    switch (d->pattern) {
        case Pattern::HStripes:
            for (int i = 0; i < d->count; ++i) {
                // A box 60 high with three stripes gives bands 20 high, starting 0, 20 and 40
                // below the top.
                const float h = box.h / static_cast<float>(d->count);
                c.FillRect({box.x, box.y + h * static_cast<float>(i), box.w, h}, col(i));
            }
            break;
        case Pattern::VStripes:
            for (int i = 0; i < d->count; ++i) {
                const float w = box.w / static_cast<float>(d->count);
                c.FillRect({box.x + w * static_cast<float>(i), box.y, w, box.h}, col(i));
            }
            break;
        case Pattern::Disc:
            c.FillRect(box, col(0));
            // The radius follows the height alone, so the disc stays round and spans 60% of the
            // height whatever the box's width.
            c.FillCircle({box.x + box.w / 2, box.y + box.h / 2}, box.h * 0.3f, col(1));
            break;
        case Pattern::Cross: {
            c.FillRect(box, col(0));
            // Both bars share this thickness, taken from the height. In a box of 100 by 60 it is
            // 12: the horizontal bar covers 24 to 36 down, the upright 30 to 42 across, left of
            // the middle.
            const float t = box.h * 0.2f;
            c.FillRect({box.x, box.y + (box.h - t) / 2, box.w, t}, col(1));
            c.FillRect({box.x + box.w * 0.36f - t / 2, box.y, t, box.h}, col(1));
            break;
        }
        case Pattern::Canton: {
            const float h = box.h / static_cast<float>(d->count);
            // Even stripes take colour 0, so with 13 stripes the top and bottom ones match.
            for (int i = 0; i < d->count; ++i)
                c.FillRect({box.x, box.y + h * static_cast<float>(i), box.w, h}, col(i % 2));
            // Seven stripes high, so its lower edge falls exactly on a stripe boundary; it goes
            // over the stripes and must follow them.
            c.FillRect({box.x, box.y, box.w * 0.42f, h * 7}, col(2));
            break;
        }
        case Pattern::Diagonal: {
            // Fills the whole box with the lower colour, then lays the top-left triangle over it,
            // so no gap can show along the diagonal.
            c.FillRect(box, col(1));
            const eng::Vec2 tri[3] = {{box.x, box.y}, {box.x + box.w, box.y}, {box.x, box.y + box.h}};
            c.FillPolygon(tri, col(0));
            break;
        }
    }
}

eng::Color CrownColor(int rank) {
    switch (rank) {
        case 1: return {1.0f, 0.80f, 0.15f, 1};
        case 2: return {0.80f, 0.84f, 0.90f, 1};
        case 3: return {0.82f, 0.50f, 0.25f, 1};
        // Fully transparent for a rank without a crown.
        default: return {0, 0, 0, 0};
    }
}

void DrawCrown(eng::Canvas2D& c, const eng::Rect& box, int rank, float alpha) {
    if (rank < 1 || rank > 3) return;
    const eng::Color gold = Faded(CrownColor(rank), alpha);
    const eng::Color dark = Faded(eng::Color::Lerp(CrownColor(rank), {0, 0, 0, 1}, 0.45f), alpha);
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    // The band, then three points, each with a jewel.
    c.FillRect({x, y + h * 0.55f, w, h * 0.45f}, gold);
    const float tips[3] = {0.0f, 0.5f, 1.0f};
    for (float t : tips) {
        // Puts the tips at 0.12, 0.5 and 0.88 of the width, which keeps the outer two in from the
        // corners.
        const float cx = x + w * (0.12f + 0.76f * t);
        // The base sits at 0.6 of the height, just below the band's top edge at 0.55, so spike and
        // band overlap without a seam.
        const eng::Vec2 spike[3] = {{cx - w * 0.2f, y + h * 0.6f}, {cx + w * 0.2f, y + h * 0.6f}, {cx, y}};
        c.FillPolygon(spike, gold);
        c.FillCircle({cx, y + h * 0.05f}, h * 0.09f, gold);
    }
    c.FillRect({x, y + h * 0.86f, w, h * 0.14f}, dark);
    // Spans 0.62 to 0.82 of the height: above the dark strip, which starts at 0.86, and below the
    // box's centre, which keeps the crown's main colour.
    c.FillCircle({x + w / 2, y + h * 0.72f}, h * 0.1f, Faded({0.85f, 0.15f, 0.25f, 1}, alpha));
}

}  // namespace gb
