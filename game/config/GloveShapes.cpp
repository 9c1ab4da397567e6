/*
 * Turns the glove shapes' JSON text into a checked record and answers lookups by glove id from it.
 * LoadGloveShapes fetches the text, ParseGloveShapes parses it and runs GloveShapesProblem over
 * the result, and a single problem anywhere drops the entire record for the code defaults. The
 * lookups stop at the first entry with the id, which is enough for a checked record because its
 * ids are unique.
 */
#include "game/config/GloveShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/config/Assets.h"

namespace gb {

GloveShape GloveShapesConfig::ShapeOf(std::string_view id, int level) const {
    // Levels count from 1 and the vector from 0: levels 0 and 1 both give index 0, and level 7 is
    // clamped to 3 and gives index 2. If the entry holds only two levels, index 2 falls back to
    // Default, not to the entry's last shape.
    const size_t index = static_cast<size_t>(std::clamp(level, 1, 3) - 1);
    for (const GloveShapeEntry& e : Gloves)
        if (e.id == id) return index < e.levels.size() ? e.levels[index] : Default;
    return Default;
}

GloveEffect GloveShapesConfig::EffectOf(std::string_view id) const {
    for (const GloveShapeEntry& e : Gloves)
        if (e.id == id) return e.effect;
    return GloveEffect::None;
}

// Lower bounds are exclusive and upper ones inclusive: a reach of exactly 0.5 would leave a box
// with no depth and is refused, while 5.0 passes. Reach is tested first, so a shape wrong in both
// reports only its reach.
std::string GloveShapeProblem(const GloveShape& s) {
    // NaN fails every comparison, so the checks are written to let only sound values pass.
    if (!(s.reach > kGloveAreaStart && s.reach <= kGloveMaxReach))
        return "reach " + std::to_string(s.reach) + " is outside (" + std::to_string(kGloveAreaStart) + ", " +
               std::to_string(kGloveMaxReach) + "]";
    if (!(s.width > 0 && s.width <= kGloveMaxWidth))
        return "width " + std::to_string(s.width) + " is outside (0, " + std::to_string(kGloveMaxWidth) + "]";
    return {};
}

std::string GloveShapesProblem(const GloveShapesConfig& config) {
    if (std::string p = GloveShapeProblem(config.Default); !p.empty()) return "Default: " + p;
    for (size_t i = 0; i < config.Gloves.size(); ++i) {
        const GloveShapeEntry& e = config.Gloves[i];
        const std::string where = "Gloves[" + std::to_string(i) + "]";
        if (e.id.empty()) return where + ": no id";
        // Looks only at earlier entries, so the message names the later of a pair: the same id at
        // 1 and 4 is reported at Gloves[4].
        for (size_t j = 0; j < i; ++j)
            if (config.Gloves[j].id == e.id) return where + ": " + e.id + " is listed twice";
        if (e.levels.size() > 3) return where + " (" + e.id + "): more than three levels";
        // The effect is stored as a plain number, so a value with no enumerator can arrive here; 6
        // is refused as none of 0..5.
        if (const int effect = static_cast<int>(e.effect); effect < 0 || effect >= kGloveEffectCount)
            return where + " (" + e.id + "): effect " + std::to_string(effect) + " is none of 0.." +
                   std::to_string(kGloveEffectCount - 1);
        for (size_t l = 0; l < e.levels.size(); ++l)
            if (std::string p = GloveShapeProblem(e.levels[l]); !p.empty())
                return where + " (" + e.id + ") level " + std::to_string(l + 1) + ": " + p;
    }
    return {};
}

GloveShapesConfig ParseGloveShapes(std::string_view text, std::string_view source) {
    try {
        GloveShapesConfig config = json::ParseRecord<GloveShapesConfig>(std::string(text));
        if (const std::string problem = GloveShapesProblem(config); !problem.empty()) {
            eng::log::Error("Glove shapes {} are unusable, every glove has the default shape: {}", source, problem);
            return {};
        }
        return config;
    } catch (const json::RecordError& e) {
        eng::log::Error("Glove shapes {} are unusable, every glove has the default shape: {}", source, e.what());
        return {};
    }
}

GloveShapesConfig LoadGloveShapes() {
    const std::optional<std::string> text = LoadTextAsset(GLOVE_SHAPES_ASSET);
    if (!text) return {};
    return ParseGloveShapes(*text, ContentDir() + "/" + GLOVE_SHAPES_ASSET + ".json");
}

}  // namespace gb
