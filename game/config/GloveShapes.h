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

/// One glove's shapes at levels 1, 2, 3 (in that order; fewer is allowed).
struct GloveShapeEntry {
    std::string id;
    std::vector<GloveShape> levels;
};
GB_JSON_RECORD(GloveShapeEntry, id, levels)

struct GloveShapesConfig {
    GloveShape Default;
    std::vector<GloveShapeEntry> Gloves;

    /// The shape of glove `id` at `level` (clamped to 1..3); Default for a glove not
    /// listed or a level its entry leaves out.
    GloveShape ShapeOf(std::string_view id, int level) const;
};
GB_JSON_RECORD(GloveShapesConfig, Default, Gloves)

/// The text asset of the glove shapes.
inline constexpr const char* GLOVE_SHAPES_ASSET = "configs/gloves";

/// What is wrong with `shape` against the bounds above; empty when it is sound.
std::string GloveShapeProblem(const GloveShape& shape);
/// The first problem of a whole record (a bad shape, an entry with no id, more than
/// three levels, an id listed twice), naming where it is; empty when it is sound.
std::string GloveShapesProblem(const GloveShapesConfig& config);

/// Reads the glove shapes from JSON text. Text that does not parse, or a record with a
/// problem (GloveShapesProblem), is logged as an error and gives the code defaults
/// (every glove the Default shape): a match never plays with half a file.
GloveShapesConfig ParseGloveShapes(std::string_view text, std::string_view source);
/// Reads GLOVE_SHAPES_ASSET from the content folder; code defaults when it is missing
/// (warning) or unusable (error).
GloveShapesConfig LoadGloveShapes();

}  // namespace gb
