// Where a glove's swing connects: the hit area of each glove at each level, as content
// ("configs/gloves"). A glove has no figures of its own in a match (damage belongs to
// the strike), so its shape is what makes a katana play unlike a hammer: a long thin
// area reaches a fish others miss, a wide short one catches fish beside the snout.
//
// The hit area is a box ahead of the fish, in the fish's own frame: it starts at the
// snout (kGloveAreaStart units ahead of the centre) and ends `reach` units ahead of the
// centre; `width` is its size side to side. Sizes grow with the fish (a boss's doubled
// body doubles its glove's area too).
//
// Stored form:
//   { "Default": {"reach": 2.1, "width": 1.6},
//     "Gloves": [ {"id": "Katana", "levels": [{"reach": 2.6, "width": 1.0}, ...]} ] }
// A glove not listed, or a level its entry does not give, has the Default shape.
//
// A glove may also carry an `effect` (GloveEffect, its number; 0 none when left out):
// what a landed hit of its wearer does besides the damage. The ordinary gloves differ
// by shape alone; the five boss gloves are trophies, each with a shape and an effect of
// its own, so no two of them play alike. An effect belongs to the glove, so it works
// for whoever wears it (a boss's own glove included) and at every level.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/JsonRecord.h"

namespace gb {

/// How far ahead of a fish's centre its hit area begins (the snout).
inline constexpr float kGloveAreaStart = 0.5f;
/// Bounds a shape must keep: reach beyond the snout and at most kGloveMaxReach; width
/// above 0 and at most kGloveMaxWidth. Beyond them a glove would strike across the arena.
inline constexpr float kGloveMaxReach = 5.0f;
inline constexpr float kGloveMaxWidth = 5.0f;

struct GloveShape {
    float reach = 2.1f;  ///< far edge of the hit area, units ahead of the fish's centre
    float width = 1.6f;  ///< side-to-side size of the hit area

    bool operator==(const GloveShape&) const = default;
};
GB_JSON_RECORD(GloveShape, reach, width)

/// What a landed glove hit (strike, power strike or its slash) does besides the damage.
/// Each is kept small: a glove sways a fight, it never decides one.
enum class GloveEffect : int {
    None = 0,
    /// Each landed hit gives the wearer twice the energy of a hit (power strikes sooner).
    Charge = 1,
    /// A hit on a shielded fish breaks the shield and still deals its damage.
    Pierce = 2,
    /// The struck fish slides twice as far.
    Shove = 3,
    /// The wearer heals a twentieth of the damage it deals (never above its health).
    Drain = 4,
    /// The struck fish is chilled, as by a chill wave: slower for the chill's time.
    Chill = 5,
};
inline constexpr int kGloveEffectCount = 6;
/// Shove's and Drain's figures.
inline constexpr float kShoveDistanceScale = 2.0f;
inline constexpr float kDrainShare = 0.05f;

/// One glove's shapes at levels 1, 2, 3 (in that order; fewer is allowed), and its effect.
struct GloveShapeEntry {
    std::string id;
    std::vector<GloveShape> levels;
    GloveEffect effect = GloveEffect::None;
};
GB_JSON_RECORD(GloveShapeEntry, id, levels, effect)

struct GloveShapesConfig {
    GloveShape Default;
    std::vector<GloveShapeEntry> Gloves;

    /// The shape of glove `id` at `level` (clamped to 1..3); Default for a glove not
    /// listed or a level its entry leaves out.
    GloveShape ShapeOf(std::string_view id, int level) const;
    /// The effect of glove `id`; None for a glove not listed.
    GloveEffect EffectOf(std::string_view id) const;
};
GB_JSON_RECORD(GloveShapesConfig, Default, Gloves)

/// The text asset of the glove shapes.
inline constexpr const char* GLOVE_SHAPES_ASSET = "configs/gloves";

/// What is wrong with `shape` against the bounds above; empty when it is sound.
std::string GloveShapeProblem(const GloveShape& shape);
/// The first problem of a whole record (a bad shape, an entry with no id, more than
/// three levels, an id listed twice, an effect number that is none of GloveEffect's),
/// naming where it is; empty when it is sound.
std::string GloveShapesProblem(const GloveShapesConfig& config);

/// Reads the glove shapes from JSON text. Text that does not parse, or a record with a
/// problem (GloveShapesProblem), is logged as an error and gives the code defaults
/// (every glove the Default shape): a match never plays with half a file.
GloveShapesConfig ParseGloveShapes(std::string_view text, std::string_view source);
/// Reads GLOVE_SHAPES_ASSET from the content folder; code defaults when it is missing
/// (warning) or unusable (error).
GloveShapesConfig LoadGloveShapes();

}  // namespace gb
